#include "services/ads/AdCallbackThread.h"

#include <exception>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Tasks.h"

// The browser build has no threads: notifications are raised on the main thread at the next
// frame's hand-backs, still one after another in the order they were posted.
namespace tarvex {
namespace {

// A hand-back queued for a callback object that is gone by the time it runs does nothing.
std::set<const AdCallbackThread*>& Live() {
  static std::set<const AdCallbackThread*> live;
  return live;
}

}  // namespace

AdCallbackThread::AdCallbackThread() { Live().insert(this); }

AdCallbackThread::~AdCallbackThread() {
  stop_ = true;
  Run();
  Live().erase(this);
}

void AdCallbackThread::Post(std::function<void()> notification) {
  if (!notification || stop_) return;
  queue_.push_back(std::move(notification));
  if (busy_) return;
  busy_ = true;
  engine::Tasks::RunOnMainThread([this] {
    if (Live().count(this)) Run();
  });
}

void AdCallbackThread::WaitIdle() { Run(); }

void AdCallbackThread::Run() {
  busy_ = false;
  while (!queue_.empty()) {
    std::function<void()> next = std::move(queue_.front());
    queue_.pop_front();
    try {
      next();
    } catch (const std::exception& e) {
      engine::Log::Error("Ad network: a notification failed: {}", e.what());
    }
  }
}

}  // namespace tarvex
