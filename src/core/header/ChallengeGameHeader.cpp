/*
 * Builds the header of a challenge level and keeps its level, score, best score and time bar up to
 * date. The constructor places everything for left-to-right reading and then passes it to the
 * mirroring adapters. Init loads the time bar but leaves it paused until Resume, and Stop blocks
 * Resume until the next Init. When the bar completes, the header passes that on through onTimeUp.
 */
#include "core/header/ChallengeGameHeader.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/header/GameHeader.h"
#include "core/header/GemCounter.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "localization/LocalizationRectTransformAdapter.h"
#include "localization/LocalizationText.h"
#include "localization/LocalizationTextAdapter.h"
#include "rules/ChallengeStrategy.h"

namespace tarvex {

namespace {
constexpr engine::Color kTitle{255, 255, 255, 255};
constexpr engine::Color kLabel{240, 207, 143, 255};
}  // namespace

ChallengeGameHeader::ChallengeGameHeader() : engine::Node("ChallengeGameHeader") {
  SetSize(GameHeader::headerSize);
  auto* back = Create<engine::Image>("Back", "Art/Header/header_back.svg");
  back->SetStretch();
  back->SetRaycastTarget(false);
  textWorld_ = GameHeader::AddText(*this, "TextWorld", {600, 70}, 54, true, kTitle);
  textWorld_->SetLocalPosition({-210, 105});
  textWorld_->SetAlignment(engine::HAlign::Left, engine::VAlign::Middle);
  textLevel_ = GameHeader::AddText(*this, "TextLevel", {600, 56}, 42, false, kLabel);
  textLevel_->SetLocalPosition({-210, 48});
  textLevel_->SetAlignment(engine::HAlign::Left, engine::VAlign::Middle);

  auto* scorePanel = Create<engine::Image>("ScorePanel", "Art/Header/panel_score.svg");
  scorePanel->SetSize({420, 120});
  scorePanel->SetRaycastTarget(false);
  scorePanel->SetLocalPosition({300, 75});
  engine::Text* scoreLabel =
      GameHeader::AddText(*scorePanel, "LabelScore", {190, 40}, 30, false, kLabel);
  scoreLabel->SetLocalPosition({-100, 25});
  LocalizationText::Bind(*scoreLabel, "Score");
  textScore_ = GameHeader::AddText(*scorePanel, "TextScore", {190, 56}, 44, true, kTitle);
  textScore_->SetLocalPosition({-100, -20});
  engine::Text* bestLabel =
      GameHeader::AddText(*scorePanel, "LabelBest", {190, 40}, 30, false, kLabel);
  bestLabel->SetLocalPosition({100, 25});
  LocalizationText::Bind(*bestLabel, "Best");
  textBest_ = GameHeader::AddText(*scorePanel, "TextBest", {190, 56}, 44, true, kTitle);
  textBest_->SetLocalPosition({100, -20});

  timeProgressBar_ = Create<Corvane::UI::TimeProgressBar>(engine::Vec2{820, 44});
  timeProgressBar_->SetLocalPosition({-75, -85});
  rubyRegion_ = Create<engine::Image>("RubyRegion", "Art/Header/gem_region.svg");
  rubyRegion_->SetSize({150, 84});
  rubyRegion_->SetRaycastTarget(false);
  rubyRegion_->SetLocalPosition({430, -85});
  // Right-to-left languages read the header from the right.
  for (engine::Text* text : {textWorld_, textLevel_})
    LocalizationTextAdapter::MirrorForRightToLeft(*text);
  // The list type is spelled out because the pointers have different classes and a plain braced
  // list could not deduce a common one. The panel's labels and values are listed beside the panel
  // itself, so each gets its own call.
  for (engine::Node* node : std::initializer_list<engine::Node*>{
           textWorld_, textLevel_, scorePanel, scoreLabel, textScore_, bestLabel, textBest_,
           timeProgressBar_, rubyRegion_})
    LocalizationRectTransformAdapter::MirrorForRightToLeft(*node);
  // The ruby picture and the counter are created after the mirroring loops and are not passed to
  // them; only their region is.
  rubyImage_ = rubyRegion_->Create<engine::Image>("RubyImage", "Art/Header/ruby.svg");
  rubyImage_->SetSize({60, 60});
  rubyImage_->SetRaycastTarget(false);
  rubyImage_->SetLocalPosition({-40, 0});
  rubyRegion_->Create<GemCounter>(engine::Vec2{80, 56}, 34)->SetLocalPosition({35, 0});

  textScore_->SetString(score_.ToString());
  textLevel_->SetString(fmt::format("{0}", currentLevel_ + 1));
}

void ChallengeGameHeader::SetWorldName(const std::string& key) {
  worldName_ = key;
  LocalizationText::Bind(*textWorld_, key);
}

// `value` counts from zero and is stored that way, while the text shows one more: 0 reads as 1.
void ChallengeGameHeader::SetCurrentLevel(int value) {
  currentLevel_ = value;
  GameHeader::GrowAndShow(*this, *textLevel_, fmt::format("{0}", value + 1), levelAnimation_,
                          localizationLevel_ ? engine::LocalizationKey("Level {0}") : "");
}

void ChallengeGameHeader::Init(float time) {
  // A bar left running by the previous level waits for Resume like a new one.
  timeProgressBar_->Pause();
  // Only the first call subscribes and zeroes the score. Subscribing on each call would raise
  // onTimeUp several times for one completion, and the score carries over when a later level calls
  // Init again.
  if (!isInitialize_) {
    isInitialize_ = true;
    timeProgressBar_->Init(time);
    timeUp_ = timeProgressBar_->onComplete.Subscribe([this] { onTimeUp.Invoke(); });
    SetScore(0);
  } else {
    timeProgressBar_->Init(time);
  }
  isStop_ = false;
}

void ChallengeGameHeader::SetScore(engine::Decimal score) {
  // The rounded value is what is kept, not just what is shown: 12.34 is stored as 12.3.
  score_ = engine::Decimal::Round(score, 1);
  textScore_->SetString(score_.ToString());
}

void ChallengeGameHeader::UpdateBestScore() {
  // Read from the stored scores at the time of the call, so SetScore alone does not change this
  // text.
  textBest_->SetString(Corvane::Strategy::ChallengeStrategy::GetScores().allTimeBest.ToString());
}

void ChallengeGameHeader::Resume() {
  // Has no effect after Stop until Init clears the flag. Pause leaves the flag alone, so a paused
  // bar can be resumed.
  if (!isStop_) timeProgressBar_->Restart();
}

void ChallengeGameHeader::Pause() { timeProgressBar_->Pause(); }

void ChallengeGameHeader::Stop() {
  isStop_ = true;
  timeProgressBar_->Pause();
}

}  // namespace tarvex
