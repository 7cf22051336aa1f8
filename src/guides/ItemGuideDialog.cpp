/*
 * Explains a hint item with a looping preview, then uses that item on closing. OnCreate copies the
 * static isGuide and builds the preview, the text and a button scaled to nothing; OnStart fills in
 * the wording and starts the preview. When the preview reports a finished pass, ShowButton pops
 * the button up. Close passes the tap on to the board.
 */
#include "guides/ItemGuideDialog.h"

#include "core/Board.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "guides/ItemPreview.h"
#include "localization/LocalizationText.h"
#include "persistence/Prefs.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr float kPreviewScale = 0.7f;
constexpr float kPanelHeight = 1180;

constexpr const char* kGuideText = engine::LocalizationKey(
    "The light bulb starts the level again and shows you every move of the solution.");
constexpr const char* kHintText = engine::LocalizationKey(
    "The magnifying glass outlines the whole track. Cells whose tile already fits light up.");
}  // namespace

bool ItemGuideDialog::isGuide = false;

ItemGuideDialog::ItemGuideDialog() : Dialog("ItemGuideDialog") {
  // Explains a hint the player just asked for, in the middle of a level.
  setEnableAd(false);
}

void ItemGuideDialog::OnCreate() {
  Dialog::OnCreate();
  // Copied once, because the static may be set again for a later dialog, while the text shown here
  // and the item used on closing must agree.
  isGuide_ = isGuide;
  SetPanelSize({900, kPanelHeight});

  itemPreview_ = Panel()->Create<ItemPreview>();
  itemPreview_->SetLocalScale(kPreviewScale);
  itemPreview_->SetLocalPosition({0, 70});

  textMessage_ = AddMessage();
  textMessage_->SetSize({780, 180});
  textMessage_->SetLocalPosition({0, -310});

  imageButtonContent_ =
      AddButton("ButtonOk", engine::LocalizationKey("GOT IT"), "Art/Dialogs/button_green.svg", 0);
  // Measured from the panel's centre: -1180 / 2 + 100 = -490, which is 100 above the lower edge.
  imageButtonContent_->SetLocalPosition({0, -kPanelHeight / 2 + 100});
  imageButtonContent_->SetLocalScale(0);
  imageButtonContent_->SetInteractable(false);
  subscriptions_.push_back(imageButtonContent_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));
}

void ItemGuideDialog::OnStart() {
  Dialog::OnStart();
  SetTitle(isGuide_ ? engine::LocalizationKey("Light Bulb")
                    : engine::LocalizationKey("Magnifying Glass"));
  LocalizationText::Bind(*textMessage_, isGuide_ ? kGuideText : kHintText);
  engine::NodeRef<ItemGuideDialog> self(this);
  itemPreview_->Init(Prefs::GetCurrentMode(), isGuide_, [self] {
    if (self) self->ShowButton();
  });
}

void ItemGuideDialog::ShowButton() {
  // The preview reports each pass, not just the first, so later calls must not start the pop
  // again.
  if (isButtonShow_) return;
  isButtonShow_ = true;
  engine::NodeRef<engine::Button> button(imageButtonContent_);
  engine::Eased(engine::DOScale(*imageButtonContent_, 1.0f, kButtonPopTime), engine::Ease::OutBack)
      ->OnComplete([button] {
        if (button) button->SetInteractable(true);
      });
}

void ItemGuideDialog::Close() {
  // A second call after closing would otherwise use the item twice.
  if (!IsShowing()) return;
  Dialog::Close();
  // The board stored that this explanation was seen, so the same tap now uses the item.
  if (Board* board = Board::instance) {
    if (isGuide_) {
      board->OnClickGuideHint();
    } else {
      board->OnClickHint();
    }
  }
}

}  // namespace tarvex
