// Ball skin rules: the table and its prices, what a player owns and uses, and what a damaged or
// unknown stored record turns into.
#include "rules/ThemeStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "persistence/DataManager.h"
#include "rules/RulesStoreFixture.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;

// Adds a warning recorder to the store fixture, so that tests can tell a quietly accepted record
// from one that was reported.
class ThemeStrategyTest : public tarvex::testing::RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    // The listener captures this fixture, so it must not outlive it. What SetListener returns is
    // kept and put back in TearDown.
    warnings_ = engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::SetListener(warnings_);
    RulesStoreFixture::TearDown();
  }
  // The next process over the same store, after this one went to the background.
  void Restart() {
    // The order matters: the pause lets the running rules save, Reopen flushes the store and opens
    // it again, NewRun uninitialises the rule classes, and only then can Initialize read the
    // record back.
    InvokeController::Instance().OnPause();
    Reopen();
    NewRun();
    ThemeStrategy::Initialize();
  }
  // Writes the raw text past the rules. Call it before Initialize, which is where the record is
  // read.
  static void StoreRecord(const std::string& record) {
    Store().SetString(DataManager::kThemeInfo, record);
  }

  std::vector<std::string> warnings;

 private:
  engine::Log::Listener warnings_;
};

TEST_F(ThemeStrategyTest, PricesFollowTheTierOfTheSkinAndUnknownSkinsReadAsSkinZero) {
  struct Case {
    int index;
    int price;
  };
  // Valid indexes run from 0 to 13, and the price steps from 30 to 50 between 8 and 9. The indexes
  // 14, 20 and -1 fall outside and get skin zero's 30.
  for (Case c : {Case{0, 30}, {1, 30}, {8, 30}, {9, 50}, {13, 50}, {14, 30}, {20, 30}, {-1, 30}}) {
    EXPECT_EQ(ThemeStrategy::GetBallPrice(c.index), c.price) << c.index;
  }
  EXPECT_EQ(ThemeStrategy::BallCount(), 14);
}

TEST_F(ThemeStrategyTest, SkinZeroIsAlwaysOwnedAndNothingElseBeforeBuying) {
  EXPECT_TRUE(ThemeStrategy::IsBoughtBall(0)) << "even before the rules start";
  // Asking about ownership must not start the rules as a side effect.
  EXPECT_FALSE(ThemeStrategy::isInitialized());
  ThemeStrategy::Initialize();
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
  EXPECT_TRUE(ThemeStrategy::IsBoughtBall(0));
  for (int i = 1; i < ThemeStrategy::BallCount(); ++i) EXPECT_FALSE(ThemeStrategy::IsBoughtBall(i));
}

// Calls made before Initialize are dropped without an error, and the getters answer as for a
// player who owns skin zero alone.
TEST_F(ThemeStrategyTest, BeforeTheRulesStartNothingCanBeBoughtOrUsed) {
  ThemeStrategy::AddBall(3);
  ThemeStrategy::SetCurrentBall(3);
  EXPECT_FALSE(ThemeStrategy::IsBoughtBall(3));
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
}

TEST_F(ThemeStrategyTest, OnlyOwnedSkinsThatExistCanBePutInUse) {
  ThemeStrategy::Initialize();
  ThemeStrategy::SetCurrentBall(5);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0) << "a skin not owned is refused";
  // 14 is one past the last skin. The refusal leaves the skin in use as it was.
  ThemeStrategy::SetCurrentBall(14);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
  ThemeStrategy::AddBall(5);
  ThemeStrategy::SetCurrentBall(5);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 5);
  // Skin zero can be put back in use although AddBall was not called for it.
  ThemeStrategy::SetCurrentBall(0);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
}

TEST_F(ThemeStrategyTest, BuyingTwiceOrBuyingUnknownSkinsChangesNothing) {
  ThemeStrategy::Initialize();
  ThemeStrategy::AddBall(4);
  ThemeStrategy::AddBall(4);
  ThemeStrategy::AddBall(0);
  ThemeStrategy::AddBall(14);
  ThemeStrategy::AddBall(-2);
  ThemeStrategy::AddBall(2);
  // The list starts with skin zero and then keeps the order of buying, so 4 stands before 2. The
  // repeated 4, the 0 and the unknown 14 and -2 leave no trace.
  EXPECT_EQ(ThemeStrategy::BoughtBalls(), (std::vector<int>{0, 4, 2}));
}

TEST_F(ThemeStrategyTest, OwnedSkinsAndTheSkinInUseOutliveARestartInTheStoredForm) {
  ThemeStrategy::Initialize();
  ThemeStrategy::AddBall(9);
  ThemeStrategy::AddBall(1);
  ThemeStrategy::SetCurrentBall(9);
  Restart();
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 9);
  EXPECT_EQ(ThemeStrategy::BoughtBalls(), (std::vector<int>{0, 9, 1}));
  // The text is compared whole, so the field names, their order, the spacing and the order of
  // buying are all part of the stored form.
  EXPECT_EQ(Store().GetString(DataManager::kThemeInfo, ""),
            R"({"currentBall":9,"boughtBalls":[0,9,1]})");
}

// Repair keeps what it can. In the fourth record 99, -1 and the second 3 are dropped, and 3 stays
// in use because it is still owned. In the last one skin 6 exists but isn't owned, so use falls
// back to 0 while 2 is kept.
TEST_F(ThemeStrategyTest, DamagedOrUnknownRecordsAreKeptAsideAndLeaveOwnedSkinsThatExist) {
  struct Case {
    const char* stored;
    int current;
    std::vector<int> bought;
  };
  const Case cases[] = {
      {R"({"currentBall":3,"boughtBa)", 0, {0}},                        // cut off
      {R"({"currentBall":"x","boughtBalls":[0]})", 0, {0}},             // wrong type
      {R"({"currentBall":40,"boughtBalls":[0,40]})", 0, {0}},           // unknown skins
      {R"({"currentBall":3,"boughtBalls":[0,3,99,-1,3]})", 3, {0, 3}},  // a known one kept
      {R"({"currentBall":6,"boughtBalls":[0,2]})", 0, {0, 2}},          // in use, not owned
  };
  for (const Case& c : cases) {
    // Uninitialises the rules so that Initialize below reads this case's record.
    NewRun();
    warnings.clear();
    // Also removes the copy set aside by the previous case, which must happen before the new
    // record is stored.
    Store().DeleteAll();
    StoreRecord(c.stored);
    ThemeStrategy::Initialize();
    EXPECT_EQ(ThemeStrategy::CurrentBall(), c.current) << c.stored;
    EXPECT_EQ(ThemeStrategy::BoughtBalls(), c.bought) << c.stored;
    EXPECT_EQ(Store().GetString("corrupt." + std::string(DataManager::kThemeInfo), ""), c.stored);
    // One warning per record, however many entries in it are bad.
    EXPECT_EQ(warnings.size(), 1u) << c.stored;
  }
}

// Skin zero is owned by rule, not by being listed, so its absence is no damage: no warning is
// logged and no copy is set aside.
TEST_F(ThemeStrategyTest, AnOldRecordWithoutSkinZeroInItsListIsSound) {
  StoreRecord(R"({"currentBall":2,"boughtBalls":[2]})");
  ThemeStrategy::Initialize();
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 2);
  EXPECT_TRUE(ThemeStrategy::IsBoughtBall(0));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(Store().HasKey("corrupt." + std::string(DataManager::kThemeInfo)));
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
