#pragma once
// The app's list of delayed calls, stepped on game time once a frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Node.h"
#include "engine/runtime/Timer.h"

namespace tarvex::engine {

struct Timer::Entry {
  double due = 0;
  std::function<void()> task;
  NodeRef<Node> owner;
  bool owned = false;
  bool done = false;
};

class TimerQueue {
 public:
  Timer::Handle Add(double due, Node* owner, std::function<void()> task);
  // Runs every call due at `now`, in order of due time. Calls added meanwhile wait for the
  // next pass.
  void Run(double now);
  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::shared_ptr<Timer::Entry>> entries_;
};

}  // namespace tarvex::engine
