#include "generator/Solver.h"

#include <gtest/gtest.h>

#include <array>

#include "core/level/LevelData.h"
#include "engine/base/Random.h"
#include "generator/GenerateSettings.h"
#include "generator/Generator.h"
#include "generator/LevelOracle.h"

namespace tarvex::LevelGenerate {
namespace {

using testing::LevelOracle;
using testing::MakeLevel;
using Mode = Level::LevelMode;

// Replays a solution on the plain model: every move must be legal and the track must be finished
// (with every star in star levels) right after the last one.
void ExpectSolves(const Level& level, const SolveResult& result) {
  LevelOracle oracle(level);
  testing::OracleState state = oracle.State();
  int counted = 0;
  for (std::size_t i = 0; i < result.solution.size(); ++i) {
    const AMove& move = result.solution[i];
    ASSERT_TRUE(oracle.Apply(state, move)) << "move " << i << " is not allowed";
    counted += move.moveBall ? 0 : 1;
  }
  EXPECT_EQ(counted, result.moves);
  EXPECT_TRUE(oracle.Goal(state));
  if (!result.solution.empty()) {
    EXPECT_FALSE(result.solution.back().moveBall);
  }
}

// A level from the generator, scrambled `moveCount` steps, the same for the same seed.
Level Generated(Mode mode, int size, int moveCount, float emptyRate, std::uint64_t seed) {
  GenerateSettings settings;
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetLevelMode(mode);
  settings.SetSize({size, size});
  settings.SetMoveCount(moveCount);
  settings.SetEmptyRate(emptyRate);
  settings.SetRandom(std::make_shared<engine::Random::Generator>(seed));
  auto shuffle = std::make_shared<engine::Random::Generator>(seed * 977);
  settings.SetShuffleSource([shuffle] { return shuffle->NextU64(); });
  Level level;
  LevelData::ToLevel(Generator(settings).Generate(), level);
  return level;
}

struct HandCase {
  const char* name;
  std::vector<std::string> rows;
  Mode mode;
  bool moving;
  int moves;
};

class SolverHandMadeTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(SolverHandMadeTest, FindsTheKnownOptimum) {
  const HandCase& c = GetParam();
  const Level level = MakeLevel(c.rows, c.mode, c.moving);
  const SolveResult result = Solver::Solve(level);
  ASSERT_TRUE(result.solvable);
  EXPECT_TRUE(result.optimal);
  EXPECT_EQ(result.moves, c.moves);
  ExpectSolves(level, result);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverHandMadeTest,
    ::testing::Values(
        HandCase{"AlreadySolved", {"S> N- G<", "F0 F0 F0", "F0 .. F0"}, Mode::Classic, false, 0},
        HandCase{"OneSlide", {"S> .. G<", "F0 N- F0", "F0 F0 F0"}, Mode::Classic, false, 1},
        // The blank must leave the track's cell before the straight can come in.
        HandCase{"BlockerFirst", {"S> N0 G<", ".. N- ..", "F0 F0 F0"}, Mode::Classic, false, 5},
        HandCase{"OneTurn", {"S> R| G<", "F0 F0 F0", "F0 .. F0"}, Mode::Rotation, false, 1},
        HandCase{
            "TwoTurnsOfACorner", {"S> R1 F0", "F0 G^ F0", "F0 .. F0"}, Mode::Rotation, false, 2},
        // Classic takes the near straight; a star level must bring the star tile instead.
        HandCase{"NearStraight", {"S> .. G<", ".. N- F0", "F0 *- F0"}, Mode::Classic, false, 1},
        HandCase{"StarTileInstead", {"S> .. G<", ".. N- F0", "F0 *- F0"}, Mode::Star, false, 3},
        // The ball rides its tile across the gap: one ball step, then one slide.
        HandCase{"RideAcrossTheGap",
                 {"S> N- .. G<", "F0 F0 F0 F0", "F0 F0 F0 F0", "F0 F0 F0 F0"},
                 Mode::Moving,
                 true,
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SolverTest, RideAcrossTheGapStepsTheBallFirst) {
  const Level level =
      MakeLevel({"S> N- .. G<", "F0 F0 F0 F0", "F0 F0 F0 F0", "F0 F0 F0 F0"}, Mode::Moving, true);
  const SolveResult result = Solver::Solve(level);
  ASSERT_EQ(result.solution.size(), 2u);
  EXPECT_TRUE(result.solution[0].moveBall);
  EXPECT_EQ(result.solution[1].fromPosition, CellPos(1, 3));
  EXPECT_EQ(result.solution[1].toPosition, CellPos(2, 3));
}

TEST(SolverTest, FixedAndNonTurnableTilesStayPutSoNoSolutionExists) {
  for (const auto& rows : std::vector<std::vector<std::string>>{
           {"S> .. G<", "F0 F- F0", "F0 F0 F0"},  // fixed straight below the gap
           {"S> N| G<", "F0 F0 F0", "F0 .. F0"},  // a straight that may not turn
           {"S> .. G<", "F0 N| F0", "F0 F0 F0"},  // wrong piece, no way to change it
       }) {
    const SolveResult result = Solver::Solve(MakeLevel(rows));
    EXPECT_FALSE(result.solvable) << rows[1];
    EXPECT_TRUE(result.optimal) << "the whole space was searched";
  }
}

TEST(SolverTest, MovingLevelNeverStepsOntoADeadEnd) {
  // Stepping onto the corner would leave the ball nowhere to go; only the slide solves it.
  const Level level =
      MakeLevel({"S> N- .. G<", "F0 F0 N- F0", "F0 F0 F0 F0", "F0 F0 F0 F0"}, Mode::Moving, true);
  const SolveResult result = Solver::Solve(level);
  ASSERT_TRUE(result.solvable);
  EXPECT_EQ(result.moves, 1);
  ExpectSolves(level, result);
}

TEST(SolverTest, BadRecordsAreRefused) {
  Level noGoal = MakeLevel({"S> N- F0", "F0 F0 F0", "F0 .. F0"});
  EXPECT_THROW(Solver::Solve(noGoal), std::invalid_argument);
  Level tooBig;
  tooBig.size = 9;
  EXPECT_THROW(Solver::Solve(tooBig), std::invalid_argument);
  Level badSide = MakeLevel({"S> N- G<", "F0 F0 F0", "F0 .. F0"});
  (*badSide.maps)[7].paths = std::vector<TileDefs::Path>{static_cast<TileDefs::Path>(6)};
  EXPECT_THROW(Solver::Solve(badSide), std::invalid_argument);
  Level badType = MakeLevel({"S> N- G<", "F0 F0 F0", "F0 .. F0"});
  (*badType.maps)[0].type = static_cast<TileDefs::Type>(9);
  EXPECT_THROW(Solver::Solve(badType), std::invalid_argument);
}

TEST(SolverTest, BudgetEndsTheSearchWithoutClaimingAProof) {
  // The start faces the board's edge, so no layout of the blanks can ever finish the track.
  const Level level = MakeLevel(
      {"S^ N0 N0 N0 G<", ".. N0 N0 N0 N0", ".. N0 N0 N0 N0", ".. N0 N0 N0 N0", ".. .. N0 N0 N0"});
  SolveOptions small;
  small.maxStates = 2000;
  const SolveResult cut = Solver::Solve(level, small);
  EXPECT_FALSE(cut.solvable);
  EXPECT_FALSE(cut.optimal);
  EXPECT_LE(cut.states, small.maxStates);

  const SolveResult full = Solver::Solve(level);
  EXPECT_FALSE(full.solvable);
  EXPECT_TRUE(full.optimal);
  EXPECT_GT(full.states, small.maxStates);
}

TEST(SolverTest, TheStateBudgetStopsTheSearchAtTheSameExpansionAsItGrows) {
  // Children are looked up a few expansions after they are made; the budget must still end the
  // search where it runs out, never later, and a bigger budget never expands fewer states.
  const Level level = MakeLevel(
      {"S^ N0 N0 N0 G<", ".. N0 N0 N0 N0", ".. N0 N0 N0 N0", ".. N0 N0 N0 N0", ".. .. N0 N0 N0"});
  std::size_t previous = 0;
  for (std::size_t budget = 1; budget <= 3000; budget += 37) {
    SolveOptions options;
    options.maxStates = budget;
    options.guidedFallback = false;
    const SolveResult result = Solver::Solve(level, options);
    ASSERT_FALSE(result.optimal) << budget;
    EXPECT_LE(result.states, budget);
    EXPECT_GE(result.states, previous) << budget;
    EXPECT_EQ(Solver::Solve(level, options).states, result.states) << "repeatable";
    previous = result.states;
  }
}

TEST(SolverTest, SearchesInOneThreadDoNotLeakIntoEachOther) {
  // Each thread keeps its tables from one search to the next: searches of other board sizes and
  // kinds in between, big and small, must not change any answer.
  const std::vector<Level> levels = {
      Generated(Mode::Classic, 6, 400, 0.1f, 3), Generated(Mode::Moving, 5, 60, 0.35f, 4),
      Generated(Mode::Rotation, 4, 12, 0.15f, 5), Generated(Mode::Star, 6, 30, 0.1f, 6),
      Generated(Mode::Moving, 6, 400, 0.1f, 7)};
  SolveOptions options;
  options.maxStates = 200'000;
  options.maxSeconds = 60;
  std::vector<SolveResult> first;
  for (const Level& level : levels) first.push_back(Solver::Solve(level, options));
  for (std::size_t round = 0; round < 2; ++round) {
    for (std::size_t i = levels.size(); i-- > 0;) {
      const SolveResult again = Solver::Solve(levels[i], options);
      EXPECT_EQ(again.states, first[i].states) << i;
      EXPECT_EQ(again.optimal, first[i].optimal) << i;
      EXPECT_EQ(again.solvable, first[i].solvable) << i;
      ASSERT_EQ(again.solution.size(), first[i].solution.size()) << i;
      for (std::size_t m = 0; m < again.solution.size(); ++m) {
        EXPECT_EQ(again.solution[m].moveBall, first[i].solution[m].moveBall);
        EXPECT_EQ(again.solution[m].fromPosition.x, first[i].solution[m].fromPosition.x);
        EXPECT_EQ(again.solution[m].fromPosition.y, first[i].solution[m].fromPosition.y);
        EXPECT_EQ(again.solution[m].toPosition.x, first[i].solution[m].toPosition.x);
        EXPECT_EQ(again.solution[m].toPosition.y, first[i].solution[m].toPosition.y);
      }
      if (again.solvable) ExpectSolves(levels[i], again);
    }
    options.maxStates = 20'000;  // a second round whose tables stay small
    first.clear();
    for (const Level& level : levels) first.push_back(Solver::Solve(level, options));
  }
}

TEST(SolverTest, OutOfBudgetAGuidedSearchStillFindsASolution) {
  // Many blanks to shuffle below, three straights waiting under the gaps of the track.
  const Level level = MakeLevel(
      {"S> .. .. .. G<", "F0 N- N- N- F0", ".. N0 .. N0 ..", "N0 .. N0 .. N0", ".. N0 .. N0 .."});
  const SolveResult exact = Solver::Solve(level);
  ASSERT_TRUE(exact.optimal);
  ASSERT_EQ(exact.moves, 3);
  SolveOptions small;
  small.maxStates = 800;
  const SolveResult guided = Solver::Solve(level, small);
  ASSERT_TRUE(guided.solvable);
  EXPECT_FALSE(guided.optimal) << "found outside the exact search, so not proven shortest";
  EXPECT_GE(guided.moves, exact.moves);
  ExpectSolves(level, guided);

  small.guidedFallback = false;
  const SolveResult exactOnly = Solver::Solve(level, small);
  EXPECT_FALSE(exactOnly.solvable);
  EXPECT_FALSE(exactOnly.optimal);
}

TEST(SolverTest, OutOfBudgetTheRecordsOwnSolutionIsTheBestKnown) {
  Level level = MakeLevel({"S> N0 G<", ".. N- ..", "F0 F0 F0"});
  const SolveResult full = Solver::Solve(level);
  ASSERT_EQ(full.moves, 5);
  SolveOptions tiny;
  tiny.maxStates = 3;

  level.moves = full.solution;
  const SolveResult known = Solver::Solve(level, tiny);
  EXPECT_TRUE(known.solvable);
  EXPECT_FALSE(known.optimal);
  EXPECT_EQ(known.moves, 5);
  EXPECT_EQ(known.solution, full.solution);

  // A recorded solution that does not finish the track, or breaks a rule, is no solution.
  for (std::size_t cut : {std::size_t{1}, std::size_t{4}}) {
    level.moves = std::vector<AMove>(full.solution.begin(), full.solution.begin() + cut);
    EXPECT_FALSE(Solver::Solve(level, tiny).solvable) << cut;
  }
  level.moves = {AMove{false, CellPos(1, 2), CellPos(1, 1)}};  // into an occupied cell
  EXPECT_FALSE(Solver::Solve(level, tiny).solvable);
}

TEST(SolverTest, MovesPerBallStepCanBeLimitedForRealTimePlay) {
  struct Case {
    int limit;
    bool solvable;
    int moves;
  };
  // The start's neighbour is trackless, so the ball cannot roll before all five moves are made.
  const Level blocked = MakeLevel({"S> N0 G<", ".. N- ..", "F0 F0 F0"}, Mode::Moving, true);
  for (const Case& c : std::vector<Case>{{0, true, 5}, {5, true, 5}, {4, false, 0}}) {
    SolveOptions options;
    options.maxMovesPerBallStep = c.limit;
    const SolveResult result = Solver::Solve(blocked, options);
    EXPECT_EQ(result.solvable, c.solvable) << c.limit;
    EXPECT_TRUE(result.optimal) << c.limit;
    EXPECT_EQ(result.moves, c.moves) << c.limit;
  }
  // Here a ball step splits the work: the limit is met by rolling on in between.
  const Level split =
      MakeLevel({"S> N- .. G<", "F0 F0 F0 F0", "F0 F0 F0 F0", "F0 F0 F0 F0"}, Mode::Moving, true);
  SolveOptions one;
  one.maxMovesPerBallStep = 1;
  const SolveResult result = Solver::Solve(split, one);
  ASSERT_TRUE(result.solvable);
  EXPECT_EQ(result.moves, 1);
  ExpectSolves(split, result);
}

// Small generated boards against the plain breadth-first model: same optimum, legal replay.
struct OracleCase {
  Mode mode;
  std::size_t oracleStates;  // the plain model is slow; moving levels have the largest spaces
  int atLeastCompared;
  // Many blanks: many moves on separate cells, which the search makes in one order only.
  float emptyRate = 0.15f;
};

class SolverAgainstOracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(SolverAgainstOracleTest, MatchesTheOptimumOfThePlainModel) {
  int compared = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    const Level level = Generated(GetParam().mode, 4, 8, GetParam().emptyRate, seed);

    bool searched = false;
    const std::optional<int> expected =
        LevelOracle(level).Optimum(searched, GetParam().oracleStates);
    if (!searched) continue;
    ++compared;
    const SolveResult result = Solver::Solve(level);
    ASSERT_EQ(result.solvable, expected.has_value()) << "seed " << seed;
    if (!expected) continue;
    EXPECT_EQ(result.moves, *expected) << "seed " << seed;
    if (GetParam().mode == Mode::Classic) {
      EXPECT_LE(result.moves, level.targetMove);
    }
    ExpectSolves(level, result);
  }
  EXPECT_GE(compared, GetParam().atLeastCompared);
}

INSTANTIATE_TEST_SUITE_P(Modes, SolverAgainstOracleTest,
                         ::testing::Values(OracleCase{Mode::Classic, 300'000, 10},
                                           OracleCase{Mode::Star, 300'000, 10},
                                           OracleCase{Mode::Rotation, 300'000, 10},
                                           OracleCase{Mode::Moving, 5'000, 3},
                                           OracleCase{Mode::Classic, 300'000, 8, 0.35f},
                                           OracleCase{Mode::Rotation, 300'000, 8, 0.35f},
                                           OracleCase{Mode::Moving, 8'000, 3, 0.35f}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.mode)) +
                                  (info.param.emptyRate > 0.2f ? "ManyBlanks" : "");
                         });

// The search's order decides which of several shortest solutions it returns and where a budget
// stops it: faster searches must keep both. The figures are of the search as it first shipped.
struct PinnedCase {
  const char* name;
  Mode mode;
  int size;
  int moveCount;
  float emptyRate;
  std::uint64_t seed;
  std::size_t maxStates;
  int movesPerBallStep;
  std::size_t states;
  int moves;
  std::uint64_t fingerprint;  // of the solution's moves, in order
};

std::uint64_t Fingerprint(const std::vector<AMove>& moves) {
  std::uint64_t h = 1469598103934665603ull;
  for (const AMove& move : moves) {
    const std::array<int, 5> parts = {move.moveBall ? 1 : 0, static_cast<int>(move.fromPosition.x),
                                      static_cast<int>(move.fromPosition.y),
                                      static_cast<int>(move.toPosition.x),
                                      static_cast<int>(move.toPosition.y)};
    for (int part : parts) h = (h ^ static_cast<std::uint64_t>(part)) * 1099511628211ull;
  }
  return h;
}

class SolverPinnedTest : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(SolverPinnedTest, KeepsItsSolutionAndWhereTheBudgetStops) {
  const PinnedCase& c = GetParam();
  const Level level = Generated(c.mode, c.size, c.moveCount, c.emptyRate, c.seed);
  SolveOptions options;
  options.maxStates = c.maxStates;
  options.maxSeconds = 60;
  options.maxMovesPerBallStep = c.movesPerBallStep;
  const SolveResult result = Solver::Solve(level, options);
  EXPECT_EQ(result.states, c.states);
  EXPECT_EQ(result.moves, c.moves);
  EXPECT_EQ(Fingerprint(result.solution), c.fingerprint);
  if (result.solvable) ExpectSolves(level, result);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SolverPinnedTest,
    ::testing::Values(
        PinnedCase{"Classic5", Mode::Classic, 5, 400, 0.2f, 11, 60'000, 0, 3432, 7,
                   1793637238633324558ull},
        PinnedCase{"Classic6", Mode::Classic, 6, 60, 0.3f, 2, 200'000, 0, 4292, 5,
                   435795796334448138ull},
        PinnedCase{"Classic6OutOfBudget", Mode::Classic, 6, 400, 0.1f, 12, 60'000, 0, 19234, 0,
                   1469598103934665603ull},
        PinnedCase{"Star6", Mode::Star, 6, 30, 0.1f, 6, 200'000, 0, 3120, 6,
                   15983971559384835657ull},
        PinnedCase{"Rotation6", Mode::Rotation, 6, 10, 0.1f, 14, 60'000, 0, 2235, 6,
                   12703957609062118689ull},
        PinnedCase{"Moving5", Mode::Moving, 5, 400, 0.2f, 15, 60'000, 0, 674, 4,
                   3038008847669583926ull},
        PinnedCase{"Moving6Limited", Mode::Moving, 6, 10, 0.1f, 16, 60'000, 2, 2640, 0,
                   1469598103934665603ull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvex::LevelGenerate
