#include "screens/LoadingController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "rules/ContrastStrategy.h"
#include "screens/CUtils.h"
#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ContrastStrategy;

constexpr engine::Color kCream{255, 243, 214, 255};
constexpr float kBallRest = -300;  // the ball's floor, below the page centre
constexpr float kBounceHeight = 160;
constexpr float kIndicatorStart = -1100;  // below the bottom edge of the page
// The main thread's time a frame spends handing pictures to the workers; at least a few go each
// frame however slow the machine, so all are on their way long before the screen ends.
constexpr std::chrono::microseconds kPrepareTimePerFrame{1000};
constexpr int kPreparedPerFrameAtLeast = 4;

constexpr const char* kBackground = "Art/Loading/background.svg";
constexpr const char* kLogo = "Art/Loading/logo.svg";
constexpr const char* kShadow = "Art/Loading/shadow.svg";
constexpr const char* kBall = "Art/Ball/ball_0.svg";
constexpr engine::Vec2 kLogoSize{800, 450};
constexpr engine::Vec2 kShadowSize{130, 32};
constexpr engine::Vec2 kBallSize{120, 120};

constexpr const char* kTitle = "Tarvex Ball";
constexpr const char* kSubtitle = engine::LocalizationKey("Slide the tiles. Join the track.");

engine::TextStyle TitleStyle() {
  engine::TextStyle style;
  style.size = 132;
  style.bold = true;
  return style;
}
engine::TextStyle SubtitleStyle() {
  engine::TextStyle style;
  style.size = 48;
  return style;
}
engine::TextStyle ProgressStyle() {
  engine::TextStyle style;
  style.size = 64;
  style.bold = true;
  return style;
}

struct State {
  LoadingController::TableLoader loader;
};
State& S() {
  static State s;
  return s;
}

void LoadTable(std::function<void()> onReady) {
  ContrastStrategy::StarLevel::LoadLevelMap(
      [onReady = std::move(onReady)](std::optional<std::string> text) mutable {
        if (!text) {
          engine::Log::Error("The level map table is missing; the loading screen will wait");
          return;
        }
        Config::LoadLevelMapTable(std::move(*text), std::move(onReady));
      });
}
}  // namespace

LoadingController::LoadingController() : BaseController("Loading", kSceneName, Music::Type::None) {}

std::string LoadingController::ProgressText(float progress) {
  return fmt::format("{}%", static_cast<int>(std::floor(progress)));
}

void LoadingController::Prepare(engine::Graphics& g) {
  engine::Vec2 canvas = g.CanvasSize();
  float page = std::max(1.0f, canvas.x / kDesignWidth);
  g.PrepareImage(kBackground, canvas);
  g.PrepareImage(kLogo, kLogoSize * page);
  g.PrepareImage(kShadow, kShadowSize * page);
  g.PrepareImage(kBall, kBallSize * page);
  // Measuring lays the texts out, which opens their fonts at the sizes they are drawn at.
  g.MeasureText(kTitle, TitleStyle());
  g.MeasureText(kSubtitle, SubtitleStyle());
  g.MeasureText(ProgressText(0), ProgressStyle());
}

void LoadingController::SetTableLoader(TableLoader loader) { S().loader = std::move(loader); }

void LoadingController::ResetForTest() { S() = {}; }

void LoadingController::OnCreate() {
  BaseController::OnCreate();
  engine::Vec2 canvas =
      engine::App::Instance() ? engine::App::Instance()->CanvasSize() : engine::Vec2{1080, 1920};
  SetSize(canvas);
  SetPivot({0, 0});

  auto* background = Create<engine::Image>("Background", kBackground);
  background->SetStretch();

  page_ = Create<engine::Node>("LoadingPage");
  page_->SetSize({1080, 1920});
  page_->SetAnchor({0.5f, 0.5f});

  auto* title = page_->Create<engine::Text>("Title", kTitle);
  title->SetStyle(TitleStyle());
  title->SetColor(kCream);
  title->SetSize({1000, 170});
  title->SetLocalPosition({0, 520});

  // The tagline makes way for the loading indicator.
  groupTitle_ = page_->Create<engine::Node>("GroupTitle");
  groupTitle_->SetSize({1000, 70});
  groupTitle_->SetLocalPosition({0, 410});
  auto* subtitle = groupTitle_->Create<engine::Text>("Subtitle");
  subtitle->SetStyle(SubtitleStyle());
  subtitle->SetColor({255, 243, 214, 190});
  subtitle->SetSize({1000, 70});
  LocalizationText::Bind(*subtitle, kSubtitle);

  auto* logo = page_->Create<engine::Image>("Logo", kLogo);
  logo->SetSize(kLogoSize);
  logo->SetPreserveAspect(true);
  logo->SetLocalPosition({0, 110});

  shadow_ = page_->Create<engine::Image>("Shadow", kShadow);
  shadow_->SetSize(kShadowSize);
  shadow_->SetLocalPosition({0, kBallRest - 58});
  shadow_->SetAlpha(0);

  // The indicator waits below the page until the work starts.
  ball_ = page_->Create<engine::Image>("ElasticBall", kBall);
  ball_->SetSize(kBallSize);
  ball_->SetLocalPosition({0, kIndicatorStart});

  progressText_ = page_->Create<engine::Text>("progressText", ProgressText(0));
  progressText_->SetStyle(ProgressStyle());
  progressText_->SetColor(kCream);
  progressText_->SetSize({400, 90});
  progressText_->SetLocalPosition({0, kBallRest - 170});
}

void LoadingController::OnStart() {
  BaseController::OnStart();
  // Wide screens get a larger page; narrow ones keep the design size.
  float factor = Size().x / kDesignWidth;
  if (factor > 1) page_->SetLocalScale(factor);
  engine::Timer::Schedule(this, kLoadDelay, [this] { Load(); });
}

void LoadingController::Load() {
  // The screens after this one draw their pictures at about their own size; rasterising them now,
  // on workers, keeps the first frames of those screens short. Reading each picture takes a
  // little of the main thread, so they are handed over a few frames.
  toPrepare_ = engine::Resources::List(kArtFolder, ".svg");
  PrepareSome();
  auto flag = isConfigLoaded_;
  TableLoader loader = S().loader ? S().loader : TableLoader(LoadTable);
  loader([flag] { flag->store(true); });

  if (engine::App* app = engine::App::Instance()) {
    homeLoad_ = app->Scenes().LoadSceneAsync(ContrastStrategy::UI::GetSceneIndex(1));
    if (homeLoad_) homeLoad_->setAllowSceneActivation(false);
  }

  SetProgress(0);
  engine::DOFade(*groupTitle_, 0.0f, kTitleFade)->SetEase(engine::Ease::InOutSine);

  engine::DOFade(*shadow_, 1.0f, kRise);
  engine::DOLocalMoveY(*ball_, kBallRest, kRise)->SetEase(engine::Ease::OutQuad).OnComplete([this] {
    StartBounce();
    engine::DOValue(
        *this, [this] { return progress_; }, [this](float v) { SetProgress(v); }, 100.0f,
        kProgressSeconds)
        ->SetEase(engine::Ease::InOutSine)
        .OnComplete([this] { engine::Timer::Schedule(this, kPause, [this] { waiting_ = true; }); });
  });
}

void LoadingController::PrepareSome() {
  engine::App* app = engine::App::Instance();
  if (!app) {
    toPrepare_.clear();
    return;
  }
  engine::Graphics& g = app->GetGraphics();
  const auto until = std::chrono::steady_clock::now() + kPrepareTimePerFrame;
  for (int n = 0; prepared_ < toPrepare_.size() &&
                  (n < kPreparedPerFrameAtLeast || std::chrono::steady_clock::now() < until);
       ++n) {
    const std::string& picture = toPrepare_[prepared_++];
    g.PrepareImage(picture, g.ImageNaturalSize(picture));
  }
}

void LoadingController::OnUpdate(float) {
  if (prepared_ < toPrepare_.size()) PrepareSome();
  // The frame after the start: the very first loading page is reported once.
  if (!pageReported_) {
    pageReported_ = true;
    if (CUtils::GetNumofEnterScene(sceneName()) <= 1) FlurryAnalyticsManager::LogPageLoading();
  }
  if (!waiting_ || done_) return;
  // On a virtual clock the table's late arrival takes no game time, so a scripted run reaches
  // the home screen on the same frame however busy the machine is.
  engine::App* app = engine::App::Instance();
  if (!isConfigLoaded_->load() && app && app->VirtualClock()) {
    engine::Tasks::WaitUntil([flag = isConfigLoaded_] { return flag->load(); });
  }
  if (!isConfigLoaded_->load()) return;
  done_ = true;
  GoHome();
}

void LoadingController::GoHome() {
  if (!homeLoad_) {
    engine::Log::Error(
        "The home screen (scene {}) is not in this build; staying on the loading "
        "screen",
        ContrastStrategy::UI::GetSceneIndex(1));
    return;
  }
  CUtils::LoadSceneAsync(homeLoad_, true);
}

void LoadingController::SetProgress(float progress) {
  progress_ = progress;
  progressText_->SetString(ProgressText(progress));
}

void LoadingController::StartBounce() {
  // Up and down for ever: rising slows at the top (out-quad), the yoyo falls back in-quad.
  engine::DOLocalMoveY(*ball_, kBallRest + kBounceHeight, 0.42f)
      ->SetEase(engine::Ease::OutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo);
  // The shadow shrinks as the ball rises.
  engine::DOScale(*shadow_, 0.55f, 0.42f)
      ->SetEase(engine::Ease::OutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace tarvex
