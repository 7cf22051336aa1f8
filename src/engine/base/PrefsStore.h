#pragma once
// The key/value preferences store: ints, floats and strings in one SQLite file.
// Set* changes memory only; Save() commits every change in one transaction, so a crash before
// Save() loses exactly the unsaved values, as on a phone.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvex::engine {

class PrefsStore {
 public:
  enum class ValueType { Int, Float, String };
  using Value = std::variant<int, float, std::string>;

  // Opens (or creates) the store file. A damaged file is logged, moved aside and replaced.
  explicit PrefsStore(std::filesystem::path file);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The process-wide store that the game's static rule classes use.
  static PrefsStore& Default();
  // Opens the process-wide store at `file` (replacing any open one); nullptr closes it.
  static void OpenDefault(const std::optional<std::filesystem::path>& file);
  static bool HasDefault();

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // A value of another type than asked for reads as the default, as the phone store does.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  void Save();

  std::optional<ValueType> TypeOf(const std::string& key) const;
  std::optional<Value> Get(const std::string& key) const;
  std::vector<std::string> Keys() const;  // sorted
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Db;
  std::filesystem::path file_;
  std::unique_ptr<Db> db_;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt = deleted
  bool clearAll_ = false;
};

}  // namespace tarvex::engine
