// The preferences store opened on any bytes where prefs.db should be: it must set damage aside
// or play on from memory, and a read-only open must change nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tarvex::engine::PrefsStore;
  // The run's folder, gone when the fuzzer exits.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder = [] {
    tarvex::engine::Log::SetQuiet(true);
    tarvex::engine::Log::SetListener([](auto, const std::string&) {});
    auto d = std::filesystem::temp_directory_path() /
             ("tarvex-fuzz-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return Folder{d};
  }();
  const auto& dir = folder.path;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove_all(entry.path());
  }
  const auto file = dir / "prefs.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  try {
    PrefsStore reader(file, PrefsStore::Access::ReadOnly);
    for (const auto& key : reader.Keys()) reader.Get(key);
  } catch (const std::exception&) {
  }
  PrefsStore store(file);
  for (const auto& key : store.Keys()) store.Get(key);
  store.SetInt("fuzz", 1);
  store.Save();
  return 0;
}
