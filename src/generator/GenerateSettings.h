#pragma once
// The handful of numbers a generated level is made from. Numeric draws come from `Random`;
// shuffles come from `ShuffleStream` when set, else from `ShuffleSource` when set, else from the
// process-wide shuffle source (engine::Random::SetShuffleSource). A caller that seeds both gets
// the same level every time; generators on several threads each need a source of their own.
#include <cstdint>
#include <memory>
#include <set>

#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "generator/Direction.h"
#include "generator/Vector2Int.h"

namespace tarvex::LevelGenerate {

class GenerateSettings {
 public:
  using RandomSource = engine::Random::Generator;

  Level::LevelMode LevelMode() const { return levelMode_; }
  void SetLevelMode(Level::LevelMode value) { levelMode_ = value; }
  // (rows, columns)
  LevelStatusAnalytics::Vector2Int Size() const { return size_; }
  void SetSize(LevelStatusAnalytics::Vector2Int value) { size_ = value; }
  int StarCount() const { return starCount_; }
  void SetStarCount(int value) { starCount_ = value; }
  int MoveCount() const { return moveCount_; }
  void SetMoveCount(int value) { moveCount_ = value; }
  float EmptyRate() const { return emptyRate_; }
  void SetEmptyRate(float value) { emptyRate_ = value; }
  float FixRate() const { return fixRate_; }
  void SetFixRate(float value) { fixRate_ = value; }
  float NonePathRate() const { return nonePathRate_; }
  void SetNonePathRate(float value) { nonePathRate_ = value; }
  int RotateCount() const { return rotateCount_; }
  void SetRotateCount(int value) { rotateCount_ = value; }
  float RotateProbability() const { return rotateProbability_; }
  void SetRotateProbability(float value) { rotateProbability_ = value; }
  float RotateInPathProbability() const { return rotateInPathProbability_; }
  void SetRotateInPathProbability(float value) { rotateInPathProbability_ = value; }
  const std::set<Direction>& Directions() const { return directions_; }
  void SetDirections(std::set<Direction> value) { directions_ = std::move(value); }
  // Shared, so a copy of the settings draws from the same stream. Made on first use, seeded from
  // the process-wide stream.
  RandomSource& Random() const {
    if (!random_) random_ = std::make_shared<RandomSource>(engine::Random::Global().NextU64());
    return *random_;
  }
  void SetRandom(std::shared_ptr<RandomSource> value) { random_ = std::move(value); }
  const engine::Random::ShuffleSource& ShuffleSource() const { return shuffleSource_; }
  void SetShuffleSource(engine::Random::ShuffleSource value) { shuffleSource_ = std::move(value); }
  // The words a ShuffleSource calling this stream's NextU64 would give, read many at a time
  // rather than through a function call each: a scramble draws thousands.
  const std::shared_ptr<RandomSource>& ShuffleStream() const { return shuffleStream_; }
  void SetShuffleStream(std::shared_ptr<RandomSource> value) { shuffleStream_ = std::move(value); }

 private:
  Level::LevelMode levelMode_ = Level::LevelMode::Classic;
  LevelStatusAnalytics::Vector2Int size_{4, 4};
  int starCount_ = 3;
  int moveCount_ = 1;
  float emptyRate_ = 0.1f;
  float fixRate_ = 0.2f;
  float nonePathRate_ = 0.5f;
  int rotateCount_ = 1;
  float rotateProbability_ = 0.7f;
  float rotateInPathProbability_ = 1.0f;
  std::set<Direction> directions_;
  mutable std::shared_ptr<RandomSource> random_;
  engine::Random::ShuffleSource shuffleSource_;
  std::shared_ptr<RandomSource> shuffleStream_;
};

}  // namespace tarvex::LevelGenerate
