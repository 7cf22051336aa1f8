/*
 * Builds one achievement row, fills it from AchievementStrategy and handles its claim. OnCreate
 * makes the child nodes, Initialize gives the row its type, and UpdateUI redraws it from the
 * current progress and target, ending in SetButtonEnable. OnClick grants the reward at once, then
 * locks the row behind sweeping_ while a light crosses it; only when the sweep completes does the
 * row refresh and ask the screen to scroll on.
 */
#include "screens/AchievementItem.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ProgressBar.h"
#include "localization/LocalizationText.h"
#include "screens/AchievementController.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
using Corvane::Strategy::AchievementStrategy;
using Type = AchievementItem::Type;

const char* IconSprite(Type type) {
  switch (type) {
    case Type::LaunchDay:
      return "Art/Achievement/icon_launch_day.svg";
    case Type::HintUse:
      return "Art/Buttons/hint.svg";
    case Type::GemInVideo:
      return "Art/Achievement/icon_video.svg";
    // The star collecting types share this icon, and so would a new type without a case of its
    // own.
    default:
      return "Art/Stars/star.svg";
  }
}

// Indexed by UpdateUI: 0 for gem rewards, 1 for hint rewards.
constexpr std::array<const char*, 2> kRewardSprites{"Art/Header/ruby.svg", "Art/Buttons/hint.svg"};
constexpr float kBarWidth = 480;
}  // namespace

const char* AchievementItem::MessageKey(Type type) {
  // With no default case, a compiler that checks enum switches can point out a new type that lacks
  // a message.
  switch (type) {
    case Type::LaunchDay:
      return engine::LocalizationKey("Log in to the game for xx days");
    case Type::HintUse:
      return engine::LocalizationKey("Use xx Hints");
    case Type::GemInVideo:
      return engine::LocalizationKey("Get xx gems by watching the video");
    case Type::StarCollectClassic:
      return engine::LocalizationKey("Collect xx stars in classic mode");
    case Type::StarCollectStar:
      return engine::LocalizationKey("Collect xx stars in star mode");
    case Type::StarCollectRotation:
      return engine::LocalizationKey("Collect xx stars in rotation mode");
    case Type::StarCollectMoving:
      return engine::LocalizationKey("Collect xx stars in moving mode");
  }
  return "";
}

void AchievementItem::OnCreate() {
  SetSize(kSize);
  auto* back = Create<engine::Image>("Back", "Art/Achievement/row.svg");
  back->SetSize(kSize);
  imageIcon_ = Create<engine::Image>("ImageIcon");
  imageIcon_->SetSize({130, 130});
  imageIcon_->SetPreserveAspect(true);
  imageIcon_->SetLocalPosition({-370, 0});
  textMessage_ = FlowStyle::AddText(*this, "TextMessage", "", 44, FlowStyle::kBrown, {500, 70});
  textMessage_->SetLocalPosition({-50, 40});
  progressBar_ = Create<engine::ProgressBar>("ProgressBar");
  progressBar_->SetSize({kBarWidth, 44});
  progressBar_->SetLocalPosition({-50, -40});
  progressBar_->SetBackgroundPicture("Art/Daily/progress_back.svg");
  progressBar_->SetFillPicture("Art/Daily/progress_fill.svg");
  progressText_ =
      FlowStyle::AddText(*progressBar_, "Text", "", 32, engine::Color::White(), {300, 40});

  button_ = Create<engine::Button>("Button", "Art/Dialogs/button_green.svg");
  button_->SetSize({230, 160});
  button_->SetLocalPosition({330, 0});
  buttonContent_ = button_->Create<engine::Node>("ButtonContent");
  buttonContent_->SetLocalPosition({0, 18});
  imageReward_ = buttonContent_->Create<engine::Image>("ImageReward");
  imageReward_->SetSize({54, 54});
  imageReward_->SetPreserveAspect(true);
  imageReward_->SetLocalPosition({-34, 0});
  textRewardCount_ =
      FlowStyle::AddText(*buttonContent_, "TextRewardCount", "", 44, buttonTextColors[0], {80, 60});
  textRewardCount_->SetLocalPosition({30, 0});
  textClaim_ = FlowStyle::AddText(*button_, "TextClaim", "", 40, engine::Color::White(), {190, 50});
  textClaim_->SetLocalPosition({0, -36});
  LocalizationText::Bind(*textClaim_, "CLAIM");
  click_ = button_->onClick.Subscribe([this] { OnClick(); });
  // UpdateUI composes the message by hand, so a language change has to rebuild it; the CLAIM label
  // is bound to its key instead.
  language_ = LocalizationController::OnLanguageChanged().Subscribe(
      [this](const LanguageInfo&) { UpdateUI(); });

  // The sweep is clipped to the row.
  auto* sweepArea = Create<engine::Mask>("SweepArea");
  sweepArea->SetSize(kSize);
  imageLight_ = sweepArea->Create<engine::Image>("ImageLight", "Art/Achievement/light.svg");
  imageLight_->SetSize({160, kSize.y});
  // Starts out of sight: the light is 160 wide, so at -800 it ends at -720, well left of the row's
  // edge at -480.
  imageLight_->SetLocalPosition({kSweepFrom, 0});
}

// OnCreate must have run first, since the child pointers are null until then.
void AchievementItem::Initialize(int index, Type type) {
  itemIndex_ = index;
  type_ = type;
  imageIcon_->SetPicture(IconSprite(type));
  UpdateUI();
}

void AchievementItem::UpdateUI() {
  auto [progress, target] = AchievementStrategy::GetAchievementItemInfo(type_);
  progress_ = progress;
  // Without a target the row hides and returns early, leaving texts and the claimable flag at
  // their last values.
  SetActive(target.has_value());
  if (!target) return;
  // A target of 0 shows a full bar instead of dividing by zero; 3 of 10 gives 0.3.
  progressBar_->SetValue(target->target > 0
                             ? static_cast<float>(progress) / static_cast<float>(target->target)
                             : 1.0f);
  progressText_->SetString(fmt::format("{0}/{1}", progress, target->target));
  const bool gems = type_ == Type::LaunchDay || type_ == Type::HintUse;
  imageReward_->SetPicture(kRewardSprites[gems ? 0 : 1]);
  textRewardCount_->SetString(fmt::format("{0}", target->reward));
  // The message keys carry "xx" where the target goes.
  std::string message = LocalizationController::GetText(MessageKey(type_));
  // "Use xx Hints" with a target of 50 becomes "Use 50 Hints". Only the first "xx" is replaced,
  // and a translation without one is shown as it is.
  if (auto at = message.find("xx"); at != std::string::npos)
    message.replace(at, 2, std::to_string(target->target));
  textMessage_->SetString(std::move(message));
  LocalizationController::ProcessText(*textMessage_);
  // Reaching the target exactly is enough to claim.
  SetButtonEnable(progress >= target->target);
}

void AchievementItem::SetButtonEnable(bool enable) {
  isButtonEnable_ = enable;
  // UpdateUI can run in the middle of a sweep, for example on a language change, when the next
  // target may already be met. The button stays locked until the sweep ends, while isButtonEnable_
  // records the claimable state alone.
  button_->SetInteractable(enable && !sweeping_);
  // A row that can't be claimed yet loses the button picture and the CLAIM label; the reward is
  // then shown larger and centred. The 18 upward shift makes room for the label.
  button_->SetTint(enable ? engine::Color::White() : engine::Color::Clear());
  textClaim_->SetActive(enable);
  buttonContent_->SetLocalScale(enable ? 1 : kDisabledContentScale);
  buttonContent_->SetLocalPosition({0, enable ? 18.0f : 0.0f});
  textRewardCount_->SetColor(buttonTextColors[enable ? 0 : 1]);
}

void AchievementItem::OnClick() {
  // The method is public, so it checks the state itself and doesn't rely on the button being
  // locked.
  if (!isButtonEnable_ || sweeping_) return;
  Sound::PlayDefaultButton();
  // Granted before the animation, so a row destroyed mid-sweep has already made its claim. The
  // reward comes before the target update because it belongs to the target just reached.
  AchievementStrategy::RewardAchievement(type_);
  AchievementStrategy::UpdateAchievementTargetInfo(type_);
  sweeping_ = true;
  button_->SetInteractable(false);
  SetInteractable(false);
  // The previous sweep left the light at the far end.
  imageLight_->SetLocalPosition({kSweepFrom, imageLight_->LocalPosition().y});
  engine::NodeRef<AchievementItem> self(this);
  sweep_ = engine::DOLocalMoveX(*imageLight_, kSweepTo, kSweepTime);
  sweep_->SetEase(engine::Ease::InOutSine).OnComplete([self] {
    // The row may be gone by the time the tween completes.
    if (!self) return;
    // Cleared before UpdateUI, or SetButtonEnable would keep the button locked even if the next
    // target is already met.
    self->sweeping_ = false;
    self->SetInteractable(true);
    self->UpdateUI();
    // Comes after UpdateUI because the search for the nearest claimable row reads the flag just
    // refreshed, this row's included.
    if (AchievementController* screen = AchievementController::Instance())
      screen->UpdateScroll(self->itemIndex_, true);
  });
}

}  // namespace tarvex
