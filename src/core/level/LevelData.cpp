#include "core/level/LevelData.h"

namespace tarvex {
namespace {

// Both records have the same fields; the copy is by value, so nothing is shared afterwards.
template <typename To, typename From>
void CopyFields(const From& from, To& to) {
  to.mode = from.mode;
  to.size = from.size;
  to.targetMove = from.targetMove;
  to.moveBall = from.mode == Level::LevelMode::Moving ? true : from.moveBall;
  to.maps = from.maps;
  to.hintPath = from.hintPath;
  to.moves = from.moves;
  to.pathType = from.pathType;
}

}  // namespace

LevelData LevelData::FromLevel(const Level& level) {
  LevelData data;
  CopyFields(level, data);
  return data;
}

Level& LevelData::ToLevel(const LevelData& level, Level& instance) {
  CopyFields(level, instance);
  return instance;
}

}  // namespace tarvex
