/*
 * Runs posted callbacks one at a time on a single worker thread. Post queues under mutex_ and
 * wakes Run, which takes from the front and signals idle_ once the queue is empty.
 */
#include "services/ads/AdCallbackThread.h"

#include <exception>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

namespace tarvex {

// Notifications reach the game that made the network.
AdCallbackThread::AdCallbackThread()
    : thread_([this, &game = engine::GameContext::Current()] {
        // The game is captured on the constructing thread and made current on the worker before
        // any callback runs.
        engine::GameContext::Scope use(game);
        Run();
      }) {}

AdCallbackThread::~AdCallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdCallbackThread::Post(std::function<void()> notification) {
  if (!notification) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(notification));
  }
  wake_.notify_one();
}

void AdCallbackThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  // A callback must not wait here, since busy_ stays true until it returns.
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void AdCallbackThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    std::function<void()> next = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked during the call, so a callback can itself use Post.
    lock.unlock();
    try {
      next();
    } catch (const std::exception& e) {
      engine::Log::Error("Ad network: a notification failed: {}", e.what());
    }
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace tarvex
