/*
 * Lays out three captioned scores, a reward message and a row of three buttons, then fills in the
 * texts from the challenge rules. OnCreate builds the nodes and wires the presses; OnStart reads
 * the scores once, so the dialog shows the values as they stood when it started. Home and replay
 * are wired through DialogButtons, while the resurrect button calls back into this dialog, which
 * closes and hands over to the current game screen.
 */
#include "dialogs/ChallengeResultDialog.h"

#include "dialogs/ChallengeResurrectButton.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/InlineItemMessage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationRectTransformAdapter.h"
#include "localization/LocalizationText.h"
#include "rules/ChallengeStrategy.h"
#include "screens/IGameScreen.h"

namespace tarvex {
namespace {
using Corvane::Strategy::ChallengeStrategy;

constexpr engine::Color kLabel{146, 98, 46, 255};
constexpr engine::Color kScore{92, 58, 24, 255};
const InlineItemMessage::Colours kColours{"#217C00", "#217C00"};
}  // namespace

ChallengeResultDialog::ChallengeResultDialog() : Dialog("ChallengeResultDialog") {
  setDialogType(DialogType::ChallengeResult);
  setEnableAd(true);
}

// Adds a caption and its value to the panel and returns only the value, since the caption is bound
// to its localization key and needs no later change. `at` is the value's position.
engine::Text* ChallengeResultDialog::AddScore(const char* name, const std::string& label,
                                              engine::Vec2 at, float fontSize) {
  engine::Node& panel = *Panel();
  auto* caption = panel.Create<engine::Text>(std::string(name) + "Label");
  engine::TextStyle style;
  style.size = 36;
  caption->SetStyle(style);
  caption->SetColor(kLabel);
  caption->SetSize({380, 50});
  caption->SetBestFit(true, 20, 36);
  // Half the value's font size plus 24 keeps the caption above the figure at any size: 84 lifts it
  // by 66, 52 by 50.
  caption->SetLocalPosition(at + engine::Vec2{0, fontSize / 2 + 24});
  LocalizationText::Bind(*caption, label);
  auto* value = panel.Create<engine::Text>(name);
  // The caption already has its style, so the same object can be altered for the larger, bold
  // value.
  style.size = fontSize;
  style.bold = true;
  value->SetStyle(style);
  value->SetColor(kScore);
  value->SetSize({380, fontSize + 10});
  value->SetLocalPosition(at);
  // The scores read from the right in a right-to-left language.
  for (engine::Node* node :
       {static_cast<engine::Node*>(caption), static_cast<engine::Node*>(value)})
    LocalizationRectTransformAdapter::MirrorForRightToLeft(*node);
  return value;
}

void ChallengeResultDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Node& panel = *Panel();
  textScore_ = AddScore("TextScore", engine::LocalizationKey("SCORE"), {0, 110}, 84);
  textTodayBestScore_ =
      AddScore("TextTodayBestScore", engine::LocalizationKey("TODAY'S BEST"), {-210, -20}, 52);
  textBestScore_ = AddScore("TextBestScore", engine::LocalizationKey("BEST"), {210, -20}, 52);

  // The message text stays empty here; the inline item created under it receives the wording in
  // OnStart.
  textReward_ = AddMessage();
  textReward_->SetName("TextReward");
  textReward_->SetSize({780, 80});
  textReward_->SetLocalPosition({0, -100});
  textReward_->SetBestFit(true, 24, 40);
  imageItem_ = textReward_->Create<InlineItemMessage>();

  auto* home = DialogButtons::AddRound(panel, "ButtonHome", "Art/Screens/button_home.svg", -290);
  auto* replay =
      DialogButtons::AddRound(panel, "ButtonReplay", "Art/Screens/button_retry.svg", -130);
  resurrectButton_ = panel.Create<ChallengeResurrectButton>();
  resurrectButton_->SetLocalPosition({180, DialogButtons::kRowY});
  // The button decides when the offer is paid for, by gems or video, and calls this only then.
  resurrectButton_->SetResurrectAction([this] { OnResurrect(); });
  clicks_.push_back(DialogButtons::GoHome(*home));
  clicks_.push_back(DialogButtons::Replay(*replay));
  // The back button acts as home, so it leaves the result rather than replaying or continuing.
  SetBackButton(home);
}

void ChallengeResultDialog::OnStart() {
  Dialog::OnStart();
  SetTitle("CHALLENGE");
  // Mind the field names: `bestScore` fills today's best, while `allTimeBest` fills the overall
  // best.
  const ChallengeStrategy::Scores scores = ChallengeStrategy::GetScores();
  textScore_->SetString(scores.recentScore.ToString());
  textBestScore_->SetString(scores.allTimeBest.ToString());
  textTodayBestScore_->SetString(scores.bestScore.ToString());
  imageItem_->SetLocalizedMessage("Reach {0} points today to win {1}",
                                  scores.rewardNeedScore.ToString(),
                                  ChallengeStrategy::rewardItemCount, kColours);
}

void ChallengeResultDialog::OnResurrect() {
  Close();
  // With no current game screen the dialog just closes and nothing is continued.
  if (IGameScreen::current) IGameScreen::current->OnChallengeResurrect();
}

}  // namespace tarvex
