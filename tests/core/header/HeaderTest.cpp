// The game headers, the start countdown and the challenge time bar, on a logic-only app.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/StartTimer.h"
#include "core/Tile.h"
#include "core/header/ChallengeGameHeader.h"
#include "core/header/DailyGameHeader.h"
#include "core/header/GameHeader.h"
#include "core/header/TimeProgressBar.h"
#include "engine/base/Decimal.h"
#include "engine/base/PrefsStore.h"
#include "engine/runtime/App.h"
#include "persistence/Prefs.h"

namespace tarvex {
namespace {

using Corvane::UI::TimeProgressBar;
using DailyType = Corvane::Strategy::ContrastStrategy::DailyChallengeType;

class Headers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so tests running side by side do not share
    // preferences.
    dir_ = std::filesystem::temp_directory_path() /
           ("tarvex-header-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");
    // A known starting mode; a test that needs another one sets it before it makes its header.
    Prefs::setCurrentMode("Classic");
  }
  void TearDown() override {
    // The store is pointed away from the folder before the folder is deleted.
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  template <typename T>
  T* Make() {
    // The extra frame lets the new node go through an update before the test touches it.
    T* node = app.SceneRoot().Create<T>();
    app.Step(app.kFrameTime);
    return node;
  }
  engine::App app;
};

TEST_F(Headers, WorldHeaderTextsAndTheirDashes) {
  auto* header = Make<GameHeader>();
  struct Case {
    const char* name;
    void (GameHeader::*set)(int);
    engine::Text* (GameHeader::*text)() const;
    int value;
    const char* shown;
  };
  // A dash stands for a missing value, and what counts as missing differs: 0 for the par, -1 for
  // the best, while 0 moves is a real count and shown. Levels are passed as an index from 0 and
  // shown one higher.
  const Case cases[] = {
      {"par of 0", &GameHeader::SetTargetMove, &GameHeader::textTarget, 0, "-"},
      {"par of 12", &GameHeader::SetTargetMove, &GameHeader::textTarget, 12, "12"},
      {"no best", &GameHeader::SetBestMove, &GameHeader::textBest, -1, "-"},
      {"best of 7", &GameHeader::SetBestMove, &GameHeader::textBest, 7, "7"},
      {"moves", &GameHeader::SetCurrentMove, &GameHeader::textMove, 0, "0"},
      {"level index 0", &GameHeader::SetCurrentLevel, &GameHeader::textLevel, 0, "Level 1"},
      {"level index 41", &GameHeader::SetCurrentLevel, &GameHeader::textLevel, 41, "Level 42"},
  };
  for (const Case& c : cases) {
    (header->*c.set)(c.value);
    EXPECT_EQ(((header->*c.text)())->String(), c.shown) << c.name;
  }
  header->SetWorldName("Meadow");
  EXPECT_EQ(header->textWorld()->String(), "Meadow");
  EXPECT_EQ(header->WorldName(), "Meadow");
  EXPECT_EQ(header->StarTransforms().size(), 3u);
  EXPECT_NE(header->RubyImage(), nullptr);
}

TEST_F(Headers, TheDailyChallengeNeverShowsABest) {
  Prefs::setCurrentMode("Daily");
  auto* header = Make<GameHeader>();
  header->SetBestMove(7);
  EXPECT_EQ(header->textBest()->String(), "-");
  // Only the text is held back; the value itself is kept and can be read.
  EXPECT_EQ(header->BestMove(), 7);
}

TEST_F(Headers, MovesLeftGrowsShowsTheNewTextAndShrinks) {
  auto* header = Make<GameHeader>();
  header->SetRemainMove(5);
  engine::Text* text = header->textRemain();
  EXPECT_NE(text->String(), "5") << "the text changes at the top of the grow";
  // After 0.1 seconds the text is at its largest, about 1.2, and has just changed; 0.2 seconds
  // later it is back at 1. The tolerance allows for the peak falling between two frames.
  app.RunFor(0.1f);
  EXPECT_NEAR(text->LocalScale().x, 1.2f, 0.03f);
  EXPECT_EQ(text->String(), "5");
  app.RunFor(0.2f);
  EXPECT_FLOAT_EQ(text->LocalScale().x, 1.0f);
  header->SetRemainMove(-1);
  app.RunFor(0.3f);
  EXPECT_EQ(text->String(), "-");
}

TEST_F(Headers, CounterPanelsSwitch) {
  auto* header = Make<GameHeader>();
  for (int index : {0, 1}) {
    header->SetContentEnable(index);
    EXPECT_EQ(header->moveContent1()->ActiveSelf(), index == 0);
    EXPECT_EQ(header->moveContent2()->ActiveSelf(), index == 1);
  }
  EXPECT_EQ(header->imagePointBack()->Picture(), "Art/Header/panel_remain.svg");
}

TEST_F(Headers, CountersOfAPanelTakeTheSizeOfTheirLabels) {
  auto* header = Make<GameHeader>();
  auto* label = static_cast<engine::Text*>(header->Find("Counters/MoveContent1/LabelTarget"));
  ASSERT_NE(label, nullptr);
  // Only the label is changed; the counter picks up the new size in the next frame.
  label->SetFontSize(28);
  app.Step(app.kFrameTime);
  EXPECT_FLOAT_EQ(header->textTarget()->Style().size, 28);
  EXPECT_FLOAT_EQ(header->textTarget()->LocalPosition().y, -20 + 5);
}

TEST_F(Headers, DailyColoursFollowTheLimit) {
  Prefs::setCurrentMode("Daily");
  auto* header = Make<DailyGameHeader>();
  header->Init(DailyType::StepLimit);
  EXPECT_TRUE(header->moveContent2()->ActiveSelf());
  EXPECT_TRUE(header->starContent1()->ActiveSelf());
  EXPECT_FALSE(header->starContent2()->ActiveSelf());
  header->SetTargetMove(10);
  header->SetGoal(10);
  EXPECT_EQ(header->textGoal()->String(), "10");

  // With a target of 10 the tenth move still has the first colour, and the eleventh is the first
  // to go over.
  for (int move = 1; move <= 10; ++move) header->SetCurrentMove(move);
  app.RunFor(0.3f);
  EXPECT_EQ(header->textMove()->TextColor(), DailyGameHeader::moveColors[0]);
  header->SetCurrentMove(11);
  app.RunFor(0.3f);
  EXPECT_EQ(header->textMove()->TextColor(), DailyGameHeader::moveColors[1]);
  EXPECT_EQ(header->textMove()->String(), "11");

  struct Case {
    int remain;
    engine::Color color;
  };
  // The limit lies between 4 and 3: three moves left is the first count shown in the low colour.
  const Case cases[] = {{5, engine::Color::White()},
                        {4, engine::Color::White()},
                        {3, DailyGameHeader::lowRemainColor},
                        {0, DailyGameHeader::lowRemainColor}};
  for (const Case& c : cases) {
    header->SetRemainMove(c.remain);
    app.RunFor(0.3f);
    EXPECT_EQ(header->textRemain()->TextColor(), c.color) << c.remain;
    EXPECT_EQ(header->textRemain()->String(), std::to_string(c.remain));
  }
}

TEST_F(Headers, ChallengeScoreRoundsToOnePlaceTiesToEven) {
  auto* header = Make<ChallengeGameHeader>();
  header->Init(60);
  struct Case {
    const char* score;
    const char* shown;
  };
  // Exact ties go to the even digit: 12.25 drops to 12.2 and 12.35 rises to 12.4. 7.96 is no tie
  // and shows that the zero in 8.0 is kept. The scores are parsed from text because a binary float
  // could not hold 12.35 exactly.
  const Case cases[] = {{"12.25", "12.2"}, {"12.35", "12.4"}, {"0.05", "0.0"}, {"7.96", "8.0"}};
  for (const Case& c : cases) {
    header->SetScore(*engine::Decimal::Parse(c.score));
    EXPECT_EQ(header->textScore()->String(), c.shown) << c.score;
    // The stored score is the rounded one, not the one passed in.
    EXPECT_EQ(header->GetScore().ToString(), c.shown);
  }
}

TEST_F(Headers, ChallengeLevelTextAndStoredCounters) {
  auto* header = Make<ChallengeGameHeader>();
  header->SetCurrentLevel(2);
  app.RunFor(0.3f);
  EXPECT_EQ(header->textLevel()->String(), "Level 3");
  // Without the localized text only the bare number is shown, still one above the index.
  header->setLocalizationLevel(false);
  header->SetCurrentLevel(9);
  app.RunFor(0.3f);
  EXPECT_EQ(header->textLevel()->String(), "10");
  header->SetRemainMove(4);
  header->SetBestMove(3);
  EXPECT_EQ(header->RemainMove(), 4);
  EXPECT_EQ(header->BestMove(), 3);
  EXPECT_TRUE(header->StarTransforms().empty());

  // The all-time best of the challenge rules; none before they start.
  header->UpdateBestScore();
  EXPECT_EQ(header->textBest()->String(), "0");
}

TEST_F(Headers, ChallengeBarRunsOnlyBetweenResumeAndPauseOrStop) {
  auto* header = Make<ChallengeGameHeader>();
  int timeUp = 0;
  auto sub = header->onTimeUp.Subscribe([&] { ++timeUp; });
  header->Init(10);
  app.RunFor(2);
  EXPECT_FLOAT_EQ(header->TimeLeft(), 10) << "waits for Resume";
  header->Resume();
  app.RunFor(3);
  EXPECT_NEAR(header->TimeLeft(), 7, 0.05f);
  header->Pause();
  app.RunFor(3);
  EXPECT_NEAR(header->TimeLeft(), 7, 0.05f);
  header->Stop();
  // After Stop a Resume has no effect until the next Init, unlike after Pause.
  header->Resume();
  app.RunFor(1);
  EXPECT_NEAR(header->TimeLeft(), 7, 0.05f) << "stopped for good";
  // The next level starts a full bar and may run again.
  header->SetScore(5);
  header->Init(4);
  EXPECT_FLOAT_EQ(header->TimeLeft(), 4);
  EXPECT_EQ(header->GetScore().ToString(), "5") << "only the first Init clears the score";
  header->Resume();
  // Half a second more than the bar holds. The count also covers the first bar, which was stopped
  // with 7 seconds left and must not have reported anything.
  app.RunFor(4.5f);
  EXPECT_EQ(timeUp, 1);
}

// ---------------------------------------------------------------------------------------------

TEST_F(Headers, TimeBarDrainsPausesAndTakesExtraTime) {
  auto* bar = Make<TimeProgressBar>();
  int updates = 0, ends = 0;
  auto u = bar->onUpdate.Subscribe([&] { ++updates; });
  auto e = bar->onComplete.Subscribe([&] { ++ends; });
  bar->Init(10);
  EXPECT_FLOAT_EQ(bar->Value(), 1);
  EXPECT_FALSE(bar->IsStart());
  bar->Restart();
  EXPECT_TRUE(bar->IsStart());
  app.RunFor(4);
  EXPECT_NEAR(bar->Time(), 6, 0.05f);
  // Four seconds of frames give well over a hundred updates, so the event comes as the bar drains
  // and not just at its end.
  EXPECT_GT(updates, 100);
  bar->Pause();
  EXPECT_FALSE(bar->IsStart());
  app.RunFor(2);
  EXPECT_NEAR(bar->Time(), 6, 0.05f);
  bar->AddTime(2);
  // 6 seconds left plus 2 is 8 of 10, a fill of 0.8; the bar is paused, so nothing drains in
  // between.
  EXPECT_NEAR(bar->Value(), 0.8f, 0.005f);
  bar->AddTime(100);
  EXPECT_FLOAT_EQ(bar->Value(), 1) << "never more than full";
  bar->SetTime(5);
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
  bar->Restart();
  app.RunFor(2);
  // A running bar takes a new fill and drains on from it.
  bar->SetValue(0.6f);
  // A fill of 0.6 is 6 seconds, and 3 seconds later 3 remain, whatever was left before SetValue.
  app.RunFor(3);
  EXPECT_NEAR(bar->Time(), 3, 0.05f);
  EXPECT_EQ(ends, 0);
  app.RunFor(3.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(bar->Value(), 0);
  EXPECT_FALSE(bar->IsStart());
  bar->AddTime(1);
  app.RunFor(2);
  EXPECT_EQ(ends, 1) << "time added to an empty bar does not end it again";
}

// ---------------------------------------------------------------------------------------------

class Countdown : public Headers {
 protected:
  // A start tile with its single open side as the exit, and no owner, since the countdown tests
  // neither drag nor turn it.
  Tile* StartTile(Tile::Path side, float width = 195) {
    TileP p;
    p.type = Tile::Type::Start;
    p.paths = std::vector<Tile::Path>{side};
    return app.SceneRoot().Create<Tile>(p, CellPos{0, 0, 0}, width, nullptr);
  }
};

TEST_F(Countdown, ShowsFiveToZeroAndEndsAfterFiveSeconds) {
  auto* timer = Make<StartTimer>();
  std::vector<float> endedAt;
  timer->Init(5, StartTile(Tile::Path::Up), [&] { endedAt.push_back(app.Time()); });
  float start = app.Time();
  // Read before any frame has run, so the first digit must already be set by Init.
  std::vector<std::string> shown = {timer->imageNumber()->Picture()};
  for (int i = 0; i < 5; ++i) {
    app.RunFor(1.0f);
    shown.push_back(timer->imageNumber()->Picture());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Art/Countdown/digit_5.svg", "Art/Countdown/digit_4.svg",
                                      "Art/Countdown/digit_3.svg", "Art/Countdown/digit_2.svg",
                                      "Art/Countdown/digit_1.svg", "Art/Countdown/digit_0.svg"}));
  ASSERT_EQ(endedAt.size(), 1u);
  EXPECT_NEAR(endedAt[0] - start, 5.0f, 2 * app.kFrameTime);
  app.RunFor(0.3f);
  EXPECT_FLOAT_EQ(timer->Alpha(), 0);
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(Countdown, SitsAcrossTheStartTilesExit) {
  struct Case {
    Tile::Path side;
    engine::Vec2 digit, barrier;
    float barrierAngle;
  };
  // Digit and barrier both lie on the axis of the exit, the barrier farther out. It is turned by
  // 90 degrees for an exit up or down and left at 0 for one to the side.
  const Case cases[] = {{Tile::Path::Up, {0, 57}, {0, 89}, 90},
                        {Tile::Path::Down, {0, -57}, {0, -89}, 90},
                        {Tile::Path::Right, {57, 0}, {89, 0}, 0},
                        {Tile::Path::Left, {-57, 0}, {-89, 0}, 0}};
  for (const Case& c : cases) {
    auto* timer = Make<StartTimer>();
    // 97.5 is half the default width of StartTile, hence the scale of 0.5. The end callback can be
    // empty because no frame runs here.
    timer->Init(5, StartTile(c.side, 97.5f), {});
    EXPECT_FLOAT_EQ(timer->LocalScale().x, 0.5f);
    EXPECT_EQ(timer->imageNumber()->LocalPosition(), c.digit);
    EXPECT_EQ(timer->imageRoadblock()->LocalPosition(), c.barrier);
    EXPECT_FLOAT_EQ(timer->imageRoadblock()->LocalRotation(), c.barrierAngle);
  }
}

TEST_F(Countdown, PausedCountdownWaits) {
  auto* timer = Make<StartTimer>();
  int ended = 0;
  timer->Init(5, StartTile(Tile::Path::Right), [&] { ++ended; });
  app.RunFor(2);
  timer->Pause();
  // Ten seconds is far more than the 3 that remain, so a countdown that ignored the pause would
  // have ended.
  app.RunFor(10);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(timer->time(), 3);
  timer->Resume();
  app.RunFor(3.1f);
  EXPECT_EQ(ended, 1);
}

TEST_F(Countdown, EndingEarlyRunsTheEndStepAsOftenAsAsked) {
  struct Case {
    const char* name;
    void (StartTimer::*end)();
    int runs;
  };
  // ForceComplete runs the end step twice, so a callback used with it must bear a second run.
  const Case cases[] = {{"Complete", &StartTimer::Complete, 1},
                        {"ForceComplete", &StartTimer::ForceComplete, 2},
                        {"StopAndComplete", &StartTimer::StopAndComplete, 1}};
  for (const Case& c : cases) {
    auto* timer = Make<StartTimer>();
    int ended = 0;
    timer->Init(5, StartTile(Tile::Path::Right), [&] { ++ended; });
    app.RunFor(1);
    (timer->*c.end)();
    // No frame passes between the call and this check: the end step runs inside the call.
    EXPECT_EQ(ended, c.runs) << c.name;
    (timer->*c.end)();
    // Longer than the 4 seconds that were left, so a countdown still ticking would have ended on
    // its own by now.
    app.RunFor(6);
    EXPECT_EQ(ended, c.runs) << c.name << ": an ended countdown ends no more";
  }
}

TEST_F(Countdown, ZeroSecondsStillTakesOneSecond) {
  auto* timer = Make<StartTimer>();
  int ended = 0;
  timer->Init(0, StartTile(Tile::Path::Up), [&] { ++ended; });
  EXPECT_EQ(timer->imageNumber()->Picture(), "Art/Countdown/digit_0.svg");
  // The digit 0 stays for a full second here, whereas a countdown from 5 ends as soon as it
  // reaches 0.
  app.RunFor(0.9f);
  EXPECT_EQ(ended, 0);
  app.RunFor(0.2f);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(timer->imageNumber()->Picture(), "Art/Countdown/digit_0.svg");
}

TEST_F(Countdown, DestroyingTheCountdownStopsIt) {
  auto* timer = Make<StartTimer>();
  int ended = 0;
  timer->Init(5, StartTile(Tile::Path::Up), [&] { ++ended; });
  timer->Destroy();
  // One second more than the countdown would have needed, so a callback that outlived its node
  // would have run.
  app.RunFor(6);
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace tarvex
