/*
 * Checks that each GameContext keeps its own engine state, and that the static calls of Random,
 * Resources, Device, DataDir, PrefsStore and Tasks act on the game current on the calling thread.
 * A Scope makes a game current until the scope ends. States come into being at the first Get for
 * their type and go with the game. Small state types write to a shared journal, so the tests can
 * compare the exact order of making, stopping and destroying. The last tests cover queued work,
 * which keeps its game alive and hands back to it.
 */
#include "engine/base/GameContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/DataDir.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/base/TempDir.h"

namespace tarvex::engine {
namespace {

// States of the test's own, which note when they are made, stopped and destroyed.
std::vector<std::string>* journal = nullptr;

// Each letter gives a separate type, and so a separate state within one game. The value shows
// whether a later Get returned the same object or a new one.
template <char Name>
struct Noted {
  Noted() { journal->push_back(std::string("make ") + Name); }
  ~Noted() { journal->push_back(std::string("destroy ") + Name); }
  int value = 0;
};

// Only stopping and destruction are noted, so making this state leaves no line in the journal.
struct Stopping {
  void Stop() { journal->push_back("stop S"); }
  ~Stopping() { journal->push_back("destroy S"); }
};

class GameContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    // Must be set before a test makes a noted state, as the constructors write through this
    // pointer unchecked.
    journal = &lines;
  }
  void TearDown() override {
    // Tasks are shut down while the journal is still set, since work may make or destroy noted
    // states.
    Tasks::Shutdown();
    journal = nullptr;
  }
  std::vector<std::string> lines;
  testing::TempDir dir;
};

TEST_F(GameContextTest, WhatOneGameChangesTheOtherDoesNotSee) {
  GameContext first;
  GameContext second;
  float secondDraw = 0;
  {
    // A third game supplies the expected number, so the test need not know the starting seed.
    GameContext fresh;
    GameContext::Scope use(fresh);
    secondDraw = Random::Value();  // what an untouched game draws first
  }
  {
    GameContext::Scope use(first);
    Random::Seed(99);
    Random::Value();
    Resources::SetContentRoot(dir.Path() / "first");
    DataDir::SetOverride(dir.Path() / "data-first");
    Device::SetScreenSize(720, 1560);
    PrefsStore::OpenDefault(dir.Path() / "first.db");
    PrefsStore::Default().SetInt("gems", 40);
  }
  {
    GameContext::Scope use(second);
    // The first game was seeded with 99 and has drawn once, yet this one still gives the first
    // number of an untouched game.
    EXPECT_EQ(Random::Value(), secondDraw);
    EXPECT_EQ(Resources::ContentRoot(), std::filesystem::path());
    EXPECT_NE(DataDir::Resolve(), dir.Path() / "data-first");
    EXPECT_EQ(Device::ScreenWidth(), 0);
    EXPECT_FALSE(PrefsStore::HasDefault());
    PrefsStore::OpenDefault(dir.Path() / "second.db");
    EXPECT_FALSE(PrefsStore::Default().HasKey("gems"));
  }
  GameContext::Scope use(first);
  EXPECT_EQ(Resources::ContentRoot(), dir.Path() / "first");
  EXPECT_EQ(Device::ScreenWidth(), 720);
  EXPECT_EQ(PrefsStore::Default().GetInt("gems"), 40);
}

TEST_F(GameContextTest, ScopesNestAndTheProcessGameIsTheFallback) {
  GameContext& process = GameContext::Current();
  GameContext outer;
  GameContext inner;
  {
    GameContext::Scope a(outer);
    EXPECT_EQ(&GameContext::Current(), &outer);
    {
      GameContext::Scope b(inner);
      EXPECT_EQ(&GameContext::Current(), &inner);
    }
    EXPECT_EQ(&GameContext::Current(), &outer);
    // Another thread has not been told about this game.
    GameContext* seen = nullptr;
    // The current game is kept per thread. A new thread starts without one and falls back to the
    // process game, although outer is current here.
    std::thread([&] { seen = &GameContext::Current(); }).join();
    EXPECT_EQ(seen, &process);
  }
  EXPECT_EQ(&GameContext::Current(), &process);
}

TEST_F(GameContextTest, StatesAreMadeOnceStoppedThenDestroyedLastMadeFirst) {
  {
    GameContext game;
    game.Get<Noted<'A'>>().value = 5;
    game.Get<Stopping>();
    game.Get<Noted<'B'>>();
    EXPECT_EQ(game.Get<Noted<'A'>>().value, 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"make A", "make B"}));
    lines.clear();
  }
  // Stopping comes before the first destruction, so a state can still reach the others while it
  // stops. Made in the order A, S, B, they are destroyed as B, S, A.
  EXPECT_EQ(lines, (std::vector<std::string>{"stop S", "destroy B", "destroy S", "destroy A"}));
}

TEST_F(GameContextTest, ForgetMakesTheStateAfreshAtItsNextUse) {
  GameContext game;
  game.Get<Noted<'A'>>().value = 5;
  game.Forget<Noted<'A'>>();
  EXPECT_EQ(game.Get<Noted<'A'>>().value, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"make A", "destroy A", "make A"}));
  game.Forget<Noted<'B'>>();  // never made: nothing to do
}

TEST_F(GameContextTest, ThreadsMeetingAStateFirstTogetherShareOne) {
  GameContext game;
  std::atomic<int> sum{0};
  std::vector<std::thread> threads;
  std::promise<void> go;
  // The threads wait at this gate, so that their first calls to Get fall as close together as
  // possible.
  std::shared_future<void> start = go.get_future().share();
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, start] {
      GameContext::Scope use(game);
      start.wait();
      auto& counter = GameContext::Current().Get<std::atomic<int>>();
      sum += ++counter;
    });
  }
  go.set_value();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(game.Get<std::atomic<int>>().load(), 8);
  // Two counters shared by four threads each would give 10 + 10 = 20 instead.
  EXPECT_EQ(sum.load(), 36);  // 1 + 2 + ... + 8: one counter, every increment seen
}

TEST_F(GameContextTest, WorkRunsInTheGameThatQueuedItAndHandsBackThere) {
  GameContext first;
  GameContext second;
  std::filesystem::path seenRoot;
  GameContext* seenGame = nullptr;
  bool handedBack = false;
  {
    GameContext::Scope use(first);
    Resources::SetContentRoot(dir.Path() / "first");
    Tasks::Run(
        [&] {
          seenGame = &GameContext::Current();
          seenRoot = Resources::ContentRoot();
        },
        [&] { handedBack = true; });
    // Waits for the work but does not run its hand-back, which stays queued for a drain in the
    // first game.
    Tasks::WaitIdle();
  }
  EXPECT_EQ(seenGame, &first);
  EXPECT_EQ(seenRoot, dir.Path() / "first");
  {
    GameContext::Scope use(second);
    // Draining counts and runs what belongs to the current game, so the second game finds nothing.
    EXPECT_EQ(Tasks::DrainMainThread(), 0);
  }
  EXPECT_FALSE(handedBack);
  GameContext::Scope use(first);
  EXPECT_EQ(Tasks::DrainMainThread(), 1);
  EXPECT_TRUE(handedBack);
}

TEST_F(GameContextTest, AGameOutlivesTheWorkRunningForIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> workDone{false};
  auto game = std::make_unique<GameContext>();
  {
    GameContext::Scope use(*game);
    // The future is copied into the work, while workDone is used by reference and must outlive it;
    // joining the ender below sees to that.
    Tasks::Run([released, &workDone] {
      released.wait();
      // Reached after the game began to go: its states must still be there.
      GameContext::Current().Get<Noted<'W'>>().value = 1;
      workDone = true;
    });
  }
  // The game goes on another thread, which waits for the work; then the work may finish.
  std::thread ender([&] { game.reset(); });
  release.set_value();
  ender.join();
  // The join returns only after the reset, so a true value here shows that the destructor waited
  // for the work.
  EXPECT_TRUE(workDone);
  EXPECT_EQ(lines, (std::vector<std::string>{"make W", "destroy W"}));
}

TEST_F(GameContextTest, AGameWithoutWorkStillDropsItsHandBacks) {
  bool ran = false;
  {
    GameContext game;
    // Declared after the game, the scope ends first, so the game is no longer current when it is
    // destroyed.
    GameContext::Scope use(game);
    Tasks::RunOnMainThread([&] { ran = true; });
  }
  EXPECT_EQ(Tasks::DrainMainThread(), 0);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tarvex::engine
