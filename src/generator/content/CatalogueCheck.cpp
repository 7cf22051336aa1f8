/*
 * Decides whether a level fits its catalogue entry and gives the reasons as text; an empty list
 * means it passed. Features checks what the mode demands, Replay plays the stored moves and adds
 * Features, and Full adds a fresh solve to prove the par. Problems are gathered rather than
 * stopping at the first, except where a failure leaves nothing to go on with.
 */
#include "generator/content/CatalogueCheck.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::LevelGenerate {
namespace {

using Mode = Level::LevelMode;

int CountCells(const Level& level, bool (*pred)(const TileP&)) {
  if (!level.maps) return 0;
  return static_cast<int>(std::count_if(level.maps->begin(), level.maps->end(), pred));
}

}  // namespace

SolveOptions CatalogueCheck::Budget() {
  SolveOptions options;
  // About 31 years, so in practice the state limit ends a search, and that limit does not vary
  // with the machine's speed.
  options.maxSeconds = 1e9;
  options.maxStates = 1'000'000;
  return options;
}

SolveOptions CatalogueCheck::CandidateBudget() {
  SolveOptions options = Budget();
  // A quarter of the full budget, since one entry may need hundreds of candidates solved.
  options.maxStates = 250'000;
  return options;
}

std::vector<std::string> CatalogueCheck::Features(const CatalogueEntry& entry, const Level& level,
                                                  const SolutionReplay::Result& replay) {
  std::vector<std::string> problems;
  if (level.mode != entry.mode) problems.push_back("mode is not " + Level::ModeName(entry.mode));
  if (level.size != entry.size) {
    problems.push_back("board is " + std::to_string(level.size) + " wide, planned " +
                       std::to_string(entry.size));
  }
  if (entry.mode == Mode::Star || entry.mode == Mode::Daily) {
    const int stars = CountCells(level, [](const TileP& t) { return t.hasStar; });
    // Both counts must be three: a fourth star off the track fails just as a missed one does.
    if (stars != 3 || replay.starsOnTrack != 3) {
      problems.push_back("needs three stars on the solved track (" + std::to_string(stars) +
                         " stars, " + std::to_string(replay.starsOnTrack) + " on the track)");
    }
  }
  if (entry.mode == Mode::Rotation) {
    // A count above 0 also shows that level.maps is set, which the dereference in the other branch
    // relies on.
    if (CountCells(level, [](const TileP& t) { return t.canRotate; }) == 0 || replay.turns == 0) {
      problems.push_back("the solution turns no tile");
    } else {
      // A turn must be needed, not just be one way among others: with every tile locked, no
      // solution may turn up within the search budget. (Proving none exists at all would mean
      // exhausting the board's whole slide space, which big boards do not allow.)
      Level locked = level;
      for (TileP& t : *locked.maps) t.canRotate = false;
      if (Solver::Solve(locked, CandidateBudget()).solvable) {
        problems.push_back("solvable without turning a tile");
      }
    }
  }
  if (entry.mode == Mode::Moving) {
    if (!level.moveBall) problems.push_back("the ball does not roll");
    bool gap = false;
    if (level.hintPath && level.maps) {
      for (const CellPos& p : *level.hintPath) {
        const int i = p.Index(level.size);
        // The range test comes first because a hint cell may lie outside the board; such a cell
        // counts as no gap.
        gap = gap || (i >= 0 && i < static_cast<int>(level.maps->size()) &&
                      (*level.maps)[i].type == TileDefs::Type::None);
      }
    }
    if (!gap) problems.push_back("the track has no gap to fill");
  }
  // Depends on the record's moveBall, not on the entry's mode, so a rolling ball is checked in any
  // mode.
  if (level.moveBall) {
    if (auto late = SolutionReplay::RealTimeProblem(replay)) {
      problems.push_back("not playable while the ball rolls: " + *late);
    }
  }
  return problems;
}

std::vector<std::string> CatalogueCheck::Replay(const CatalogueEntry& entry, const Level& level) {
  const std::vector<AMove> moves = level.moves ? *level.moves : std::vector<AMove>{};
  const SolutionReplay::Result replay = SolutionReplay::Play(level, moves);
  // Returns at once, because the comparisons below mean nothing without a solved track.
  if (!replay.error.empty()) return {"moves do not solve it: " + replay.error};
  std::vector<std::string> problems;
  if (replay.playerMoves != level.targetMove) {
    problems.push_back("targetMove " + std::to_string(level.targetMove) + " but the moves hold " +
                       std::to_string(replay.playerMoves));
  }
  if (!level.hintPath || *level.hintPath != replay.track || replay.track.empty()) {
    problems.push_back("hintPath is not the solved track");
  }
  std::vector<std::string> features = Features(entry, level, replay);
  problems.insert(problems.end(), features.begin(), features.end());
  return problems;
}

std::vector<std::string> CatalogueCheck::Full(const CatalogueEntry& entry, const Level& level) {
  std::vector<std::string> problems = Replay(entry, level);
  SolveResult solved;
  try {
    solved = Solver::Solve(level, Budget());
  } catch (const std::invalid_argument& e) {
    // Solve throws for a wrong number of starts or goals or a bad board edge; here that becomes
    // one more problem in the list.
    problems.push_back(std::string("not a playable record: ") + e.what());
    return problems;
  }
  // The proof is tested first: without it, solvable being false only means that none was found.
  // With it, a targetMove of 12 on a board solvable in 10 is reported by the last branch.
  if (!solved.optimal) {
    problems.push_back("the solver could not prove the par within its budget");
  } else if (!solved.solvable) {
    problems.push_back("the solver finds no solution");
  } else if (solved.moves == 0) {
    problems.push_back("solved at load");
  } else if (solved.moves != level.targetMove) {
    problems.push_back("targetMove " + std::to_string(level.targetMove) +
                       " but the shortest solution takes " + std::to_string(solved.moves));
  }
  return problems;
}

}  // namespace tarvex::LevelGenerate
