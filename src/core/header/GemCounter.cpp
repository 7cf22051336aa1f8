/*
 * A bold, left-aligned text that gives its CurrencyBallance a callback writing into itself;
 * updates begin with Start, called from OnStart rather than the constructor.
 */
#include "core/header/GemCounter.h"

namespace tarvex {

GemCounter::GemCounter(engine::Vec2 size, float fontSize) : engine::Text("TextRuby") {
  SetSize(size);
  engine::TextStyle style;
  style.size = fontSize;
  style.bold = true;
  style.hAlign = engine::HAlign::Left;
  SetStyle(style);
  SetColor({255, 243, 214, 255});
  ballance_ = std::make_unique<CurrencyBallance>(
      [this](const std::string& text) { SetString(text); }, true);
}

void GemCounter::OnStart() { ballance_->Start(); }

}  // namespace tarvex
