// What the game reads back out of stored values: encrypted texts, numbers and the rule records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/level/DataSerialize.h"
#include "engine/base/Log.h"
#include "persistence/CPlayerPrefs.h"
#include "rules/ChallengeInfo.h"
#include "rules/ContrastInfo.h"
#include "rules/DailyChallengeInfo.h"

namespace {

// Serialize runs only on a value Deserialize accepted, and a refusal ends the work on T alone, so
// the next record type still gets the same bytes.
template <typename T>
void Record(const std::string& text) {
  try {
    auto value = tarvex::DataSerialize::Deserialize<T>(text);
    tarvex::DataSerialize::Serialize(value);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvex::CPlayerPrefs;
  // Set up once, on the first input; later inputs reuse the loaded settings.
  static const bool salted = [] {
    tarvex::engine::Log::SetQuiet(true);
    tarvex::engine::Log::SetListener([](auto, const std::string&) {});
    return CPlayerPrefs::LoadSettings(
        R"({"cplayerprefs":{"salt":1234,"pbkdf2Salt":"00112233445566778899aabbcc"}})");
  }();
  // Stops the run at once when the settings are refused, since Decrypt below counts on them.
  if (!salted) __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto plain = CPlayerPrefs::Decrypt("coins", text)) CPlayerPrefs::ParseInt(*plain);
  // The raw bytes go to ParseInt as well, so it is tried even when Decrypt yields nothing.
  CPlayerPrefs::ParseInt(text);
  CPlayerPrefs::ParseDouble(text);
  Record<tarvex::Corvane::Strategy::DailyChallengeInfo>(text);
  Record<tarvex::Corvane::Strategy::ChallengeInfo>(text);
  Record<tarvex::Corvane::Strategy::ContrastInfo>(text);
  return 0;
}
