/*
 * Shows a fading tip panel for one mode and stores two flags for each tip type. OnCreate builds
 * the panel transparent and inactive, Show fades it in, and Done fades it out and writes the
 * "_done" flag that ends the tutorial. Both change isShowing_ at once, while the picture follows
 * through ShowContentGroup over kFadeTime. The static flag methods need no panel and share the key
 * layout made by FlagKey.
 */
#include "guides/Guide.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Prefs.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;

constexpr engine::Color kTextColor{92, 58, 24, 255};

// Builds the stored key, such as "is_guide_StarTip_done". Changing TypeName or a suffix changes
// the key, so flags saved earlier would no longer be found and would read as unset.
std::string FlagKey(Guide::Type type, const char* what) {
  return "is_guide_" + Guide::TypeName(type) + what;
}

// A flag that decodes to something other than 0 or 1 was not written by the game: it is kept
// aside like an undecodable one and reads as unset, so the tutorial simply runs again.
bool ReadFlag(const std::string& key) {
  if (!CPlayerPrefs::HasKey(key)) return false;
  int value = CPlayerPrefs::GetInt(key, 0);
  if (value == 0 || value == 1) return value == 1;
  CPlayerPrefs::KeepAside(key, "a guide flag must be 0 or 1");
  return false;
}

const char* TipText(Guide::Type type) {
  switch (type) {
    case Guide::Type::StarTip:
      return engine::LocalizationKey(
          "Slide the tiles so the track runs over the stars on its way to the goal.");
    case Guide::Type::RotationTip:
      return engine::LocalizationKey(
          "Tap a tile with the turn mark to turn it. Slide and turn until the track is whole.");
    case Guide::Type::MovingTip:
      return engine::LocalizationKey(
          "The ball is already rolling! Build the track ahead of it, one tile at a time.");
    case Guide::Type::ClassicTip:
    default:
      return engine::LocalizationKey(
          "Slide the tiles into the empty cells to join the start to the goal.");
  }
}
}  // namespace

Guide::Guide(Type type) : engine::Node("Guide" + TypeName(type)), type_(type) {}

std::string Guide::TypeName(Type type) {
  switch (type) {
    case Type::StarTip:
      return "StarTip";
    case Type::RotationTip:
      return "RotationTip";
    case Type::MovingTip:
      return "MovingTip";
    case Type::ClassicTip:
    default:
      return "ClassicTip";
  }
}

Guide::Type Guide::GetGuideType() {
  Mode mode = Prefs::GetCurrentMode();
  // The cast relies on Star, Rotation and Moving having the same numbers in Level::LevelMode as
  // their tips have in Guide::Type, so the two enums must change together.
  if (mode == Mode::Star || mode == Mode::Rotation || mode == Mode::Moving)
    return static_cast<Type>(static_cast<int>(mode));
  return Type::ClassicTip;
}

void Guide::SetDone(Type type, bool isDone) {
  CPlayerPrefs::SetBool(FlagKey(type, "_done"), isDone);
}

bool Guide::IsDone(Type type) { return ReadFlag(FlagKey(type, "_done")); }

void Guide::SetShown(Type type, bool isShown) {
  CPlayerPrefs::SetBool(FlagKey(type, "_shown"), isShown);
}

bool Guide::IsShown(Type type) { return ReadFlag(FlagKey(type, "_shown")); }

void Guide::OnCreate() {
  SetSize({1000, kPanelHeight});
  contentGroup_ = Create<engine::Node>("Content");
  contentGroup_->SetSize(Size());
  auto* panel = contentGroup_->Create<engine::Image>("Panel", "Art/Dialogs/panel.svg");
  panel->SetSize(Size());
  auto* text = contentGroup_->Create<engine::Text>("Text");
  engine::TextStyle style;
  style.size = 40;
  style.bold = true;
  style.wrap = true;
  text->SetStyle(style);
  text->SetColor(kTextColor);
  text->SetSize({920, kPanelHeight - 40});
  text->SetBestFit(true, 24, 40);
  LocalizationText::Bind(*text, TipText(type_));
  contentGroup_->SetAlpha(0);
  contentGroup_->SetActive(false);
}

void Guide::Show() {
  isShowing_ = true;
  ShowContentGroup(true);
  // A second Show starts the countdown again instead of leaving the earlier timer to close the
  // panel too soon.
  autoHide_.Cancel();
  if (autoHideAfterTime != -1) {
    engine::NodeRef<Guide> self(this);
    autoHide_ = engine::Timer::Schedule(this, autoHideAfterTime, [self] {
      if (self) self->Done();
    });
  }
}

void Guide::Done() {
  isShowing_ = false;
  autoHide_.Cancel();
  ShowContentGroup(false);
  SetDone(type_, true);
}

void Guide::ShowContentGroup(bool show) {
  // Activated before the fade in, while hiding waits until the fade out has finished, so the panel
  // can be seen during both.
  if (show) contentGroup_->SetActive(true);
  // One fade at a time: a fade out still running would work against the new one on the same alpha.
  if (fade_) fade_->Kill();
  engine::NodeRef<engine::Node> content(contentGroup_);
  fade_ = engine::DOFade(*contentGroup_, show ? 1.0f : 0.0f, kFadeTime);
  fade_->SetEase(engine::Ease::InOutSine).OnComplete([content, show] {
    if (!show && content) content->SetActive(false);
  });
}

}  // namespace tarvex
