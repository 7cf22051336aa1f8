#include "generator/content/CataloguePlan.h"

#include <algorithm>
#include <cmath>

namespace tarvex::LevelGenerate {
namespace {

using Mode = Level::LevelMode;

struct Ramp {
  // Par at the first and last level of the first world, and at those of the last world.
  float firstWorldFrom, firstWorldTo, lastWorldFrom, lastWorldTo;
};

int SizeFor(float progress) { return progress < 1.0f / 3 ? 4 : progress < 2.0f / 3 ? 5 : 6; }

// progress: 0 for the first world (or difficulty) to 1 for the last; step: 0..1 within it.
CatalogueEntry Shape(CatalogueEntry e, const Ramp& ramp, float progress, float step) {
  const float from = ramp.firstWorldFrom + (ramp.lastWorldFrom - ramp.firstWorldFrom) * progress;
  const float to = ramp.firstWorldTo + (ramp.lastWorldTo - ramp.firstWorldTo) * progress;
  const int par = std::max(1, static_cast<int>(std::lround(from + (to - from) * step)));
  e.size = SizeFor(progress);
  e.minPar = std::max(1, par - 1);
  e.maxPar = par + 1;
  // Scrambles wander and mostly undo themselves, so the walk is longer than the par; bigger
  // boards lose less of it.
  e.moveCount = 10 + par * (e.size == 4 ? 8 : 5);
  return e;
}

CatalogueEntry Teaching(CatalogueEntry e) {
  e.size = 4;
  e.minPar = 1;
  // Moving boards rarely have a gap that one slide fills, so they get the whole teaching range.
  e.maxPar = e.mode == Mode::Moving ? 3 : std::min(3, 1 + e.level / 2);
  e.moveCount = 6 + e.level * 2;
  return e;
}

std::vector<CatalogueEntry> WorldSet(Mode mode, int worlds, const Ramp& ramp,
                                     const std::string& directory = "") {
  std::vector<CatalogueEntry> entries;
  for (int w = 0; w < worlds; ++w) {
    for (int l = 0; l < CataloguePlan::kLevelsPerWorld; ++l) {
      CatalogueEntry e;
      e.directory = directory;
      e.set = directory.empty() ? Level::ModeName(mode) : directory;
      e.mode = mode;
      e.generatorMode = mode;
      e.world = w;
      e.level = l;
      if (mode == Mode::Rotation) e.rotateCount = 1 + (w * 3) / std::max(1, worlds - 1);
      if (mode == Mode::Moving) e.nonePathRate = 0.4f;
      const float progress =
          worlds > 1 ? static_cast<float>(w) / static_cast<float>(worlds - 1) : 0;
      const float step = static_cast<float>(l) / (CataloguePlan::kLevelsPerWorld - 1);
      e = w == 0 && l < 5 ? Teaching(e) : Shape(e, ramp, progress, step);
      entries.push_back(e);
    }
  }
  return entries;
}

// Moving levels must stay playable while the ball rolls, so their par stays lower.
constexpr Ramp kClassic{2, 5, 8, 11};
constexpr Ramp kStar{2, 5, 7, 10};
constexpr Ramp kRotation{2, 5, 6, 9};
constexpr Ramp kMoving{2, 4, 5, 7};
// The variant first world of the star mode is gentler than the plain one.
constexpr Ramp kStarVariant{1.5f, 4, 1.5f, 4};
constexpr Ramp kChallenge{1, 3, 5, 8};

std::vector<CatalogueEntry> DailySet() {
  std::vector<CatalogueEntry> entries;
  for (int l = 0; l < CataloguePlan::kDailyLevels; ++l) {
    CatalogueEntry e;
    e.set = "Daily";
    e.mode = Mode::Daily;
    e.generatorMode = Mode::Star;
    e.level = l;
    // A daily puzzle is a fair one-off: mid-sized boards, a middling par.
    e = Shape(e, {4, 8, 4, 8}, 0.5f, static_cast<float>(l % 10) / 9);
    entries.push_back(e);
  }
  return entries;
}

std::vector<CatalogueEntry> ChallengeSet() {
  std::vector<CatalogueEntry> entries;
  const auto& pools = CataloguePlan::ChallengePoolSizes();
  for (int d = 0; d < static_cast<int>(pools.size()); ++d) {
    for (int l = 0; l < pools[d]; ++l) {
      CatalogueEntry e;
      e.set = "Challenge";
      e.mode = Mode::Challenge;
      e.generatorMode = Mode::Challenge;
      e.world = d;
      e.level = l;
      const float progress = static_cast<float>(d) / static_cast<float>(pools.size() - 1);
      e = Shape(e, kChallenge, progress, static_cast<float>(l) / static_cast<float>(pools[d]));
      entries.push_back(e);
    }
  }
  return entries;
}

}  // namespace

const std::vector<int>& CataloguePlan::ChallengePoolSizes() {
  static const std::vector<int> sizes{32, 32, 194, 137, 95, 89, 90, 66, 129};
  return sizes;
}

std::vector<std::string> CataloguePlan::SetNames() {
  return {"Classic", "Star", "Rotation", "Moving", kVariantDirectory, "Daily", "Challenge"};
}

std::vector<CatalogueEntry> CataloguePlan::Only(const std::string& set) {
  if (set == "Classic") return WorldSet(Mode::Classic, 20, kClassic);
  if (set == "Star") return WorldSet(Mode::Star, 24, kStar);
  if (set == "Rotation") return WorldSet(Mode::Rotation, 10, kRotation);
  if (set == "Moving") return WorldSet(Mode::Moving, 8, kMoving);
  if (set == kVariantDirectory) return WorldSet(Mode::Star, 1, kStarVariant, kVariantDirectory);
  if (set == "Daily") return DailySet();
  if (set == "Challenge") return ChallengeSet();
  return {};
}

std::vector<CatalogueEntry> CataloguePlan::Full() {
  std::vector<CatalogueEntry> all;
  for (const std::string& set : SetNames()) {
    std::vector<CatalogueEntry> part = Only(set);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

}  // namespace tarvex::LevelGenerate
