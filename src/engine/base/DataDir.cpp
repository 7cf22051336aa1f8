/*
 * Picks the player's data directory from an override or the environment, and creates it when
 * Path() first needs it. The override and the created path are kept in the current GameContext.
 */
#include "engine/base/DataDir.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/base/GameContext.h"

namespace tarvex::engine {

namespace {

struct DataDirState {
  std::optional<std::filesystem::path> overrideDir;
  std::optional<std::filesystem::path> created;
};

DataDirState& State() { return engine::GameContext::Current().Get<DataDirState>(); }

}  // namespace

void DataDir::SetOverride(std::optional<std::filesystem::path> dir) {
  State().overrideDir = std::move(dir);
  // Makes the next Path() resolve again. The reference an earlier Path() returned points into this
  // optional, so it must not be used after this.
  State().created.reset();
}

std::filesystem::path DataDir::Resolve() {
  if (State().overrideDir) return *State().overrideDir;
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "tarvexball";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    throw std::runtime_error("no data directory: set HOME, XDG_DATA_HOME or pass --data-dir");
  }
  return std::filesystem::path(home) / ".local" / "share" / "tarvexball";
}

const std::filesystem::path& DataDir::Path() {
  auto& s = State();
  if (!s.created) {
    auto dir = Resolve();
    std::filesystem::create_directories(dir);
    // Remembered only once creation has succeeded, so a call that throws is tried again next time.
    s.created = dir;
  }
  return *s.created;
}

}  // namespace tarvex::engine
