/*
 * Turns level modes into their member names and back; an unnamed value gives decimal text, which
 * ParseMode rejects.
 */
#include "core/level/Level.h"

namespace tarvex {

std::string Level::ModeName(LevelMode mode) {
  if (auto name = json_detail::NameOf(mode)) return std::string(*name);
  return std::to_string(static_cast<int>(mode));
}

std::optional<Level::LevelMode> Level::ParseMode(const std::string& name) {
  return json_detail::ParseName<LevelMode>(name);
}

}  // namespace tarvex
