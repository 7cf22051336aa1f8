/*
 * Finds or makes the state behind a slot number and tears a context down in order. A type gets one
 * slot number per process, and that number indexes `slots_` in each context. `slots_` is read
 * without a lock, while `made_`, guarded by `makeMutex_`, keeps the creation order and how to
 * destroy each state. The destructor makes its own context current, stops the states, waits for
 * the holds to reach zero and only then destroys.
 */
#include "engine/base/GameContext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarvex::engine {

namespace {

thread_local GameContext* current = nullptr;

GameContext& Process() {
  // Never destroyed: threads of the process may still use it while statics are torn down.
  static GameContext* process = new GameContext();
  return *process;
}

}  // namespace

GameContext::~GameContext() {
  // Teardown code that calls a static class reaches this game, not another.
  Scope use(*this);
  // Stopping works on a copy and without the lock, as a `Stop()` that fetches a new state would
  // grow `made_` under the loop.
  std::vector<Made> made;
  {
    std::lock_guard lock(makeMutex_);
    made = made_;
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    void* state = slots_[it->slot].load(std::memory_order_acquire);
    if (it->kind.stop && state) it->kind.stop(state);
  }
  {
    std::unique_lock lock(holdMutex_);
    released_.wait(lock, [this] { return holds_ == 0; });
  }
  // A destructor may fetch a state already gone; it is made again and destroyed in turn.
  for (;;) {
    Made last;
    {
      std::lock_guard lock(makeMutex_);
      if (made_.empty()) break;
      last = made_.back();
      made_.pop_back();
    }
    last.kind.destroy(slots_[last.slot].exchange(nullptr, std::memory_order_acq_rel));
  }
}

GameContext& GameContext::Current() { return current ? *current : Process(); }

// Scopes nest, so they must end in reverse order on the thread that opened them.
GameContext::Scope::Scope(GameContext& context) : previous_(current) { current = &context; }

GameContext::Scope::~Scope() { current = previous_; }

void GameContext::Hold() {
  std::lock_guard lock(holdMutex_);
  ++holds_;
}

void GameContext::Release() {
  std::lock_guard lock(holdMutex_);
  // Notified under the lock, so the waiting destructor cannot go on to destroy `released_` during
  // the call.
  if (--holds_ == 0) released_.notify_all();
}

std::size_t GameContext::NextSlot() {
  static std::atomic<std::size_t> next{0};
  const std::size_t slot = next.fetch_add(1);
  // Slots are not handed back: with 96 of them, numbers 0 to 95 pass and the 97th type aborts.
  if (slot >= kSlots) {
    std::fprintf(stderr, "GameContext: more than %zu kinds of state\n", kSlots);
    std::abort();
  }
  return slot;
}

void GameContext::Forget(std::size_t slot) {
  Made gone{};
  {
    std::lock_guard lock(makeMutex_);
    auto it =
        std::find_if(made_.begin(), made_.end(), [slot](const Made& m) { return m.slot == slot; });
    if (it == made_.end()) return;
    gone = *it;
    made_.erase(it);
  }
  gone.kind.destroy(slots_[slot].exchange(nullptr, std::memory_order_acq_rel));
}

void* GameContext::Make(std::size_t slot, Kind kind) {
  std::lock_guard lock(makeMutex_);
  // Two threads can both find the slot empty in `Get`; the second to get the lock finds the first
  // one's state here.
  if (void* made = slots_[slot].load(std::memory_order_acquire)) return made;
  void* state = kind.make();
  // Recorded after construction, so a state fetched by this one's constructor stands earlier in
  // `made_` and is destroyed later.
  made_.push_back({slot, kind});
  slots_[slot].store(state, std::memory_order_release);
  return state;
}

}  // namespace tarvex::engine
