#pragma once
// A level record: the board's cells, the par, the solution track and the solution moves.
// Read-only during play; the board works on copies of its cells.
#include <optional>
#include <string>
#include <vector>

#include "core/level/AMove.h"
#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"
#include "core/level/TileP.h"

namespace tarvex {

struct Level {
  enum class LevelMode { Classic = 0, Star, Rotation, Moving, Daily, Challenge };
  enum class PathType { Manual = 0, AStar, BFS };

  LevelMode mode = LevelMode::Classic;
  int size = 4;
  int targetMove = 0;
  bool moveBall = false;
  std::optional<std::vector<TileP>> maps;  // size * size cells, row-major from the bottom row
  std::optional<std::vector<CellPos>> hintPath;
  std::optional<std::vector<AMove>> moves;
  PathType pathType = PathType::Manual;

  // The member name ("Classic" ...), as written into stored keys and resource paths.
  static std::string ModeName(LevelMode mode);
  // Case-sensitive; nullopt for anything that is not a member name.
  static std::optional<LevelMode> ParseMode(const std::string& name);

  friend bool operator==(const Level&, const Level&) = default;
};

TARVEX_JSON_ENUM(Level::LevelMode, {Level::LevelMode::Classic, "Classic"},
                 {Level::LevelMode::Star, "Star"}, {Level::LevelMode::Rotation, "Rotation"},
                 {Level::LevelMode::Moving, "Moving"}, {Level::LevelMode::Daily, "Daily"},
                 {Level::LevelMode::Challenge, "Challenge"})
TARVEX_JSON_ENUM(Level::PathType, {Level::PathType::Manual, "Manual"},
                 {Level::PathType::AStar, "AStar"}, {Level::PathType::BFS, "BFS"})
TARVEX_JSON_RECORD(Level, mode, size, targetMove, moveBall, maps, hintPath, moves, pathType)

}  // namespace tarvex
