/*
 * Shows the frame rate, the version and the in-memory log over a screen. OnCreate builds the bar
 * and a closed log panel, and OnStart subscribes to the log's change event in test mode. OnUpdate
 * then moves captured lines into the log every frame, which raises that event and leads to
 * RefreshLog. The text is only rebuilt while the panel is open, so opening it triggers a refresh
 * as well.
 */
#include "diagnostics/TestWidgetLog.h"

#include <algorithm>

#include <fmt/format.h>

#include "diagnostics/GameTest.h"
#include "diagnostics/LogManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/FlowStyle.h"

namespace tarvex {
namespace {
constexpr engine::Color kPanelTint{10, 14, 30, 215};
constexpr engine::Vec2 kBarSize{1040, 90};
constexpr engine::Vec2 kPlaneSize{1040, 900};
}  // namespace

TestWidgetLog::TestWidgetLog() : engine::Node("TestWidgetLog") {}

void TestWidgetLog::OnCreate() {
  SetPivot({0, 0});
  SetStretch();
  SetRaycastTarget(false);

  auto* bar = Create<engine::Image>("Bar", "Art/Dialogs/dim.svg");
  bar->SetTint(kPanelTint);
  bar->SetSize(kBarSize);
  bar->SetAnchor({0.5f, 0}, {0, kBarSize.y / 2 + 10});
  fpsText_ = FlowStyle::AddText(*bar, "Fps", "", 40, FlowStyle::kCream, {300, 70});
  fpsText_->SetLocalPosition({-360, 0});
  versionText_ = FlowStyle::AddText(*bar, "Version", "", 40, FlowStyle::kCream, {300, 70});
  versionText_->SetLocalPosition({-40, 0});
  logButton_ = bar->Create<engine::Button>("ButtonLog", "Art/Screens/button_wide.svg");
  logButton_->SetSize({280, 76});
  logButton_->SetLocalPosition({340, 0});
  FlowStyle::AddText(*logButton_, "Label", "LOG", 40, FlowStyle::kBrown, {240, 60});
  click_ = logButton_->onClick.Subscribe([this] { SetLogPlaneShow(!logPlaneShow_); });

  logPlane_ = Create<engine::ScrollView>("LogPlane");
  logPlane_->SetSize(kPlaneSize);
  // The offset is 90 + 20 + 900 / 2 = 560: the bar's height, a gap of 10 on either side of it, and
  // half the panel.
  logPlane_->SetAnchor({0.5f, 0}, {0, kBarSize.y + 20 + kPlaneSize.y / 2});
  logPlane_->SetHorizontal(false);
  auto* back = logPlane_->Create<engine::Image>("Back", "Art/Dialogs/dim.svg");
  back->SetTint(kPanelTint);
  back->SetStretch();
  back->SetSiblingIndex(0);
  logText_ = logPlane_->Content()->Create<engine::Text>("Log");
  engine::TextStyle style;
  style.size = 26;
  style.wrap = true;
  logText_->SetStyle(style);
  logText_->SetColor(FlowStyle::kCream);
  logText_->SetAlignment(engine::HAlign::Left, engine::VAlign::Top);
  // With the pivot at the top left, the text hangs down from the position RefreshLog sets.
  logText_->SetPivot({0, 1});
  logText_->SetRaycastTarget(false);
  logPlane_->SetActive(false);
}

void TestWidgetLog::OnStart() {
  if (!GameTest::TestMode()) {
    SetActive(false);
    return;
  }
  versionText_->SetString("v" + GameTest::Version());
  // Subscribing after the test mode check keeps a hidden overlay from reacting to log changes.
  valueChange_ = LogManager::OnValueChange().Subscribe([this] { RefreshLog(); });
  RefreshLog();
}

void TestWidgetLog::SetLogPlaneShow(bool show) {
  // Set before the refresh, because RefreshLog returns at once while this is false.
  logPlaneShow_ = show;
  logPlane_->SetActive(show);
  if (show) RefreshLog();
}

void TestWidgetLog::RefreshLog() {
  if (!logPlaneShow_) return;
  std::string text = LogManager::Instance().GetMessageText();
  // Entries are joined by line feeds, so there is one line more than there are feeds; an empty log
  // counts as one.
  std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // The content is never shorter than the panel: 20 lines need 680 and get 900, while 100 lines
  // get 3400.
  float height = std::max(kPlaneSize.y, kLineHeight * static_cast<float>(lines));
  logPlane_->Content()->SetSize({kPlaneSize.x, height});
  logText_->SetSize({kPlaneSize.x - 30, height});
  logText_->SetLocalPosition({15, 0});
  logText_->SetString(std::move(text));
  // The newest lines are at the bottom.
  logPlane_->SetVerticalNormalizedPosition(0);
}

void TestWidgetLog::OnUpdate(float dt) {
  LogManager::Instance().Update();
  ++frame_;
  time_ += dt;
  // The rate is an average over a little more than a second. Four frames of 0.3 s give 4 / 1.2,
  // shown as "3.33 FPS", and the count starts again.
  if (time_ > 1) {
    fps_ = static_cast<float>(frame_) / time_;
    fpsText_->SetString(fmt::format("{:.2f} FPS", fps_));
    frame_ = 0;
    time_ = 0;
  }
}

void TestWidgetLog::OnDestroy() {
  // The change event belongs to the game context rather than to this node, and its handler uses
  // this node, so it is dropped here.
  valueChange_.Reset();
  click_.Reset();
}

}  // namespace tarvex
