/*
 * Schedules calls on the running app's timer queue and lets handles cancel or query them through a
 * shared entry.
 */
#include "engine/runtime/Timer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/TimerQueue.h"

namespace tarvex::engine {

void Timer::Handle::Cancel() {
  if (!entry_) return;
  entry_->done = true;
  // Releases whatever the task captured now, not when the queue drops the entry.
  entry_->task = nullptr;
}

bool Timer::Handle::Pending() const {
  return entry_ && !entry_->done && (!entry_->owned || entry_->owner.Alive());
}

Timer::Handle Timer::Schedule(Node* owner, float delay, std::function<void()> task) {
  App* app = App::Instance();
  if (!app) {
    Log::Error("Timer::Schedule needs a running app; the call is dropped");
    return {};
  }
  return app->Timers().Add(app->TimePrecise() + std::max(0.0f, delay), owner, std::move(task));
}

}  // namespace tarvex::engine
