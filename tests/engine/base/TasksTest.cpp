/*
 * Exercises the task pool's two hand-offs: work given to Run goes to a worker thread, while its
 * second callback and everything given to RunOnMainThread wait until DrainMainThread is called.
 * Tests that count hand-backs therefore call WaitIdle first, so that the work is finished and its
 * hand-back queued, and then drain. Shutdown ends the pool only after its queue is worked off, and
 * a later Run starts it again.
 */
#include "engine/base/Tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

class TasksTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  tarvex::testing::FreshGame game_;
};

TEST_F(TasksTest, WorkRunsOffTheMainThreadAndHandsBackOnDrain) {
  const auto mainId = std::this_thread::get_id();
  std::thread::id workerId;
  std::thread::id thenId;
  Tasks::Run([&] { workerId = std::this_thread::get_id(); },
             [&] { thenId = std::this_thread::get_id(); });
  Tasks::WaitIdle();
  EXPECT_NE(workerId, mainId);
  EXPECT_EQ(thenId, std::thread::id());  // not before the drain
  EXPECT_EQ(Tasks::DrainMainThread(), 1);
  EXPECT_EQ(thenId, mainId);
  EXPECT_EQ(Tasks::DrainMainThread(), 0);
}

TEST_F(TasksTest, HandBacksRunInQueueOrderIncludingOnesQueuedWhileDraining) {
  std::vector<int> order;
  Tasks::RunOnMainThread([&] {
    order.push_back(1);
    Tasks::RunOnMainThread([&] { order.push_back(3); });
  });
  Tasks::RunOnMainThread([&] { order.push_back(2); });
  // The drain goes on until the queue is empty, so its count includes the callback queued by the
  // first one. That one lands behind 2, which was already waiting.
  EXPECT_EQ(Tasks::DrainMainThread(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TasksTest, ManyThreadsQueueWithoutLoss) {
  std::atomic<int> worked{0};
  // A plain int is enough here, since hand-backs run only in the drain on this thread; `worked` is
  // changed on worker threads and has to be atomic.
  int handedBack = 0;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&] {
      GameContext::Scope use(game_.Context());
      for (int i = 0; i < 250; ++i) {
        Tasks::Run([&] { ++worked; }, [&] { ++handedBack; });
        Tasks::RunOnMainThread([&] { ++handedBack; });
      }
    });
  }
  for (auto& p : producers) p.join();
  Tasks::WaitIdle();
  Tasks::DrainMainThread();
  // Four producers with 250 turns each give 1000 pieces of work, and every turn queues two
  // hand-backs, hence 2000.
  EXPECT_EQ(worked.load(), 1000);
  EXPECT_EQ(handedBack, 2000);
}

TEST_F(TasksTest, ShutdownFinishesQueuedWorkAndRunRestartsThePool) {
  std::atomic<int> done{0};
  for (int i = 0; i < 50; ++i) {
    Tasks::Run([&] {
      // The short sleep keeps work waiting in the queue when Shutdown is called.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++done;
    });
  }
  Tasks::Shutdown();
  EXPECT_EQ(done.load(), 50);
  Tasks::Run([&] { ++done; });
  Tasks::WaitIdle();
  EXPECT_EQ(done.load(), 51);
}

TEST_F(TasksTest, FailingWorkIsLoggedAndTheHandBackStillRuns) {
  std::vector<std::string> lines;
  std::mutex linesMutex;
  Log::SetListener([&](LogLevel, const std::string& line) {
    // The line is logged where the work failed, on a worker thread, so the list needs a lock.
    std::lock_guard lock(linesMutex);
    lines.push_back(line);
  });
  bool handedBack = false;
  Tasks::Run([] { throw std::runtime_error("boom"); }, [&] { handedBack = true; });
  Tasks::WaitIdle();
  Tasks::DrainMainThread();
  // The listener captures locals of this test and must be gone before they are.
  Log::SetListener({});
  EXPECT_TRUE(handedBack);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::engine
