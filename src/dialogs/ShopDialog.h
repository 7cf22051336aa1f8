#pragma once
// The shop: a gem page and a ball page side by side in a paged panel under two tabs. On the ball
// page every skin can be previewed, bought with gems and put in use; a skin the player cannot
// pay for opens the gem-shortage card instead. Only one card (sub-dialog) is up at a time.
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/ShopDialogContent.h"
#include "engine/base/Math.h"
#include "engine/runtime/Tween.h"
#include "screens/Dialog.h"

namespace tarvex::engine {
class PagedView;
}

namespace tarvex {

class DialogRewardAd;
class ShopItem;
class PreviewBallItem;

class ShopDialog : public Dialog {
 public:
  static constexpr float kDimming = 0.8f;
  static constexpr int kGemPage = 0;
  static constexpr int kBallPage = 1;

  ShopDialog();

  // The card shown, or null when one is up already (the new one is dropped).
  ShopDialogContent* ShowSubDialog(std::unique_ptr<ShopDialogContent> content);
  void HideSubDialog();
  // The tabs: page 0 or 1, with the slide.
  void ShowPage(int page);
  // Brings every ball cell up to date with what is owned and in use.
  void UpdateBallItems();
  // A tap on skin `index`'s cell.
  void OnClickBall(int index);
  // Buys the skin of the preview card, or tells the player how to get the gems.
  void OnClickBuy();

  engine::Node* rectTransform() const { return rectTransform_; }
  engine::Image* imageSwith() const { return imageSwith_; }
  engine::Image* imageBadge() const { return imageBadge_; }
  engine::Button* buttonGem() const { return buttonGem_; }
  engine::Button* buttonBall() const { return buttonBall_; }
  engine::Node* buttonSwitch() const { return buttonSwitch_; }
  engine::Node* videoArea() const { return videoArea_; }
  DialogRewardAd* videoButton() const { return videoButton_; }
  engine::Text* textBalance() const { return textBalance_; }
  engine::PagedView* scrollPanel() const { return scrollPanel_; }
  engine::Node* scrollContent() const;
  engine::Node* subDialog() const { return subDialog_; }
  engine::Image* subDialogBackground() const { return subDialogBackground_; }
  const std::vector<ShopItem*>& ballShopItems() const { return ballShopItems_; }
  ShopDialogContent* dialogContent() const { return dialogContent_.Get(); }
  bool showDialog() const { return showDialog_; }
  int previewBallIndex() const { return previewBallIndex_; }
  // Where the tab indicator stands: 0 on the gem page, 1 on the ball page.
  float TabPosition() const;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;
  void OnEscape() override;
  void OnDestroy() override;

 private:
  void BuildTabs(float top);
  void BuildGemPage(engine::Node& page);
  void BuildBallPage(engine::Node& page);
  void OnPageReached(int page);
  void UpdateBalance();

  engine::Node* rectTransform_ = nullptr;
  engine::Image* imageSwith_ = nullptr;
  engine::Image* imageBadge_ = nullptr;
  engine::Button* buttonGem_ = nullptr;
  engine::Button* buttonBall_ = nullptr;
  engine::Node* buttonSwitch_ = nullptr;
  engine::Node* videoArea_ = nullptr;
  DialogRewardAd* videoButton_ = nullptr;
  engine::Node* regionImage_ = nullptr;
  engine::PagedView* scrollPanel_ = nullptr;
  engine::Node* subDialog_ = nullptr;
  engine::Image* subDialogBackground_ = nullptr;
  engine::Text* textBalance_ = nullptr;
  engine::Text* textGemPage_ = nullptr;
  std::vector<ShopItem*> ballShopItems_;
  std::vector<PreviewBallItem*> previewItems_;
  std::vector<bool> shownCurrent_;
  engine::NodeRef<ShopDialogContent> dialogContent_;
  bool showDialog_ = false;
  int previewBallIndex_ = 0;
  engine::Color switchButtonColor1_;
  engine::Color switchButtonColor2_;
  engine::TweenPtr dimming_;
  engine::TweenPtr badgeFade_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
