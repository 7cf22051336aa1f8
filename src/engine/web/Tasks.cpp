#include "engine/base/Tasks.h"

#include <deque>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

// The browser build has no worker threads: a page served without cross-origin isolation gets no
// SharedArrayBuffer. Work therefore runs on the main thread at once, inside Run, so a caller
// waiting on its result can never wait forever; what it hands back still runs at the next
// frame's drain, in order, exactly as on the desktop.
namespace tarvex::engine {

namespace {

// The hand-backs belong to the game: a new game starts with none.
struct HandBacks {
  std::deque<std::function<void()>> queue;
};

std::deque<std::function<void()>>& MainQueue() {
  return GameContext::Current().Get<HandBacks>().queue;
}

}  // namespace

void Tasks::Run(std::function<void()> work, std::function<void()> thenOnMainThread) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error("Worker task failed: {}", e.what());
  } catch (...) {
    Log::Error("Worker task failed with an unknown exception");
  }
  if (thenOnMainThread) MainQueue().push_back(std::move(thenOnMainThread));
}

int Tasks::WorkerCount() { return 1; }

std::launch Tasks::AsyncLaunch() { return std::launch::deferred; }

void Tasks::RunOnMainThread(std::function<void()> action) {
  MainQueue().push_back(std::move(action));
}

int Tasks::DrainMainThread() {
  int count = 0;
  while (!MainQueue().empty()) {
    auto action = std::move(MainQueue().front());
    MainQueue().pop_front();
    action();
    ++count;
  }
  return count;
}

void Tasks::WaitIdle() {}

bool Tasks::WaitUntil(const std::function<bool()>& done) {
  for (;;) {
    if (done()) return true;
    if (DrainMainThread() == 0) return done();
  }
}

void Tasks::Shutdown() {}

}  // namespace tarvex::engine
