/*
 * Exercises the gem balance, the cache of gems still in flight, the hint items and the on-screen
 * counter. The fixture counts change events and records the credited amounts, so each operation
 * can be checked both by its result and by what it announces. Reopening the store without saving
 * stands for a crash and shows which values had already reached the disk. The expected numbers
 * build on a fresh store, whose balance is 10.
 */
#include "rules/CurrencyController.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "rules/CurrencyBallance.h"
#include "rules/RulesStoreFixture.h"

namespace tarvex {
namespace {

using Corvane::Manage::DataManager;
using Item = CurrencyController::Item;

class CurrencyControllerTest : public testing::RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    // Both callbacks write into members of this fixture, through the captured pointer.
    changed_ = CurrencyController::onBalanceChanged().Subscribe([this] { ++changes; });
    increased_ = CurrencyController::onBallanceIncreased().Subscribe(
        [this](int amount) { increases.push_back(amount); });
  }
  void TearDown() override { RulesStoreFixture::TearDown(); }
  // What the next run of the game would read back from disk.
  int BalanceAfterCrash() {
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");  // unsaved values are gone
    return CurrencyController::GetBalance();
  }

  int changes = 0;
  std::vector<int> increases;
  // Declared after the counters they write to, so they are destroyed before them.
  engine::Subscription changed_, increased_;
};

TEST_F(CurrencyControllerTest, FreshBalanceDebitsDownToZero) {
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_TRUE(CurrencyController::DebitBalance(10));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(changes, 1);
  // The debit is larger than the balance, so it is refused whole and the balance stays at 0.
  EXPECT_FALSE(CurrencyController::DebitBalance(1));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(changes, 1);  // a refused debit raises nothing
  // A debit of nothing succeeds even on an empty balance and still raises the change event.
  EXPECT_TRUE(CurrencyController::DebitBalance(0));
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(increases.empty());
}

// Another game in the same process, on a store of its own: neither sees the other's gems.
TEST_F(CurrencyControllerTest, AnotherGameKeepsItsOwnBalanceAndListeners) {
  // 40 differs from the fresh 10, so a leak either way would show: the inner game would start at
  // 40, or the outer one would read 7 afterwards.
  CurrencyController::SetBalance(40);
  changes = 0;
  {
    // Lives only inside this block; the checks on the first game must come after it is destroyed.
    testing::FreshGame other;
    engine::PrefsStore::OpenDefault(dir_ / "other.db");
    StartRun();
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_TRUE(CurrencyController::DebitBalance(3));
    EXPECT_EQ(CurrencyController::GetBalance(), 7);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(CurrencyController::GetBalance(), 40);
}

TEST_F(CurrencyControllerTest, CreditRaisesBothEventsAndSaturates) {
  struct Case {
    int start, credit, expected;
  };
  const int kMax = std::numeric_limits<int>::max();
  // In the fourth case the sum would be 47 past the largest int, so the balance has to stop at the
  // limit instead of overflowing. A credit of 0 is included because it must raise both events too.
  const Case cases[] = {
      {10, 5, 15},         {0, 0, 0},
      {kMax - 3, 3, kMax}, {kMax - 3, 50, kMax},  // would pass the largest balance: stays there
      {kMax, kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    CurrencyController::SetBalance(c.start);
    // Cleared after the start balance is set, so that only the credit is counted.
    changes = 0;
    increases.clear();
    CurrencyController::CreditBalance(c.credit);
    EXPECT_EQ(CurrencyController::GetBalance(), c.expected);
    EXPECT_EQ(changes, 1);
    // The event carries the amount asked for, not what fitted: crediting 50 with room for 3 still
    // reports 50.
    EXPECT_EQ(increases, std::vector<int>{c.credit});
  }
}

TEST_F(CurrencyControllerTest, EveryBalanceChangeIsOnDiskAtOnce) {
  CurrencyController::CreditBalance(7);
  // The fresh 10 plus 7, read back although nothing was saved explicitly.
  EXPECT_EQ(BalanceAfterCrash(), 17);
  ASSERT_TRUE(CurrencyController::DebitBalance(4));
  EXPECT_EQ(BalanceAfterCrash(), 13);
  // Stored encrypted, never as plain digits.
  EXPECT_NE(Store().GetString("coins"), "13");
  EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 13);
}

TEST_F(CurrencyControllerTest, FlyingGemsLeftMidFlightArriveAtTheNextScreen) {
  // Three gems of 1 start flying; the first lands, then the screen is left.
  CurrencyController::SetBalanceCache(CurrencyController::BalanceCache() + 3);
  // Moves one gem from the cache to the balance: 10 becomes 11 and 3 becomes 2.
  CurrencyController::CreditFromCache(1);
  EXPECT_EQ(CurrencyController::GetBalance(), 11);
  EXPECT_EQ(CurrencyController::BalanceCache(), 2);

  // The next screen starts (after a crash even: the cache went to disk with the landed gem).
  EXPECT_EQ(BalanceAfterCrash(), 11);
  EXPECT_EQ(CurrencyController::BalanceCache(), 2);
  increases.clear();
  // Pays what is left in the cache as a single credit of 2, taking 11 to 13, and empties it.
  CurrencyController::UpdateCache();
  EXPECT_EQ(CurrencyController::GetBalance(), 13);
  EXPECT_EQ(CurrencyController::BalanceCache(), 0);
  EXPECT_EQ(increases, std::vector<int>{2});
  EXPECT_EQ(BalanceAfterCrash(), 13);
  EXPECT_EQ(CurrencyController::BalanceCache(), 0);  // not paid a second time
}

TEST_F(CurrencyControllerTest, ItemLabelsFollowCountsAndFreeMarkers) {
  // A new player's initial grant keeps both items free.
  DataManager::SaveHintItemCount(1, true);
  DataManager::SaveGuideHintItemCount(1, true);
  // The free marker is looked at first, so a free item shows "Free" whatever its number is.
  auto label = [](Item item) {
    auto l = CurrencyController::GetItemLabel(item);
    if (l.free) return std::string("Free");
    std::string text = "x";
    text += std::to_string(l.number);
    if (l.gemIcon) text += "+gem";
    return text;
  };
  EXPECT_EQ(label(Item::Hint), "Free");
  EXPECT_EQ(label(Item::GuideHint), "Free");

  ASSERT_TRUE(CurrencyController::UseItem(Item::Hint));
  EXPECT_EQ(CurrencyController::ItemCount(Item::Hint), 0);
  // With no item left the label switches from the count to 5 with the gem icon.
  EXPECT_EQ(label(Item::Hint), "x5+gem");
  EXPECT_EQ(label(Item::GuideHint), "Free");
  EXPECT_FALSE(CurrencyController::UseItem(Item::Hint));

  // Adding items ends the free state: the used-up hint goes from 0 to 2, and the guide hint's free
  // one plus 1 also makes 2.
  CurrencyController::AddItems(Item::Hint, 2);
  CurrencyController::AddItems(Item::GuideHint, 1);
  EXPECT_EQ(label(Item::Hint), "x2");
  EXPECT_EQ(label(Item::GuideHint), "x2");
  ASSERT_TRUE(CurrencyController::UseItem(Item::GuideHint));
  ASSERT_TRUE(CurrencyController::UseItem(Item::GuideHint));
  EXPECT_EQ(label(Item::GuideHint), "x10+gem");
}

TEST_F(CurrencyControllerTest, CounterFollowsTheBalanceOnlyWhileUpdating) {
  std::string shown = "-";
  CurrencyBallance counter([&](const std::string& text) { shown = text; }, false);
  // Updating is off, so neither Start, a credit nor UpdateBalance reaches the text; only the
  // forced update does.
  counter.Start();
  EXPECT_EQ(shown, "-");
  CurrencyController::CreditBalance(5);
  EXPECT_EQ(shown, "-");
  counter.UpdateBalance();
  EXPECT_EQ(shown, "-");
  counter.ForceUpdateBalance();
  EXPECT_EQ(shown, "15");
  CurrencyController::CreditBalance(1);
  EXPECT_EQ(shown, "15");
  // Switching updates on refreshes at once, catching up with the credit that was skipped: 10 + 5 +
  // 1.
  counter.SetEnableUpdate(true);
  EXPECT_EQ(shown, "16");
  ASSERT_TRUE(CurrencyController::DebitBalance(6));
  EXPECT_EQ(shown, "10");

  {
    std::string other;
    // Declared after the string it writes to, so the counter is destroyed first.
    CurrencyBallance gone([&](const std::string& text) { other = text; }, true);
    gone.Start();
    EXPECT_EQ(other, "10");
  }
  CurrencyController::CreditBalance(1);  // the destroyed counter is not called back
  EXPECT_EQ(shown, "11");
}

}  // namespace
}  // namespace tarvex
