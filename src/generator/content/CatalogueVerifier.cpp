/*
 * Compares a catalogue directory with its plan and gathers every finding as a message instead of
 * stopping at the first. File counts come first, then on request the level maps and the manifest.
 * Worker threads then load and check the planned levels, each result going into the slot of its
 * plan index. After the join, one thread walks the slots in plan order, compares pars with the
 * manifest and looks for repeated boards, so the number of jobs does not change the order of the
 * messages.
 */
#include "generator/content/CatalogueVerifier.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "core/level/DataSerialize.h"
#include "core/level/LevelData.h"
#include "generator/LevelStatus.h"
#include "generator/LevelStatusComparer.h"
#include "generator/content/CatalogueCheck.h"
#include "generator/content/CatalogueLevelMap.h"
#include "generator/content/CatalogueManifest.h"
#include "generator/content/CataloguePlan.h"

namespace tarvex::LevelGenerate {
namespace {

namespace fs = std::filesystem;
using LevelStatusAnalytics::LevelStatus;
using LevelStatusAnalytics::LevelStatusComparer;

std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void CheckCounts(const fs::path& dir, const std::vector<CatalogueEntry>& plan,
                 std::vector<std::string>& failures) {
  std::map<fs::path, int> expected;
  // Expected counts are keyed by the folder that holds the level files, so modes without several
  // worlds are handled the same way.
  for (const CatalogueEntry& e : plan) ++expected[(dir / e.ResourcePath()).parent_path()];
  for (const auto& [world, count] : expected) {
    int found = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no files instead of throwing, and
    // is then reported as 0 level files.
    for (const auto& f : fs::directory_iterator(world, ec)) {
      const std::string name = f.path().filename().string();
      // Surplus level files count as well. The level checks in Verify open planned paths and would
      // not notice them.
      if (name.rfind("Level_", 0) == 0 && f.path().extension() == ".json") ++found;
    }
    if (found != count) {
      failures.push_back(fs::relative(world, dir).string() + ": " + std::to_string(found) +
                         " level files, expected " + std::to_string(count));
    }
  }
}

void CheckTables(const fs::path& dir, const std::vector<CatalogueEntry>& plan,
                 std::vector<std::string>& failures) {
  for (const std::string& directory :
       {std::string(), std::string(CataloguePlan::kVariantDirectory)}) {
    const std::string path = CatalogueLevelMap::ResourcePath(directory) + ".json";
    auto text = ReadText(dir / path);
    if (!text) {
      failures.push_back(path + ": missing");
      continue;
    }
    try {
      auto table = DataSerialize::Deserialize<CatalogueLevelMap::Table>(*text);
      for (const std::string& p : CatalogueLevelMap::Problems(table)) {
        failures.push_back(path + ": " + p);
      }
    } catch (const std::exception& e) {
      failures.push_back(path + ": does not parse: " + e.what());
    }
  }
  std::map<std::string, CatalogueManifest::Record> manifest;
  try {
    for (auto& r : CatalogueManifest::Read(dir)) manifest[r.path] = r;
  } catch (const std::exception& e) {
    // Read throws before it returns any record, so after this message each plan entry is also
    // reported as not in the manifest.
    failures.push_back(e.what());
  }
  for (const CatalogueEntry& e : plan) {
    auto it = manifest.find(e.ResourcePath());
    if (it == manifest.end()) {
      failures.push_back(e.ResourcePath() + ": not in the manifest");
    } else if (!it->second.optimal) {
      failures.push_back(e.ResourcePath() + ": the manifest says the par is not proven");
    }
  }
  // Challenge boards never shrink from one difficulty to the next.
  std::map<int, std::pair<int, int>> sizes;  // difficulty -> (smallest, largest)
  for (const CatalogueEntry& e : plan) {
    if (e.mode != Level::LevelMode::Challenge) continue;
    // The first entry of a difficulty sets both bounds and later ones widen them. The sizes come
    // from the plan, not from the files.
    auto [it, fresh] = sizes.try_emplace(e.world, e.size, e.size);
    it->second = {std::min(it->second.first, e.size), std::max(it->second.second, e.size)};
  }
  for (auto it = sizes.begin(); it != sizes.end() && std::next(it) != sizes.end(); ++it) {
    // The smallest board of the next difficulty must reach the largest of this one: 4 to 5
    // followed by 5 passes, 4 to 5 followed by 4 fails.
    if (std::next(it)->second.first < it->second.second) {
      failures.push_back("Challenge/World_" + std::to_string(std::next(it)->first) +
                         ": boards smaller than in the difficulty before");
    }
  }
}

}  // namespace

std::vector<std::string> CatalogueVerifier::Verify(const fs::path& dir,
                                                   const std::vector<CatalogueEntry>& plan,
                                                   const Options& options) {
  std::vector<std::string> failures;
  CheckCounts(dir, plan, failures);
  if (options.tables) CheckTables(dir, plan, failures);

  // Both vectors get their full size before the threads start and never grow, so workers can write
  // different slots without a lock.
  std::vector<std::optional<Level>> levels(plan.size());
  std::vector<std::vector<std::string>> problems(plan.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  auto work = [&] {
    // The atomic increment hands each index to exactly one worker. A worker ends once its index is
    // past the plan.
    for (std::size_t i = next++; i < plan.size(); i = next++) {
      const std::string path = plan[i].ResourcePath() + ".json";
      auto text = ReadText(dir / path);
      if (!text) {
        problems[i].push_back("missing");
      } else {
        try {
          levels[i] = DataSerialize::Deserialize<Level>(*text);
          // An exception that left the thread function would end the whole process, so the handler
          // turns it into a problem of this level.
          problems[i] = CatalogueCheck::Full(plan[i], *levels[i]);
        } catch (const std::exception& e) {
          problems[i].push_back(std::string("does not load: ") + e.what());
          // The level may already be stored when the check throws; clearing it keeps it out of the
          // par and duplicate comparisons below.
          levels[i].reset();
        }
      }
      // Missing and broken files count as done too, otherwise the progress loop would wait
      // forever.
      ++done;
    }
  };
  std::vector<std::thread> workers;
  // Zero or negative jobs still get one worker, since this thread does no checking itself.
  for (int j = 0; j < std::max(1, options.jobs); ++j) workers.emplace_back(work);
  while (options.progress && done < plan.size()) {
    if (options.progress) options.progress(done, plan.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Joining makes the slots complete and visible to this thread, so nothing may read them earlier.
  for (std::thread& t : workers) t.join();
  // The loop can end without having reported the last levels, so this call delivers the final
  // count.
  if (options.progress) options.progress(done, plan.size());

  // The manifest must describe the files beside it (a damaged one is reported above).
  std::map<std::string, int> pars;
  if (options.tables) {
    try {
      for (const auto& r : CatalogueManifest::Read(dir)) pars[r.path] = r.targetMove;
    } catch (const std::exception&) {
    }
  }
  std::unordered_map<LevelStatus, std::size_t, LevelStatusComparer, LevelStatusComparer> seen;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const std::string path = plan[i].ResourcePath() + ".json";
    for (const std::string& p : problems[i]) failures.push_back(path + ": " + p);
    // Without the tables option pars is empty and this comparison never fires.
    if (auto par = pars.find(plan[i].ResourcePath());
        levels[i] && par != pars.end() && par->second != levels[i]->targetMove) {
      failures.push_back(path + ": par " + std::to_string(levels[i]->targetMove) +
                         " but the manifest says " + std::to_string(par->second));
    }
    // Levels with problems of their own are not entered, so a later copy of one is not reported as
    // a duplicate.
    if (!levels[i] || !problems[i].empty()) continue;
    // LevelStatusComparer is both hash and equality, so it decides which boards are the same. The
    // first board in plan order stays in the map, and later copies are reported against it.
    auto [it, fresh] = seen.try_emplace(LevelStatus(LevelData::FromLevel(*levels[i])), i);
    if (!fresh) {
      failures.push_back(path + ": the same board as " + plan[it->second].ResourcePath());
    }
  }
  return failures;
}

}  // namespace tarvex::LevelGenerate
