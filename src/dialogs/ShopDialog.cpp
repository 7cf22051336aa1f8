/*
 * Runs a two-page shop, gems on one page and ball skins on the other, with a layer above it for
 * one card at a time. OnCreate builds it all, and OnUpdate derives the tab look from the scroll
 * position. Pressing a ball not yet bought opens a preview card, whose buy button either pays and
 * applies the ball or swaps the card for one about getting gems. Ownership, prices and the balance
 * live in ThemeStrategy and CurrencyController, so the views are refreshed from there after a
 * change. The showDialog_ flag keeps cards from overlapping.
 */
#include "dialogs/ShopDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/Board.h"
#include "dialogs/DialogRewardAd.h"
#include "dialogs/PreviewBallItem.h"
#include "dialogs/ShopItem.h"
#include "dialogs/ShopPreviewContent.h"
#include "dialogs/ShopWatchContent.h"
#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/DataManager.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/ThemeStrategy.h"
#include "screens/FlowStyle.h"
#include "screens/HomeController.h"
#include "screens/Sound.h"
#include "services/analytics/FlurryAnalyticsManager.h"

namespace tarvex {
namespace {

using Corvane::Strategy::ThemeStrategy;

// The bar is two of these wide and the indicator one, so the indicator travels exactly one tab
// width between pages.
constexpr float kTabWidth = 400;
constexpr float kBadgeFade = 0.25f;
constexpr int kColumns = 3;
// Three cells with two gaps of 24 take 948 units, which fits the fallback canvas width of 1080.
constexpr engine::Vec2 kCellSize{300, 280};

// Works in floats so that a falling channel does not wrap, and adds 0.5 to round: 10 to 20 at t
// 0.25 gives 13. It expects t between 0 and 1.
engine::Color Blend(engine::Color a, engine::Color b, float t) {
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t +
                                     0.5f);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// The selected tab's label is lit from below, like the indicator it sits on.
engine::Color FadeShadow(float alpha) { return engine::FadeColor({255, 236, 190, 255}, alpha); }

engine::Vec2 Canvas() {
  engine::App* app = engine::App::Instance();
  return app ? app->CanvasSize() : engine::Vec2{1080, 1920};
}

}  // namespace

ShopDialog::ShopDialog() : Dialog("ShopDialog") {}

// The order matters: regionImage_ must exist before BuildGemPage passes it to the video button,
// and the closing UpdateBalance writes into texts made on the way.
void ShopDialog::OnCreate() {
  Dialog::OnCreate();
  const engine::Vec2 canvas = Canvas();
  const engine::Vec2 panel{canvas.x, canvas.y - 60};
  // Positions count from the panel's centre. On a canvas 1920 high the panel is 1860, so top is
  // 930 and the title sits at 842.
  const float top = panel.y / 2;
  Panel()->SetSize(panel);
  Title()->SetLocalPosition({0, top - 88});
  SetTitle("SHOP");

  auto* close = Panel()->Create<engine::Button>("buttonClose", "Art/Screens/button_close.svg");
  close->SetSize({120, 120});
  close->SetLocalPosition({panel.x / 2 - 100, top - 88});
  subscriptions_.push_back(close->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));

  auto* balance = Panel()->Create<engine::Node>("balance");
  balance->SetLocalPosition({-panel.x / 2 + 170, top - 88});
  auto* gem = balance->Create<engine::Image>("gem", "Art/Header/ruby.svg");
  // Gems earned by a video fly here.
  regionImage_ = gem;
  gem->SetSize({64, 64});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({-60, 0});
  textBalance_ = FlowStyle::AddText(*balance, "textBalance", "", 56, FlowStyle::kCream, {150, 80});
  textBalance_->SetLocalPosition({40, 0});
  subscriptions_.push_back(
      CurrencyController::onBalanceChanged().Subscribe([this] { UpdateBalance(); }));
  // These strings are put together by hand rather than bound, so a new language has to rebuild
  // them.
  subscriptions_.push_back(
      LocalizationController::OnLanguageChanged().Subscribe([this](const LanguageInfo&) {
        UpdateBalance();
        UpdateBallItems();
      }));

  BuildTabs(top - 240);

  const float pagesTop = top - 330;
  const float pagesBottom = -top + 40;
  // Fills the space between the tabs and the lower edge: with top at 930 it runs from 600 down to
  // -890, so 1490 high with its centre at -145.
  rectTransform_ = Panel()->Create<engine::Node>("rectTransform");
  rectTransform_->SetSize({canvas.x, pagesTop - pagesBottom});
  rectTransform_->SetLocalPosition({0, (pagesTop + pagesBottom) / 2});
  scrollPanel_ = rectTransform_->Create<engine::PagedView>("scrollPanel");
  scrollPanel_->SetPageCount(2);
  scrollPanel_->SetPageSize(rectTransform_->Size());
  subscriptions_.push_back(
      scrollPanel_->onPageReached.Subscribe([this](int page) { OnPageReached(page); }));
  scrollPanel_->Page(kGemPage)->SetName("GemPage");
  scrollPanel_->Page(kBallPage)->SetName("BallPage");
  BuildGemPage(*scrollPanel_->Page(kGemPage));
  BuildBallPage(*scrollPanel_->Page(kBallPage));

  // Made after the panel's content and stretched over the dialog, so a card and its dimming can
  // cover the shop. It stays inactive until ShowSubDialog.
  subDialog_ = Create<engine::Node>("subDialog");
  subDialog_->SetStretch();
  subDialogBackground_ =
      subDialog_->Create<engine::Image>("subDialogBackground", "Art/Dialogs/dim.svg");
  subDialogBackground_->SetStretch();
  subDialogBackground_->SetTint({10, 14, 30, 255});
  subDialogBackground_->SetAlpha(0);
  subDialog_->SetBlocksRaycasts(false);
  subDialog_->SetActive(false);
  UpdateBalance();
}

void ShopDialog::BuildTabs(float y) {
  buttonSwitch_ = Panel()->Create<engine::Image>("buttonSwitch", "Art/Shop/tab_bar.svg");
  buttonSwitch_->SetSize({2 * kTabWidth, 120});
  buttonSwitch_->SetLocalPosition({0, y});
  // Created before the tab buttons, so that it lies under their labels.
  imageSwith_ = buttonSwitch_->Create<engine::Image>("imageSwith", "Art/Shop/tab_switch.svg");
  imageSwith_->SetSize({kTabWidth, 100});
  imageSwith_->SetAnchor({0.5f, 0.5f}, {-kTabWidth / 2, 0});
  imageSwith_->SetRaycastTarget(false);
  switchButtonColor1_ = FlowStyle::kBrown;
  switchButtonColor2_ = FlowStyle::kCream;
  auto tab = [this](const char* name, const char* key, float x, int page) {
    auto* button = buttonSwitch_->Create<engine::Button>(name);
    button->SetSize({kTabWidth, 110});
    button->SetLocalPosition({x, 0});
    engine::Text* text = button->SetLabel("");
    engine::TextStyle style;
    style.size = 54;
    style.bold = true;
    text->SetStyle(style);
    text->SetBestFit(true, 27, 54);
    LocalizationText::Bind(*text, key);
    // The page is captured by value, because the click comes long after this helper has returned.
    subscriptions_.push_back(button->onClick.Subscribe([this, page] {
      Sound::PlayDefaultButton();
      ShowPage(page);
    }));
    return button;
  };
  buttonGem_ = tab("buttonGem", engine::LocalizationKey("GEMS"), -kTabWidth / 2, kGemPage);
  buttonBall_ = tab("buttonBall", engine::LocalizationKey("BALLS"), kTabWidth / 2, kBallPage);
  imageBadge_ = buttonBall_->Create<engine::Image>("imageBadge", "Art/Shop/badge.svg");
  imageBadge_->SetSize({96, 56});
  imageBadge_->SetLocalPosition({kTabWidth / 2 - 50, 50});
  imageBadge_->SetRaycastTarget(false);
  LocalizationText::Bind(
      *FlowStyle::AddText(*imageBadge_, "Label", "", 30, FlowStyle::kCream, {80, 40}), "NEW");
}

void ShopDialog::BuildGemPage(engine::Node& page) {
  videoArea_ = page.Create<engine::Node>("videoArea");
  videoArea_->SetSize({800, 220});
  videoArea_->SetLocalPosition({0, -560});
  videoButton_ = videoArea_->Create<DialogRewardAd>(RewardRequestSource::Shop1);
  videoButton_->SetSize(videoArea_->Size());
  videoButton_->setTarget(regionImage_);
  auto* gem = page.Create<engine::Image>("gem", "Art/Header/ruby.svg");
  gem->SetSize({260, 260});
  gem->SetPreserveAspect(true);
  gem->SetLocalPosition({0, 300});
  gem->SetRaycastTarget(false);
  textGemPage_ = FlowStyle::AddText(page, "textGems", "", 54, FlowStyle::kBrown, {860, 600}, false);
  // Style is changed on a copy and set back, which keeps the font settings from AddText and adds
  // wrapping for the longer sentences.
  engine::TextStyle style = textGemPage_->Style();
  style.wrap = true;
  textGemPage_->SetStyle(style);
  textGemPage_->SetLocalPosition({0, -180});
}

void ShopDialog::BuildBallPage(engine::Node& page) {
  auto* grid = page.Create<engine::GridLayout>("balls");
  grid->SetCellSize(kCellSize);
  grid->SetSpacing({24, 10});
  grid->SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, kColumns);
  grid->SetChildAlignment(engine::LayoutGroup::Alignment::UpperCenter);
  grid->SetSize(page.Size());
  // Item and preview go into two lists at the same position, which is also the ball's index.
  // UpdateBallItems and OnClickBall rely on that.
  for (int i = 0; i < ThemeStrategy::BallCount(); ++i) {
    auto* item = grid->Create<ShopItem>();
    item->SetName("ShopItem" + std::to_string(i));
    item->SetIndex(i).SetOnClick([this](int index) { OnClickBall(index); });
    auto* preview = item->content()->Create<PreviewBallItem>();
    preview->SetBall(i, 140);
    ballShopItems_.push_back(item);
    previewItems_.push_back(preview);
  }
  // Starting from false matches the previews, whose ring and mark begin transparent, so the first
  // update animates just the ball in use.
  shownCurrent_.assign(ballShopItems_.size(), false);
}

void ShopDialog::OnStart() {
  Dialog::OnStart();
  UpdateBallItems();
  // With themes off the tabs vanish and paging stops, which leaves the player on the gem page.
  const bool balls = ThemeStrategy::IsThemeEnable();
  buttonSwitch_->SetActive(balls);
  scrollPanel_->SetPagingEnabled(balls);
  scrollPanel_->GoToPage(kGemPage, false);
  if (DataManager::HasPrefKey(DataManager::kShopBallButtonBadge)) imageBadge_->SetActive(false);
}

void ShopDialog::OnDestroy() {
  // Both tweens act on nodes that belong to this dialog, so they are stopped along with it.
  if (dimming_) dimming_->Kill();
  if (badgeFade_) badgeFade_->Kill();
}

engine::Node* ShopDialog::scrollContent() const { return scrollPanel_->Content(); }

// Gives 0 on the gem page and 1 on the ball page. The content moves left as pages advance: x at
// -540 with a width of 1080 gives 0.5. A width of zero answers 0 instead of dividing, and the
// clamp cuts off any overscroll.
float ShopDialog::TabPosition() const {
  const float width = rectTransform_->Size().x;
  if (width <= 0) return 0;
  return std::clamp(-scrollContent()->AnchoredPosition().x / width, 0.0f, 1.0f);
}

// Reads the scroll position each frame instead of reacting to clicks, so the tabs follow a
// dragging finger as well as an animated page change.
void ShopDialog::OnUpdate(float dt) {
  Dialog::OnUpdate(dt);
  const float t = TabPosition();
  const float w = imageSwith_->Size().x;
  // With a width of 400, x runs from -200 at t 0 to 200 at t 1.
  imageSwith_->SetAnchoredPosition({t * w - w / 2, 0});
  buttonGem_->Label()->SetColor(Blend(switchButtonColor1_, switchButtonColor2_, t));
  buttonBall_->Label()->SetColor(Blend(switchButtonColor1_, switchButtonColor2_, 1 - t));
  buttonGem_->Label()->SetShadow(FadeShadow(1 - t));
  buttonBall_->Label()->SetShadow(FadeShadow(t));
  if (!Corvane::Strategy::ContrastStrategy::UI::IsNewUI()) {
    // The tab being left fades from 1 to 0.67 while the other rises by the same amount.
    buttonGem_->SetAlpha(1 - 0.33f * t);
    buttonBall_->SetAlpha(0.67f + 0.33f * t);
  }
}

// Goes back one step at a time: an open card closes first, and the shop itself on the next press.
void ShopDialog::OnEscape() {
  if (!InteractableInHierarchy()) return;
  if (showDialog_) {
    HideSubDialog();
  } else {
    Close();
  }
}

void ShopDialog::ShowPage(int page) { scrollPanel_->GoToPage(page, true); }

void ShopDialog::UpdateBalance() {
  const int balance = CurrencyController::GetBalance();
  textBalance_->SetString(std::to_string(balance));
  // The empty entry leaves a blank line between the balance and the two hints.
  textGemPage_->SetString(LocalizationController::JoinLines(
      {LocalizationController::GetText("You have {0} gems.", {std::to_string(balance)}), "",
       LocalizationController::GetText(ShopWatchContent::kWay1),
       LocalizationController::GetText(ShopWatchContent::kWay2)}));
  LocalizationController::ProcessText(*textGemPage_);
}

// Brings each cell in line with ThemeStrategy: no button for the ball in use, an apply button for
// others owned, a price for the rest. Called after a purchase, a change of ball or of language.
void ShopDialog::UpdateBallItems() {
  const int current = ThemeStrategy::CurrentBall();
  // The new look shows no ownership line: the button says it all.
  const bool newUI = Corvane::Strategy::ContrastStrategy::UI::IsNewUI();
  for (std::size_t i = 0; i < ballShopItems_.size(); ++i) {
    ShopItem& item = *ballShopItems_[i];
    const int index = static_cast<int>(i);
    const bool bought = ThemeStrategy::IsBoughtBall(index);
    item.SetTextInfo(
        newUI ? ""
              : LocalizationController::GetText(bought ? engine::LocalizationKey("Owned")
                                                       : engine::LocalizationKey("Not owned")));
    if (bought) {
      if (index == current) {
        item.SetButtonShow(false);
      } else {
        item.SetButtonContent(LocalizationController::GetText("Apply"), ShopItem::TextLine)
            .SetButtonSprite(ShopItem::ApplyStyle)
            .SetButtonShow(true);
      }
    } else {
      item.SetButtonContent(std::to_string(ThemeStrategy::GetBallPrice(index)), ShopItem::GemPrice)
          .SetButtonSprite(ShopItem::PriceStyle)
          .SetButtonShow(true);
    }
    const bool isCurrent = index == current;
    // SetCurrent restarts its animation on each call, so it runs only when the state differs from
    // what is shown; otherwise a language change would replay the check mark.
    if (isCurrent != shownCurrent_[i]) {
      previewItems_[i]->SetCurrent(isCurrent);
      shownCurrent_[i] = isCurrent;
    }
  }
}

// An owned ball is applied at once, while one not yet bought opens the preview card.
void ShopDialog::OnClickBall(int index) {
  if (index == ThemeStrategy::CurrentBall()) return;
  Sound::PlayDefaultButton();
  if (ThemeStrategy::IsBoughtBall(index)) {
    ThemeStrategy::SetCurrentBall(index);
    if (Board::instance) Board::instance->UpdateBall();
    UpdateBallItems();
    return;
  }
  // ShowSubDialog returns null while a card is open, and the result is used without a check below.
  if (showDialog_) return;
  // Kept in a member because the buy press arrives later, through the card's callback.
  previewBallIndex_ = index;
  auto* preview =
      static_cast<ShopPreviewContent*>(ShowSubDialog(std::make_unique<ShopPreviewContent>()));
  preview->GenerateBall(index);
  preview->SetOnClickBuy([this] { OnClickBuy(); });
  preview->SetOnClickCancel([this] { HideSubDialog(); });
}

void ShopDialog::OnClickBuy() {
  const int index = previewBallIndex_;
  // A second press while the card slides away must not pay twice.
  if (ThemeStrategy::IsBoughtBall(index)) return;
  const int price = ThemeStrategy::GetBallPrice(index);
  if (CurrencyController::GetBalance() < price) {
    // The preview has to be hidden first, since ShowSubDialog refuses a new card while showDialog_
    // is set.
    HideSubDialog();
    auto* watch =
        static_cast<ShopWatchContent*>(ShowSubDialog(std::make_unique<ShopWatchContent>()));
    watch->SetOnClickBuy([this] {
      HideSubDialog();
      ShowPage(kGemPage);
    });
    watch->SetOnClickWatch([this] { HideSubDialog(); });
    watch->buttonWatch()->setTarget(regionImage_);
    return;
  }
  // The debit comes before the ball is added, so a failed payment grants nothing.
  if (!CurrencyController::DebitBalance(price)) return;
  ThemeStrategy::AddBall(index);
  ThemeStrategy::SetCurrentBall(index);
  FlurryAnalyticsManager::LogThemeUnlock(index);
  if (Board::instance) Board::instance->UpdateBall();
  UpdateBallItems();
  HideSubDialog();
}

// Takes over the content and returns a pointer to it, owned by the layer, for the caller to add
// handlers. Returns null when a card is already open or no content is given.
ShopDialogContent* ShopDialog::ShowSubDialog(std::unique_ptr<ShopDialogContent> content) {
  if (showDialog_ || !content) return nullptr;
  showDialog_ = true;
  const float d = hidingAnimation();
  subDialog_->SetActive(true);
  subDialog_->SetBlocksRaycasts(true);
  subDialogBackground_->SetRaycastTarget(true);
  // The fade-out of a card that has just left may still run, and its completion would switch off
  // the layer now in use.
  if (dimming_) dimming_->Kill();
  dimming_ = engine::DOFade(*subDialogBackground_, kDimming, d);
  dimming_->SetEase(engine::Ease::InOutSine);
  // A card replaced quickly can still be on its way out; it is removed so that two never share the
  // layer.
  if (ShopDialogContent* previous = dialogContent_.Get()) previous->Destroy();
  ShopDialogContent* shown =
      static_cast<ShopDialogContent*>(subDialog_->AddChild(std::move(content)));
  dialogContent_ = shown;
  shown->SetOnClickClose([this] { HideSubDialog(); });
  shown->Show(d);
  return shown;
}

void ShopDialog::HideSubDialog() {
  if (!showDialog_) return;
  // Cleared at the start rather than after the fade, so another card can be opened right away, as
  // OnClickBuy does.
  showDialog_ = false;
  const float d = hidingAnimation();
  if (dimming_) dimming_->Kill();
  dimming_ = engine::DOFade(*subDialogBackground_, 0, d);
  // The layer takes presses until it has faded, so a second tap on a leaving card cannot reach
  // the cell under it.
  engine::NodeRef<engine::Node> layer(subDialog_);
  // Both are held as references that can be tested, since the nodes may be gone when the fade
  // ends.
  engine::NodeRef<engine::Image> dim(subDialogBackground_);
  dimming_->SetEase(engine::Ease::InOutSine).OnComplete([layer, dim] {
    if (dim) dim->SetRaycastTarget(false);
    if (layer) {
      layer->SetBlocksRaycasts(false);
      layer->SetActive(false);
    }
  });
  if (ShopDialogContent* shown = dialogContent_.Get()) shown->Hide(d);
}

// Runs its course once: reaching the ball page stores the key, and later visits return early. The
// key is written before the fade, so reopening the shop hides the badge at once even if the fade
// was cut short.
void ShopDialog::OnPageReached(int page) {
  if (page != kBallPage || DataManager::HasPrefKey(DataManager::kShopBallButtonBadge)) return;
  DataManager::CreatePrefKey(DataManager::kShopBallButtonBadge);
  if (badgeFade_) badgeFade_->Kill();
  badgeFade_ = engine::DOFade(*imageBadge_, 0, kBadgeFade);
  if (HomeController* home = HomeController::instance()) home->UpdateImageNew();
}

}  // namespace tarvex
