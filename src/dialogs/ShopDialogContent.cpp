/*
 * Builds the card shared by the shop's sub-dialogs and slides it in and out. The slide in ends by
 * turning input on and calling a hook for the derived card; the slide out ends by deactivating the
 * node and calling a second hook. Both directions share one tween handle, so starting either kills
 * the one still running.
 */
#include "dialogs/ShopDialogContent.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"

namespace tarvex {

ShopDialogContent::ShopDialogContent(std::string name) : engine::Node(std::move(name)) {}

void ShopDialogContent::OnCreate() {
  SetSize(kCardSize);
  card_ = Create<engine::Image>("card", "Art/Dialogs/panel.svg");
  card_->SetSize(kCardSize);
  card_->SetRaycastTarget(true);
  buttonClose_ = Create<engine::Button>("buttonClose", "Art/Screens/button_close.svg");
  buttonClose_->SetSize({110, 110});
  // On the 900 by 1100 card this gives (410, 510), 40 in from the right and top edges.
  buttonClose_->SetLocalPosition({kCardSize.x / 2 - 40, kCardSize.y / 2 - 40});
  close_ = buttonClose_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    // The action is optional, and calling an empty std::function would throw.
    if (onClickClose_) onClickClose_();
  });
}

engine::Button* ShopDialogContent::AddCardButton(const std::string& name, const std::string& key,
                                                 const std::string& picture, engine::Vec2 at) {
  auto* button = Create<engine::Button>(name, picture);
  button->SetSize({360, 140});
  button->SetLocalPosition(at);
  LocalizationText::Bind(
      *FlowStyle::AddText(*button, "Label", "", 52, FlowStyle::kCream, {300, 100}), key);
  return button;
}

engine::Text* ShopDialogContent::AddCardText(const std::string& name, float size, engine::Vec2 at,
                                             engine::Vec2 box) {
  engine::Text* text = FlowStyle::AddText(*this, name, "", size, FlowStyle::kBrown, box, false);
  text->SetLocalPosition(at);
  return text;
}

// Takes the position held at the call as the resting place, so the card has to be placed
// beforehand. With a rest x of 0 it starts at -720, and input stays off until it arrives.
void ShopDialogContent::Show(float duration) {
  shown_ = true;
  SetActive(true);
  SetInteractable(false);
  const engine::Vec2 rest = LocalPosition();
  SetLocalPosition({rest.x - kSlide, rest.y});
  if (slide_) slide_->Kill();
  slide_ = engine::DOLocalMove(*this, rest, duration);
  engine::NodeRef<ShopDialogContent> self(this);
  slide_->SetEase(engine::Ease::InOutSine).OnComplete([self] {
    // The node may be gone when the tween ends, so the callback checks its NodeRef before touching
    // it.
    if (!self) return;
    self->SetInteractable(true);
    self->OnShowComplete();
  });
}

void ShopDialogContent::Hide(float duration) {
  // IsShown turns false as the slide out begins, while the node stays active until it ends.
  shown_ = false;
  SetInteractable(false);
  if (slide_) slide_->Kill();
  const engine::Vec2 from = LocalPosition();
  slide_ = engine::DOLocalMove(*this, {from.x + kSlide, from.y}, duration);
  engine::NodeRef<ShopDialogContent> self(this);
  slide_->SetEase(engine::Ease::InOutSine).OnComplete([self] {
    if (!self) return;
    self->SetActive(false);
    self->OnHideComplete();
  });
}

}  // namespace tarvex
