// The shipped settings file as a damaged install may hold it: salts and game settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/ConfigController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    tarvex::engine::Log::SetQuiet(true);
    tarvex::engine::Log::SetListener([](auto, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  tarvex::CPlayerPrefs::LoadSettings(text, &problem);
  tarvex::ConfigController::LoadSettings(text);
  return 0;
}
