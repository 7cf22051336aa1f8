#pragma once
// The network's own callback thread: notifications are raised here, one after another in the
// order they were posted, as a phone SDK raises them on a thread of its own.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvex {

class AdCallbackThread {
 public:
  AdCallbackThread();
  // Raises what is still queued, then joins.
  ~AdCallbackThread();
  AdCallbackThread(const AdCallbackThread&) = delete;
  AdCallbackThread& operator=(const AdCallbackThread&) = delete;

  void Post(std::function<void()> notification);
  // Blocks until everything posted so far has been raised.
  void WaitIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tarvex
