/*
 * Exercises the queue that InvokeController works through on an update, a pause or a quit.
 * AddInvoke appends an item; a pass then runs it, puts it back or drops it according to its
 * status, and afterwards the notice is broadcast to subscribers. The lock in
 * FlurryAnalyticsManager holds analytics items back during updates, while reward video items pass
 * it. Tests read the outcome from the names in ran_, the queue count and the captured error lines.
 */
#include "services/lifecycle/InvokeController.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "services/analytics/FlurryAnalyticsManager.h"
#include "services/analytics/FlurryLogInvokeData.h"
#include "services/lifecycle/RewardVideoInvokeData.h"
#include "support/FreshGame.h"

namespace tarvex {
namespace {

using Corvane::Event::FlurryLogInvokeData;
using Corvane::Event::InvokeData;
using Corvane::Event::RewardVideoInvokeData;
using Corvane::Manage::FlurryAnalyticsManager;
using InvokeType = InvokeData::InvokeType;
using InvokeStatus = InvokeData::InvokeStatus;

// An item whose status is scripted per notice and which records the order it ran in.
class ScriptedItem : public InvokeData {
 public:
  // The status function may be null, which one test uses to show that such an item runs. The list
  // is held by reference and must outlive the item.
  ScriptedItem(std::vector<std::string>& ran, std::string name, StatusFn status)
      : ran_(ran), name_(std::move(name)), status_(std::move(status)) {}
  // The closure captures this, so the item has to stay alive until its action has run.
  ActionFn Action() const override {
    return [this] { ran_.push_back(name_); };
  }
  StatusFn Status() const override { return status_; }

 private:
  std::vector<std::string>& ran_;
  std::string name_;
  StatusFn status_;
};

class InvokeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    previousListener_ =
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
          if (level == engine::LogLevel::Error) errors_.push_back(line);
        });
  }
  // The listener captures this fixture, so it must be taken out before the fixture is destroyed; a
  // later error line would otherwise be written to an errors_ that no longer exists.
  void TearDown() override { engine::Log::SetListener(previousListener_); }

  static InvokeController& Controller() { return InvokeController::Instance(); }

  testing::FreshGame game_;

  // Items made here obey the analytics lock; those from Video() run in a plain update whether the
  // lock is set or not.
  std::shared_ptr<InvokeData> Analytics(const std::string& name) {
    return std::make_shared<FlurryLogInvokeData>([this, name] { ran_.push_back(name); });
  }
  std::shared_ptr<InvokeData> Video(const std::string& name) {
    return std::make_shared<RewardVideoInvokeData>([this, name] { ran_.push_back(name); });
  }

  std::vector<std::string> ran_;
  std::vector<std::string> errors_;
  engine::Log::Listener previousListener_;
};

TEST_F(InvokeControllerTest, LockedAnalyticsWaitInOrderUntilUnlocked) {
  FlurryAnalyticsManager::SetLogLocked(true);
  for (const char* name : {"a", "b", "c"}) Controller().AddInvoke(Analytics(name));

  // Putting locked items back must not reorder them. One pass turns a b c into b c a, then c a b,
  // then a b c again, and several frames show that this holds over repeated passes.
  for (int frame = 0; frame < 3; ++frame) {
    Controller().Update();
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(Controller().QueueCount(), 3u);
  }
  FlurryAnalyticsManager::CancelLocked();
  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Controller().QueueCount(), 0u);
}

TEST_F(InvokeControllerTest, PauseAndQuitDeliverLockedAnalytics) {
  // The lock stays set throughout, so it is the notice itself that lets the items through. The
  // lock and the list are set up anew for the second notice.
  for (auto notice : {&InvokeController::OnPause, &InvokeController::OnQuit}) {
    ran_.clear();
    FlurryAnalyticsManager::SetLogLocked(true);
    for (const char* name : {"a", "b", "c"}) Controller().AddInvoke(Analytics(name));
    (Controller().*notice)();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Controller().QueueCount(), 0u);
  }
}

TEST_F(InvokeControllerTest, VideoBehindLockedItemsRunsAndOrderIsKept) {
  FlurryAnalyticsManager::SetLogLocked(true);
  Controller().AddInvoke(Analytics("a1"));
  Controller().AddInvoke(Analytics("a2"));
  Controller().AddInvoke(Video("video"));
  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"video"}));

  // At this point a1 and a2 are still queued, so the new items line up behind them and the
  // unlocked pass yields a1, a2, later, a3.
  Controller().AddInvoke(Video("later"));
  Controller().AddInvoke(Analytics("a3"));
  FlurryAnalyticsManager::CancelLocked();
  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"video", "a1", "a2", "later", "a3"}));
}

TEST_F(InvokeControllerTest, StatusesDecideRunWaitOrDrop) {
  auto fixed = [](InvokeStatus s) { return [s](InvokeType) { return s; }; };
  // One null stands at the head and another further back with items behind it. Neither may end the
  // pass, or the items after it would stay and the final count would exceed 1.
  Controller().AddInvoke(nullptr);
  Controller().AddInvoke(std::make_shared<ScriptedItem>(ran_, "absent-status", nullptr));
  Controller().AddInvoke(
      std::make_shared<ScriptedItem>(ran_, "locked", fixed(InvokeStatus::Locked)));
  Controller().AddInvoke(
      std::make_shared<ScriptedItem>(ran_, "canceled", fixed(InvokeStatus::Canceled)));
  Controller().AddInvoke(
      std::make_shared<ScriptedItem>(ran_, "waiting", fixed(InvokeStatus::Waiting)));
  Controller().AddInvoke(nullptr);
  // Items without work to do are taken out quietly.
  Controller().AddInvoke(std::make_shared<FlurryLogInvokeData>());
  Controller().AddInvoke(std::make_shared<RewardVideoInvokeData>());
  Controller().Update();
  // Waiting does not hold an item back: it runs just like an item with no status function. Only
  // Locked keeps an item queued, and Canceled removes it without running it.
  EXPECT_EQ(ran_, (std::vector<std::string>{"absent-status", "waiting"}));
  EXPECT_EQ(Controller().QueueCount(), 1u);  // only the locked item stays
}

TEST_F(InvokeControllerTest, ItemQueuedByAnActionRunsInTheSamePass) {
  Controller().AddInvoke(std::make_shared<RewardVideoInvokeData>([this] {
    ran_.push_back("first");
    // The action adds to the queue while the pass is working on it. Nothing was put back here, so
    // no sentinel ends the pass and it goes on until the queue is empty.
    Controller().AddInvoke(Video("queued-by-first"));
  }));
  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"first", "queued-by-first"}));
}

TEST_F(InvokeControllerTest, ItemQueuedBehindTheSentinelWaitsForTheNextPass) {
  FlurryAnalyticsManager::SetLogLocked(true);
  Controller().AddInvoke(Analytics("locked"));
  // The queue starts as locked, first. The locked item goes to the back and becomes the sentinel,
  // then the action appends its video, leaving locked, queued-by-first.
  Controller().AddInvoke(std::make_shared<RewardVideoInvokeData>([this] {
    ran_.push_back("first");
    Controller().AddInvoke(Video("queued-by-first"));
  }));
  Controller().Update();
  // The locked item was re-queued before "queued-by-first" was added, so the pass stops at it.
  EXPECT_EQ(ran_, (std::vector<std::string>{"first"}));
  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"first", "queued-by-first"}));
  EXPECT_EQ(Controller().QueueCount(), 1u);
}

TEST_F(InvokeControllerTest, FailingActionEndsThePassAndKeepsTheRest) {
  Controller().AddInvoke(Video("before"));
  Controller().AddInvoke(
      std::make_shared<RewardVideoInvokeData>([] { throw std::runtime_error("ad sdk gone"); }));
  Controller().AddInvoke(Video("after"));
  std::vector<InvokeType> broadcasts;
  auto sub = Controller().InvokeAction().Subscribe([&](InvokeType t) { broadcasts.push_back(t); });

  Controller().OnPause();
  EXPECT_EQ(ran_, (std::vector<std::string>{"before"}));
  // Three items went in, one ran and the failing one is gone, so only "after" is left. An item
  // that throws is not put back, which keeps it from stopping each later pass as well.
  EXPECT_EQ(Controller().QueueCount(), 1u);
  // The exception does not leave OnPause(); it ends up as a single error line that carries its
  // text.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("ad sdk gone"), std::string::npos);
  // The broadcast still goes out, so the rule classes save even after a failed pass.
  EXPECT_EQ(broadcasts, (std::vector<InvokeType>{InvokeType::Pause}));

  Controller().Update();
  EXPECT_EQ(ran_, (std::vector<std::string>{"before", "after"}));
}

TEST_F(InvokeControllerTest, BroadcastFollowsThePassAndSaveRunsOnPauseAndQuitOnly) {
  std::vector<std::string> log;
  Controller().AddInvoke(std::make_shared<RewardVideoInvokeData>([&] { log.push_back("item"); }));
  auto all = Controller().InvokeAction().Subscribe(
      [&](InvokeType t) { log.push_back("notice" + std::to_string(static_cast<int>(t))); });
  int saves = 0;
  auto save = Controller().SubscribeSave([&] { ++saves; });

  Controller().Update();
  // The update notice has the number 0, and its place after "item" shows that subscribers hear of
  // a notice only once the queue has been worked through.
  EXPECT_EQ(log, (std::vector<std::string>{"item", "notice0"}));
  EXPECT_EQ(saves, 0);
  Controller().OnPause();
  Controller().OnQuit();
  EXPECT_EQ(saves, 2);

  // Resetting the handle ends the subscription, so the next pause leaves the count at 2.
  save.Reset();
  Controller().OnPause();
  EXPECT_EQ(saves, 2);
}

TEST_F(InvokeControllerTest, ItemsFromOtherThreadsAllArrive) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  // A plain int is enough, because the actions run inside Update(), which only the main thread
  // calls; the workers do no more than enqueue.
  int count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // The current game belongs to a thread, so each worker has to enter the test's context
      // before it asks for the controller.
      engine::GameContext::Scope use(game_.Context());
      for (int i = 0; i < kPerThread; ++i) {
        Controller().AddInvoke(std::make_shared<RewardVideoInvokeData>([&] { ++count; }));
      }
    });
  }
  // Passes on the main thread while the others enqueue.
  for (int frame = 0; frame < 50; ++frame) Controller().Update();
  for (auto& th : threads) th.join();
  // Collects what was added after the last of the 50 frames. It has to follow the joins, or a
  // worker could still be adding items and the total of 4 * 200 = 800 would not be certain.
  Controller().Update();
  EXPECT_EQ(count, kThreads * kPerThread);
}

}  // namespace
}  // namespace tarvex
