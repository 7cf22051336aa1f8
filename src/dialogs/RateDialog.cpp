/*
 * Collects a star score and acts on it when the rate button is pressed. The widget made in
 * OnCreate keeps the score; OnYesClick reads it and either asks again or passes on to CUtils and
 * closes.
 */
#include "dialogs/RateDialog.h"

#include "dialogs/RateScoreWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
// Matches RateScoreWidget::kStars; set higher, no press could reach the RateGame branch.
constexpr int kTopScore = 5;
}  // namespace

RateDialog::RateDialog() : Dialog("RateDialog") {
  // Opens as a level starts; an ad would cover the very question it asks.
  setEnableAd(false);
}

void RateDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Text* message = AddMessage();
  LocalizationText::Bind(*message, "Do you like the game? Give it a score!");
  message->SetSize({760, 140});
  message->SetLocalPosition({0, 110});
  rateScoreWidget_ = Panel()->Create<RateScoreWidget>();
  rateScoreWidget_->SetLocalPosition({0, -40});
  auto* no =
      AddButton("ButtonNo", engine::LocalizationKey("LATER"), "Art/Dialogs/button_red.svg", -200);
  auto* yes =
      AddButton("ButtonYes", engine::LocalizationKey("RATE"), "Art/Dialogs/button_green.svg", 200);
  clicks_.push_back(no->onClick.Subscribe([this] { OnNoClick(); }));
  clicks_.push_back(yes->onClick.Subscribe([this] { OnYesClick(); }));
}

void RateDialog::OnStart() {
  Dialog::OnStart();
  SetTitle("RATE US");
}

void RateDialog::OnYesClick() {
  Sound::PlayDefaultButton();
  int score = rateScoreWidget_->Score();
  // Zero means that no star has been pressed, so the dialog stays open and draws attention to the
  // stars.
  if (score == 0) {
    rateScoreWidget_->Shake();
    return;
  }
  if (score >= kTopScore) {
    CUtils::RateGame();
  } else {
    CUtils::SetRateGame();
  }
  Close();
}

// Closes without calling CUtils, so putting the question off records nothing here.
void RateDialog::OnNoClick() {
  Sound::PlayDefaultButton();
  Close();
}

}  // namespace tarvex
