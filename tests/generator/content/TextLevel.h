/*
 * Turns rows of text into a square Level and builds the AMove records that tests use as its
 * solution. Text is read from the top down while cells are stored from the bottom up, so each row
 * is flipped on its way into the maps. The coordinates given to Slide and Turn count from the
 * bottom left, matching the stored cells.
 */
#pragma once
// Small levels written as text, top row first: "." empty, then a kind letter (S start, G goal,
// F fixed, N normal) and its sides (U D L R); "*" adds a star, "r" makes the tile turnable.
#include <sstream>
#include <string>
#include <vector>

#include "core/level/Level.h"

namespace tarvex::LevelGenerate::testing {

inline Level TextLevel(const std::vector<std::string>& rows, Level::LevelMode mode,
                       int targetMove = 0) {
  Level level;
  level.mode = mode;
  level.moveBall = mode == Level::LevelMode::Moving;
  level.size = static_cast<int>(rows.size());
  level.targetMove = targetMove;
  std::vector<TileP> maps(static_cast<std::size_t>(level.size * level.size));
  for (int r = 0; r < level.size; ++r) {
    std::istringstream in(rows[static_cast<std::size_t>(r)]);
    // With three rows, text row 0 becomes y 2 and fills indexes 6 to 8, while the last row becomes
    // y 0 and fills 0 to 2.
    const int y = level.size - 1 - r;
    std::string token;
    // A short row leaves its remaining cells as default tiles, and tokens past the board's width
    // are ignored.
    for (int x = 0; x < level.size && in >> token; ++x) {
      TileP tile{TileDefs::Type::None, std::vector<TileDefs::Path>{}, false, false};
      if (token != ".") {
        switch (token[0]) {
          case 'S':
            tile.type = TileDefs::Type::Start;
            break;
          case 'G':
            tile.type = TileDefs::Type::Goal;
            break;
          case 'F':
            tile.type = TileDefs::Type::Fixed;
            break;
          default:
            tile.type = TileDefs::Type::Normal;
            break;
        }
        // Sides are kept in the order written, and a character that matches none of these tests
        // changes nothing.
        for (char c : token.substr(1)) {
          if (c == 'U') tile.paths->push_back(TileDefs::Path::Up);
          if (c == 'D') tile.paths->push_back(TileDefs::Path::Down);
          if (c == 'L') tile.paths->push_back(TileDefs::Path::Left);
          if (c == 'R') tile.paths->push_back(TileDefs::Path::Right);
          if (c == '*') tile.hasStar = true;
          if (c == 'r') tile.canRotate = true;
        }
      }
      maps[static_cast<std::size_t>(y * level.size + x)] = tile;
    }
  }
  level.maps = maps;
  return level;
}

inline AMove Slide(int fx, int fy, int tx, int ty) {
  return {false, CellPos(static_cast<float>(fx), static_cast<float>(fy)),
          CellPos(static_cast<float>(tx), static_cast<float>(ty))};
}
inline AMove Turn(int x, int y) { return Slide(x, y, x, y); }
inline AMove BallStep() { return {true, {}, {}}; }

}  // namespace tarvex::LevelGenerate::testing
