// The in-memory log, the developer commands and the two overlays that only test mode shows.
#include <gtest/gtest.h>

#include <thread>

#include "app/flow/FlowFixture.h"
#include "diagnostics/GameTest.h"
#include "diagnostics/LogManager.h"
#include "diagnostics/TestWidgetHome.h"
#include "diagnostics/TestWidgetLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"
#include "screens/Toast.h"
#include "services/ads/AdUtils.h"
#include "support/FreshGame.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Checks the log store by itself, then the developer commands and overlays inside a running home
// scene. The first fixture pins the clock and quiets the engine log, so entries and their time
// stamps can be compared exactly. The second opens the home scene with test mode on or off, then
// calls commands directly or taps the overlay's buttons. Results are read back from the stored
// progress, the gem balance, the toast and the log text, which all sit behind static or shared
// access, so each test starts from a fresh game.
class LogManagerTest : public ::testing::Test {
 protected:
  // Members are built before the constructor body and destroyed after the destructor body, so this
  // game exists both when the clock and log settings are made and when they are undone.
  testing::FreshGame game_;
  LogManagerTest() {
    engine::DateTime::SetNowProvider([] { return engine::DateTime(2026, 3, 5, 9, 7, 3); });
    engine::Log::SetQuiet(true);
  }
  ~LogManagerTest() override {
    // Both settings are static and would otherwise carry over into whichever test runs next.
    engine::DateTime::SetNowProvider({});
    engine::Log::SetQuiet(false);
  }
};

TEST_F(LogManagerTest, KeepsTheLatestThousandMessagesOldestFirst) {
  LogManager& log = LogManager::Instance();
  EXPECT_EQ(log.GetMessageText(), "");
  int changes = 0;
  engine::Subscription sub = LogManager::OnValueChange().Subscribe([&] { ++changes; });
  // One message more than the limit: 0 to 1000 makes 1001, so only "message 0" has to go.
  for (int i = 0; i < 1001; ++i) log.Log("message " + std::to_string(i), false);
  std::vector<LogManager::Entry> list = log.GetMessageList();
  ASSERT_EQ(list.size(), LogManager::messageLimit);
  EXPECT_EQ(list.front().second, "message 1") << "the first one is gone";
  EXPECT_EQ(list.back().second, "message 1000");
  // One notification for each message, with no extra one for the entry that was pushed out.
  EXPECT_EQ(changes, 1001);
}

TEST_F(LogManagerTest, TextIsOneLinePerEntryWithTheTime) {
  LogManager& log = LogManager::Instance();
  log.Log("first", false);
  log.Log("second", false);
  EXPECT_EQ(log.GetMessageText(), "09:07:03 first\n09:07:03 second");
}

TEST_F(LogManagerTest, TakesInEngineLinesFromAnyThreadAndItsOwnOnlyOnce) {
  LogManager::CaptureEngineLog(true);
  std::thread worker([] { engine::Log::Info("from a worker"); });
  // Joining before the next message fixes the order of the two entries checked below.
  worker.join();
  // With capture on, a line that is also written to the engine log could come back as a second
  // entry. The list size of 2 shows it is stored once.
  LogManager::Instance().Log("said here", /*debug=*/true);
  std::vector<LogManager::Entry> list = LogManager::Instance().GetMessageList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].second, "from a worker");
  EXPECT_EQ(list[1].second, "said here");
  // Capture is a static switch, so turning it off both sets up the last check and keeps later
  // tests from collecting engine lines.
  LogManager::CaptureEngineLog(false);
  engine::Log::Info("after");
  EXPECT_EQ(LogManager::Instance().GetMessageList().size(), 2u);
}

class Diagnostics : public FlowTest {
 protected:
  Diagnostics() { UseSmallSurface(); }
  // The home screen of a returning player, in or out of test mode.
  void OpenHome(bool testMode) {
    Open(kHomeScene, [testMode] {
      // A recorded visit count of 1 is what makes the player a returning one.
      CUtils::SetNumofEnterScene(HomeController::kSceneName, 1);
      GameTest::SetTestMode(testMode);
    });
    app().StepSeconds(0.5f);
  }
  // Looked up again on each call, because OpenHome can open the scene anew and a kept pointer
  // could outlive its node. The cast gives null if the node has another type.
  TestWidgetHome* Home() {
    return dynamic_cast<TestWidgetHome*>(app().App().SceneRoot().Find("TestWidgetHome"));
  }
  TestWidgetLog* LogWidget() {
    return dynamic_cast<TestWidgetLog*>(app().App().SceneRoot().Find("TestWidgetLog"));
  }
  // Reads the message only while the toast is showing, so old text in a hidden toast does not
  // count.
  std::string ToastText() const {
    return Toast::instance() && Toast::instance()->isShowing()
               ? Toast::instance()->messageTransform()->String()
               : "";
  }
};

TEST_F(Diagnostics, UnlockLevelFillsWholeWorldsAndPartOfTheLast) {
  OpenHome(true);
  // Ads must be off beforehand, or the check after the unlock would not show that the unlock
  // switched them on.
  ASSERT_FALSE(AdUtils::IsAdsEnabled());
  // 20 levels to a world: worlds 0 and 1 whole, world 2 up to level 5, world 3 untouched.
  EXPECT_EQ(GameTest::UnlockLevels(45, 20), 45);
  EXPECT_TRUE(AdUtils::IsAdsEnabled()) << "past the banner level the ad rules switch the banner on";
  for (Mode mode : {Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving}) {
    const std::string name = Level::ModeName(mode);
    SCOPED_TRACE(name);
    EXPECT_EQ(Prefs::GetUnlockedLevel(name, 0), 20);
    EXPECT_EQ(Prefs::GetUnlockedLevel(name, 1), 20);
    EXPECT_EQ(Prefs::GetUnlockedLevel(name, 2), 5);
    EXPECT_TRUE(Prefs::IsWorldUnlocked(name, 2));
    EXPECT_EQ(Prefs::GetUnlockedLevel(name, 3), 0);
    EXPECT_FALSE(Prefs::IsWorldUnlocked(name, 3));
  }
  // The command itself, with the game's 60 levels to a world.
  GameTest::UnlockLevel(45);
  app().StepFrames(2);
  // The toast names the count plus one: 45 levels unlocked reads as level 46.
  EXPECT_EQ(ToastText(), "Level 46 unlocked.");
}

TEST_F(Diagnostics, CommandsActOnTheStoredDataOnlyInTestMode) {
  struct Case {
    bool testMode;
    int balance;
    std::string toast;
  };
  const Case cases[] = {{true, CurrencyController::DEFAULT_CURRENCY + 25, "Add 25 gem."},
                        {false, CurrencyController::DEFAULT_CURRENCY, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.testMode ? "test mode" : "normal play");
    // Without a new install, the 25 gems and 3 levels of the first case would still be stored when
    // the normal-play case checks that nothing changed.
    Reinstall();
    OpenHome(c.testMode);
    GameTest::AddGem(25);
    app().StepFrames(2);
    EXPECT_EQ(CurrencyController::GetBalance(), c.balance);
    EXPECT_EQ(ToastText(), c.toast);
    GameTest::UnlockLevel(3);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), c.testMode ? 3 : 0);
  }
  // The loop ends in normal play, where the commands do nothing, so test mode has to be on again
  // before clearing.
  OpenHome(true);
  GameTest::ClearGem();
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  GameTest::ClearAllData();
  EXPECT_FALSE(CPlayerPrefs::HasKey("unlocked_level_Classic_0"));
}

TEST_F(Diagnostics, TheOverlaysShowOnlyInTestModeAndTheirButtonsWork) {
  OpenHome(false);
  ASSERT_NE(Home(), nullptr);
  // The overlays exist in normal play too; they are only inactive, which is why they are found
  // here and then checked with ActiveSelf.
  EXPECT_FALSE(Home()->ActiveSelf());
  EXPECT_FALSE(LogWidget()->ActiveSelf());

  OpenHome(true);
  ASSERT_TRUE(Home()->ActiveSelf());
  ASSERT_TRUE(LogWidget()->ActiveSelf());
  // Digits are appended, so tapping 4 and then 5 enters 45.
  for (const char* key : {"Digit4", "Digit5"})
    ASSERT_TRUE(app().TapNode(std::string("TestWidgetHome/Panel/") + key));
  EXPECT_EQ(Home()->inputValue(), 45);
  EXPECT_EQ(Home()->unlock()->String(), "45");
  ASSERT_TRUE(app().TapNode("TestWidgetHome/Panel/ButtonUnlock"));
  // With 60 levels to a world, all 45 fit in world 0.
  EXPECT_EQ(Prefs::GetUnlockedLevel("Star", 0), 45);
  ASSERT_TRUE(app().TapNode("TestWidgetHome/Panel/DigitClear"));
  // A cleared entry reads -1 rather than 0.
  EXPECT_EQ(Home()->inputValue(), -1);

  app().StepSeconds(1.5f);
  EXPECT_NEAR(LogWidget()->fps(), 60, 0.5f) << "the virtual clock's frame rate";
  EXPECT_NE(LogWidget()->fpsText()->String().find("FPS"), std::string::npos);
  EXPECT_EQ(LogWidget()->versionText()->String(), "v" + GameTest::Version());
  EXPECT_FALSE(LogWidget()->logPlaneShow());
  ASSERT_TRUE(app().TapNode("TestWidgetLog/Bar/ButtonLog"));
  EXPECT_TRUE(LogWidget()->logPlaneShow());
  EXPECT_NE(LogWidget()->logText()->String().find("GameTest: UnlockLevel(45)"), std::string::npos)
      << LogWidget()->logText()->String();
  LogManager::Instance().Log("a new line", false);
  // No frame is stepped after the message, so an open log panel must refresh as soon as the entry
  // is added.
  EXPECT_NE(LogWidget()->logText()->String().find("a new line"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::testing
