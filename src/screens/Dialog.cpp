/*
 * Drives a dialog from Show to Destroy along one of two paths. With a screen fader, the screen is
 * covered, the dialog's alpha is switched and the screen is uncovered; otherwise the "show" and
 * "hide" clips scale and fade the dialog. Both paths report through onDialogOpenCompleted and
 * onDialogCloseCompleted, to which the dialog itself subscribes in OnStart. The board is held from
 * OnStart or a later Show until Close, and an opening dialog may also request an interstitial.
 */
#include "screens/Dialog.h"

#include "core/Board.h"
#include "core/InputController.h"
#include "engine/base/GameContext.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/runtime/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/DataManager.h"
#include "rules/ContrastStrategy.h"
#include "screens/ScreenFader.h"
#include "services/ads/AdUtils.h"

namespace tarvex {
namespace {
constexpr engine::Color kTitleColor{255, 255, 255, 255};
constexpr engine::Color kBodyColor{92, 58, 24, 255};
constexpr const char* kBackdrop = "Art/Dialogs/dim.svg";
constexpr const char* kPanel = "Art/Dialogs/panel.svg";
// The title's middle below the panel's top edge, at the panel's own size.
constexpr float kTitleFromTop = 88;

struct State {
  Dialog::AdRequestHook adRequest;
};
// The hook lives in the current GameContext rather than in a global, so each context has its own.
State& S() { return engine::GameContext::Current().Get<State>(); }
}  // namespace

Dialog::Dialog(std::string name) : engine::Node(std::move(name)) {}

Dialog::~Dialog() = default;

void Dialog::SetAdRequestHook(AdRequestHook hook) { S().adRequest = std::move(hook); }

void Dialog::Prepare(engine::Graphics& g) {
  g.PrepareImage(kBackdrop, g.CanvasSize());
  g.PrepareImage(kPanel, kStandardPanelSize);
}

void Dialog::OnCreate() {
  SetStretch();
  auto* backdrop = Create<engine::Image>("Backdrop", kBackdrop);
  backdrop->SetStretch();
  backdrop->SetTint({10, 14, 30, 170});
  // The backdrop takes every press so nothing behind an open dialog can be touched.
  backdrop->SetRaycastTarget(true);

  panel_ = Create<engine::Image>("Panel", kPanel);
  // The panel grows in and shrinks out: its texts keep the layout they have at full size.
  panel_->SetScaleAtRest(1.0f);
  panel_->SetAnchor({0.5f, 0.5f});
  panel_->SetRaycastTarget(true);

  title_ = panel_->Create<engine::Text>("Title");
  engine::TextStyle style;
  style.size = 64;
  style.bold = true;
  title_->SetStyle(style);
  title_->SetColor(kTitleColor);
  title_->SetSize({780, 100});
  title_->SetBestFit(true, 30, 64);
  SetPanelSize(kStandardPanelSize);

  anim_ = std::make_unique<engine::TriggerState>(*this);
  // Starts at alpha 0 and three quarters size, and Join runs the fade alongside the growth;
  // OutBack overshoots full size a little before settling.
  anim_->AddClip("show", kAnimationLength, [this](Node& n) {
    n.SetAlpha(0);
    panel_->SetLocalScale(0.75f);
    auto s = engine::Sequence::Create();
    engine::TweenPtr grow = engine::DOScale(*panel_, 1.0f, kAnimationLength);
    grow->SetEase(engine::Ease::OutBack);
    s->Append(grow).Join(engine::DOFade(n, 1.0f, kAnimationLength));
    return s;
  });
  anim_->AddClip("hide", kAnimationLength, [this](Node& n) {
    auto s = engine::Sequence::Create();
    engine::TweenPtr shrink = engine::DOScale(*panel_, 0.75f, kAnimationLength);
    shrink->SetEase(engine::Ease::InBack);
    s->Append(shrink).Join(engine::DOFade(n, 0.0f, kAnimationLength));
    return s;
  });
  // Only the end of "show" is reported here; the end of a close is timed by Close itself.
  clipEnd_ = anim_->onClipEnd.Subscribe([this](const std::string& clip) {
    if (clip == "show") onDialogOpenCompleted.Invoke();
  });
}

void Dialog::OnStart() {
  openCompleted_ = onDialogOpenCompleted.Subscribe([this] { OnDialogOpenCompleted(); });
  closeCompleted_ = onDialogCloseCompleted.Subscribe([this] { OnDialogCloseCompleted(); });
  // The first hold on the board is taken here, since Show takes one only once the dialog has
  // started.
  PauseBoard();
}

void Dialog::PauseBoard() const {
  if (Board::instance) Board::instance->Pause(pauseId);
}

void Dialog::OnUpdate(float) {
  if (!enableEscape_) return;
  InputController* input = InputController::Instance();
  if (input && input->GetKeyDown(InputController::BackKey)) OnEscape();
}

void Dialog::SetBackButton(engine::Button* button) { backButton_ = button; }

// When a back button is set but inactive, or the dialog is not showing, the press is dropped
// rather than closing the dialog.
void Dialog::OnEscape() {
  engine::Button* back = backButton_.Get();
  if (!back) {
    Close();
  } else if (isShowing_ && back->ActiveInHierarchy()) {
    back->onClick.Invoke();
  }
}

void Dialog::Show() {
  SetActive(true);
  isShowing_ = true;
  // A dialog coming back from under a closed one holds the board again; the closed one let go.
  if (Started()) PauseBoard();
  ScreenFader* fader = ScreenFader::Instance();
  if (useScreenFader_ && fader) {
    SetAlpha(0);
    SetInteractable(false);
    // The dialog may be gone before the fade ends, so the callback checks the reference first.
    engine::NodeRef<Dialog> self(this);
    fader->FadeOut([self] {
      if (self) self->onDialogOpenCompleted.Invoke();
    });
  } else if (anim_->IsIdle()) {
    anim_->SetTrigger("show");
    onDialogOpened.Invoke(this);
  }
  if (enableAd_) RequestInterstitial();
}

void Dialog::RequestInterstitial() const {
  using Corvane::Strategy::ContrastStrategy;
  if (S().adRequest) S().adRequest(dialogType_);
  InterstitialRequestSource source = InterstitialRequestSource::Unknown;
  if (dialogType_ == DialogType::Win) source = InterstitialRequestSource::WinDialog;
  if (dialogType_ == DialogType::Failed) source = InterstitialRequestSource::FailDialog;
  if (dialogType_ == DialogType::ChallengeResult)
    source = InterstitialRequestSource::ChallengeResultDialog;
  // The "below" plans make up for a dialog the frequency rule refused with a forced request at
  // the next one.
  const bool below = ContrastStrategy::FullAdsPlan::IsBelow();
  const bool force = below && DataManager::LoadForceShowInterstitial();
  bool isActionAvailable = false;
  AdUtils::ShowInterstitialAd(source, force, isActionAvailable);
  // Under a "below" plan, an unforced request that leaves isActionAvailable false stores true, so
  // the next request is forced; a forced one stores false whatever came of it, so two in a row are
  // not forced.
  if (below) DataManager::SaveForceShowInterstitial(!force && !isActionAvailable);
}

void Dialog::Hide() {
  SetActive(false);
  isShowing_ = false;
}

void Dialog::Close() {
  // Covers a second Close during the hide animation and a Close on a hidden dialog: both would
  // otherwise resume the board and finish again.
  if (!isShowing_) return;
  isShowing_ = false;
  closing_ = true;
  // Let go of the board first: finishing the close can bring a stacked dialog back, which holds
  // it again.
  if (Board::instance) Board::instance->Resume(pauseId);
  ScreenFader* fader = ScreenFader::Instance();
  engine::NodeRef<Dialog> self(this);
  if (useScreenFader_ && fader) {
    SetInteractable(false);
    fader->FadeOut([self] {
      if (self) self->FinishClose();
    });
  } else if (anim_->IsIdle() && hidingAnimation_ > 0) {
    anim_->SetTrigger("hide");
    // The timer, not the clip's end, finishes the close, so a hidingAnimation_ below the clip's
    // 0.25 seconds cuts the animation short.
    engine::Timer::Schedule(this, hidingAnimation_, [self] {
      if (self) self->FinishClose();
    });
  } else {
    // Reached when no wait is set or another clip, such as "show", is still playing: the dialog
    // goes without a hide animation.
    FinishClose();
  }
}

void Dialog::FinishClose() {
  // Sent before Destroy, so listeners still get a dialog that has not been told to go.
  onDialogClosed.Invoke(this);
  Destroy();
  onDialogCloseCompleted.Invoke();
}

void Dialog::OnDialogOpenCompleted() {
  ScreenFader* fader = ScreenFader::Instance();
  if (!useScreenFader_ || !fader) return;
  // The fade out has ended by now, so the dialog turns opaque at once but takes presses only after
  // the fade in ends.
  SetAlpha(1);
  engine::NodeRef<Dialog> self(this);
  fader->FadeIn([self] {
    if (self) self->SetInteractable(true);
  });
}

void Dialog::OnDialogCloseCompleted() {
  ScreenFader* fader = ScreenFader::Instance();
  if (!useScreenFader_ || !fader) return;
  // Blanked while the screen is covered, so the fade in shows what lay behind the dialog.
  SetAlpha(0);
  fader->FadeIn();
}

void Dialog::SetPanelSize(engine::Vec2 size) {
  panel_->SetSize(size);
  // The distance from the top scales with the height: 700 gives 350 - 88 = 262, and 1400 gives 700
  // - 176 = 524.
  title_->SetLocalPosition({0, size.y / 2 - kTitleFromTop * size.y / kStandardPanelSize.y});
}

void Dialog::SetTitle(const std::string& key, std::vector<std::string> args) {
  LocalizationText::Bind(*title_, key, std::move(args));
}

engine::Text* Dialog::AddMessage() {
  auto* message = panel_->Create<engine::Text>("Message");
  engine::TextStyle style;
  style.size = 48;
  style.wrap = true;
  message->SetStyle(style);
  message->SetColor(kBodyColor);
  message->SetSize({760, 300});
  message->SetLocalPosition({0, 30});
  message->SetBestFit(true, 24, 48);
  return message;
}

engine::Button* Dialog::AddButton(const std::string& name, const std::string& key,
                                  const std::string& picture, float x) {
  auto* button = panel_->Create<engine::Button>(name, picture);
  button->SetSize({320, 130});
  // Counts from the standard height, -350 + 120 = -230, whatever size SetPanelSize has given the
  // panel.
  button->SetLocalPosition({x, -kStandardPanelSize.y / 2 + 120});
  engine::Text* text = button->SetLabel("");
  engine::TextStyle style;
  style.size = 52;
  style.bold = true;
  text->SetStyle(style);
  text->SetColor(engine::Color::White());
  LocalizationText::Bind(*text, key);
  return button;
}

}  // namespace tarvex
