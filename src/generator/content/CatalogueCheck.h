#pragma once
// The rules every shipped level must keep: its par is the solver's proven shortest, its moves
// solve it, its hint path is the solved track, and its mode's feature is really there.
#include <string>
#include <vector>

#include "core/level/Level.h"
#include "generator/Solver.h"
#include "generator/content/CatalogueEntry.h"
#include "generator/content/SolutionReplay.h"

namespace tarvex::LevelGenerate {

class CatalogueCheck {
 public:
  // Deterministic: the search stops at a state count, never at a time. Candidates get less, so
  // hopeless ones (a gap no tile can fill) are dropped early; a level accepted within the smaller
  // budget has the same shortest solution within the larger one.
  static SolveOptions Budget();
  static SolveOptions CandidateBudget();

  // What is wrong with the record's moves, hint path and mode feature (nothing: empty).
  static std::vector<std::string> Replay(const CatalogueEntry& entry, const Level& level);
  // Replay problems plus what a fresh solve says about the par.
  static std::vector<std::string> Full(const CatalogueEntry& entry, const Level& level);

  static std::vector<std::string> Features(const CatalogueEntry& entry, const Level& level,
                                           const SolutionReplay::Result& replay);
};

}  // namespace tarvex::LevelGenerate
