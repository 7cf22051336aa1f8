/*
 * Estimates the time a catalogue build still needs from the seconds its finished entries took,
 * grouped by board size. Finished adds up the costs, SecondsLeft sums a cost for each open entry
 * through CostOf, and one mutex guards both sides.
 */
#include "generator/content/BuildEstimate.h"

#include <algorithm>
#include <cmath>

namespace tarvex::LevelGenerate {

BuildEstimate::BuildEstimate(const std::vector<CatalogueEntry>& plan, int jobs)
    : finished_(plan.size(), false), jobs_(std::max(1, jobs)) {
  sizes_.reserve(plan.size());
  for (const CatalogueEntry& e : plan) sizes_.push_back(e.size);
}

void BuildEstimate::Finished(std::size_t index, double seconds) {
  std::lock_guard lock(mutex_);
  // A repeated or out-of-range index is dropped, so an entry adds to its size's mean once.
  if (index >= finished_.size() || finished_[index]) return;
  finished_[index] = true;
  Cost& cost = costs_[sizes_[index]];
  cost.seconds += seconds;
  ++cost.count;
}

// Takes no lock and needs at least one measured size; SecondsLeft sees to both before calling.
double BuildEstimate::CostOf(int size) const {
  if (auto it = costs_.find(size); it != costs_.end()) return it->second.Mean();
  // How much a size step costs: from the smallest and largest sizes measured, once there are two.
  double growth = kGrowthPerSize;
  if (costs_.size() >= 2) {
    const auto& [low, lowCost] = *costs_.begin();
    const auto& [high, highCost] = *costs_.rbegin();
    // Means of 2 s at size 4 and 32 s at size 6 give (32 / 2)^(1/2) = 4 per step.
    growth = std::pow(highCost.Mean() / lowCost.Mean(), 1.0 / (high - low));
  }
  auto nearest = std::min_element(costs_.begin(), costs_.end(), [size](auto& a, auto& b) {
    return std::abs(a.first - size) < std::abs(b.first - size);
  });
  return nearest->second.Mean() * std::pow(growth, size - nearest->first);
}

std::optional<double> BuildEstimate::SecondsLeft() const {
  std::lock_guard lock(mutex_);
  if (costs_.empty()) return std::nullopt;
  double left = 0;
  for (std::size_t i = 0; i < sizes_.size(); ++i) {
    if (!finished_[i]) left += CostOf(sizes_[i]);
  }
  return left / jobs_;
}

}  // namespace tarvex::LevelGenerate
