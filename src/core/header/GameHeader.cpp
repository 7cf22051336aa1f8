/*
 * Builds the header's node tree in the constructor and then keeps each stored counter and its text
 * in step through the setters. Two counter panels share one moves label and number, which
 * SetContentEnable moves to suit the panel shown. Positions are written for left-to-right reading;
 * the adapters mirror most of them, and SetContentEnable handles the shared pair itself, again
 * after each language change. Changes to the moves-left number go through the virtual
 * UpdateRemainMoveText, so a derived header can add to the animation.
 */
#include "core/header/GameHeader.h"

#include "core/header/GemCounter.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/header/PointBack.h"
#include "core/level/Level.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "localization/LocalizationRectTransformAdapter.h"
#include "localization/LocalizationText.h"
#include "localization/LocalizationTextAdapter.h"
#include "persistence/Prefs.h"

namespace tarvex {

namespace {
constexpr engine::Color kTitle{255, 255, 255, 255};
constexpr engine::Color kLabel{240, 207, 143, 255};
constexpr float kPanelY = -80;
constexpr engine::Vec2 kPanelSize{720, 120};
constexpr float kGrow = 1.2f;
constexpr float kGrowTime = 0.1f;
}  // namespace

GameHeader::GameHeader() : engine::Node("GameHeader") {
  SetSize(headerSize);
  auto* back = Create<engine::Image>("Back", "Art/Header/header_back.svg");
  back->SetStretch();
  back->SetRaycastTarget(false);

  textWorld_ = AddText(*this, "TextWorld", {600, 70}, 54, true, kTitle);
  textWorld_->SetLocalPosition({-210, 95});
  textWorld_->SetAlignment(engine::HAlign::Left, engine::VAlign::Middle);
  textLevel_ = AddText(*this, "TextLevel", {600, 56}, 42, false, kLabel);
  textLevel_->SetLocalPosition({-210, 35});
  textLevel_->SetAlignment(engine::HAlign::Left, engine::VAlign::Middle);

  for (int i = 0; i < 3; ++i) {
    starTransforms_[i] = Create<engine::Image>(fmt::format("Star{}", i), "Art/Stars/star_slot.svg");
    starTransforms_[i]->SetSize({72, 72});
    starTransforms_[i]->SetRaycastTarget(false);
    // Centres at 300, 384 and 468 leave 12 units between slots 72 wide.
    starTransforms_[i]->SetLocalPosition({300.0f + 84.0f * i, 80});
  }
  rubyRegion_ = Create<engine::Image>("RubyRegion", "Art/Header/gem_region.svg");
  rubyRegion_->SetSize({260, 84});
  rubyRegion_->SetRaycastTarget(false);
  rubyRegion_->SetLocalPosition({390, kPanelY});
  rubyImage_ = rubyRegion_->Create<engine::Image>("RubyImage", "Art/Header/ruby.svg");
  rubyImage_->SetSize({60, 60});
  rubyImage_->SetRaycastTarget(false);
  rubyImage_->SetLocalPosition({-85, 0});
  rubyRegion_->Create<GemCounter>(engine::Vec2{150, 60}, 40)->SetLocalPosition({30, 0});

  counters_ = Create<engine::Node>("Counters");
  counters_->SetSize(kPanelSize);
  counters_->SetLocalPosition({-150, kPanelY});
  // The order matches the panel index: SetContentEnable picks the background with the same number
  // that picks the content node.
  spriteContents_ = {"Art/Header/panel_moves.svg", "Art/Header/panel_remain.svg"};
  imagePointBack_ = counters_->Create<engine::Image>("PointBack", spriteContents_[0]);
  imagePointBack_->SetSize(kPanelSize);
  imagePointBack_->SetRaycastTarget(false);

  // The moves count is shared by both panels; each panel places it.
  labelMove_ = AddLabel(counters_, "LabelMove", engine::LocalizationKey("Moves"), {-240, 28});
  textMove_ = AddNumber(counters_, "TextMove", {-240, -20});

  moveContent1_ = counters_->Create<engine::Node>("MoveContent1");
  engine::Text* labelTarget =
      AddLabel(moveContent1_, "LabelTarget", engine::LocalizationKey("Target"), {0, 28});
  textTarget_ = AddNumber(moveContent1_, "TextTarget", {0, -20});
  engine::Text* labelBest =
      AddLabel(moveContent1_, "LabelBest", engine::LocalizationKey("Best"), {240, 28});
  textBest_ = AddNumber(moveContent1_, "TextBest", {240, -20});
  // The order has to be moves, target, best in both arrays: PointBack pairs them by index and
  // lifts the middle pair.
  counters_->Create<PointBack>(std::array<engine::Text*, 3>{labelMove_, labelTarget, labelBest},
                               std::array<engine::Text*, 3>{textMove_, textTarget_, textBest_});

  moveContent2_ = counters_->Create<engine::Node>("MoveContent2");
  engine::Text* labelRemain =
      AddLabel(moveContent2_, "LabelRemain", engine::LocalizationKey("Moves left"), {180, 28});
  textRemain_ = AddNumber(moveContent2_, "TextRemain", {180, -20});

  // Right-to-left languages read the header from the right: name and counters swap sides.
  for (engine::Text* text : {textWorld_, textLevel_})
    LocalizationTextAdapter::MirrorForRightToLeft(*text);
  // labelMove_ and textMove_ are left out on purpose: SetContentEnable sets their x for the
  // reading direction itself, and a second mirroring would compete with it.
  for (engine::Node* node : std::initializer_list<engine::Node*>{
           textWorld_, textLevel_, starTransforms_[0], starTransforms_[1], starTransforms_[2],
           rubyRegion_, counters_, labelTarget, textTarget_, labelBest, textBest_, labelRemain,
           textRemain_})
    LocalizationRectTransformAdapter::MirrorForRightToLeft(*node);
  // Running the current panel again puts the shared moves pair on the side the new language needs.
  language_ = LocalizationController::OnLanguageChanged().Subscribe(
      [this](const LanguageInfo&) { SetContentEnable(contentIndex_); });

  // The setters below are virtual, but during construction the GameHeader versions run, so an
  // override in a derived header is not reached before its own fields exist. All the texts they
  // write to must have been created by now.
  SetContentEnable(0);
  SetCurrentLevel(0);
  SetCurrentMove(0);
  SetTargetMove(0);
  SetBestMove(-1);
  // Written directly instead of through SetRemainMove, so the first dash appears without the
  // grow-and-shrink animation.
  textRemain_->SetString(NumberOrDash(remainMove_, -1));
}

engine::Text* GameHeader::AddText(engine::Node& parent, const std::string& name, engine::Vec2 box,
                                  float fontSize, bool bold, engine::Color color) {
  auto* text = parent.Create<engine::Text>(name);
  text->SetSize(box);
  engine::TextStyle style;
  style.size = fontSize;
  style.bold = bold;
  text->SetStyle(style);
  text->SetColor(color);
  return text;
}

engine::Text* GameHeader::AddLabel(engine::Node* parent, const char* name,
                                   const std::string& english, engine::Vec2 at) {
  engine::Text* label = AddText(*parent, name, {230, 44}, 34, false, kLabel);
  label->SetLocalPosition(at);
  LocalizationText::Bind(*label, english);
  return label;
}

// PointBack overwrites this font size with the label's for moves, target and best; the moves-left
// number is not handed to it.
engine::Text* GameHeader::AddNumber(engine::Node* parent, const char* name, engine::Vec2 at) {
  engine::Text* number = AddText(*parent, name, {230, 56}, 34, true, kTitle);
  number->SetLocalPosition(at);
  return number;
}

std::string GameHeader::Number(int value) { return fmt::format("{0}", value); }

// The value that means "nothing to show" differs by counter: 0 gives "-" for a target but "0" for
// a best or remaining count, where -1 is the empty value.
std::string GameHeader::NumberOrDash(int value, int none) {
  return value == none ? "-" : Number(value);
}

void GameHeader::SetWorldName(const std::string& key) {
  worldName_ = key;
  LocalizationText::Bind(*textWorld_, key);
}

void GameHeader::SetCurrentLevel(int value) {
  currentLevel_ = value;
  // The number is passed as an argument rather than joined to the text, so a translation can place
  // it; index 0 reads "Level 1".
  LocalizationText::Bind(*textLevel_, "Level {0}", {Number(value + 1)});
}

void GameHeader::SetCurrentMove(int value) {
  currentMove_ = value;
  textMove_->SetString(Number(value));
}

void GameHeader::SetTargetMove(int value) {
  targetMove_ = value;
  textTarget_->SetString(NumberOrDash(value, 0));
}

void GameHeader::SetBestMove(int value) {
  bestMove_ = value;
  // A daily puzzle shows a dash whatever the value, yet bestMove_ keeps the real one for
  // BestMove().
  bool daily = Prefs::GetCurrentMode() == Level::LevelMode::Daily;
  textBest_->SetString(daily ? "-" : NumberOrDash(value, -1));
}

void GameHeader::SetRemainMove(int value) {
  remainMove_ = value;
  UpdateRemainMoveText(NumberOrDash(value, -1));
}

void GameHeader::UpdateRemainMoveText(const std::string& text) {
  GrowAndShow(*this, *textRemain_, text, remainAnimation_);
}

void GameHeader::GrowAndShow(engine::Node& owner, engine::Text& label, const std::string& text,
                             engine::TweenPtr& animation, const std::string& key) {
  if (animation) animation->Kill();
  // A killed animation can leave the label partly grown, so the scale starts again from 1.
  label.SetLocalScale(1.0f);
  engine::TweenPtr grow = engine::DOScale(label, kGrow, kGrowTime);
  grow->SetEase(engine::Ease::InOutSine);
  engine::TweenPtr shrink = engine::DOScale(label, 1.0f, kGrowTime);
  shrink->SetEase(engine::Ease::InOutSine);
  // The callback runs later, so it holds a NodeRef to test whether the label still exists, and its
  // own copies of the text and key.
  engine::NodeRef<engine::Text> target(&label);
  auto sequence = engine::Sequence::Create();
  sequence->Append(grow)
      .AppendCallback([target, text, key] {
        if (!target) return;
        if (key.empty())
          LocalizationText::ShowPlain(*target, text);
        else
          LocalizationText::Bind(*target, key, {text});
      })
      .Append(shrink);
  sequence->SetLink(&owner);
  sequence->SetEase(engine::Ease::Linear);
  animation = sequence;
}

std::vector<engine::Node*> GameHeader::StarTransforms() const {
  return {starTransforms_.begin(), starTransforms_.end()};
}

// An index other than 0 or 1 hides both content nodes and leaves the background picture as it was.
void GameHeader::SetContentEnable(int index) {
  contentIndex_ = index;
  moveContent1_->SetActive(index == 0);
  moveContent2_->SetActive(index == 1);
  const float side = LocalizationController::GetLanguageInfo().RightToLeft() ? -1.0f : 1.0f;
  // Panel 0 has three columns at -240, 0 and 240, panel 1 has two at -180 and 180. Right to left,
  // the moves pair goes to 240 or 180 instead, opposite the mirrored columns.
  float x = side * (index == 1 ? -180.0f : -240.0f);
  labelMove_->SetLocalPosition({x, labelMove_->LocalPosition().y});
  textMove_->SetLocalPosition({x, textMove_->LocalPosition().y});
  if (imagePointBack_ && index >= 0 && index < static_cast<int>(spriteContents_.size())) {
    imagePointBack_->SetPicture(spriteContents_[index]);
    imagePointBack_->SetSize(kPanelSize);
  }
}

}  // namespace tarvex
