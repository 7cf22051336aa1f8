/*
 * Copies a text element's style into a set of values and writes such a set back to the element.
 * Alignment is held as one anchor number in the set but as two separate values in the style, so
 * both directions go through a pair of conversions that must stay inverse to each other. Mirrored
 * sets are built from the style at the time of the call and differ from it only in language and
 * horizontal side.
 */
#include "localization/LocalizationTextAdapter.h"

namespace tarvex {
namespace {

using Anchor = LanguageInfo::TextAnchor;

// Relies on the anchors being numbered row by row from the top left: middle right is 1 * 3 + 2 =
// 5.
Anchor AnchorOf(engine::HAlign h, engine::VAlign v) {
  int row = v == engine::VAlign::Top ? 0 : v == engine::VAlign::Middle ? 1 : 2;
  int column = h == engine::HAlign::Left ? 0 : h == engine::HAlign::Center ? 1 : 2;
  return static_cast<Anchor>(row * 3 + column);
}

std::pair<engine::HAlign, engine::VAlign> AlignOf(Anchor anchor) {
  int i = static_cast<int>(anchor);
  constexpr engine::HAlign h[] = {engine::HAlign::Left, engine::HAlign::Center,
                                  engine::HAlign::Right};
  constexpr engine::VAlign v[] = {engine::VAlign::Top, engine::VAlign::Middle,
                                  engine::VAlign::Bottom};
  // Undoes AnchorOf: 5 % 3 = 2 is right, 5 / 3 = 1 is middle.
  return {h[i % 3], v[i / 3]};
}

}  // namespace

LocalizationTextAdapter::LocalizationTextAdapter(std::vector<TextAdaptData> authored)
    : LocalizationAdapter("LocalizationTextAdapter", std::move(authored)) {}

TextAdaptData LocalizationTextAdapter::Capture(engine::Text& text) {
  const engine::TextStyle& style = text.Style();
  TextAdaptData data;
  data.fontStyleBold = style.bold;
  // The cast drops the fraction, so size 24.5 is captured as 24.
  data.fontSize = static_cast<int>(style.size);
  data.lineSpacing = style.lineSpacing;
  data.supportRichText = style.richText;
  data.alignment = AnchorOf(style.hAlign, style.vAlign);
  data.horizontalOverflowWrap = style.wrap;
  data.resizeTextForBestFit = text.BestFit();
  data.resizeTextMaxSize = static_cast<int>(text.MaxSize());
  data.resizeTextMinSize = static_cast<int>(text.MinSize());
  data.color = text.TextColor();
  data.raycastTarget = text.RaycastTarget();
  return data;
}

LocalizationTextAdapter& LocalizationTextAdapter::MirrorForRightToLeft(engine::Text& text) {
  std::vector<TextAdaptData> sets;
  for (const LanguageInfo& info : LocalizationController::languageInfos()) {
    if (!info.RightToLeft()) continue;
    TextAdaptData data = Capture(text);
    data.language = info.language;
    auto [h, v] = AlignOf(data.alignment);
    // Centred text has no other side and keeps its alignment.
    if (h != engine::HAlign::Center)
      h = h == engine::HAlign::Left ? engine::HAlign::Right : engine::HAlign::Left;
    data.alignment = AnchorOf(h, v);
    sets.push_back(data);
  }
  return *text.Create<LocalizationTextAdapter>(std::move(sets));
}

void LocalizationTextAdapter::OnAwake() { text_ = dynamic_cast<engine::Text*>(Parent()); }

TextAdaptData LocalizationTextAdapter::GetDefaultAdaptData() {
  return text_ ? Capture(*text_) : TextAdaptData{};
}

void LocalizationTextAdapter::SetAdaptData(const TextAdaptData& data) {
  if (!text_) return;
  // Starts from the current style, so fields the set does not carry, such as the text direction,
  // survive.
  engine::TextStyle style = text_->Style();
  style.bold = data.fontStyleBold;
  style.size = static_cast<float>(data.fontSize);
  style.lineSpacing = data.lineSpacing;
  style.richText = data.supportRichText;
  std::tie(style.hAlign, style.vAlign) = AlignOf(data.alignment);
  style.wrap = data.horizontalOverflowWrap;
  text_->SetStyle(style);
  // The minimum goes first here, though the set declares the maximum first.
  text_->SetBestFit(data.resizeTextForBestFit, static_cast<float>(data.resizeTextMinSize),
                    static_cast<float>(data.resizeTextMaxSize));
  text_->SetColor(data.color);
  text_->SetRaycastTarget(data.raycastTarget);
}

}  // namespace tarvex
