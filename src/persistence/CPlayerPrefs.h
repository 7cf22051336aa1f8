#pragma once
// The encrypted side of the preferences store. Ints and strings are stored as Base64 of
// AES-256-CBC over their UTF-16LE text, with a key and vector derived per key name; bools are
// the ints 1 and 0; doubles are plain round-trip text. The two salts are settings of the build
// ("cplayerprefs" in Config/settings.json), never literals in code: values written with one pair
// are readable only with the same pair.
//
// A value that cannot be decoded is logged, moved aside to "corrupt.<key>" and read as absent.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvex {

class CPlayerPrefs {
 public:
  using PbkdfSalt = std::array<std::uint8_t, 13>;

  static void SetSalts(int salt, const PbkdfSalt& pbkdf2Salt);
  // Reads the "cplayerprefs" member of the settings JSON; false (and logged) when it is missing
  // or malformed, leaving the salts unset.
  // False, with the field at fault in `problem`, when the salts are missing or malformed.
  static bool LoadSettings(const std::string& settingsJson, std::string* problem = nullptr);
  // Without salts the first encrypted access loads them from the resource Config/settings.json.
  static bool HasSalts();

  static void useRijndael(bool use);
  static bool UseRijndael();

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetDouble(const std::string& key, double value);
  static double GetDouble(const std::string& key, double defaultValue = 0);

  // The scheme itself, for tools that read a store without changing it.
  static std::string Encrypt(const std::string& key, const std::string& text);
  static std::optional<std::string> Decrypt(const std::string& key, const std::string& stored);
  static std::optional<int> ParseInt(const std::string& text);
  static std::optional<double> ParseDouble(const std::string& text);
  static std::string FormatDouble(double value);

  // Copies the raw stored value to a free "corrupt."-prefixed key, removes the original and
  // logs the key. Returns the key the value was kept under.
  static std::string KeepAside(const std::string& key, const std::string& why);
};

}  // namespace tarvex
