/*
 * Fills a dialog with one of two pages and starts the next step when it closes. OnCreate remembers
 * the tip type and builds both pages, and OnStart calls GenerateUI to pick one by the current
 * mode. Daily mode gets the text page in content2_; the other modes get the picture and sentence
 * in content1_, chosen by the tip type. OnDialogClosed then shows the tip panels, or tells the
 * daily strategy that its guide is done.
 */
#include "guides/GuideDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guides/GuideController.h"
#include "localization/LocalizationText.h"
#include "persistence/Prefs.h"
#include "rules/DailyChallengeStrategy.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;
constexpr engine::Vec2 kPictureBox{520, 220};
}  // namespace

// Indexed by the number of a Guide::Type, so the order must stay classic, star, rotation, moving,
// the same as in sprites.
const std::array<const char*, 4> GuideDialog::contents = {
    engine::LocalizationKey("Try move the blocks with the target number of move."),
    engine::LocalizationKey("Make your path with 3 stars. Forget the moves."),
    engine::LocalizationKey("You can tap to rotate a block to make path."),
    engine::LocalizationKey("You can carry tile and ball at a time to move."),
};

// The daily page's text.
const std::array<const char*, 1> GuideDialog::view2MessageKeys = {
    engine::LocalizationKey(
        "Solve today's puzzle within its move limit: every move counts, so plan before you slide."),
};

const std::array<const char*, 4> GuideDialog::sprites = {
    "Art/Guide/tip_classic.svg",
    "Art/Guide/tip_star.svg",
    "Art/Guide/tip_rotation.svg",
    "Art/Guide/tip_moving.svg",
};

GuideDialog::GuideDialog() : Dialog("GuideDialog") {
  // "How To Play" opens as a level starts: no place for an interstitial.
  setEnableAd(false);
}

bool GuideDialog::InDaily() const { return Prefs::GetCurrentMode() == Mode::Daily; }

void GuideDialog::OnCreate() {
  Dialog::OnCreate();
  // Kept for the life of the dialog, so the page shown and the panels opened on closing belong to
  // the same tip.
  currentGuideType_ = Guide::GetGuideType();
  subscriptions_.push_back(onDialogClosed.Subscribe([this](Dialog* d) { OnDialogClosed(d); }));

  content1_ = Panel()->Create<engine::Node>("Content1");
  imageTip_ = content1_->Create<engine::Image>("ImageTip");
  imageTip_->SetSize(kPictureBox);
  imageTip_->SetPreserveAspect(true);
  imageTip_->SetLocalPosition({0, 110});
  content_ = AddMessage();
  content_->SetParent(content1_, false);
  content_->SetSize({760, 170});
  content_->SetLocalPosition({0, -90});

  content2_ = Panel()->Create<engine::Node>("Content2");
  tip1_ = content2_->Create<engine::Node>("Tip1");
  view2Message_ = AddMessage();
  view2Message_->SetParent(tip1_, false);
  view2Message_->SetLocalPosition({0, 20});
  content2_->SetActive(false);

  buttonClose_ =
      AddButton("ButtonClose", engine::LocalizationKey("OK"), "Art/Dialogs/button_green.svg", 0);
  subscriptions_.push_back(buttonClose_->onClick.Subscribe([this] {
    Sound::PlayDefaultButton();
    Close();
  }));
}

void GuideDialog::OnStart() {
  Dialog::OnStart();
  GenerateUI();
}

void GuideDialog::GenerateUI() {
  // Outside daily mode no page has to be switched, because OnCreate already turned content2_ off.
  if (!InDaily()) {
    ShowGuideType(static_cast<int>(currentGuideType_));
  } else {
    content1_->SetActive(false);
    content2_->SetActive(true);
    buttonClose_->SetActive(true);
    // The daily puzzle has one kind of challenge in force: a limit on the steps.
    tip1_->SetActive(true);
    LocalizationText::Bind(*view2Message_, view2MessageKeys[0]);
  }
  SetTitle(titleText);
}

// Expects an index from 0 to 3 and uses it for both arrays; 2, for example, gives the rotation
// sentence with tip_rotation.svg.
void GuideDialog::ShowGuideType(int index) {
  LocalizationText::Bind(*content_, contents[index]);
  imageTip_->SetPicture(sprites[index]);
}

void GuideDialog::OnDialogClosed(Dialog*) {
  if (!InDaily()) {
    // The controller may be gone by the time the dialog closes, and then no panels are shown.
    if (GuideController* guides = GuideController::instance) guides->Show(currentGuideType_);
  } else {
    Corvane::Strategy::DailyChallengeStrategy::GuideDone();
  }
}

}  // namespace tarvex
