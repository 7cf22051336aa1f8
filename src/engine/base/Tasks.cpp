#include "engine/base/Tasks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace tarvex::engine {

namespace {

void WorkerLoop();

// Work remembers the game that queued it: it runs in that game and hands back to it.
struct Job {
  GameContext* game;
  std::function<void()> work;
  std::function<void()> then;
};

// The workers are the machine's, shared by every game in the process.
struct TaskState {
  std::mutex mutex;
  std::condition_variable workAvailable;
  std::condition_variable idle;
  std::deque<Job> work;
  std::vector<std::thread> workers;
  int running = 0;
  bool stopping = false;

  void StartWorkers() {
    stopping = false;
    for (int i = 0; i < Tasks::WorkerCount(); ++i) workers.emplace_back(WorkerLoop);
  }
  // Lets the workers finish the queue, then joins them.
  void StopWorkers() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    workAvailable.notify_all();
    for (auto& worker : workers) worker.join();
    std::lock_guard lock(mutex);
    workers.clear();
    // Work queued after the last worker left must still run.
    if (!work.empty()) StartWorkers();
  }
  bool HasWorkers() {
    std::lock_guard lock(mutex);
    return !workers.empty();
  }
  ~TaskState() {
    while (HasWorkers()) StopWorkers();
  }
};

TaskState& State() {
  static TaskState state;
  return state;
}

// The hand-backs belong to the game: a new game starts with none.
struct MainQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> actions;
};

MainQueue& Main() { return GameContext::Current().Get<MainQueue>(); }

void QueueForMain(std::function<void()> action) {
  auto& main = Main();
  std::lock_guard lock(main.mutex);
  main.actions.push_back(std::move(action));
}

void WorkerLoop() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.workAvailable.wait(lock, [&] { return s.stopping || !s.work.empty(); });
    // Stopping still drains the queue, so no submitted work is lost at shutdown.
    if (s.work.empty()) return;
    Job job = std::move(s.work.front());
    s.work.pop_front();
    ++s.running;
    lock.unlock();
    GameContext& game = *job.game;
    {
      GameContext::Scope use(game);
      try {
        job.work();
      } catch (const std::exception& e) {
        Log::Error("Worker task failed: {}", e.what());
      } catch (...) {
        Log::Error("Worker task failed with an unknown exception");
      }
      if (job.then) QueueForMain(std::move(job.then));
      // What the work captured goes while its game still stands.
      job = {};
    }
    game.Release();
    lock.lock();
    --s.running;
    if (s.running == 0 && s.work.empty()) s.idle.notify_all();
  }
}

}  // namespace

void Tasks::Run(std::function<void()> work, std::function<void()> thenOnMainThread) {
  auto& s = State();
  GameContext& game = GameContext::Current();
  game.Hold();
  std::lock_guard lock(s.mutex);
  if (s.workers.empty()) s.StartWorkers();
  s.work.push_back({&game, std::move(work), std::move(thenOnMainThread)});
  s.workAvailable.notify_one();
}

int Tasks::WorkerCount() {
  // Large pictures are rasterised in up to four bands side by side; one core stays with the
  // main loop. The cores are those this process may run on: more workers than that only take
  // turns with the main loop.
  static const int count = [] {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef __linux__
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    return std::clamp(cores - 1, 2, 4);
  }();
  return count;
}

std::launch Tasks::AsyncLaunch() { return std::launch::async; }

void Tasks::RunOnMainThread(std::function<void()> action) { QueueForMain(std::move(action)); }

int Tasks::DrainMainThread() {
  auto& main = Main();
  int count = 0;
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(main.mutex);
      if (main.actions.empty()) return count;
      action = std::move(main.actions.front());
      main.actions.pop_front();
    }
    // Run outside the lock: actions may queue more.
    action();
    ++count;
  }
}

void Tasks::WaitIdle() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  s.idle.wait(lock, [&] { return s.running == 0 && s.work.empty(); });
}

bool Tasks::WaitUntil(const std::function<bool()>& done) {
  for (;;) {
    if (done()) return true;
    WaitIdle();
    // Idle workers have queued every hand-back they will; once none is left, nothing can come.
    if (DrainMainThread() == 0) return done();
  }
}

void Tasks::Shutdown() {
  auto& s = State();
  // One shutdown at a time; Run keeps working meanwhile (the stopping workers drain its work).
  static std::mutex shutdownMutex;
  std::lock_guard guard(shutdownMutex);
  while (s.HasWorkers()) s.StopWorkers();
}

}  // namespace tarvex::engine
