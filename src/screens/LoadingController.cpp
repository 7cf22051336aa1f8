#include "screens/LoadingController.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvex {
namespace {
constexpr engine::Color kCream{255, 243, 214, 255};
constexpr float kBallRest = -300;  // the ball's floor, below the page centre
constexpr float kBounceHeight = 160;
}  // namespace

LoadingController::LoadingController() : Node("Loading") {}

std::string LoadingController::ProgressText(float progress) {
  return fmt::format("{}%", static_cast<int>(std::floor(progress)));
}

void LoadingController::OnCreate() {
  engine::Vec2 canvas = engine::App::Instance() ? engine::App::Instance()->CanvasSize()
                                                : engine::Vec2{1080, 1920};
  SetSize(canvas);
  SetPivot({0, 0});

  auto* background = Create<engine::Image>("Background", "Art/Loading/background.svg");
  background->SetStretch();

  page_ = Create<engine::Node>("LoadingPage");
  page_->SetSize({1080, 1920});
  page_->SetAnchor({0.5f, 0.5f});

  auto* title = page_->Create<engine::Text>("Title", "Tarvex Ball");
  engine::TextStyle titleStyle;
  titleStyle.size = 132;
  titleStyle.bold = true;
  title->SetStyle(titleStyle);
  title->SetColor(kCream);
  title->SetSize({1000, 170});
  title->SetLocalPosition({0, 520});

  auto* subtitle = page_->Create<engine::Text>("Subtitle", "Slide the tiles. Join the track.");
  engine::TextStyle subStyle;
  subStyle.size = 48;
  subtitle->SetStyle(subStyle);
  subtitle->SetColor({255, 243, 214, 190});
  subtitle->SetSize({1000, 70});
  subtitle->SetLocalPosition({0, 410});

  auto* logo = page_->Create<engine::Image>("Logo", "Art/Loading/logo.svg");
  logo->SetSize({800, 450});
  logo->SetPreserveAspect(true);
  logo->SetLocalPosition({0, 110});

  shadow_ = page_->Create<engine::Image>("Shadow", "Art/Loading/shadow.svg");
  shadow_->SetSize({130, 32});
  shadow_->SetLocalPosition({0, kBallRest - 58});

  ball_ = page_->Create<engine::Image>("ElasticBall", "Art/Ball/ball_0.svg");
  ball_->SetSize({120, 120});
  ball_->SetLocalPosition({0, kBallRest});

  progressText_ = page_->Create<engine::Text>("progressText", ProgressText(0));
  engine::TextStyle progressStyle;
  progressStyle.size = 64;
  progressStyle.bold = true;
  progressText_->SetStyle(progressStyle);
  progressText_->SetColor(kCream);
  progressText_->SetSize({400, 90});
  progressText_->SetLocalPosition({0, kBallRest - 170});
}

void LoadingController::OnStart() {
  StartBounce();
  engine::DOValue(
      *this, [this] { return progress_; }, [this](float v) { SetProgress(v); }, 100.0f, 2.0f)
      ->SetEase(engine::Ease::InOutSine)
      .SetDelay(0.5f);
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
