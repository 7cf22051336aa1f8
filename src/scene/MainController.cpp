#include "scene/MainController.h"

#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/InputController.h"
#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "persistence/Config.h"
#include "persistence/DataManager.h"
#include "persistence/Prefs.h"
#include "rules/ContrastStrategy.h"
#include "screens/CUtils.h"
#include "screens/DialogController.h"
#include "screens/Sound.h"
#include "screens/Utils.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;
using Corvane::Strategy::ContrastStrategy;

constexpr int kHomeScene = 1;
// The board's lower-left corner on the 1080-wide canvas, leaving room for the header above and
// the control row below.
constexpr float kBoardBottom = 560;

std::shared_ptr<Level>& TestLevel() {
  static std::shared_ptr<Level> level;
  return level;
}

bool IsWorldMode(Mode mode) {
  return mode == Mode::Classic || mode == Mode::Star || mode == Mode::Rotation ||
         mode == Mode::Moving;
}
}  // namespace

MainController* MainController::instance = nullptr;

engine::Event<const MainController::LevelOutcome&>& MainController::onLevelOutcome() {
  static engine::Event<const LevelOutcome&> event;
  return event;
}

void MainController::SetTestLevel(std::shared_ptr<Level> level) { TestLevel() = std::move(level); }

void MainController::ReportOutcome(const char* outcome) const {
  LevelOutcome o{outcome, Prefs::currentMode(), Prefs::currentWorld(), Prefs::currentLevel(),
                 static_cast<int>(board_->GetLevelScore())};
  onLevelOutcome().Invoke(o);
}

bool MainController::IsStop() { return instance && (instance->isComplete_ || instance->isFailed_); }

MainController::MainController()
    : BaseController("MainController", kSceneName, Music::Type::None) {}

MainController::~MainController() {
  if (instance == this) instance = nullptr;
}

void MainController::OnCreate() {
  BaseController::OnCreate();
  instance = this;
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
  board_->SetLocalPosition({(canvas.x - kBoardWidth) / 2, kBoardBottom});
  board_->SetListener(this);

  confetti_ = Create<engine::ParticleEmitter>("Confetti");
  confetti_->SetLocalPosition({canvas.x / 2, canvas.y + 50});
  engine::ParticleEmitter::Settings& s = confetti_->GetSettings();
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
  groupBackground_->SetBlocksRaycasts(false);

  controls_.push_back(board_->skipButton()->onClick.Subscribe([this] { SkipLevel(); }));
  controls_.push_back(board_->pauseButton()->onClick.Subscribe([] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  }));
  controls_.push_back(board_->replayButton()->onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::ReloadScene(true);
  }));
}

std::shared_ptr<Level> MainController::ChooseLevel() {
  if (TestLevel()) return TestLevel();
  Mode mode = Prefs::GetCurrentMode();
  if (!IsWorldMode(mode)) {
    // The challenge chain and the daily puzzle come from rules this build does not carry.
    engine::Log::Error("The {} mode cannot be played in this build", Level::ModeName(mode));
    return nullptr;
  }
  int world = Prefs::currentWorld();
  int level = Prefs::currentLevel();
  auto record = ContrastStrategy::StarLevel::GetLevel(mode, world, level);
  if (!record) return nullptr;
  oldStarCount_ = Prefs::GetNumStar(world, level);
  Prefs::setContinuePlayMode(Prefs::currentMode());
  Prefs::setContinuePlayWorld(world);
  Prefs::setContinuePlayLevel(level);
  return record;
}

void MainController::OnStart() {
  BaseController::OnStart();
  Zentrik::Utils::SetMusic();
  std::shared_ptr<Level> level = ChooseLevel();
  if (!level) {
    engine::Log::Error("No level to play at {} world {} level {}; back to the home screen",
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
  if (!dialogs || dialogs->IsDialogShowing() || !game_->BlocksRaycasts()) return;
  dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void MainController::OnDestroy() {
  controls_.clear();
  if (board_ && board_->Listener() == this) board_->SetListener(nullptr);
  if (instance == this) instance = nullptr;
  BaseController::OnDestroy();
}

void MainController::DisableGameInput() {
  game_->SetBlocksRaycasts(false);
  board_->StopAllDragging();
}

bool MainController::AtFrontier() const { return Prefs::currentLevel() == Prefs::unlockedLevel(); }

void MainController::OnComplete() {
  isComplete_ = true;
  DisableGameInput();
  Mode mode = Prefs::GetCurrentMode();
  if (IsWorldMode(mode) && !TestLevel()) CompleteWorldLevel(mode);
  PlayConfetti();
  ReportOutcome("complete");
}

void MainController::CompleteWorldLevel(Mode mode) {
  const std::string modeName = Prefs::currentMode();
  int world = Prefs::currentWorld();
  int level = Prefs::currentLevel();
  bool lastOfWorld = level + 1 == Config::GetLevelCount();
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
}

void MainController::LevelPassedHandler(Mode mode, int world, int level, int) {
  // Ads, analytics and the achievements hear of the pass once those services are in the build.
  int passed = world * Config::GetLevelCount() + level;
  engine::Log::Info("Level passed: {} {}", Level::ModeName(mode), passed);
  DataManager::SaveUnlockLevelCount(mode, DataManager::LoadUnlockLevelCount(mode) + 1);
}

void MainController::PlayConfetti() {
  engine::Vec2 canvas =
      engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
  confetti_->GetSettings().area = {canvas.x, 500};
  confetti_->Play();
}

void MainController::OnBallToGoal() {
  ReportOutcome("ballToGoal");
  if (!IsWorldMode(Prefs::GetCurrentMode())) return;
  ShowDialogLater(static_cast<int>(DialogType::Win));
  if (Sound* sound = Sound::Instance()) sound->Play(Sound::Others::Win);
}

void MainController::OnFailed() {
  isFailed_ = true;
  DisableGameInput();
  ReportOutcome("failed");
}

void MainController::OnBallDestroy() { ShowDialogLater(static_cast<int>(DialogType::Failed)); }

void MainController::ShowDialogLater(int type) {
  engine::Timer::Schedule(this, kDialogDelay, [type] {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(static_cast<DialogType>(type), DialogShow::REPLACE_CURRENT);
  });
}

void MainController::SkipLevel() {
  if (isComplete_ || isFailed_) return;
  if (AtFrontier()) {
    if (DialogController* dialogs = DialogController::instance())
      dialogs->ShowDialog(DialogType::SkipLevel, DialogShow::REPLACE_CURRENT);
    return;
  }
  CompleteBySkip();
}

void MainController::CompleteBySkip() {
  if (isComplete_) return;
  // A skip earns no stars; the win dialog must not show those of an earlier play.
  Prefs::SetCurrentNumStar(Prefs::currentWorld(), Prefs::currentLevel(), 0);
  OnComplete();
  OnBallToGoal();
}

void MainController::ResetComplete() {
  isComplete_ = false;
  isFailed_ = false;
  game_->SetBlocksRaycasts(true);
}

void MainController::ShowBackground(bool show) {
  if (show) groupBackground_->SetBlocksRaycasts(true);
  engine::NodeRef<engine::Image> background(groupBackground_);
  engine::DOFade(*groupBackground_, show ? 1.0f : 0.0f, kBackgroundFade)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([background, show] {
        if (background && !show) background->SetBlocksRaycasts(false);
      });
}

engine::Vec2 MainController::GetHintButtonPosition() const {
  return board_->hintButton()->WorldPosition();
}

engine::Node* MainController::GetRubyRegion() const {
  return board_->GameHeader() ? board_->GameHeader()->RubyRegion() : nullptr;
}

}  // namespace tarvex
