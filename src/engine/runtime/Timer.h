#pragma once
// One-shot delayed calls on game time, owned by a node: if the owner is destroyed first, the
// call never happens.
#include <functional>
#include <memory>

namespace tarvex::engine {

class Node;

class Timer {
 public:
  struct Entry;

  // A handle to one scheduled call; dropping it does not cancel the call.
  class Handle {
   public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
    void Cancel();
    // Still waiting to run.
    bool Pending() const;

   private:
    std::shared_ptr<Entry> entry_;
  };

  // Runs `task` once, `delay` seconds of game time from now, on the main loop. A null owner
  // means the call belongs to no node.
  static Handle Schedule(Node* owner, float delay, std::function<void()> task);
};

}  // namespace tarvex::engine
