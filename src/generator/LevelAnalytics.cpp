/*
 * Moves from one board state to the next and maps points for turned or mirrored boards. The two
 * Search methods clone a state, link the clone to its source through previousStatus and change the
 * clone alone, so earlier states stay as they were. FindNextIndex supplies the neighbour for a
 * slide and refuses steps off the board.
 */
#include "generator/LevelAnalytics.h"

#include "generator/LevelStatutConst.h"

namespace tarvex::LevelStatusAnalytics {

Vector2Int LevelAnalytics::DirectionVector(std::uint8_t code) {
  switch (code) {
    case LevelStatutConst::up:
      return {0, 1};
    case LevelStatutConst::down:
      return {0, -1};
    case LevelStatutConst::left:
      return {-1, 0};
    case LevelStatutConst::right:
      return {1, 0};
    default:
      return {0, 0};
  }
}

// Column and row are checked apart, as a bare index + 1 would run on into the next row: with size
// 4, right of 3 is refused instead of giving 4.
bool LevelAnalytics::FindNextIndex(int size, int index, std::uint8_t path, int& nextIndex) {
  const Vector2Int offset = DirectionVector(path);
  const int x = index % size + offset.x;
  const int y = index / size + offset.y;
  if (x < 0 || x >= size || y < 0 || y >= size) {
    nextIndex = 0;
    return false;
  }
  nextIndex = x + size * y;
  return true;
}

// `nonesIndex` must be the place of `index` in `nones`, since ToNextStatus overwrites that entry.
bool LevelAnalytics::SearchNextStatus(const std::shared_ptr<const LevelStatus>& status, int index,
                                      int nonesIndex, std::uint8_t path,
                                      std::shared_ptr<LevelStatus>& nextStatus) {
  int neighbour = 0;
  if (!FindNextIndex(status->size, index, path, neighbour) || !status->normals[neighbour]) {
    nextStatus.reset();
    return false;
  }
  nextStatus = std::make_shared<LevelStatus>(status->CloneStatus());
  nextStatus->previousStatus = status;
  nextStatus->ToNextStatus(index, neighbour, nonesIndex);
  return true;
}

bool LevelAnalytics::SearchNextRotateStatus(const std::shared_ptr<const LevelStatus>& status,
                                            int index, bool clockwise,
                                            std::shared_ptr<LevelStatus>& nextStatus) {
  nextStatus = std::make_shared<LevelStatus>(status->CloneStatus());
  nextStatus->previousStatus = status;
  nextStatus->ToNextRotateStatus(index, clockwise);
  return true;
}

Vector2Int LevelAnalytics::ToVector2Int(int index, int size) {
  return {index % size, index / size};
}

int LevelAnalytics::ToIndex(Vector2Int point, int size) { return point.y * size + point.x; }

// Clockwise with size 4, the top left {0, 3} goes to the top right {3, 3}.
Vector2Int LevelAnalytics::Rotate(Vector2Int point, int size, bool clockwise) {
  return clockwise ? Vector2Int{point.y, size - 1 - point.x}
                   : Vector2Int{size - 1 - point.y, point.x};
}

Vector2Int LevelAnalytics::Flip(Vector2Int point, int size, int dimension) {
  if (dimension == 0)
    point.x = size - 1 - point.x;
  else
    point.y = size - 1 - point.y;
  return point;
}

}  // namespace tarvex::LevelStatusAnalytics
