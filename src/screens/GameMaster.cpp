/*
 * Start-up runs in two steps on one persistent node. OnCreate claims the single instance and Init
 * sets up sound, the app hooks and the ads; OnStart then runs LateInit, which loads the
 * configuration and starts the rules. A further master marks itself as a duplicate and leaves
 * before either step. Ensure is the way to get a master from code, and teardown releases the ads
 * before the hooks.
 */
#include "screens/GameMaster.h"

#include <locale>

#include "engine/base/DateTime.h"
#include "engine/base/GameContext.h"
#include "engine/runtime/App.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "rules/AchievementStrategy.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/DailyRewardStrategy.h"
#include "rules/ThemeStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/Music.h"
#include "screens/SaveProblemNotice.h"
#include "screens/Sound.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdmobController.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/AdjustStrategy.h"
#include "services/analytics/FlurryAnalyticsManager.h"
#include "services/device/PlatformUtility.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex {
namespace {
// Held in the current GameContext instead of a plain static, so the instance and the count belong
// to that context.
struct State {
  GameMaster* instance = nullptr;
  int startUps = 0;
};
State& S() { return engine::GameContext::Current().Get<State>(); }
}  // namespace

GameMaster::GameMaster() : engine::Node("GameMaster") {}

GameMaster::~GameMaster() {
  // The destructor is defined here because the header only forward-declares AdmobController, and
  // `ads_` needs the full type to delete it.
  ads_.reset();
  if (S().instance == this) S().instance = nullptr;
}

GameMaster* GameMaster::instance() { return S().instance; }

GameMaster* GameMaster::Ensure() {
  if (S().instance) return S().instance;
  engine::App* app = engine::App::Instance();
  if (!app) return nullptr;
  app->PersistentRoot().Create<GameMaster>();
  // OnCreate registers the instance while Create runs, so the shared state is read again here.
  return S().instance;
}

int GameMaster::StartUpCount() { return S().startUps; }

void GameMaster::OnCreate() {
  if (S().instance && S().instance != this) {
    // Destroy may not stop OnStart from being called, so the flag keeps LateInit from running a
    // second time.
    duplicate_ = true;
    Destroy();
    return;
  }
  // Set before Init, so what Init creates can already find the master.
  S().instance = this;
  Init();
  DontDestroyOnLoad();
}

void GameMaster::Init() {
  // Number and date texts never follow the player's locale.
  std::locale::global(std::locale::classic());
  // The frame rate (60) and single touch are the engine's own rules; nothing to switch here.
  CPlayerPrefs::useRijndael(true);
  // Children of the master, so they outlive scene changes along with it.
  Create<Music>();
  Create<Sound>();
  Create<SaveProblemNotice>();

  if (engine::App* app = engine::App::Instance()) {
    frameHook_ = app->AddFrameHook([] { InvokeController::Instance().Update(); });
    pause_ = app->onPause.Subscribe([](bool paused) {
      // Only going into the background is passed on; the return is ignored here.
      if (paused) InvokeController::Instance().OnPause();
    });
    quit_ = app->onQuit.Subscribe([] { InvokeController::Instance().OnQuit(); });
  }
  // Subscribed after the queue's pause hook, so a return to the app sees the queue run first.
  ads_ = std::make_unique<AdmobController>(std::make_unique<LocalAdNetwork>(AdSettings::Load()));
}

void GameMaster::OnStart() {
  if (!duplicate_) LateInit();
}

void GameMaster::LateInit() {
  using Corvane::Strategy::AchievementStrategy;
  using Corvane::Strategy::AdjustStrategy;
  using Corvane::Strategy::ChallengeStrategy;
  using Corvane::Strategy::ContrastStrategy;
  using Corvane::Strategy::DailyChallengeStrategy;
  using Corvane::Strategy::DailyRewardStrategy;
  using Corvane::Strategy::TimeStrategy;
  ++S().startUps;
  // Read once and used for both clock calls below, so midnight cannot fall between them.
  const engine::DateTime now = engine::DateTime::Now();
  Config::Init();
  const GameConfig& config = ConfigController::Config();
  FlurryAnalyticsManager::Initialize(config.FlurryAnalyticsIOSKey,
                                     config.FlurryAnalyticsAndroidKey);
  LocalizationController::Init();
  ContrastStrategy::Initialize(PlatformUtility::SystemLanguage());
  // The other rule classes follow the variant rules they read. Every rule subscribes to the
  // clock before it first moves.
  AchievementStrategy::Initialize();
  Corvane::Strategy::ThemeStrategy::Initialize();
  // Has to follow ThemeStrategy::Initialize, since the ball it logs is read from there.
  FlurryAnalyticsManager::LogThemeUsed(Corvane::Strategy::ThemeStrategy::CurrentBall());
  DailyChallengeStrategy::Initialize();
  ChallengeStrategy::Initialize();
  DailyRewardStrategy::Initialize();
  AdjustStrategy::Initialize();
  TimeStrategy::Initialize(now);
  TimeStrategy::UpdateTime(now);
}

void GameMaster::OnDestroy() {
  ads_.reset();
  frameHook_.Reset();
  pause_.Reset();
  quit_.Reset();
  // A duplicate being destroyed leaves the first master registered.
  if (S().instance == this) S().instance = nullptr;
}

}  // namespace tarvex
