#pragma once
// A small worker pool with hand-back to the main thread. Work handed back runs, in the order it
// was queued, when the main loop calls DrainMainThread() once per frame.
#include <functional>
#include <future>

namespace tarvex::engine {

class Tasks {
 public:
  // Runs `work` on a worker thread; then queues `thenOnMainThread` (if any) for the main thread.
  static void Run(std::function<void()> work, std::function<void()> thenOnMainThread = {});
  // How many worker threads run tasks (two to four, by the machine's cores).
  static int WorkerCount();
  // Queues `action` for the main thread; callable from any thread.
  static void RunOnMainThread(std::function<void()> action);
  // How std::async should start a long job: on a thread of its own where there are threads,
  // deferred to the first wait for its result where there are none (the browser).
  static std::launch AsyncLaunch();
  // Whether tasks run on threads of their own; without them (the browser) a task runs inside
  // the frame that waits for it.
  static bool HasThreads() { return AsyncLaunch() != std::launch::deferred; }
  // Runs every queued main-thread action (including ones queued while draining); main thread only.
  // Returns how many ran.
  static int DrainMainThread();
  // Blocks until no worker task is queued or running (hand-backs may still be queued).
  static void WaitIdle();
  // Main thread only: waits for the workers and runs their hand-backs until `done` holds or
  // nothing is left running or queued that could still make it hold. Returns done().
  static bool WaitUntil(const std::function<bool()>& done);
  // Finishes all queued work and joins the workers; a later Run starts them again.
  static void Shutdown();
};

}  // namespace tarvex::engine
