/*
 * Builds a shop cell that is a button itself and holds a smaller button, both leading to the same
 * callback with the cell's index. The chained setters then dress the cell: info line, picture,
 * price or text, visibility and action. Those that touch child nodes need OnCreate to have run,
 * since it makes the nodes they dereference.
 */
#include "dialogs/ShopItem.h"

#include <utility>

#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"
#include "screens/FlowStyle.h"

namespace tarvex {
namespace {
constexpr engine::Vec2 kButtonSize{230, 90};
// The cell's lower edge is at -150 and the button reaches down to -140, leaving a margin of 10.
constexpr float kButtonY = -95;
}  // namespace

ShopItem::ShopItem() : engine::Button("ShopItem", "Art/Shop/cell.svg") {}

void ShopItem::OnCreate() {
  engine::Button::OnCreate();
  SetSize(kSize);
  content_ = Create<engine::Node>("content");
  content_->SetLocalPosition({0, 38});
  textInfo_ = FlowStyle::AddText(*this, "textInfo", "", 34, FlowStyle::kBrown, {280, 44});
  textInfo_->SetLocalPosition({0, 128});

  button_ = Create<engine::Button>("button", buttonSprites_[PriceStyle]);
  button_->SetSize(kButtonSize);
  button_->SetLocalPosition({0, kButtonY});
  auto* line = button_->Create<engine::Node>("text");
  buttonTexts_[TextLine] = FlowStyle::AddText(*line, "Label", "", 44, FlowStyle::kCream, {200, 70});
  auto* price = button_->Create<engine::Node>("price");
  auto* gem = price->Create<engine::Image>("gem", "Art/Header/ruby.svg");
  gem->SetSize({52, 52});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-50, 2});
  // The gem takes no raycasts, so it does not catch taps meant for the button under it.
  gem->SetRaycastTarget(false);
  buttonTexts_[GemPrice] =
      FlowStyle::AddText(*price, "Label", "", 48, FlowStyle::kCream, {110, 70});
  buttonTexts_[GemPrice]->SetLocalPosition({30, 0});
  // The order must follow the Content enum, text line at 0 and price at 1, because
  // SetButtonContent compares these positions with its argument.
  buttonContents_ = {line, price};

  clicks_[0] = onClick.Subscribe([this] { Click(); });
  clicks_[1] = button_->onClick.Subscribe([this] { Click(); });
}

void ShopItem::Click() {
  if (onClick_) onClick_(index_);
}

ShopItem& ShopItem::SetIndex(int index) {
  index_ = index;
  return *this;
}

ShopItem& ShopItem::SetTextInfo(const std::string& text) {
  textInfo_->SetString(text);
  LocalizationController::ProcessText(*textInfo_);
  return *this;
}

ShopItem& ShopItem::SetButtonSprite(int sprite) {
  // Any value other than ApplyStyle falls back to the price look, which keeps the array index in
  // range.
  const int k = sprite == ApplyStyle ? ApplyStyle : PriceStyle;
  button_->SetPicture(buttonSprites_[k]);
  // Both labels get the shadow, the hidden one too, so a later change of content already has the
  // matching colour.
  for (engine::Text* text : buttonTexts_) text->SetShadow(buttonTextShadowColors_[k]);
  return *this;
}

ShopItem& ShopItem::SetButtonContent(const std::string& text, int content) {
  // A value outside the enum hides both contents and leaves their texts as they were.
  for (int c = 0; c < 2; ++c) buttonContents_[c]->SetActive(c == content);
  if (content == TextLine || content == GemPrice) {
    buttonTexts_[content]->SetString(text);
    LocalizationController::ProcessText(*buttonTexts_[content]);
  }
  return *this;
}

ShopItem& ShopItem::SetButtonShow(bool show) {
  // Taps are off from the start of either fade and come back only when a fade in completes, so a
  // faded-out button stays dead. The cell's own click is not affected.
  button_->SetInteractable(false);
  if (buttonFade_) buttonFade_->Kill();
  buttonFade_ = engine::DOFade(*button_, show ? 1.0f : 0.0f, kFade);
  if (show) {
    engine::NodeRef<engine::Button> b(button_);
    buttonFade_->OnComplete([b] {
      if (b) b->SetInteractable(true);
    });
  }
  return *this;
}

ShopItem& ShopItem::SetOnClick(std::function<void(int)> onClick) {
  onClick_ = std::move(onClick);
  return *this;
}

}  // namespace tarvex
