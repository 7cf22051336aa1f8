/*
 * Turns plan entries into finished levels and stores them. BuildOne generates a candidate, solves
 * it, and steers the scramble budget by the result until a level meets the entry's par range and
 * the feature checks. BuildAll runs BuildOne on worker threads, then settles repeats on the
 * calling thread once the workers have joined. Write stores the level files first, then the
 * manifest, then the level maps, which are drawn from the manifest just written.
 */
#include "generator/content/CatalogueBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include "core/level/DataSerialize.h"
#include "core/level/LevelData.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"
#include "generator/LevelStatus.h"
#include "generator/LevelStatusComparer.h"
#include "generator/content/BuildEstimate.h"
#include "generator/content/CatalogueCheck.h"
#include "generator/content/CatalogueLevelMap.h"
#include "generator/content/CatalogueManifest.h"
#include "generator/content/CataloguePlan.h"

namespace tarvex::LevelGenerate {
namespace {

// Through a temporary file and a rename: a killed build leaves the old file or the new one.
void WriteWhole(const std::filesystem::path& file, const std::string& text) {
  if (!engine::Files::WriteText(file, text))
    throw std::runtime_error("cannot write " + file.string());
}

using LevelStatusAnalytics::LevelStatus;
using LevelStatusAnalytics::LevelStatusComparer;

// The splitmix64 step: similar inputs give unrelated outputs, and unsigned overflow simply wraps.
// Changing a constant changes the level seeds, and with them what a catalogue seed builds.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

LevelData Generate(const CatalogueEntry& entry, int moveCount, std::uint64_t seed) {
  GenerateSettings settings;
  settings.SetLevelMode(entry.generatorMode);
  settings.SetSize({entry.size, entry.size});
  settings.SetStarCount(3);
  settings.SetMoveCount(moveCount);
  settings.SetEmptyRate(entry.emptyRate);
  settings.SetFixRate(entry.fixRate);
  settings.SetNonePathRate(entry.nonePathRate);
  settings.SetRotateCount(entry.rotateCount);
  settings.SetRotateProbability(1.0f);
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  settings.SetRandom(std::make_shared<engine::Random::Generator>(seed));
  // A stream of its own per level, so workers generate side by side.
  settings.SetShuffleStream(std::make_shared<engine::Random::Generator>(Mix(seed ^ 0x5EED5EEDull)));
  return Generator(settings).Generate();
}

}  // namespace

std::uint64_t CatalogueBuilder::LevelSeed(std::uint64_t seed, const CatalogueEntry& entry,
                                          int attempt) {
  std::uint64_t h = Mix(seed);
  // Each field is mixed into the hash of those before it, so their order is part of the seed. The
  // cast keeps the result the same whether plain char is signed or not.
  for (char c : entry.set) h = Mix(h ^ static_cast<unsigned char>(c));
  h = Mix(h ^ static_cast<std::uint64_t>(entry.world));
  h = Mix(h ^ static_cast<std::uint64_t>(entry.level));
  return Mix(h ^ static_cast<std::uint64_t>(attempt));
}

CatalogueBuilder::Built CatalogueBuilder::BuildOne(const CatalogueEntry& entry, std::uint64_t seed,
                                                   int firstAttempt) {
  // The budget starts from the plan again even when firstAttempt is above 0, so a rebuild does not
  // carry on from where the earlier search had moved it.
  int moveCount = entry.moveCount;
  for (int attempt = firstAttempt; attempt < kMaxAttempts; ++attempt) {
    const std::uint64_t levelSeed = LevelSeed(seed, entry, attempt);
    const int tried = moveCount;
    Level level;
    LevelData::ToLevel(Generate(entry, tried, levelSeed), level);
    level.mode = entry.mode;
    const SolveResult solved = Solver::Solve(level, CatalogueCheck::CandidateBudget());
    // No proof within the search budget means the par is unknown, so the next candidate is
    // scrambled a quarter less: 40 becomes 30.
    if (!solved.optimal) {
      moveCount = std::max(2, moveCount * 3 / 4);
      continue;
    }
    // Proven unsolvable or already solved at load: neither says the budget is too big or too
    // small, so only the seed changes.
    if (!solved.solvable || solved.moves == 0) continue;
    // Candidates that keep missing the par range widen it a little every 40 attempts.
    const int widen = (attempt - firstAttempt) / 40;
    // With a planned par of 10 to 12, attempts 80 to 119 after the first accept 8 to 14. The lower
    // end stays at 1 or more.
    const int low = std::max(1, entry.minPar - widen);
    const int high = entry.maxPar + widen;
    if (solved.moves < low) {
      // Too short a solution raises the budget by about a quarter: 10 becomes 13. The + 1 keeps
      // small budgets growing, since 2 * 5 / 4 is still 2 in integer arithmetic.
      moveCount = std::min(10000, moveCount * 5 / 4 + 1);
      continue;
    }
    if (solved.moves > high) {
      moveCount = std::max(2, moveCount * 4 / 5);
      continue;
    }
    // The solver's answer goes into the record before the checks, because Features reads the
    // level's hintPath, which in turn comes from replaying these moves.
    level.targetMove = solved.moves;
    level.moves = solved.solution;
    level.pathType = Level::PathType::BFS;
    const SolutionReplay::Result replay = SolutionReplay::Play(level, solved.solution);
    if (!replay.error.empty() || replay.track.empty()) continue;
    level.hintPath = replay.track;
    if (!CatalogueCheck::Features(entry, level, replay).empty()) continue;
    // The values follow the field order of Built. The literal true is its optimal flag, which
    // holds here because unproven candidates never get this far.
    return {entry, level, levelSeed, attempt, tried, true, solved.states};
  }
  throw std::runtime_error("no level fits " + entry.ResourcePath() + " after " +
                           std::to_string(kMaxAttempts) + " candidates");
}

std::vector<CatalogueBuilder::Built> CatalogueBuilder::BuildAll(
    const std::vector<CatalogueEntry>& plan, const Options& options) {
  std::vector<Built> built(plan.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  BuildEstimate estimate(plan, options.jobs);
  std::mutex errorMutex;
  std::string error;
  auto work = [&] {
    // The atomic counter hands each index to one worker, so the writes to built[i] touch separate
    // elements and need no lock.
    for (std::size_t i = next++; i < plan.size(); i = next++) {
      const auto began = std::chrono::steady_clock::now();
      try {
        built[i] = BuildOne(plan[i], options.seed);
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the process, so the first message is
        // kept for the calling thread to throw after the joins. The other entries are still built,
        // and a failed one counts as done, or the progress loop would never end.
        std::lock_guard lock(errorMutex);
        if (error.empty()) error = e.what();
      }
      estimate.Finished(
          i, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
      ++done;
    }
  };
  std::vector<std::thread> workers;
  const int jobs = std::max(1, options.jobs);
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
  // The calling thread only polls here, about five times a second; without a callback it goes
  // straight to the joins.
  while (options.progress && done < plan.size()) {
    options.progress(done, plan.size(), estimate.SecondsLeft());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (std::thread& t : workers) t.join();
  if (options.progress) options.progress(done, plan.size(), 0.0);
  if (!error.empty()) throw std::runtime_error(error);

  // Repeats are resolved in plan order, so which copy is rebuilt does not depend on timing.
  std::unordered_set<LevelStatus, LevelStatusComparer, LevelStatusComparer> seen;
  for (const Level& level : options.taken) seen.insert(LevelStatus(LevelData::FromLevel(level)));
  for (Built& b : built) {
    // insert reports false for a board already seen. The search then resumes one attempt after the
    // repeated one, since starting over would find the same level again, and goes on until the
    // board is new or BuildOne throws.
    while (!seen.insert(LevelStatus(LevelData::FromLevel(b.level))).second) {
      b = BuildOne(b.entry, options.seed, b.attempt + 1);
    }
  }
  return built;
}

std::vector<Level> CatalogueBuilder::EarlierLevels(const std::filesystem::path& contentDir,
                                                   const std::string& set) {
  std::vector<Level> levels;
  for (const CatalogueEntry& e : CataloguePlan::Full()) {
    // Stops at the first entry of the set, so later sets are left out too. A name the plan does
    // not hold reads every level on disk.
    if (e.set == set) break;
    std::ifstream in(contentDir / (e.ResourcePath() + ".json"), std::ios::binary);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    try {
      levels.push_back(DataSerialize::Deserialize<Level>(text.str()));
    } catch (const std::exception&) {
      // A damaged file is rebuilt with its own set; it takes no board away from this one.
    }
  }
  return levels;
}

void CatalogueBuilder::Write(const std::filesystem::path& contentDir,
                             const std::vector<Built>& built, std::uint64_t seed) {
  for (const Built& b : built) {
    WriteWhole(contentDir / (b.entry.ResourcePath() + ".json"),
               DataSerialize::Serialize(b.level) + "\n");
  }
  std::vector<CatalogueManifest::Record> records;
  std::set<std::string> rebuilt;
  for (const Built& b : built) rebuilt.insert(b.entry.ResourcePath());
  std::vector<CatalogueManifest::Record> kept;
  try {
    // If this throws, kept stays empty and the manifest ends up with only the levels just built.
    kept = CatalogueManifest::Read(contentDir);
  } catch (const std::exception& e) {
    // A build killed before files were written whole left it so; this build writes it anew.
    engine::Log::Warning("{}; it is written again with the levels built now", e.what());
  }
  for (const auto& r : kept) {
    // Old records of rebuilt paths are dropped here, so no path is listed both with its old and
    // its new level.
    if (!rebuilt.count(r.path)) records.push_back(r);
  }
  for (const Built& b : built) records.push_back(CatalogueManifest::FromBuilt(b));
  CatalogueManifest::Write(contentDir, records, seed);

  std::vector<CatalogueLevelMap::Par> pars;
  std::map<std::string, CatalogueEntry> byPath;
  for (const CatalogueEntry& e : CataloguePlan::Full()) byPath[e.ResourcePath()] = e;
  for (const auto& r : CatalogueManifest::Read(contentDir)) {
    auto it = byPath.find(r.path);
    // Records whose path is no longer in the full plan stay in the manifest but get no place in
    // the level maps.
    if (it != byPath.end()) pars.push_back({it->second, r.targetMove});
  }
  for (const std::string& directory :
       {std::string(), std::string(CataloguePlan::kVariantDirectory)}) {
    WriteWhole(contentDir / (CatalogueLevelMap::ResourcePath(directory) + ".json"),
               DataSerialize::Serialize(CatalogueLevelMap::Build(pars, directory)) + "\n");
  }
}

}  // namespace tarvex::LevelGenerate
