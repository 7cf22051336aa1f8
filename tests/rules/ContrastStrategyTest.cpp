/*
 * Checks which experiment group an installation falls into and what the strategy answers before
 * and after it is initialised. Tests begin a run with Start, which stores the install version and
 * initialises, and move to the next with Restart, which pauses and reopens the store first. Log
 * lines beginning "UserType: " are collected, so a fresh draw can be told from a record that was
 * read back. A derived fixture points the content root at small written level files, whose move
 * counts reveal the directory a level was loaded from.
 */
#include "rules/ContrastStrategy.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "persistence/DataManager.h"
#include "rules/RulesStoreFixture.h"
#include "services/device/PlatformUtility.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {
namespace {

using Manage::DataManager;
using UserType26 = ContrastStrategy::UserType26;

class ContrastStrategyTest : public tarvex::testing::RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    engine::Log::SetQuiet(true);
    // The listener captures this fixture, so the previous one is kept and put back in TearDown;
    // otherwise the log would call into a destroyed object.
    previousListener_ = engine::Log::SetListener([this](engine::LogLevel, const std::string& line) {
      // Searching backwards from position 0 matches only at the start of the line, so this is a
      // prefix test and other log lines are dropped.
      if (line.rfind("UserType: ", 0) == 0) userTypeLines.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::SetListener(previousListener_);
    RulesStoreFixture::TearDown();
  }
  void StartRun() override {
    RulesStoreFixture::StartRun();
    // Reads the member, not the constant, so that a derived fixture can redirect the content of
    // later runs.
    engine::Resources::SetContentRoot(contentRoot_);
    PlatformUtility::Queries q;
    // Given in lower case, while the user record is expected to hold "FR".
    q.countryIso = [] { return std::string("fr"); };
    PlatformUtility::SetQueries(std::move(q));
  }

  // A start of the game on an installation first recorded with `installVersionCode`.
  void Start(int installVersionCode) {
    // The random stream a test seeded carries over into the new run.
    const engine::Random::Generator random = engine::Random::Global();
    NewRun();
    engine::Random::Global() = random;
    // Must be stored before Initialize, which picks the type from it: with 25 the tests expect
    // Normal, with 26 a draw between UI and Props.
    CPlayerPrefs::SetInt("install_version_code", installVersionCode);
    ContrastStrategy::Initialize(SystemLanguageEx::French);
  }
  // The next run of the game: pause (which saves), flush, a new process.
  void Restart(int installVersionCode) {
    // Pausing writes contrast_info into the store, so it has to come before the store is reopened.
    InvokeController::Instance().OnPause();
    Reopen();
    Start(installVersionCode);
  }

  std::vector<std::string> userTypeLines;
  // Where every run of the game reads its content.
  std::filesystem::path contentRoot_ = TARVEX_CONTENT_DIR;
  engine::Log::Listener previousListener_;
};

TEST_F(ContrastStrategyTest, EveryQueryIsNeutralBeforeInitialize) {
  EXPECT_FALSE(ContrastStrategy::IsInitialized());
  EXPECT_FALSE(ContrastStrategy::UserInfo().has_value());
  EXPECT_FALSE(ContrastStrategy::QuickMove::IsQuickMove());
  EXPECT_FALSE(ContrastStrategy::UI::IsNewUI());
  // Without initialisation a scene index passes through unchanged, even 1, 3 and 5, which are
  // remapped later.
  for (int index : {0, 1, 3, 5, 6}) EXPECT_EQ(ContrastStrategy::UI::GetSceneIndex(index), index);
  EXPECT_FALSE(ContrastStrategy::Props::IsUseGuideHint());
  EXPECT_FALSE(ContrastStrategy::Props::IsShowHintGuide());
  EXPECT_EQ(ContrastStrategy::StarLevel::GetResourceDirectory(), "");
  EXPECT_FALSE(ContrastStrategy::StarLevel::IsContrastTable());
  // The period falls back to the configured value here; once initialised it is 30.
  EXPECT_EQ(ContrastStrategy::FullAdsPlan::GetInterstitialAdPeriod(),
            ConfigController::Config().interstitialAdPeriod);
  EXPECT_TRUE(ContrastStrategy::FullAdsPlan::IsInterstitialAdEnableShow());
  EXPECT_FALSE(ContrastStrategy::FullAdsPlan::IsBelow());
}

TEST_F(ContrastStrategyTest, ActiveVariantsOnceInitialized) {
  Start(26);
  EXPECT_TRUE(ContrastStrategy::QuickMove::IsQuickMove());
  EXPECT_TRUE(ContrastStrategy::UI::IsNewUI());
  // 1, 3 and 5 move up by five, to 6, 8 and 10. The other indices tried, including the negative
  // one, come back as they are.
  const std::pair<int, int> scenes[] = {{0, 0}, {1, 6},   {3, 8},  {5, 10},
                                        {6, 6}, {10, 10}, {-1, -1}};
  for (auto [index, mapped] : scenes) {
    EXPECT_EQ(ContrastStrategy::UI::GetSceneIndex(index), mapped) << index;
  }
  EXPECT_TRUE(ContrastStrategy::Props::IsUseGuideHint());
  EXPECT_TRUE(ContrastStrategy::Props::IsShowHintGuide());
  EXPECT_EQ(ContrastStrategy::StarLevel::GetResourceDirectory(), "ContrastResources25");
  EXPECT_TRUE(ContrastStrategy::StarLevel::IsContrastTable());
  EXPECT_EQ(ContrastStrategy::FullAdsPlan::GetInterstitialAdPeriod(), 30);
  EXPECT_TRUE(ContrastStrategy::FullAdsPlan::IsInterstitialAdEnableShow());
  EXPECT_FALSE(ContrastStrategy::FullAdsPlan::IsBelow());
  EXPECT_EQ(ContrastStrategy::UserDailyChallengeType(),
            ContrastStrategy::DailyChallengeType::StepLimit);
}

TEST_F(ContrastStrategyTest, OldInstallGetsNormalTypeButStillTheItems) {
  // 25 is just below the version that takes part in the draw, so the type is fixed, while the
  // starting items are granted all the same.
  Start(25);
  ASSERT_TRUE(ContrastStrategy::UserInfo().has_value());
  EXPECT_EQ(ContrastStrategy::UserInfo()->userType26, UserType26::Normal);
  EXPECT_EQ(ContrastStrategy::UserInfo()->country, "FR");
  EXPECT_EQ(ContrastStrategy::UserInfo()->language, SystemLanguageEx::French);
  EXPECT_EQ(userTypeLines, std::vector<std::string>{"UserType: Normal"});
  EXPECT_EQ(DataManager::LoadHintItemCount(), 1);
  EXPECT_EQ(DataManager::LoadGuideHintItemCount(), 1);
  // The grant keeps both items free.
  EXPECT_FALSE(DataManager::LoadShowHintFree());
  EXPECT_FALSE(DataManager::LoadShowGuideHintFree());
}

TEST_F(ContrastStrategyTest, NewInstallDrawsUiOrPropsFromTheSeededSource) {
  std::set<UserType26> seen;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    // Removes the record left by the previous seed; with it in place Initialize would reuse the
    // old type and draw nothing.
    Store().DeleteAll();
    userTypeLines.clear();
    // The seed is set twice: here to look at the first value, and again below so that Initialize
    // meets that same value. A value of exactly 0.5 still counts as UI. This holds only while the
    // type is the first thing drawn after Start.
    engine::Random::Seed(seed);
    float r = engine::Random::Value();
    UserType26 expected = r <= 0.5f ? UserType26::UI : UserType26::Props;

    engine::Random::Seed(seed);
    Start(26);
    UserType26 drawn = ContrastStrategy::UserInfo()->userType26;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(userTypeLines, std::vector<std::string>{drawn == UserType26::UI ? "UserType: UI"
                                                                              : "UserType: Props"});
    seen.insert(drawn);
  }
  // Both types have to turn up among the seeds, or one side of the threshold would have gone
  // untested.
  EXPECT_EQ(seen, (std::set<UserType26>{UserType26::UI, UserType26::Props}));
}

TEST_F(ContrastStrategyTest, SecondStartDrawsLogsAndGrantsNothing) {
  engine::Random::Seed(7);
  Start(26);
  ContrastInfo first = *ContrastStrategy::UserInfo();
  // The whole text is compared, so member order and the integer form of language and type are part
  // of the stored format.
  EXPECT_EQ(Store().GetString("contrast_info"),
            "{\"country\":\"FR\",\"language\":14,\"userType26\":" +
                std::to_string(static_cast<int>(first.userType26)) + "}");

  userTypeLines.clear();
  engine::Random::Seed(99);
  // Notes the first value after seed 99, then seeds again. Start carries the generator across the
  // new run, so the same value must still be next at the end.
  float untouched = engine::Random::Value();
  engine::Random::Seed(99);
  Restart(26);
  EXPECT_EQ(*ContrastStrategy::UserInfo(), first);
  EXPECT_TRUE(userTypeLines.empty());
  EXPECT_EQ(DataManager::LoadHintItemCount(), 1);
  EXPECT_EQ(DataManager::LoadGuideHintItemCount(), 1);
  EXPECT_EQ(engine::Random::Value(), untouched);  // no draw was made
}

TEST_F(ContrastStrategyTest, RecordSurvivesARunThatEndedWithoutAPause) {
  Start(26);
  ContrastInfo first = *ContrastStrategy::UserInfo();
  Reopen();  // a screen start flushed, then the process was killed: no pause broadcast
  userTypeLines.clear();
  // Had the record been lost, this start would have drawn again and logged a type.
  Start(26);
  EXPECT_EQ(*ContrastStrategy::UserInfo(), first);
  EXPECT_TRUE(userTypeLines.empty());
  EXPECT_EQ(DataManager::LoadHintItemCount(), 1);
}

TEST_F(ContrastStrategyTest, SavesOnPauseAndQuitOnly) {
  Start(26);
  // With the key gone, finding it again proves that a save took place; a plain Update must not
  // cause one.
  Store().DeleteKey("contrast_info");
  InvokeController::Instance().Update();
  EXPECT_FALSE(Store().HasKey("contrast_info"));
  for (auto notice : {&InvokeController::OnPause, &InvokeController::OnQuit}) {
    // Deleted before each notice, so that the save made on pause cannot pass for the one made on
    // quit.
    Store().DeleteKey("contrast_info");
    (InvokeController::Instance().*notice)();
    EXPECT_TRUE(Store().HasKey("contrast_info"));
  }
}

class ContrastLevelTest : public ContrastStrategyTest {
 protected:
  void SetUp() override {
    ContrastStrategyTest::SetUp();
    content_ = dir_ / "content";
    // Each file says where it came from through its target move count.
    WriteLevel("ContrastResources25/Star/World_0/Level_4.json", 2504);
    WriteLevel("Star/World_0/Level_4.json", 1004);
    WriteLevel("Star/World_1/Level_4.json", 1104);
    WriteLevel("Classic/World_0/Level_4.json", 4);
    // Both settings are needed: the member is what StartRun applies to later runs, and the direct
    // call serves the load made before the first Start.
    contentRoot_ = content_;
    engine::Resources::SetContentRoot(content_);
  }
  void WriteLevel(const std::string& path, int targetMove) {
    std::filesystem::create_directories((content_ / path).parent_path());
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement.
    std::ofstream(content_ / path) << "{\"mode\":1,\"size\":3,\"targetMove\":" << targetMove << "}";
  }
  int LoadedFrom(Level::LevelMode mode, int world, int level) {
    auto loaded = ContrastStrategy::StarLevel::GetLevel(mode, world, level);
    // None of the written files has a target of -1, so it can stand for "no level".
    return loaded ? loaded->targetMove : -1;
  }
  std::filesystem::path content_;
};

TEST_F(ContrastLevelTest, OnlyStarWorldZeroComesFromTheVariantDirectory) {
  EXPECT_EQ(LoadedFrom(Level::LevelMode::Star, 0, 4), 1004);  // not initialised: plain
  Start(26);
  // The same request gave 1004 before Start. World 1 and the Classic mode keep their plain
  // directories even now.
  EXPECT_EQ(LoadedFrom(Level::LevelMode::Star, 0, 4), 2504);
  EXPECT_EQ(LoadedFrom(Level::LevelMode::Star, 1, 4), 1104);
  EXPECT_EQ(LoadedFrom(Level::LevelMode::Classic, 0, 4), 4);
  EXPECT_EQ(LoadedFrom(Level::LevelMode::Classic, 0, 5), -1);  // missing: no level
}

}  // namespace
}  // namespace tarvex::Corvane::Strategy
