/*
 * Plays the gift pick as a chain of tween callbacks held in order by three flags. OnCreate takes
 * the reward and builds the widgets, with the result hidden. The first tap sets chosen_ and sends
 * the box to the middle, Open fills and grows it, and ShowResult fades the buttons in and then
 * sets opened_. Collect and a finished video both end in Reward, where rewarded_ lets one payment
 * through. The tween callbacks hold node references and test them, because the dialog may be gone
 * when they run.
 */
#include "dialogs/DailyRewardDialog.h"

#include <memory>
#include <string>

#include "dialogs/DailyRewardItem.h"
#include "dialogs/GiftBox.h"
#include "engine/runtime/Graphics.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/LocalizationText.h"
#include "persistence/CPlayerPrefs.h"
#include "rules/CurrencyController.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"
#include "services/ads/AdmobController.h"
#include "services/lifecycle/InvokeController.h"
#include "services/lifecycle/RewardVideoInvokeData.h"

namespace tarvex {
namespace {
using Corvane::Strategy::DailyRewardStrategy;
constexpr engine::Vec2 kPanelSize{980, 1200};
constexpr float kGiftSpacing = 300;
constexpr float kButtonGap = 230;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseTime = 0.75f;
constexpr float kGoneScale = 0.01f;

// Hands the tween back so that a caller can chain a completion on it, as ShowResult does to unlock
// the buttons.
engine::TweenPtr Fade(engine::Node& node, float alpha, float duration) {
  auto tween = engine::DOFade(node, alpha, duration);
  tween->SetEase(engine::Ease::InOutSine);
  return tween;
}
}  // namespace

// Uses the enum value as the row number, so the rows must stay in the order of the RewardType
// values. The table is static, which keeps the returned pointer valid after the call.
const DailyRewardDialog::RewardShown* DailyRewardDialog::RewardOf(RewardType type) {
  static const std::array<RewardShown, 6> rewards{{
      {"×1", DailyRewardItem::kHintItem, 1, 0},
      {"×2", DailyRewardItem::kHintItem, 2, 0},
      {"×3", DailyRewardItem::kHintItem, 3, 0},
      {"×3", DailyRewardItem::kGems, 0, 3},
      {"×5", DailyRewardItem::kGems, 0, 5},
      {"×10", DailyRewardItem::kGems, 0, 10},
  }};
  // A negative value turns into a huge unsigned one here, so the single upper bound test rejects
  // both ends and yields null.
  const auto index = static_cast<std::size_t>(type);
  return index < rewards.size() ? &rewards[index] : nullptr;
}

DailyRewardDialog::DailyRewardDialog() : Dialog("DailyRewardDialog") {}

// The sizes must match what is drawn: 100 by 140 and 230 by 110 are the half and lid sizes GiftBox
// sets. At a scale of 1.4 they become 140 by 196 and 322 by 154.
void DailyRewardDialog::Prepare(engine::Graphics& g) {
  g.PrepareImage("Art/Dialogs/dim.svg", g.CanvasSize());
  g.PrepareImage("Art/Dialogs/panel.svg", kPanelSize);
  g.PrepareImage("Art/Challenge/glow.svg", {360, 360});
  for (int type = 0; type < Corvane::GiftBox::kTypeCount; ++type) {
    // The chosen box is drawn half as large again once it opens.
    for (float scale : {1.0f, kBigScale}) {
      g.PrepareImage("Art/Rewards/gift_left_" + std::to_string(type) + ".svg",
                     engine::Vec2{100, 140} * scale);
      g.PrepareImage("Art/Rewards/gift_right_" + std::to_string(type) + ".svg",
                     engine::Vec2{100, 140} * scale);
      g.PrepareImage("Art/Rewards/gift_lid_" + std::to_string(type) + ".svg",
                     engine::Vec2{230, 110} * scale);
    }
  }
}

void DailyRewardDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Image& panel = *Panel();
  SetPanelSize(kPanelSize);
  SetTitle("DAILY REWARD");

  DailyRewardStrategy::RewardTypes types;
  DailyRewardStrategy::GetRewardTypes(types);
  // The first entry is the reward for this dialog. It is settled before any box is picked, so the
  // choice of box does not change what is paid.
  rewardType_ = types[0];
  std::string count;
  if (const RewardShown* reward = RewardOf(rewardType_)) {
    count = reward->text;
    spriteIndex_ = reward->spriteIndex;
  } else {
    // A type without a table row still needs a valid picture, since spriteIndex_ also indexes
    // textColors below. Its count stays empty and Reward pays nothing for it.
    spriteIndex_ = DailyRewardItem::kGems;
  }

  textMessage_ = FlowStyle::AddText(panel, "TextMessage", "", 56, FlowStyle::kBrown, {800, 90});
  LocalizationText::Bind(*textMessage_, "Pick a gift box");
  textMessage_->SetLocalPosition({0, 300});
  targetPosition_ = panel.Create<engine::Node>("TargetPosition");
  targetPosition_->SetLocalPosition({0, 20});

  giftRow_ = panel.Create<engine::Node>("ButtonGifts");
  giftRow_->SetLocalPosition({0, 0});
  for (int j = 0; j < kGiftCount; ++j) {
    auto* button = giftRow_->Create<engine::Button>("ButtonGift" + std::to_string(j));
    button->SetSize({260, 280});
    button->SetRaycastTarget(true);
    // Boxes 0, 1 and 2 land at x = -300, 0 and 300.
    button->SetLocalPosition({(static_cast<float>(j) - 1) * kGiftSpacing, 0});
    auto* box = button->Create<Corvane::GiftBox>();
    // Each box first settles at scale 1, then swings between 1 and 0.9, half a second each way,
    // until it is moved or hidden.
    box->PlayParticle().SetType(j).ToIdle(1, 0.9f, 0.5f);
    buttonGifts_.push_back(button);
    gifts_.push_back(box);
    clicks_.push_back(button->onClick.Subscribe([this, j] { OnClickButtonGift(j); }));
  }

  particleSystems_ = Corvane::GiftBox::AddOpeningBurst(panel);
  // The burst sits at {0, 20} + {0, 120} = {0, 140} on the panel. It has no steady rate, so
  // nothing comes out until Open emits.
  particleSystems_->SetLocalPosition(targetPosition_->LocalPosition() + engine::Vec2{0, 120});

  textCount_ = FlowStyle::AddText(panel, "TextCount", count, 90,
                                  textColors[static_cast<std::size_t>(spriteIndex_)], {400, 120});
  textCount_->SetLocalPosition({0, -250});
  textCount_->SetAlpha(0);

  buttonLayout_ = panel.Create<engine::Node>("ButtonLayout");
  // Half the panel height is 600, so the row sits at y = -600 + 130 = -470.
  buttonLayout_->SetLocalPosition({0, -kPanelSize.y / 2 + 130});
  buttonLayout_->SetAlpha(0);
  // Faded out and locked together; ShowResult undoes both once the box is open.
  buttonLayout_->SetInteractable(false);
  buttonCollect_ =
      buttonLayout_->Create<engine::Button>("ButtonCollect", "Art/Dialogs/button_green.svg");
  buttonCollect_->SetSize({420, 140});
  buttonCollect_->SetLocalPosition({-kButtonGap, 0});
  LocalizationText::Bind(
      *FlowStyle::AddText(*buttonCollect_, "Label", "", 60, engine::Color::White(), {360, 100}),
      "COLLECT");
  clicks_.push_back(buttonCollect_->onClick.Subscribe([this] { OnClickCollect(); }));

  buttonDouble_ =
      buttonLayout_->Create<engine::Button>("ButtonDouble", "Art/Dialogs/button_green.svg");
  buttonDouble_->SetSize({420, 140});
  buttonDouble_->SetLocalPosition({kButtonGap, 0});
  buttonDoubleContent_ = buttonDouble_->Create<engine::Node>("ButtonDoubleContent");
  auto* video = buttonDoubleContent_->Create<engine::Image>("Video", "Art/Buttons/video.svg");
  video->SetSize({105, 70});
  video->SetLocalPosition({-90, 4});
  FlowStyle::AddText(*buttonDoubleContent_, "Label", "×2", 60, engine::Color::White(), {160, 100})
      ->SetLocalPosition({70, 4});
  clicks_.push_back(buttonDouble_->onClick.Subscribe([this] { OnClickDouble(); }));
  // Pulses without end between full size and 1.05. The tween is kept so that OnClickDouble can
  // kill it before another one takes over the same scale.
  sequence_ = engine::DOScale(*buttonDoubleContent_, kPulseScale, kPulseTime);
  sequence_->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
  if (AdmobController* ads = AdmobController::instance()) {
    clicks_.push_back(ads->OnRewardAdFinished.Subscribe([this](RewardRequestSource source) {
      // The event is raised with the source that asked for the video, and one meant for another
      // source must not pay here.
      if (source != RewardRequestSource::DailyReward) return;
      // Paid on the main loop once the game is in front again; a closed dialog pays nothing.
      engine::NodeRef<DailyRewardDialog> self(this);
      InvokeController::Instance().AddInvoke(
          std::make_shared<Corvane::Event::RewardVideoInvokeData>([self] {
            if (self) self->Reward(2);
          }));
    }));
  }
}

// Leaves rewarded_ alone, because asking for a video earns nothing yet. If Collect pays while the
// video is still pending, the later Reward(2) returns without effect.
void DailyRewardDialog::OnClickDouble() {
  if (!opened_ || rewarded_) return;
  buttonDouble_->SetInteractable(false);
  Sound::PlayDefaultButton();
  if (AdmobController* ads = AdmobController::instance())
    ads->ShowRewardBasedVideo(RewardRequestSource::DailyReward);
  // The video button steps aside; collect stays usable for a video that fails.
  if (sequence_) sequence_->Kill();
  // Comes after the pulse is killed, since both would otherwise drive the scale of the same node.
  HideDouble(kFade);
}

// Slides Collect from x = -230 to the centre while the label of the other button shrinks. That
// button is switched off only when the shrinking ends, and the reference covers the case where it
// no longer exists by then.
void DailyRewardDialog::HideDouble(float duration) {
  engine::NodeRef<engine::Button> button(buttonDouble_);
  engine::DOLocalMoveX(*buttonCollect_, 0, duration)->SetEase(engine::Ease::InOutSine);
  engine::DOScale(*buttonDoubleContent_, kGoneScale, duration)
      ->SetEase(engine::Ease::InOutSine)
      .OnComplete([button] {
        if (button) button->SetActive(false);
      });
}

// The first tap wins: chosen_ is set before anything moves, so later taps on any box return at
// once. An index outside the list is ignored without using up the choice.
void DailyRewardDialog::OnClickButtonGift(int index) {
  if (chosen_ || index < 0 || index >= static_cast<int>(gifts_.size())) return;
  chosen_ = true;
  Sound::PlayDefaultButton();
  Corvane::GiftBox* chosen = gifts_[static_cast<std::size_t>(index)];
  for (Corvane::GiftBox* box : gifts_) {
    box->StopParticle();
    if (box != chosen) box->ToHide(1, kMoveTime);
  }
  // Above its neighbours, so it never passes under one on its way.
  buttonGifts_[static_cast<std::size_t>(index)]->SetAsLastSibling();
  engine::NodeRef<DailyRewardDialog> self(this);
  engine::NodeRef<Corvane::GiftBox> box(chosen);
  // The box and the target have different parents, so the goal is given as a world position rather
  // than a local one.
  chosen->ToMove(targetPosition_->WorldPosition(), kMoveTime).OnMoveComplete([self, box] {
    if (self && box) self->Open(box.Get());
  });
  // The prompt is gone after 0.25 s, well before ShowResult puts another text into the same label.
  Fade(*textMessage_, 0, kFade);
  giftRow_->SetInteractable(false);
}

// Runs when the move ends. The content goes into the box before SetSprite is called, because the
// item creates its picture in OnCreate. The plain pointer is taken first, as the move empties the
// unique_ptr.
void DailyRewardDialog::Open(Corvane::GiftBox* box) {
  auto content = std::make_unique<DailyRewardItem>();
  DailyRewardItem* item = content.get();
  box->SetContent(std::move(content));
  item->SetSprite(spriteIndex_);
  engine::NodeRef<DailyRewardDialog> self(this);
  engine::NodeRef<Corvane::GiftBox> ref(box);
  box->DoScale(kBigScale, kGrowTime).OnScaleComplete([self, ref] {
    if (!self || !ref) return;
    // The burst waits for full size and goes off together with the lid. The show listener fires
    // halfway through the opening, so ShowResult starts about 1.5 s after the tap: 0.5 moving, 0.5
    // growing and 0.5 for the lid.
    self->particleSystems_->Emit(self->particleSystems_->GetSettings().burst);
    ref->ToShowGift(kOpenHeight, kOpenHalfTime).OnShowComplete([self] {
      if (self) self->ShowResult();
    });
  });
}

// Looks for a loaded video only now, so one that arrived while the box was opening still counts.
// Without one, Collect takes the centre alone.
void DailyRewardDialog::ShowResult() {
  AdmobController* ads = AdmobController::instance();
  if (!ads || !ads->IsRewardLoaded()) {
    buttonDouble_->SetActive(false);
    buttonCollect_->SetLocalPosition({0, 0});
  }
  LocalizationText::Bind(*textMessage_, "Today's reward");
  engine::DOLocalMove(*textMessage_, kMessageOpened, kFade)->SetEase(engine::Ease::InOutSine);
  Fade(*textMessage_, 1, kFade);
  Fade(*textCount_, 1, kFade);
  engine::NodeRef<DailyRewardDialog> self(this);
  Fade(*buttonLayout_, 1, kFade)->OnComplete([self] {
    if (!self) return;
    self->buttonLayout_->SetInteractable(true);
    // Set at the end of the fade, so both button handlers ignore taps on a row that is still
    // appearing.
    self->opened_ = true;
  });
}

void DailyRewardDialog::OnClickCollect() {
  if (!opened_ || rewarded_) return;
  buttonCollect_->SetInteractable(false);
  Sound::PlayDefaultButton();
  Reward(1);
}

// Both ways of earning meet here, and the flag is set before anything is credited so a second call
// cannot pay again.
void DailyRewardDialog::Reward(int units) {
  if (rewarded_) return;
  rewarded_ = true;
  if (const RewardShown* reward = RewardOf(rewardType_)) {
    if (reward->hintItems > 0)
      CurrencyController::AddItems(CurrencyController::Item::Hint, reward->hintItems * units);
    // A row fills one of the two amounts and leaves the other at 0. The "×5" gem row with two
    // units credits 5 * 2 = 10 gems and skips the hint items.
    if (reward->gems > 0) CurrencyController::CreditBalance(reward->gems * units);
  }
  // The offer was taken when the dialog opened; the reward goes to disk with it.
  CPlayerPrefs::Save();
  Close();
}

}  // namespace tarvex
