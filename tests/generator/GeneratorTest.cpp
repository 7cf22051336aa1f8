/*
 * Checks the level generator from its coordinate helpers up to whole boards. The tests build
 * settings, seed the numeric and shuffle streams, generate a LevelData and then count its tiles,
 * walk its hint path or compare its serialized text. Where the rules of play matter, the data is
 * converted to a Level and handed to LevelOracle or to the Solver. Since all draws are seeded, two
 * runs that differ in one setting can be compared tile by tile, and even the statistical checks
 * give the same result on each run.
 */
#include "generator/Generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/level/DataSerialize.h"
#include "engine/base/Random.h"
#include "generator/DirectionVector.h"
#include "generator/LevelOracle.h"
#include "generator/Solver.h"

namespace tarvex::LevelGenerate {
namespace {

using Mode = Level::LevelMode;
using Type = TileDefs::Type;

// Must be set before generating: settings without directions make the generator throw.
const std::set<Direction> kAllDirections = {Direction::Left, Direction::Right, Direction::Up,
                                            Direction::Down};

// Every draw seeded: the numeric stream and the shuffles each from a source of their own.
class GeneratorTest : public ::testing::Test {
 protected:
  // One test installs a process-wide shuffle source; without this reset it would stay in force for
  // the tests that run after it.
  void TearDown() override { engine::Random::ResetForTest(); }

  // The lambda holds the shared_ptr by value, so the shuffle generator outlives this function and
  // its state advances from call to call. The xor only gives the second stream a different seed;
  // the tests that rebuild these streams by hand repeat the same expression and must stay in step
  // with it.
  static void Seed(GenerateSettings& settings, std::uint64_t seed) {
    settings.SetRandom(std::make_shared<engine::Random::Generator>(seed));
    auto shuffle = std::make_shared<engine::Random::Generator>(seed ^ 0x5DEECE66Dull);
    settings.SetShuffleSource([shuffle] { return shuffle->NextU64(); });
  }

  // Seeding comes after adjust, so a random source set inside adjust is replaced. The settings are
  // local to the call, which lets several threads run Make at once without sharing them.
  static LevelData Make(std::uint64_t seed, const std::function<void(GenerateSettings&)>& adjust) {
    GenerateSettings settings;
    settings.SetDirections(kAllDirections);
    adjust(settings);
    Seed(settings, seed);
    return Generator(settings).Generate();
  }

  static Level ToLevel(const LevelData& data) {
    Level level;
    LevelData::ToLevel(data, level);
    return level;
  }

  static int Count(const LevelData& level, const std::function<bool(const TileP&)>& pred) {
    int n = 0;
    for (const TileP& t : *level.maps) n += pred(t);
    return n;
  }

  // The reference points into the level's own maps, so the level must outlive it; do not pass a
  // temporary.
  static const TileP& At(const LevelData& level, const CellPos& p) {
    return (*level.maps)[p.Index(level.size)];
  }
};

// The generator's vectors are (row, column) with rows growing downwards, so Up is (-1, 0) and Left
// | Down adds (0, -1) and (1, 0) to give (1, -1). CellPos is (x, y) with y growing upwards, and
// the conversions below flip the row between the two.
TEST(GeneratorCoordinatesTest, DirectionsAndCellNumbers) {
  EXPECT_EQ(DirectionVector::GetVector(Direction::Up), (Vector2Int{-1, 0}));
  EXPECT_EQ(DirectionVector::GetVector(Direction::Right), (Vector2Int{0, 1}));
  EXPECT_EQ(DirectionVector::GetVector(Direction::Left | Direction::Down), (Vector2Int{1, -1}));
  EXPECT_EQ(DirectionVector::GetVector(Direction::None), (Vector2Int{0, 0}));
  EXPECT_EQ(DirectionVector::GetDirection({1, -1}), Direction::Down | Direction::Left);
  EXPECT_EQ(DirectionVector::GetDirection({0, 0}), Direction::None);
  EXPECT_EQ(Generator::GetPath(Direction::Right | Direction::Up),
            (std::vector<TileDefs::Path>{TileDefs::Path::Up, TileDefs::Path::Right}));

  // Row 0 is the top of the board; maps entry 0 is the bottom-left cell.
  const Vector2Int size{4, 4};
  EXPECT_EQ(Generator::ConvertToIndex(0, size), 12);
  EXPECT_EQ(Generator::ConvertToIndex(15, size), 3);
  // Cell 6 is row 1, column 2; counted from the bottom that is row 4 - 1 - 1 = 2, so the index is
  // 2 * 4 + 2 = 10.
  EXPECT_EQ(Generator::ConvertToIndex(6, size), 10);
  EXPECT_EQ(Generator::ConvertToVector(10, 4), (Vector2Int{2, 2}));
  EXPECT_EQ(Generator::ConvertToInt({2, 2}, 4), 10);
  // Row 3, column 1 becomes x = 1, y = 4 - 1 - 3 = 0.
  EXPECT_EQ(Generator::ConvertToHintPath({{0, 0}, {3, 1}}, 4),
            (std::vector<CellPos>{CellPos(0, 3), CellPos(1, 0)}));
  Vector2Int next;
  EXPECT_FALSE(Generator::Next(size, {0, 2}, Direction::Up, next));
  EXPECT_TRUE(Generator::Next(size, {0, 2}, Direction::Down, next));
  EXPECT_EQ(next, (Vector2Int{1, 2}));

  // The count is how many quarter turns lead to a new orientation: a straight looks the same after
  // two, so it has one, while a corner needs four to come back, so it has three.
  EXPECT_EQ(Generator::GetRotateCount({}), 0);
  EXPECT_EQ(Generator::GetRotateCount({TileDefs::Path::Left, TileDefs::Path::Right}), 1);
  EXPECT_EQ(Generator::GetRotateCount({TileDefs::Path::Up, TileDefs::Path::Left}), 3);
}

TEST_F(GeneratorTest, SettingsOutsideTheClampsComeBackClamped) {
  struct Case {
    Vector2Int size;
    int stars, moves;
    float empty, fix;
    Vector2Int wantSize;
    int wantStars, wantMoves;
    float wantEmpty, wantFix;
  };
  // The first two rows lie beyond opposite ends of the ranges, and the third lies inside them and
  // must pass unchanged.
  for (const Case& c : std::vector<Case>{
           {{3, 3}, 1, -5, 1.5f, -0.5f, {4, 4}, 3, 0, 1.0f, 0.0f},
           {{7, 7}, 200, 20000, -1.0f, 2.0f, {6, 6}, 100, 10000, 0.0f, 1.0f},
           {{5, 5}, 4, 50, 0.25f, 0.5f, {5, 5}, 4, 50, 0.25f, 0.5f},
       }) {
    GenerateSettings settings;
    settings.SetSize(c.size);
    settings.SetStarCount(c.stars);
    settings.SetMoveCount(c.moves);
    settings.SetEmptyRate(c.empty);
    settings.SetFixRate(c.fix);
    settings.SetNonePathRate(3.0f);
    // Constructing the generator is enough to clamp, and the clamped values are read back from the
    // caller's own settings object.
    Generator generator(settings);
    EXPECT_EQ(settings.Size(), c.wantSize);
    EXPECT_EQ(settings.StarCount(), c.wantStars);
    EXPECT_EQ(settings.MoveCount(), c.wantMoves);
    EXPECT_EQ(settings.EmptyRate(), c.wantEmpty);
    EXPECT_EQ(settings.FixRate(), c.wantFix);
    EXPECT_EQ(settings.NonePathRate(), 3.0f) << "not clamped";
  }
}

TEST_F(GeneratorTest, BadSettingsAreClearErrors) {
  GenerateSettings tooManyStars;
  tooManyStars.SetDirections(kAllDirections);
  tooManyStars.SetStarCount(15);  // needs a path of 17 cells on 16
  EXPECT_THROW(Generator(tooManyStars).Generate(), std::invalid_argument);
  GenerateSettings noDirections;
  EXPECT_THROW(Generator(noDirections).Generate(), std::invalid_argument);
  GenerateSettings notSquare;
  notSquare.SetDirections(kAllDirections);
  // Both sides are within the 4 to 6 clamp, so only the check for a square board can reject this
  // size.
  notSquare.SetSize({4, 5});
  EXPECT_THROW(Generator(notSquare).Generate(), std::invalid_argument);
}

TEST_F(GeneratorTest, NoScrambleGivesTheSolvedBoard) {
  for (Mode mode : {Mode::Classic, Mode::Star, Mode::Rotation}) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      const LevelData level = Make(seed, [&](GenerateSettings& s) {
        s.SetLevelMode(mode);
        s.SetMoveCount(0);
        s.SetSize({5, 5});
      });
      EXPECT_EQ(level.targetMove, 0);
      EXPECT_EQ(level.mode, mode);
      EXPECT_EQ(level.size, 5);
      EXPECT_FALSE(level.moves);
      EXPECT_EQ(level.pathType, Level::PathType::Manual);
      // The oracle plays no move here: the track must already run from start to goal. In star mode
      // its Goal also asks that the track passes all the stars on the board.
      const Level record = ToLevel(level);
      testing::LevelOracle oracle(record);
      EXPECT_TRUE(oracle.Goal(oracle.State())) << "seed " << seed;
    }
  }
}

TEST_F(GeneratorTest, FourByFourDefaultsHaveTheExpectedMix) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const LevelData level = Make(seed, [](GenerateSettings&) {});
    const int length = static_cast<int>(level.hintPath->size());
    ASSERT_GE(length, 5);
    ASSERT_LE(length, 15);
    const int empty = Count(level, [](const TileP& t) { return t.type == Type::None; });
    const int fixed = Count(level, [](const TileP& t) { return t.type == Type::Fixed; });
    const int trackless = Count(level, [](const TileP& t) {
      return t.type != Type::None && (!t.paths || t.paths->empty());
    });
    // The 16 cells split into path, empty cells and fillers. A path of 5 leaves 16 - 2 - 5 = 9
    // fillers, of which min(7, 9) = 7 have no track. A path of 15 leaves a single cell, which goes
    // to the empty one, so the usual two cannot be met.
    const int fillers = 16 - empty - length;
    if (length <= 14) {
      EXPECT_EQ(empty, 2) << "seed " << seed;
      EXPECT_EQ(fillers, 14 - length) << "seed " << seed;
      EXPECT_EQ(trackless, std::min(7, 14 - length)) << "seed " << seed;
      EXPECT_EQ(fixed, 1) << "seed " << seed;
    } else {
      EXPECT_EQ(empty, 1);
      EXPECT_EQ(fillers, 0);
    }
  }
}

TEST_F(GeneratorTest, NoEmptyCellsMeansNoSlidesButTurnsStillHappen) {
  bool movingSlid = false;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    auto settings = [](Mode mode, int moves) {
      return [=](GenerateSettings& s) {
        s.SetLevelMode(mode);
        s.SetEmptyRate(0.0f);
        s.SetMoveCount(moves);
        s.SetRotateProbability(1.0f);
      };
    };
    // A slide needs an empty neighbour cell, so on a full board all 50 requested moves come to
    // nothing.
    const LevelData classic = Make(seed, settings(Mode::Classic, 50));
    EXPECT_EQ(Count(classic, [](const TileP& t) { return t.type == Type::None; }), 0);
    EXPECT_EQ(classic.targetMove, 0);

    // The two boards differ only in the move count, so any difference between their maps comes
    // from the scramble. The target stays 0 although tiles turned: turns are not counted in it.
    const LevelData turned = Make(seed, settings(Mode::Rotation, 50));
    const LevelData solved = Make(seed, settings(Mode::Rotation, 0));
    EXPECT_EQ(turned.targetMove, 0);
    EXPECT_NE(turned.maps, solved.maps) << "seed " << seed;

    // Moving levels lose path tiles, and those gaps let tiles slide.
    const LevelData moving = Make(seed, settings(Mode::Moving, 50));
    const int gaps = Count(moving, [](const TileP& t) { return t.type == Type::None; });
    if (gaps == 0) {
      EXPECT_EQ(moving.targetMove, 0);
    }
    // A gap does not promise a slide for a given seed, so one level with slides among the ten is
    // enough.
    movingSlid |= moving.targetMove > 0;
  }
  EXPECT_TRUE(movingSlid);
}

TEST_F(GeneratorTest, FeaturesFollowTheMode) {
  struct Case {
    Mode mode;
    bool stars, turns, moving;
  };
  for (const Case& c : std::vector<Case>{{Mode::Classic, false, false, false},
                                         {Mode::Challenge, false, false, false},
                                         {Mode::Star, true, false, false},
                                         {Mode::Rotation, false, true, false},
                                         {Mode::Moving, false, false, true}}) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      const LevelData level = Make(seed, [&](GenerateSettings& s) {
        s.SetLevelMode(c.mode);
        // Scrambling swaps tiles with empty cells and turns them but neither adds nor removes any,
        // so the counts below hold after it as well.
        s.SetMoveCount(20);
      });
      const int stars = Count(level, [](const TileP& t) { return t.hasStar; });
      const int turns = Count(level, [](const TileP& t) { return t.canRotate; });
      EXPECT_EQ(stars, c.stars ? 3 : 0) << static_cast<int>(c.mode);
      EXPECT_EQ(turns, c.turns ? 1 : 0) << static_cast<int>(c.mode);
      EXPECT_EQ(level.moveBall, c.moving);
      if (!c.moving) {
        const int empty = Count(level, [](const TileP& t) { return t.type == Type::None; });
        const int length = static_cast<int>(level.hintPath->size());
        EXPECT_EQ(empty, length <= 14 ? 2 : 1) << "no path tile removed";
      }
    }
  }
}

TEST_F(GeneratorTest, DailyDrawsEachFeatureAboutHalfTheTime) {
  int stars = 0, turns = 0, moving = 0;
  const int runs = 64;
  for (std::uint64_t seed = 1; seed <= runs; ++seed) {
    const LevelData level = Make(seed, [](GenerateSettings& s) { s.SetLevelMode(Mode::Daily); });
    // The comparison adds 0 or 1, so this counts levels that have stars, not the stars themselves.
    stars += Count(level, [](const TileP& t) { return t.hasStar; }) > 0;
    turns += Count(level, [](const TileP& t) { return t.canRotate; }) > 0;
    moving += level.moveBall;
  }
  for (int seen : {stars, turns, moving}) {
    // 64 / 5 is 12 in integer division, so each feature must show up in 13 to 51 of the 64 levels.
    // The seeds are fixed, so the outcome does not vary between runs.
    EXPECT_GT(seen, runs / 5);
    EXPECT_LT(seen, runs - runs / 5);
  }
}

TEST_F(GeneratorTest, AStraightTurnsOnceACornerOneToThreeTimes) {
  std::set<int> cornerTurns;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    auto settings = [](int moves, int rotateCount) {
      return [=](GenerateSettings& s) {
        s.SetLevelMode(Mode::Rotation);
        s.SetEmptyRate(0.0f);
        s.SetMoveCount(moves);
        s.SetRotateCount(rotateCount);
        s.SetRotateProbability(1.0f);
      };
    };
    // The solved twin has the same seed and no moves, which makes it the reference for finding
    // what the single move changed.
    const LevelData solved = Make(seed, settings(0, 2));
    // Two turnable tiles but a budget of one: only the first one turns, however many times.
    const LevelData turned = Make(seed, settings(1, 2));
    int changed = 0;
    for (std::size_t k = 0; k < solved.maps->size(); ++k) {
      const TileP& before = (*solved.maps)[k];
      const TileP& after = (*turned.maps)[k];
      if (before.paths == after.paths) continue;
      ++changed;
      ASSERT_TRUE(before.canRotate);
      std::vector<TileDefs::Path> sides = *before.paths;
      int turns = 0;
      // Counts the quarter turns from the solved tile to the scrambled one. Four turns lead back
      // to the start, so a tile that is no rotation of the original stops at 4 and fails either
      // check below.
      while (sides != *after.paths && turns < 4) {
        for (auto& p : sides) {
          // Three clockwise turns make one anticlockwise turn, so the count is also the number of
          // clockwise turns a player needs to undo the scramble.
          p = TileDefs::TurnClockwise(TileDefs::TurnClockwise(TileDefs::TurnClockwise(p)));
        }
        // Vectors compare in order, so the sides are sorted again after each turn; otherwise the
        // same pair in another order would not match.
        std::sort(sides.begin(), sides.end());
        ++turns;
      }
      // Opposite sides cancel out, as (-1, 0) + (1, 0) does for left and right, while a corner
      // such as up and right leaves (1, 1).
      const bool straight = TileDefs::Offset(sides[0]) + TileDefs::Offset(sides[1]) == CellPos{};
      if (straight) {
        EXPECT_EQ(turns, 1) << "seed " << seed;
      } else {
        EXPECT_GE(turns, 1);
        EXPECT_LE(turns, 3);
        cornerTurns.insert(turns);
      }
    }
    EXPECT_EQ(changed, 1) << "seed " << seed;
  }
  // Over the 60 seeds each possible corner turn must occur, so a scramble that always turned by
  // the same amount would fail.
  EXPECT_EQ(cornerTurns, (std::set<int>{1, 2, 3}));
}

TEST_F(GeneratorTest, HintPathRunsFromStartToGoalThroughNeighbours) {
  bool sawGap = false;
  for (Mode mode : {Mode::Classic, Mode::Moving}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      const LevelData level = Make(seed, [&](GenerateSettings& s) {
        s.SetLevelMode(mode);
        s.SetMoveCount(40);
        s.SetSize({6, 6});
      });
      const auto& path = *level.hintPath;
      // The ends can be checked by type even after 40 moves because start and goal do not slide.
      // The cells between them are places of the solved track and may hold another tile, or none,
      // once scrambled.
      EXPECT_EQ(At(level, path.front()).type, Type::Start);
      EXPECT_EQ(At(level, path.back()).type, Type::Goal);
      for (std::size_t i = 1; i < path.size(); ++i) {
        const CellPos d = path[i] - path[i - 1];
        // A distance of exactly 1 rules out diagonal steps, jumps and a cell listed twice in a
        // row.
        EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1.0f);
        EXPECT_EQ(path[i].z, 0.0f);
      }
      for (const CellPos& p : path) sawGap |= At(level, p).type == Type::None;
    }
  }
  EXPECT_TRUE(sawGap) << "moving levels list their gaps on the hint path";
}

TEST_F(GeneratorTest, TheSameSeedGivesTheSameLevel) {
  auto settings = [](GenerateSettings& s) {
    s.SetLevelMode(Mode::Daily);
    s.SetSize({6, 6});
    s.SetMoveCount(200);
  };
  // Comparing the serialized text covers all the fields it contains in one check.
  const std::string first = DataSerialize::Serialize(Make(42, settings));
  EXPECT_EQ(DataSerialize::Serialize(Make(42, settings)), first);
  EXPECT_NE(DataSerialize::Serialize(Make(43, settings)), first);

  // The process-wide shuffle source, when seeded, repeats just the same.
  auto global = [&] {
    GenerateSettings s;
    s.SetDirections(kAllDirections);
    settings(s);
    // Only the shuffle words come from the process-wide source; the numeric stream still belongs
    // to the settings. Both use the seeds that Seed derives from 42, so the result must equal the
    // first level.
    s.SetRandom(std::make_shared<engine::Random::Generator>(42));
    auto words = std::make_shared<engine::Random::Generator>(42 ^ 0x5DEECE66Dull);
    engine::Random::SetShuffleSource([words] { return words->NextU64(); });
    return DataSerialize::Serialize(Generator(s).Generate());
  };
  EXPECT_EQ(global(), first);

  // So does a shuffle stream, read many words at a time, in every mode; it wins over a source.
  for (Mode mode : {Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving, Mode::Daily}) {
    auto inMode = [&](GenerateSettings& s) {
      settings(s);
      // Comes after settings(s), which selects Daily, so that the mode of the loop takes effect.
      s.SetLevelMode(mode);
      s.SetRotateCount(3);
    };
    GenerateSettings s;
    s.SetDirections(kAllDirections);
    inMode(s);
    s.SetRandom(std::make_shared<engine::Random::Generator>(42));
    s.SetShuffleStream(std::make_shared<engine::Random::Generator>(42 ^ 0x5DEECE66Dull));
    // A source of constant zeros would shuffle differently, so matching Make shows that the stream
    // was used instead. Reading many words at a time must not skip or reorder any, or the levels
    // would part.
    s.SetShuffleSource([] { return std::uint64_t{0}; });
    EXPECT_EQ(DataSerialize::Serialize(Generator(s).Generate()),
              DataSerialize::Serialize(Make(42, inMode)))
        << static_cast<int>(mode);
  }
}

// The shipped catalogue is rebuilt from seeds, so a change of any draw, shuffle or scramble step
// must show up here rather than in a silently different catalogue.
TEST_F(GeneratorTest, SeededLevelsStayExactlyTheSameAcrossVersions) {
  // A running 64-bit FNV-1a hash over the text of all 20 levels. It depends on order, so the modes
  // and seeds must keep their sequence, and the unsigned multiplication wraps around by
  // definition.
  std::uint64_t fingerprint = 14695981039346656037ull;
  for (Mode mode : {Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving, Mode::Daily}) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      const std::string json = DataSerialize::Serialize(Make(seed, [&](GenerateSettings& s) {
        s.SetLevelMode(mode);
        // Seeds 1 to 4 give sides of 5, 6, 4 and 5, so each mode is covered at all three sizes.
        s.SetSize({4 + static_cast<int>(seed % 3), 4 + static_cast<int>(seed % 3)});
        s.SetMoveCount(250);
        s.SetRotateCount(3);
      }));
      // The unsigned char keeps bytes above 127 from being sign-extended, which would make the
      // hash depend on the platform's char.
      for (unsigned char c : json) fingerprint = (fingerprint ^ c) * 1099511628211ull;
    }
  }
  // The value covers the serialized text, so a change of the output format alters it just as a
  // change of a draw does.
  EXPECT_EQ(fingerprint, 9228585154436118327ull);
}

TEST_F(GeneratorTest, GeneratorsOnSeveralThreadsRepeatTheSequentialOutput) {
  auto settings = [](GenerateSettings& s) {
    s.SetLevelMode(Mode::Daily);
    s.SetSize({5, 5});
    s.SetMoveCount(100);
  };
  // The parallel results are sized up front so that each thread writes only its own element and
  // needs no lock; growing the vector from the threads would move elements under the others.
  std::vector<std::string> sequential, parallel(8);
  for (std::uint64_t seed = 0; seed < 8; ++seed) {
    sequential.push_back(DataSerialize::Serialize(Make(seed, settings)));
  }
  std::vector<std::thread> workers;
  for (std::uint64_t seed = 0; seed < 8; ++seed) {
    // The seed is captured by value because the loop goes on changing it while the threads run.
    // The other captures are references, so the threads must be joined before the results are
    // compared or go out of scope.
    workers.emplace_back(
        [&, seed] { parallel[seed] = DataSerialize::Serialize(Make(seed, settings)); });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(parallel, sequential);
}

TEST_F(GeneratorTest, ScrambledLevelsSolveWithinTheirTarget) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const LevelData level = Make(seed, [](GenerateSettings& s) { s.SetMoveCount(30); });
    const SolveResult result = Solver::Solve(ToLevel(level));
    ASSERT_TRUE(result.solvable) << "seed " << seed;
    EXPECT_TRUE(result.optimal);
    // Undoing the scramble slide by slide is already a solution, so the shortest one cannot be
    // longer than the target. It may well be shorter, because random slides can partly cancel each
    // other.
    EXPECT_LE(result.moves, level.targetMove) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tarvex::LevelGenerate
