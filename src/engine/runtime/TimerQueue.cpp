#include "engine/runtime/TimerQueue.h"

#include <algorithm>

namespace tarvex::engine {
namespace {
// Frame steps summed in floating point land a hair short of a due time.
constexpr double kEpsilon = 1e-6;
}  // namespace

Timer::Handle TimerQueue::Add(double due, Node* owner, std::function<void()> task) {
  auto entry = std::make_shared<Timer::Entry>();
  entry->due = due;
  entry->task = std::move(task);
  entry->owner = NodeRef<Node>(owner);
  entry->owned = owner != nullptr;
  entries_.push_back(entry);
  return Timer::Handle(entry);
}

void TimerQueue::Run(double now) {
  std::vector<std::shared_ptr<Timer::Entry>> due;
  for (const auto& e : entries_) {
    if (e->done) continue;
    if (e->owned && !e->owner.Alive()) {
      e->done = true;
      e->task = nullptr;
    } else if (e->due <= now + kEpsilon) {
      due.push_back(e);
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a->due < b->due; });
  for (const auto& e : due) {
    // An earlier call may have cancelled this one or destroyed its owner.
    if (e->done || (e->owned && !e->owner.Alive())) continue;
    e->done = true;
    auto task = std::move(e->task);
    e->task = nullptr;
    if (task) task();
  }
  std::erase_if(entries_, [](const auto& e) { return e->done; });
}

}  // namespace tarvex::engine
