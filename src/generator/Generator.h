#pragma once
// Makes a solvable level: lays a solved board (a self-avoiding track from start to goal among
// filler tiles and empty cells), then scrambles it with legal, reversible slides and turns,
// counting the slides (without loops) as the level's target. Cells are (row, column), row 0 at
// the top; the record's maps run from the bottom row.
#include <array>
#include <cstddef>
#include <vector>

#include "core/level/LevelData.h"
#include "core/level/TileP.h"
#include "generator/Direction.h"
#include "generator/GenerateSettings.h"
#include "generator/ScrambleBoard.h"
#include "generator/SeenStates.h"
#include "generator/ShuffleWords.h"
#include "generator/Vector2Int.h"

namespace tarvex::LevelGenerate {

using LevelStatusAnalytics::Vector2Int;

class Generator {
 public:
  // Clamps `settings` in place, so the caller sees the values actually used.
  explicit Generator(GenerateSettings& settings);

  // One generation per generator: the move count and the seen states carry over.
  LevelData Generate();

  bool useStar() const { return useStar_; }
  bool useRotation() const { return useRotation_; }
  bool useMoving() const { return useMoving_; }
  int targetMove() const { return targetMove_; }

  static void ClampSettings(GenerateSettings& settings);
  static bool Next(Vector2Int size, Vector2Int point, Direction direction, Vector2Int& next);
  static Vector2Int ConvertToVector(int value, int sizeY);
  static int ConvertToInt(Vector2Int point, int sizeY);
  static int ConvertToIndex(int index, Vector2Int size);
  static std::vector<CellPos> ConvertToHintPath(const std::vector<Vector2Int>& path, int rows);
  // Two random sides, sorted by value, or none for a trackless tile.
  static std::vector<TileDefs::Path> GetRandomPaths(bool emptyPath, const ShuffleWords& words);
  static std::vector<TileDefs::Path> GetPath(Direction directions);
  static int GetRotateCount(const std::vector<TileDefs::Path>& paths);

 private:
  void GeneratePath();
  void Fill();
  std::vector<int> GetRotateHashSet(const std::vector<int>& pathIndexs,
                                    const std::vector<int>& otherIndexs,
                                    const std::vector<int>& fixIndexs,
                                    const std::vector<int>& emptyPathIndexs);
  void RandomRemove();
  void Move();
  void ToNextRotate(ScrambleBoard& board, int k);
  bool TryToNext(ScrambleBoard& board);
  void GetLevel(LevelData& level);
  TileP& TileAt(Vector2Int cell) {
    return tiles_[static_cast<std::size_t>(
        ConvertToIndex(ConvertToInt(cell, levelSize_.y), levelSize_))];
  }
  // The first `count` of `items` (cells) after a shuffle.
  std::vector<int> ShuffledFirst(const std::vector<int>& items, int count) const;

  GenerateSettings generateSettings_;
  ShuffleWords words_;
  // In record order (row 0 at the bottom) until the scramble moves them.
  std::vector<TileP> tiles_;
  std::vector<Vector2Int> levelHintPath_;
  Vector2Int levelSize_;
  int levelSizeCount_ = 0;
  // The entry of tiles_ each record cell holds while the scramble slides them.
  std::array<std::uint8_t, ScrambleBoard::kMaxCells> tileAt_{};
  SeenStates seen_;
  int targetMove_ = 0;
  bool useStar_ = false;
  bool useRotation_ = false;
  bool useMoving_ = false;
};

}  // namespace tarvex::LevelGenerate
