#pragma once
// The time left of a catalogue build, from what each board size has cost so far. Boards of one
// size cost about the same, and the sets come in plan order (the hard 6x6 ones last), so a share
// of levels done says little about the time left.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "generator/content/CatalogueEntry.h"

namespace tarvex::LevelGenerate {

class BuildEstimate {
 public:
  // Each board size step costs this many times the one below until two sizes are measured.
  static constexpr double kGrowthPerSize = 4;

  BuildEstimate(const std::vector<CatalogueEntry>& plan, int jobs);

  // Entry `index` of the plan took `seconds` on its worker. Safe from any thread.
  void Finished(std::size_t index, double seconds);
  // Wall-clock seconds until every entry is built; nullopt until one is measured.
  std::optional<double> SecondsLeft() const;

 private:
  // The measured mean cost of `size`, or one grown from the nearest measured size.
  double CostOf(int size) const;

  struct Cost {
    double seconds = 0;
    int count = 0;
    double Mean() const { return seconds / count; }
  };
  mutable std::mutex mutex_;
  std::vector<int> sizes_;
  std::vector<bool> finished_;
  std::map<int, Cost> costs_;
  int jobs_;
};

}  // namespace tarvex::LevelGenerate
