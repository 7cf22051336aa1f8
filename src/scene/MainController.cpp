/*
 * Runs one play of a level, from choosing it to the dialog that ends it. OnCreate builds the board
 * and its surroundings, and OnStart picks the level and loads it. A win arrives in two steps:
 * OnComplete locks input and stores progress, then OnBallToGoal opens the closing dialog or moves
 * a challenge run on. A loss comes as OnFailed and OnBallDestroy, split by mode. isComplete_ and
 * isFailed_ mark the level as over until ResetComplete clears them, and the gem counters are held
 * still over the same stretch.
 */
#include "scene/MainController.h"

#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/InputController.h"
#include "core/header/GemCounter.h"
#include "dialogs/ChallengeResurrectPage.h"
#include "dialogs/RewardAnimationPage.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "guides/GuideController.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/AchievementStrategy.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "scene/BoardRewardAd.h"
#include "screens/CUtils.h"
#include "screens/DialogController.h"
#include "screens/Sound.h"
#include "screens/Utils.h"
#include "services/ads/AdmobController.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;
using Corvane::Strategy::AdjustStrategy;
using Corvane::Strategy::ChallengeStrategy;
using Corvane::Strategy::ContrastStrategy;
using Corvane::Strategy::DailyChallengeStrategy;
using Corvane::Strategy::TimeStrategy;

constexpr int kHomeScene = 1;
// Kept clear under the control row for a banner.
constexpr float kBannerReserve = 200;
// The gem billboard stands in that room until a banner takes it.
constexpr float kBillboardY = 100;

// Kept in the game context and not in the controller, so the choice does not depend on the life of
// one screen.
struct TestLevelState {
  std::shared_ptr<Level> level;
};

std::shared_ptr<Level>& TestLevel() {
  return engine::GameContext::Current().Get<TestLevelState>().level;
}

// Every gem counter under `node`, whichever header or page carries it.
template <typename F>
void VisitGemCounters(engine::Node& node, const F& visit) {
  // The search goes on below a counter it has found, and a hidden node is visited like a shown
  // one.
  if (auto* counter = dynamic_cast<GemCounter*>(&node)) visit(*counter);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) VisitGemCounters(*node.Child(i), visit);
}

}  // namespace

MainController* MainController::instance = nullptr;

engine::Event<const MainController::LevelOutcome&>& MainController::onLevelOutcome() {
  static engine::Event<const LevelOutcome&> event;
  return event;
}

void MainController::SetTestLevel(std::shared_ptr<Level> level) { TestLevel() = std::move(level); }

bool MainController::PlaysTestLevel() { return TestLevel() != nullptr; }

// Mode, world and level are the player's stored position, even when a test level with a mode of
// its own is on the board.
void MainController::ReportOutcome(const char* outcome) const {
  LevelOutcome o{outcome, Prefs::currentMode(), Prefs::currentWorld(), Prefs::currentLevel(),
                 static_cast<int>(board_->GetLevelScore())};
  onLevelOutcome().Invoke(o);
}

bool MainController::IsStop() { return instance && (instance->isComplete_ || instance->isFailed_); }

MainController::MainController()
    : BaseController("MainController", kSceneName, Music::Type::None) {}

MainController::~MainController() {
  // Cleared only while they still point here, so a newer screen that has already registered itself
  // keeps its place.
  if (instance == this) instance = nullptr;
  if (current == this) current = nullptr;
}

void MainController::OnCreate() {
  BaseController::OnCreate();
  // Set before the children are built, because the billboard reaches the gem counter and the stop
  // state through it.
  instance = this;
  current = this;
  UpdateTempDayInfo();
  UpdateTempDailyChallengeInfo();
  SetPivot({0, 0});
  SetStretch();
  engine::Vec2 canvas =
      engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};

  auto* background = Create<engine::Image>("Background", "Art/Loading/background.svg");
  background->SetStretch();

  game_ = Create<engine::Node>("Game");
  game_->SetPivot({0, 0});
  game_->SetStretch();
  board_ = game_->Create<Board>(kBoardWidth);
  board_->FitInto({0, 0, canvas.x, canvas.y}, kBannerReserve);
  // The board is fitted again on each resize with the same banner room. The handler captures this,
  // so its subscription goes into controls_, which OnDestroy empties.
  if (engine::App* app = engine::App::Instance()) {
    controls_.push_back(app->onResize.Subscribe([this](engine::Vec2 size) {
      board_->FitInto({0, 0, size.x, size.y}, kBannerReserve);
    }));
  }
  board_->SetListener(this);

  confetti_ = Create<engine::ParticleEmitter>("Confetti");
  confetti_->SetLocalPosition({canvas.x / 2, canvas.y + 50});
  engine::ParticleEmitter::Settings& s = confetti_->GetSettings();
  // No steady stream: the 160 pieces come as one burst on Play, from just above the top edge and
  // heading down.
  s.rate = 0;
  s.burst = 160;
  s.lifetimeMin = 2.0f;
  s.lifetimeMax = 3.5f;
  s.speedMin = 150;
  s.speedMax = 450;
  s.angle = -90;
  s.spread = 70;
  s.gravity = {0, -300};
  s.spinMin = -360;
  s.spinMax = 360;
  s.sizeStart = 26;
  s.sizeEnd = 18;
  s.palette = {{255, 196, 61, 255},
               {240, 110, 80, 255},
               {255, 243, 214, 255},
               {110, 200, 170, 255},
               {250, 150, 60, 255}};

  groupBackground_ = Create<engine::Image>("GroupBackground", "Art/Dialogs/dim.svg");
  groupBackground_->SetStretch();
  groupBackground_->SetTint({10, 14, 30, 170});
  groupBackground_->SetAlpha(0);
  // The transparent layer covers the whole screen, so it must let touches through until
  // ShowBackground raises it.
  groupBackground_->SetBlocksRaycasts(false);

  AddBoardRewardAd();

  controls_.push_back(board_->skipButton()->onClick.Subscribe([this] { SkipLevel(); }));
  controls_.push_back(board_->pauseButton()->onClick.Subscribe([] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  }));
  controls_.push_back(board_->onOpenShop.Subscribe([] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
  }));
  controls_.push_back(board_->replayButton()->onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::ReloadScene(true);
  }));
}

void MainController::AddBoardRewardAd() {
  // A timed run has its own second chance on video; the gem billboard is for the other modes.
  if (PlayMode() == Mode::Challenge) return;
  billboard_ = game_->Create<BoardRewardAd>();
  billboard_->SetAnchor({0.5f, 0}, {0, kBillboardY});
}

void MainController::OnBannerChanged(bool visible) {
  // In a challenge run billboard_ was never set, hence the check below.
  BaseController::OnBannerChanged(visible);
  // The banner takes the room under the controls, where the billboard stands.
  if (billboard_) billboard_->SetActive(!visible);
}

// Besides returning the level, this prepares what the end of the level needs: the run's levels on
// the board, or the earlier star count in oldStarCount_. Null means there is nothing to play, and
// OnStart then goes back to the home screen.
std::shared_ptr<Level> MainController::ChooseLevel() {
  if (TestLevel()) {
    // A tried-out challenge level is a run of one.
    if (PlayMode() == Mode::Challenge) board_->SetChallengeLevels({*TestLevel()});
    // Leaving here keeps a test level from touching the star count or the place to continue from.
    return TestLevel();
  }
  switch (PlayMode()) {
    case Mode::Challenge: {
      std::vector<Level> levels = ChallengeStrategy::GetChallengeLevels();
      if (levels.empty()) return nullptr;
      // The first level is copied before the list is moved into the board; after the move, levels
      // can no longer be relied on.
      auto first = std::make_shared<Level>(levels.front());
      board_->SetChallengeLevels(std::move(levels));
      return first;
    }
    case Mode::Daily: {
      const engine::DateTime today = TimeStrategy::Time();
      // A negative stored score counts as 0 stars, so later comparisons work on plain star counts.
      oldStarCount_ = std::max(0, DailyChallengeStrategy::GetDayLevelScore(today));
      return DailyChallengeStrategy::GetDayLevelData(today);
    }
    default:
      break;
  }
  int world = Prefs::currentWorld();
  int level = Prefs::currentLevel();
  auto record = ContrastStrategy::StarLevel::GetLevel(PlayMode(), world, level);
  if (!record) return nullptr;
  oldStarCount_ = Prefs::GetNumStar(world, level);
  // Points the continue position at this level from the start, so leaving midway comes back to it.
  // CompleteWorldLevel moves it on.
  Prefs::setContinuePlayMode(Prefs::currentMode());
  Prefs::setContinuePlayWorld(world);
  Prefs::setContinuePlayLevel(level);
  return record;
}

Level::LevelMode MainController::PlayMode() const {
  return TestLevel() ? TestLevel()->mode : Prefs::GetCurrentMode();
}

void MainController::UpdateTempDayInfo() {
  tempDayInfo_ = DailyChallengeStrategy::GetDayInfo(TimeStrategy::Time());
}

void MainController::UpdateTempDailyChallengeInfo() {
  const engine::DateTime today = TimeStrategy::Time();
  // Only the number of collected stars is kept. IsShowDailyCollectAnim compares it with the live
  // number, so it stays true after a change until this method runs again.
  tempDailyCollectCount_ =
      static_cast<int>(DailyChallengeStrategy::GetStarCollectDay(today).size());
  tempRewardInfos_ = DailyChallengeStrategy::GetRewardInfos(today);
}

bool MainController::IsShowDailyCollectAnim() const {
  return static_cast<int>(DailyChallengeStrategy::GetStarCollectDay(TimeStrategy::Time()).size()) !=
         tempDailyCollectCount_;
}

void MainController::OnStart() {
  BaseController::OnStart();
  Zentrik::Utils::SetMusic();
  std::shared_ptr<Level> level = ChooseLevel();
  if (!level) {
    engine::Log::Error("No level to play in {} at world {} level {}; back to the home screen",
                       Prefs::currentMode(), Prefs::currentWorld(), Prefs::currentLevel());
    CUtils::LoadScene(kHomeScene, true);
    return;
  }
  board_->LoadLevel(*level, true);
  board_->StartScene();
}

void MainController::OnUpdate(float) {
  InputController* input = InputController::Instance();
  if (!input || !input->GetKeyDown(InputController::BackKey)) return;
  DialogController* dialogs = DialogController::instance();
  // Input to game_ is off from the end of a level until ResetComplete, so the back key cannot open
  // the pause dialog in the half second before the closing one.
  if (!dialogs || dialogs->IsDialogShowing() || !game_->BlocksRaycasts()) return;
  dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void MainController::OnDestroy() {
  // Dropped first, since several of these handlers capture this and would otherwise outlive the
  // screen's teardown.
  controls_.clear();
  if (board_ && board_->Listener() == this) board_->SetListener(nullptr);
  if (instance == this) instance = nullptr;
  if (current == this) current = nullptr;
  BaseController::OnDestroy();
}

void MainController::DisableGameInput() {
  game_->SetBlocksRaycasts(false);
  // Blocking raycasts stops new touches; a drag already under way has to be ended separately.
  board_->StopAllDragging();
}

bool MainController::AtFrontier() const { return Prefs::currentLevel() == Prefs::unlockedLevel(); }

void MainController::OnComplete() {
  // Set before anything else, so that whatever asks IsStop from here on already sees the level as
  // over.
  isComplete_ = true;
  DisableGameInput();
  if (GuideController* guides = GuideController::instance) guides->OnComplete();
  // The counters freeze before any reward is booked, so the shown balance does not run ahead of
  // the reward animation.
  SetCurrencyBallanceUpdateEnable(false);
  ReportOutcome("complete");
  switch (PlayMode()) {
    case Mode::Challenge:
      // Between the levels of a run the method ends early, without the save and the confetti; both
      // wait for the last level.
      board_->StopTimeProgressBar();
      // The next level of the run follows once the ball is home.
      if (!board_->IsAllChallengeLevelPassed()) return;
      break;
    case Mode::Daily:
      if (!TestLevel()) CompleteDailyLevel();
      break;
    default:
      if (!TestLevel()) CompleteWorldLevel(PlayMode());
      break;
  }
  // A phone may kill the game while the win dialog shows: the outcome is on disk before it.
  CPlayerPrefs::Save();
  PlayConfetti();
}

void MainController::CompleteDailyLevel() {
  const BoardDefs::LevelScore score = board_->GetLevelScore();
  // Hints are paid only on first reaching three stars: an earlier 2 pays, an earlier 3 does not.
  // oldStarCount_ still holds the value from before this play, whatever CompleteChallenge stores
  // next.
  if (score == BoardDefs::LevelScore::Star3 && oldStarCount_ != 3) {
    CurrencyController::AddItems(CurrencyController::Item::Hint,
                                 DailyChallengeStrategy::rewardItemCount);
  }
  DailyChallengeStrategy::CompleteChallenge(TimeStrategy::Time(), score);
}

// Levels count from 0. With 100 levels in a world, passing level 99 at the frontier unlocks 100,
// opens the next world and sets the continue position to level 0 there.
void MainController::CompleteWorldLevel(Mode mode) {
  const std::string modeName = Prefs::currentMode();
  int world = Prefs::currentWorld();
  int level = Prefs::currentLevel();
  bool lastOfWorld = level + 1 == Config::GetLevelCount();
  // A replay of an earlier level unlocks nothing and is not reported as passed; only the continue
  // position and the stars below are updated.
  if (AtFrontier()) {
    int unlocked = level + 1;
    Prefs::SetUnlockedLevel(modeName, world, unlocked);
    LevelPassedHandler(mode, world, unlocked, static_cast<int>(board_->GetLevelScore()));
    if (lastOfWorld) Prefs::UnlockWorld(modeName, world + 1);
    Config::UnlockLevel(mode, unlocked);
  }
  Prefs::setContinuePlayMode(modeName);
  Prefs::setContinuePlayWorld(lastOfWorld ? world + 1 : world);
  Prefs::setContinuePlayLevel(lastOfWorld ? 0 : level + 1);
  const int stars = static_cast<int>(board_->GetLevelScore());
  // Only the gain is added: going from 1 star to 3 adds 2, and an equal or worse result adds
  // nothing.
  if (oldStarCount_ < stars)
    Corvane::Strategy::AchievementStrategy::AddStarCollect(mode, stars - oldStarCount_);
}

// Here level is the one just unlocked, which equals the number of levels passed in this world. In
// world 2 with 100 levels each, unlocking level 5 gives 2 * 100 + 5 = 205 passed; passed - 1 = 204
// is the index of the level just finished, counted across worlds.
void MainController::LevelPassedHandler(Mode mode, int world, int level, int levelScore) {
  // The achievements hear of the pass once they are in the build.
  int passed = world * Config::GetLevelCount() + level;
  engine::Log::Info("Level passed: {} {}", Level::ModeName(mode), passed);
  AdmobController::CheckLevel(passed);
  FlurryAnalyticsManager::LogEventLevelPassed(mode, passed);
  FlurryAnalyticsManager::LogLevelPassedNew(mode, passed);
  DataManager::SaveUnlockLevelCount(mode, DataManager::LoadUnlockLevelCount(mode) + 1);
  if (levelScore == static_cast<int>(BoardDefs::LevelScore::Star3))
    FlurryAnalyticsManager::LogLevelPassedFullStar(mode, passed);
  // The comparison relies on the order of the enum: a mode placed before Moving is included as
  // well.
  if (mode <= Mode::Moving) {
    AdjustStrategy::AddPassed(mode, passed - 1);
    FlurryAnalyticsManager::LogAdjustLevelComplete(mode, passed - 1);
  }
}

void MainController::PlayConfetti() {
  engine::Vec2 canvas =
      engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
  confetti_->GetSettings().area = {canvas.x, 500};
  confetti_->Play();
}

// The second step of a win, after OnComplete has stored the progress. Outside a challenge it
// always leads to the win dialog; in a challenge it starts the next level, or settles the score
// once the last one is passed.
void MainController::OnBallToGoal() {
  ReportOutcome("ballToGoal");
  // The board has just stored the stars the ball brought home.
  CPlayerPrefs::Save();
  if (PlayMode() != Mode::Challenge) {
    ShowDialog(DialogType::Win, false);
    if (Sound* sound = Sound::Instance()) sound->Play(Sound::Others::Win);
    return;
  }
  if (!board_->IsAllChallengeLevelPassed()) {
    board_->NextChallengeLevel();
    return;
  }
  const engine::Decimal score = RunScore();
  // Both rules must hear of the run, whichever of them pays.
  const bool allPass = ChallengeStrategy::AllLevelPass();
  const bool better = ChallengeStrategy::UpdateScore(score);
  // Either reason opens the reward page, which leads on to the result dialog; with neither, the
  // result dialog comes directly.
  if (allPass || better) {
    ShowChallengeRewardPage(allPass, false, false);
  } else {
    ShowDialog(DialogType::ChallengeResult, false);
  }
}

void MainController::OnFailed() {
  isFailed_ = true;
  DisableGameInput();
  SetCurrencyBallanceUpdateEnable(false);
  ReportOutcome("failed");
  // The other modes wait for OnBallDestroy to bring up their dialog.
  if (PlayMode() != Mode::Challenge) return;
  // OnChallengeResurrect has to resume with this same id, or the board would stay paused.
  board_->Pause(challengeFailedPauseId);
  board_->StopTimeProgressBar();
  // A new best score is paid out first, and the reward page then passes on to the second chance.
  // Without one the offer comes straight away.
  if (ChallengeStrategy::UpdateScore(RunScore())) {
    ShowChallengeRewardPage(false, false, true);
  } else {
    ShowChallengeResurrectPage(false);
  }
}

void MainController::OnBallDestroy() {
  // A lost challenge level offers its second chance instead.
  if (PlayMode() != Mode::Challenge) ShowDialog(DialogType::Failed, false);
}

engine::Decimal MainController::RunScore() const {
  engine::Decimal score;
  int levelPassed = 0;
  board_->TryGetChallengeScoreAndLevelPassed(score, levelPassed);
  return score;
}

// With immediate set, the step has finished before this returns. Otherwise it runs 0.5 s later on
// a timer tied to this node, so steps must not rely on the caller's local variables.
void MainController::Later(bool immediate, std::function<void()> step) {
  if (immediate) {
    step();
  } else {
    engine::Timer::Schedule(this, kDialogDelay, std::move(step));
  }
}

void MainController::ShowChallengeResurrectPage(bool immediate) {
  Later(immediate, [this] {
    auto* page = Create<ChallengeResurrectPage>();
    page->FitContentTo(board_->PlayArea());
    challengeResurrectPage_ = page;
    // Exactly these two ways lead out of the offer: stopping shows the result, and resurrecting
    // puts the same level back in play.
    page->Init([this] { OnChallengeStop(); }, [this] { OnChallengeResurrect(); });
    ShowBackground(true);
    page->Show();
  });
}

void MainController::ShowChallengeRewardPage(bool allPass, bool immediate, bool showResurrectPage) {
  // The reward is booked at once, not inside the delayed step, so leaving during the delay or the
  // animation does not lose it.
  ChallengeStrategy::Reward();
  Later(immediate, [this, allPass, showResurrectPage] {
    auto* page = Create<RewardAnimationPage>();
    page->FitContentTo(board_->PlayArea());
    rewardAnimationPage_ = page;
    page->Init(ChallengeStrategy::GetChallengeRewardCount(allPass), [this, showResurrectPage] {
      ShowBackground(false);
      // True only after a lost level: the player has seen the reward and is now offered the second
      // chance. A finished run goes to the result instead.
      if (showResurrectPage) {
        ShowChallengeResurrectPage(true);
      } else {
        ShowDialog(DialogType::ChallengeResult, true);
      }
    });
    ShowBackground(true);
    page->Show();
  });
}

void MainController::ShowDialog(DialogType type, bool immediate) {
  Later(immediate, [type] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(type, DialogShow::REPLACE_CURRENT);
  });
}

void MainController::SkipLevel() {
  if (isComplete_ || isFailed_) return;
  // The player's next unpassed level needs the skip dialog first; a level already behind the
  // frontier is completed directly.
  if (AtFrontier()) {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::SkipLevel, DialogShow::REPLACE_CURRENT);
    return;
  }
  CompleteBySkip();
}

void MainController::CompleteBySkip() {
  // Only a completed level is refused. A failed one may still be skipped, so isFailed_ is not
  // checked.
  if (isComplete_) return;
  // A skip earns no stars; the win dialog must not show those of an earlier play.
  Prefs::SetCurrentNumStar(Prefs::currentWorld(), Prefs::currentLevel(), 0);
  // Plays both steps of a win back to back, as no ball travels to the goal here. The order
  // matters: progress must be stored before the dialog is scheduled.
  OnComplete();
  OnBallToGoal();
}

// Undoes what OnComplete and OnFailed have in common: the two flags, the input lock and the frozen
// gem counters. A new step added there needs its counterpart here.
void MainController::ResetComplete() {
  isComplete_ = false;
  isFailed_ = false;
  game_->SetBlocksRaycasts(true);
  SetCurrencyBallanceUpdateEnable(true);
}

void MainController::ShowBackground(bool show) {
  // Touches are blocked from the start of the fade in, but released only when the fade out has
  // ended, so nothing beneath can be pressed through a half-visible layer.
  if (show) groupBackground_->SetBlocksRaycasts(true);
  // The tween may finish after the image is gone, so the callback holds a checked reference and
  // not the raw pointer.
  engine::NodeRef<engine::Image> background(groupBackground_);
  engine::DOFade(*groupBackground_, show ? 1.0f : 0.0f, kBackgroundFade)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([background, show] {
        if (background && !show) background->SetBlocksRaycasts(false);
      });
}

void MainController::OnChallengeStop() {
  ShowBackground(false);
  ShowDialog(DialogType::ChallengeResult, true);
}

void MainController::OnChallengeResurrect() {
  ShowBackground(false);
  // The flags and input are restored before the board revives the level, and the pause is lifted
  // last, so play resumes only on a board that is ready.
  ResetComplete();
  board_->ResurrectLevel();
  board_->Resume(challengeFailedPauseId);
  confetti_->Stop();
}

engine::Node& MainController::SceneRoot() {
  // Climbs to the topmost node, so that counters outside this screen's own subtree, such as those
  // on dialogs, are reached too.
  engine::Node* root = this;
  while (root->Parent()) root = root->Parent();
  return *root;
}

void MainController::SetCurrencyBallanceUpdateEnable(bool enable) {
  VisitGemCounters(SceneRoot(),
                   [enable](GemCounter& counter) { counter.Ballance().SetEnableUpdate(enable); });
}

void MainController::CurrencyBallanceUpdate() {
  VisitGemCounters(SceneRoot(),
                   [](GemCounter& counter) { counter.Ballance().ForceUpdateBalance(); });
}

engine::Vec2 MainController::GetHintButtonPosition() const {
  return board_->hintButton()->WorldPosition();
}

engine::Node* MainController::GetRubyRegion() const {
  // Null while the board has no header, so callers must be ready to have no target.
  return board_->GameHeader() ? board_->GameHeader()->RubyRegion() : nullptr;
}

}  // namespace tarvex
