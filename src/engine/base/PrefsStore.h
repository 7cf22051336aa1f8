#pragma once
// The key/value preferences store: ints, floats and strings in one SQLite file.
// Set* changes memory only; Save() commits every change in one transaction, so a crash before
// Save() loses exactly the unsaved values, as on a phone. The values in memory always hold
// everything, so a store that can no longer be written keeps playing and says why.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tarvex::engine {

class PrefsStore {
 public:
  enum class ValueType { Int, Float, String };
  using Value = std::variant<int, float, std::string>;

  enum class Access { ReadWrite, ReadOnly };
  // A read-only store found damaged.
  struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Opens (or creates) the store file. A damaged file is logged, moved aside and replaced. A
  // file that cannot be written (a full or read-only disk, a folder in its place, another copy
  // of the game holding it) gives a store that keeps its values in memory and reports
  // SavingProblem(). ReadOnly never changes the file and throws Damaged on damage.
  explicit PrefsStore(std::filesystem::path file, Access access = Access::ReadWrite);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The game's store, which its static rule classes use (one per engine::GameContext).
  static PrefsStore& Default();
  // Opens the game's store at `file` (replacing any open one); nullptr closes it.
  static void OpenDefault(const std::optional<std::filesystem::path>& file);
  static bool HasDefault();
  // Hands the game's open store over, unsaved changes and all (to the next game of a test that
  // restarts the process but not the device); null when none is open.
  static std::unique_ptr<PrefsStore> TakeDefault();
  static void SetDefault(std::unique_ptr<PrefsStore> store);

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

  // Commits the changes. A damaged file is moved aside and a fresh one written from memory; any
  // other failure keeps the changes for the next Save() and sets SavingProblem().
  void Save();
  // Called after every commit that reached the file, with the commit's number. Where the file is
  // not lasting by itself (a browser's memory file system), the hook copies it on and answers with
  // Kept(number) or ReportSavingProblem(why); with no hook a commit is kept once it is in the file.
  static void SetAfterCommit(std::function<void(int commit)> hook);
  // Commit `commit` and those before it are lasting: saved, and saving works (again).
  void Kept(int commit);
  // The number of the last commit, and of the last one known to be lasting: progress up to
  // SavedCommit() is saved.
  int LastCommit() const { return commits_; }
  int SavedCommit() const { return saved_; }
  // The platform under the file says the saves are not lasting (a browser that keeps no data):
  // reported like a failed save until a later commit works.
  void ReportSavingProblem(const std::string& why) { StopSaving(why); }
  // Why changes are not reaching the file right now; empty while saving works.
  const std::string& SavingProblem() const { return problem_; }
  // The problem, the first time it is asked for since saving stopped working; empty otherwise.
  std::string TakeSavingNotice();

  std::optional<ValueType> TypeOf(const std::string& key) const;
  std::optional<Value> Get(const std::string& key) const;
  std::vector<std::string> Keys() const;  // sorted
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Db;
  void Open();
  bool Lock();
  void SetAside(const std::string& why);
  bool Rebuild(const std::string& why);
  void WriteEverything();
  void Commit();
  void StopSaving(const std::string& why);
  std::filesystem::path file_;
  Access access_;
  std::unique_ptr<Db> db_;
  int lockFd_ = -1;
  std::string problem_;
  bool problemTold_ = false;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt = deleted
  bool clearAll_ = false;
  int commits_ = 0;
  int saved_ = 0;
};

}  // namespace tarvex::engine
