/*
 * Works out which level file loads at which position of a world, and checks such tables. Build
 * groups the pars by mode and world, then sorts each world by par for the remapped version. A
 * position without an entry loads its own level, so just the differences are stored. Problems
 * reports what breaks that scheme in a table from any source.
 */
#include "generator/content/CatalogueLevelMap.h"

#include <algorithm>
#include <set>

#include "generator/content/CataloguePlan.h"

namespace tarvex::LevelGenerate {
namespace {

using Mode = Level::LevelMode;
const std::vector<Mode> kWorldModes{Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving};

}  // namespace

std::string CatalogueLevelMap::ResourcePath(const std::string& directory) {
  return (directory.empty() ? "" : directory + "/") + "Config/level_map";
}

CatalogueLevelMap::Table CatalogueLevelMap::Build(const std::vector<Par>& pars,
                                                  const std::string& directory) {
  // (mode, world) -> (level, par); a variant's own levels win over the plain ones.
  std::map<std::pair<Mode, int>, std::map<int, int>> worlds;
  for (const Par& p : pars) {
    if (std::find(kWorldModes.begin(), kWorldModes.end(), p.entry.mode) == kWorldModes.end()) {
      continue;
    }
    if (!p.entry.directory.empty() && p.entry.directory != directory) continue;
    auto& world = worlds[{p.entry.mode, p.entry.world}];
    // A plain level gives way to a variant level already stored, and a variant level arriving
    // later overwrites the plain one, so either may come first.
    if (p.entry.directory.empty() && world.count(p.entry.level) && !directory.empty()) continue;
    world[p.entry.level] = p.targetMove;
  }
  Table table;
  for (Mode mode : kWorldModes) {
    // Indexing alone creates the empty maps, so both versions list all four modes even when
    // nothing is remapped.
    table["2.0"][mode];
    table["2.1"][mode];
  }
  for (const auto& [key, levels] : worlds) {
    std::vector<std::pair<int, int>> order;  // (par, level)
    for (const auto& [level, par] : levels) order.emplace_back(par, level);
    // The pairs start in level order, and the stable sort keeps it for equal pars.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> positions;
    for (const auto& [level, par] : levels) positions.push_back(level);
    const int base = key.second * CataloguePlan::kLevelsPerWorld;
    // In world 2 with pars 3, 1, 3 for levels 0 to 2, the sorted order is 1, 0, 2: this writes 120
    // -> 121 and 121 -> 120, and nothing for level 2.
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (positions[i] != order[i].second) {
        table["2.1"][key.first][base + positions[i]] = base + order[i].second;
      }
    }
  }
  return table;
}

std::vector<std::string> CatalogueLevelMap::Problems(const Table& table) {
  std::vector<std::string> problems;
  for (const char* version : {"2.0", "2.1"}) {
    if (!table.count(version)) problems.push_back(std::string("no level set ") + version);
  }
  for (const auto& [version, modes] : table) {
    for (const auto& [mode, entries] : modes) {
      std::set<int> targets;
      const std::string where = version + "/" + Level::ModeName(mode) + ": ";
      for (const auto& [from, to] : entries) {
        const int n = CataloguePlan::kLevelsPerWorld;
        // Negatives are tested first because -1 / 60 truncates to 0 and would pass as world 0.
        if (from < 0 || to < 0 || from / n != to / n) {
          problems.push_back(where + std::to_string(from) + " -> " + std::to_string(to) +
                             " leaves its world");
        }
        if (!targets.insert(to).second) {
          problems.push_back(where + "two positions load level " + std::to_string(to));
        }
      }
      // A target that is not itself remapped would be reachable twice.
      for (int to : targets) {
        // With distinct targets that are all keys too, the entries are a permutation of their own
        // positions.
        if (!entries.count(to)) {
          problems.push_back(where + "level " + std::to_string(to) +
                             " is loaded from another position but keeps its own too");
        }
      }
    }
  }
  return problems;
}

}  // namespace tarvex::LevelGenerate
