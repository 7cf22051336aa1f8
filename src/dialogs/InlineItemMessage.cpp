/*
 * Writes a filled-in, coloured message into the parent text and afterwards moves this picture over
 * the bar hidden in it. SetMessage notes the current frame number, and OnUpdate calls Place once
 * the frame count has gone past it, so measuring waits until the text has been laid out.
 * PlaceholderCentre searches the finished string with its tags removed, so a translation may put
 * the item anywhere in the sentence. SetLocalizedMessage takes the same path and repeats it on a
 * language change.
 */
#include "dialogs/InlineItemMessage.h"

#include <fmt/format.h>

#include <regex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationController.h"

namespace tarvex {
namespace {

std::string Coloured(const std::string& colour, const std::string& text) {
  return fmt::format("<color={0}>{1}</color>", colour, text);
}

// Gives at least one line, even for an empty text, so PlaceholderCentre can divide by the count. A
// trailing newline adds an empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

InlineItemMessage::InlineItemMessage() : engine::Image("Item", "Art/Buttons/hint.svg") {}

void InlineItemMessage::OnCreate() { SetPreserveAspect(true); }

std::string InlineItemMessage::ScoreArgument(const std::string& score, const Colours& colours) {
  return Coloured(colours.score, score);
}

// The bar has alpha 00, so it takes up width without being seen. With the tags stripped, a count
// of 3 reads as space, bar, two spaces, ×3.
std::string InlineItemMessage::ItemArgument(int itemCount, const Colours& colours) {
  return Coloured("#FFFFFF00", fmt::format(" {0} ", kPlaceholder)) + " " +
         Coloured(colours.count, fmt::format("×{0}", itemCount));
}

void InlineItemMessage::SetMessage(const std::string& format, const std::string& score,
                                   int itemCount, const Colours& colours) {
  // Without a text as parent nothing is written and no placement is scheduled.
  auto* text = dynamic_cast<engine::Text*>(Parent());
  if (!text) return;
  std::string scoreArg = ScoreArgument(score, colours);
  std::string itemArg = ItemArgument(itemCount, colours);
  std::string message;
  try {
    // The pattern is known only at run time, so fmt cannot check it while compiling and reports a
    // bad one by throwing.
    message = fmt::format(fmt::runtime(format), scoreArg, itemArg);
  } catch (const fmt::format_error& e) {
    // A translation with broken arguments still shows its words, and the picture stays put.
    engine::Log::Warning("reward message \"{}\" cannot be filled in: {}", format, e.what());
    message = format;
  }
  text->SetString(message);
  LocalizationController::ProcessText(*text);
  engine::App* app = engine::App::Instance();
  // Zero still counts as pending when there is no app, because OnUpdate treats only negative
  // values as nothing to do.
  placeFrame_ = app ? app->FrameCount() : 0;
}

void InlineItemMessage::SetLocalizedMessage(const std::string& key, const std::string& score,
                                            int itemCount, const Colours& colours) {
  SetMessage(LocalizationController::GetText(key), score, itemCount, colours);
  // The arguments are captured by value, so the line can be rebuilt after the caller's strings are
  // gone.
  language_ = LocalizationController::OnLanguageChanged().Subscribe(
      [this, key, score, itemCount, colours](const LanguageInfo&) {
        SetMessage(LocalizationController::GetText(key), score, itemCount, colours);
      });
}

void InlineItemMessage::OnUpdate(float) {
  engine::App* app = engine::App::Instance();
  if (placeFrame_ < 0 || !app || app->FrameCount() <= placeFrame_) return;
  // Cleared first, so one message leads to one attempt; a Place that returns early is not
  // repeated.
  placeFrame_ = -1;
  Place();
}

void InlineItemMessage::Place() {
  auto* text = dynamic_cast<engine::Text*>(Parent());
  engine::App* app = engine::App::Instance();
  if (!text || !app) return;
  engine::Graphics& g = app->GetGraphics();
  std::optional<engine::Vec2> centre = PlaceholderCentre(*text, g);
  if (!centre) return;
  const float fontSize = text->Style().size;
  SetSize({fontSize * kIconEdge, fontSize * kIconEdge});
  SetLocalPosition(*centre);
  // The edge follows the style's size while best fit may draw smaller, so the scale carries the
  // ratio: 60 drawn at 45 gives 0.75.
  SetLocalScale(fontSize > 0 ? text->FontSizeUsed(g) / fontSize : 1.0f);
}

std::optional<engine::Vec2> InlineItemMessage::PlaceholderCentre(engine::Text& text,
                                                                 engine::Graphics& g) {
  static const std::regex kTags("<[^>]*>");
  const std::string plain = std::regex_replace(text.String(), kTags, "");
  if (plain.find(kPlaceholder) == std::string::npos) return std::nullopt;

  engine::TextStyle style = text.Style();
  // Measures at the size really drawn. Rich text and wrapping are off because the tags are already
  // gone and the lines are split by hand.
  style.size = text.FontSizeUsed(g);
  style.richText = false;
  style.wrap = false;
  const std::vector<std::string> lines = Lines(plain);
  const float blockHeight = g.MeasureText(plain, style).y;
  const float lineHeight = blockHeight / static_cast<float>(lines.size());
  const engine::Rect box = text.LocalRect();
  // Here y grows upwards. A box from -50 to 50 with a centred block 60 high has its top at 30.
  float top = box.y + box.h / 2 + blockHeight / 2;
  if (style.vAlign == engine::VAlign::Top) top = box.y + box.h;
  if (style.vAlign == engine::VAlign::Bottom) top = box.y + blockHeight;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::size_t at = line.find(kPlaceholder);
    if (at == std::string::npos) continue;
    const float lineWidth = g.MeasureText(line, style).x;
    const float before = at > 0 ? g.MeasureText(line.substr(0, at), style).x : 0;
    const float bar = g.MeasureText(kPlaceholder, style).x;
    float left = box.x + (box.w - lineWidth) / 2;
    if (style.hAlign == engine::HAlign::Left) left = box.x;
    if (style.hAlign == engine::HAlign::Right) left = box.x + box.w - lineWidth;
    return engine::Vec2{left + before + bar / 2, top - (static_cast<float>(i) + 0.5f) * lineHeight};
  }
  return std::nullopt;
}

}  // namespace tarvex
