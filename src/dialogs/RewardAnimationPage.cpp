/*
 * Shows one or two rewards in stages and reports back once the page has left. OnCreate builds both
 * reward groups and hands the stages to the base page; Init then fills in the counts, hides what
 * was not won and keeps the callback, and Show plays the entrance. A press runs OnClick, which
 * starts Hide and refreshes the counters, while the callback waits for the end of the hiding
 * animation. The hiding flag is shared by these steps so that leaving happens once per Show.
 */
#include "dialogs/RewardAnimationPage.h"

#include <fmt/format.h>

#include "core/Board.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "screens/IGameScreen.h"
#include "screens/Sound.h"

namespace tarvex {

RewardAnimationPage::RewardAnimationPage() : StagedPage("RewardAnimationPage") {}

// Returns the whole group and hands back its count node and label through the references, since
// the stages need group and count apart. It builds under rewardScale_, which must already exist.
engine::Node* RewardAnimationPage::AddReward(const char* name, const char* picture,
                                             engine::Node*& count, engine::Text*& text) {
  auto* group = rewardScale_->Create<engine::Node>(name);
  auto* glow = group->Create<engine::Image>("Light", "Art/Challenge/glow.svg");
  glow->SetSize({520, 520});
  imageLights_.push_back(glow);
  auto* image = group->Create<engine::Image>("Picture", picture);
  image->SetSize({220, 220});
  image->SetPreserveAspect(true);
  count = group->Create<engine::Node>("GroupCount");
  count->SetLocalPosition({0, -190});
  text = AddLabel(*count, "TextCount", {300, 110}, 80);
  return group;
}

void RewardAnimationPage::OnCreate() {
  StagedPage::OnCreate();
  engine::Node& content = *groupContent();

  groupBanner_ = AddGroup(content, "GroupBanner", {0, -90}, kTop);
  auto* banner = groupBanner_->Create<engine::Image>("Banner", "Art/Screens/title_banner.svg");
  banner->SetSize({900, 150});
  LocalizationText::Bind(*AddLabel(*groupBanner_, "Title", {700, 110}, 64), "REWARD");

  rewardScale_ = AddGroup(content, "RewardScale", {0, 60});
  groupRewardGem_ =
      AddReward("GroupRewardGem", "Art/Header/ruby.svg", groupGemCount_, textGemCount_);
  groupRewardItem_ =
      AddReward("GroupRewardItem", "Art/Buttons/hint.svg", groupItemCount_, textItemCount_);

  groupButtonPart_ = AddGroup(content, "GroupButton", {0, 90}, kBottom);
  groupButton_ = groupButtonPart_->Create<engine::Button>("Button", "Art/Dialogs/button_green.svg");
  groupButton_->SetSize({380, 150});
  engine::Text* label = groupButton_->SetLabel("");
  // Copies the count label's style, so the rewards have to be built before the button.
  label->SetStyle(textGemCount_->Style());
  label->SetFontSize(56);
  label->SetColor(engine::Color::White());
  LocalizationText::Bind(*label, "CLAIM");
  click_ = groupButton_->onClick.Subscribe([this] { OnClick(); });

  // The stages take node pointers, so this comes after the last group is made.
  SetStages({{{groupBanner_}, {}},
             {{groupRewardGem_, groupRewardItem_}, {groupGemCount_, groupItemCount_}},
             {{groupButtonPart_}, {}}});
}

// A reward with count zero is hidden. Counts (0, 5) show the item group alone at x 0 and full
// scale; (3, 5) put gems at -220 and items at 220, scaled to 0.8.
void RewardAnimationPage::Init(std::pair<int, int> count, std::function<void()> onHide) {
  rewardCount_ = count;
  onHide_ = std::move(onHide);
  const bool gems = count.first != 0;
  const bool items = count.second != 0;
  groupRewardGem_->SetActive(gems);
  groupRewardItem_->SetActive(items);
  textGemCount_->SetString(fmt::format("×{0}", count.first));
  textItemCount_->SetString(fmt::format("×{0}", count.second));
  // Two rewards stand side by side, a little smaller; one stands alone in the middle.
  const bool both = gems && items;
  groupRewardGem_->SetLocalPosition({both ? -kRewardSpacing : 0, 0});
  groupRewardItem_->SetLocalPosition({both ? kRewardSpacing : 0, 0});
  rewardScale_->SetLocalScale(both ? kBothScale : 1.0f);
  // A relative full turn ends at the angle where it began, so the endless restart shows no jump.
  for (engine::Image* light : imageLights_) {
    engine::DORotate(*light, 360, kGlowTurn)
        ->SetRelative(true)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
  }
}

void RewardAnimationPage::Show() {
  // Lets a page that has been hidden be shown and dismissed again.
  hiding_ = false;
  PlayShow({});
}

void RewardAnimationPage::OnClick() {
  // Keeps a second press during the exit from playing the sound and refreshing the counters again.
  if (hiding_) return;
  Sound::PlayDefaultButton();
  Hide();
  if (IGameScreen::current) IGameScreen::current->EnableCurrencyBallanceUpdate();
  if (Board::instance) Board::instance->UpdateHintButtonText();
}

void RewardAnimationPage::Hide() {
  if (hiding_) return;
  hiding_ = true;
  // The page may be destroyed before the animation ends; the reference then tests false and the
  // callback is skipped.
  engine::NodeRef<RewardAnimationPage> self(this);
  PlayHide([self] {
    if (self && self->onHide_) self->onHide_();
  });
}

}  // namespace tarvex
