/*
 * Lays text out into lines of runs and turns each run into a texture. Lay returns a cached layout
 * or has Build make one with a LayoutBuilder, which takes the text paragraph by paragraph through
 * scripts, fonts, bidi levels and word boundaries before cutting lines. A line's runs are
 * measured, put into display order and then given their x. RunTexture renders a run and caches its
 * texture apart from the layouts, and NextFrame trims that cache by when each texture was last
 * drawn.
 */
#include "engine/sdl/TextRenderer.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/base/Utf8.h"
#include "engine/sdl/FrameReplay.h"
#include "engine/sdl/RichText.h"
#include "engine/sdl/ThaiWords.h"

namespace tarvex::engine {
namespace {

struct ScriptRange {
  FriBidiChar first, last;
  const char* tag;
  const char* family;   // fallback family for the script; null keeps the style's font
  bool breaksAnywhere;  // lines may break between any two of its characters
};

constexpr const char* kCjk = "Noto Sans CJK SC";

constexpr ScriptRange kScripts[] = {
    {0x0370, 0x03FF, "Grek", nullptr, false},
    {0x0400, 0x052F, "Cyrl", nullptr, false},
    {0x0590, 0x05FF, "Hebr", "Noto Sans Hebrew", false},
    {0x0600, 0x06FF, "Arab", "Noto Sans Arabic", false},
    {0x0750, 0x077F, "Arab", "Noto Sans Arabic", false},
    {0x08A0, 0x08FF, "Arab", "Noto Sans Arabic", false},
    {0xFB50, 0xFDFF, "Arab", "Noto Sans Arabic", false},
    {0xFE70, 0xFEFF, "Arab", "Noto Sans Arabic", false},
    {0x0E00, 0x0E7F, "Thai", "Noto Sans Thai", false},
    {0x1100, 0x11FF, "Hang", kCjk, true},
    {0x2E80, 0x2FFF, "Hani", kCjk, true},
    {0x3000, 0x303F, "Hani", kCjk, true},
    {0x3040, 0x30FF, "Kana", kCjk, true},
    {0x3130, 0x318F, "Hang", kCjk, true},
    {0x3400, 0x4DBF, "Hani", kCjk, true},
    {0x4E00, 0x9FFF, "Hani", kCjk, true},
    {0xAC00, 0xD7AF, "Hang", kCjk, true},
    {0xF900, 0xFAFF, "Hani", kCjk, true},
    {0xFF00, 0xFFEF, "Hani", kCjk, true},
};

constexpr ScriptRange kLatin{0, 0, "Latn", nullptr, false};

// Digits, punctuation, spaces and currency signs have no script of their own: '5' is common, 'a'
// is not, and 0xE9 (é) is left to Latin.
bool IsCommon(FriBidiChar c) {
  if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
  return (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 ||
         (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF);
}

const ScriptRange* ScriptOf(FriBidiChar c) {
  if (IsCommon(c)) return nullptr;
  for (const ScriptRange& r : kScripts) {
    if (c >= r.first && c <= r.last) return &r;
  }
  return &kLatin;
}

bool IsSpace(FriBidiChar c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0; }

// One code point of the text: span is its index in the builder's spans_, and an odd level means it
// reads right to left.
struct Char {
  FriBidiChar code;
  int span;
  int level = 0;
  const ScriptRange* script = &kLatin;
  std::string family;
  bool wordStart = false;  // a line may break before it (Thai word boundaries)
};

bool IsThai(FriBidiChar c) { return c >= 0x0E00 && c <= 0x0E7F; }

// Thai writes words without spaces between them; a line may also break where two words meet.
void MarkThaiWords(std::vector<Char>& chars, size_t start, size_t end) {
  size_t first = start;
  while (first < end && !IsThai(chars[first].code)) ++first;
  if (first == end) return;
  std::vector<uint32_t> text;
  for (size_t i = start; i < end; ++i) text.push_back(static_cast<uint32_t>(chars[i].code));
  for (size_t at : ThaiWordStarts(text)) {
    // Starts count from the paragraph's first character; one equal to the length would mark the
    // character after the paragraph, or lie past the end of chars.
    if (at > 0 && at < text.size()) chars[start + at].wordStart = true;
  }
}

}  // namespace

// Direction and script are settings of the font object itself, so measuring and drawing both come
// through here first; otherwise a run could be shaped with what an earlier one left.
TTF_Font* TextRenderer::FontFor(const std::string& family, bool bold, int pixelSize,
                                const char* script, bool rightToLeft) {
  TTF_Font* font = fonts_.Get(family, bold, pixelSize);
  if (!font) return nullptr;
  TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script);
  return font;
}

float TextRenderer::RunWidth(const Run& run, bool bold, int pixelSize) {
  TTF_Font* font = FontFor(run.family, bold, pixelSize, run.script, run.rightToLeft);
  int w = 0, h = 0;
  if (!font || run.utf8.empty() || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

namespace {

// Display order: from the highest level down to the lowest odd one, reverse every stretch of
// runs at that level or above.
void OrderForDisplay(std::vector<TextRenderer::Run>& runs) {
  std::vector<int> levels;
  for (const TextRenderer::Run& run : runs) levels.push_back(run.level);
  int highest = 0, lowestOdd = 1000;
  for (int l : levels) {
    highest = std::max(highest, l);
    if (l & 1) lowestOdd = std::min(lowestOdd, l);
  }
  // Runs A B C D E at levels 0 1 2 2 1 become A B D C E at level 2 and A E C D B at level 1, so C
  // and D read forwards again inside the right-to-left stretch. The levels are reversed along with
  // the runs to stay in step. With no odd level the loop does nothing.
  for (int l = highest; l >= lowestOdd && l > 0; --l) {
    for (size_t i = 0; i < levels.size();) {
      if (levels[i] < l) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < levels.size() && levels[j] >= l) ++j;
      std::reverse(levels.begin() + static_cast<long>(i), levels.begin() + static_cast<long>(j));
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
}

// Neutral characters take the script around them.
void AssignScripts(std::vector<Char>& chars, size_t start, size_t end) {
  for (size_t i = start; i < end; ++i) chars[i].script = ScriptOf(chars[i].code);
  const ScriptRange* last = nullptr;
  // Forwards, neutrals take the script before them; backwards, those at the paragraph's start take
  // the first one after. Text with no script at all becomes Latin, so no script pointer is null
  // when the later steps follow it.
  for (size_t i = start; i < end; ++i) {
    if (chars[i].script)
      last = chars[i].script;
    else if (last)
      chars[i].script = last;
  }
  for (size_t i = end; i > start; --i) {
    if (chars[i - 1].script)
      last = chars[i - 1].script;
    else
      chars[i - 1].script = last ? last : &kLatin;
  }
}

void AssignBidiLevels(std::vector<Char>& chars, size_t start, size_t end) {
  if (end <= start) return;
  int n = static_cast<int>(end - start);
  std::vector<FriBidiChar> codes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    codes[static_cast<size_t>(i)] = chars[start + static_cast<size_t>(i)].code;
  std::vector<FriBidiCharType> types(codes.size());
  std::vector<FriBidiBracketType> brackets(codes.size());
  std::vector<FriBidiLevel> levels(codes.size());
  fribidi_get_bidi_types(codes.data(), n, types.data());
  fribidi_get_bracket_types(codes.data(), n, types.data(), brackets.data());
  // FRIBIDI_PAR_ON leaves the paragraph's direction to its first strong character. The call
  // returns the highest level plus one, or 0 on failure, and then the levels stay 0, left to
  // right.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                          levels.data()) > 0) {
    for (int i = 0; i < n; ++i) {
      chars[start + static_cast<size_t>(i)].level =
          static_cast<unsigned char>(levels[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace

// One text's layout in the making: its characters, and the lines cut from them paragraph by
// paragraph.
class TextRenderer::LayoutBuilder {
 public:
  // SetAscent and SetText go before AddParagraphs, which uses what they store. The style and
  // layout are held by reference and must outlive the builder.
  LayoutBuilder(TextRenderer& renderer, const TextStyle& style, int pixelSize, Layout& layout)
      : renderer_(renderer), style_(style), pixelSize_(pixelSize), layout_(layout) {}

  void SetText(const std::string& utf8) {
    spans_ = style_.richText ? RichText::Parse(utf8, Color::White())
                             : std::vector<RichText::Span>{{utf8, Color::White(), false}};
    for (size_t s = 0; s < spans_.size(); ++s) {
      for (FriBidiChar c : DecodeUtf8(spans_[s].text)) {
        // Dropping \r lets \r\n end a paragraph just once.
        if (c != '\r') chars_.push_back({c, static_cast<int>(s), 0, &kLatin, {}, false});
      }
    }
  }

  void SetAscent(float ascent) { ascent_ = ascent; }

  void AddParagraphs(float maxWidth) {
    size_t start = 0;
    // The <= gives a final newline an empty line after it: for "a\n" start goes from 0 to 2, and
    // the pass at 2 adds a line with no runs. Empty text gets one line the same way.
    while (start <= chars_.size()) {
      size_t end = start;
      while (end < chars_.size() && chars_[end].code != '\n') ++end;
      // Families depend on the scripts, and wrapping depends on all four steps, since widths come
      // from runs split by family and level.
      AssignScripts(chars_, start, end);
      ChooseFamilies(start, end);
      if (!style_.visualOrder) AssignBidiLevels(chars_, start, end);
      MarkThaiWords(chars_, start, end);
      if (!style_.wrap || maxWidth <= 0)
        AddLine(start, end);
      else if (style_.visualOrder && style_.rightToLeft)
        WrapFromTheRight(start, end, maxWidth);
      else
        WrapFromTheLeft(start, end, maxWidth);
      start = end + 1;
    }
  }

 private:
  // A character the script's font lacks falls back to the style's own font.
  void ChooseFamilies(size_t start, size_t end) {
    for (size_t i = start; i < end; ++i) {
      const char* fallback = chars_[i].script->family;
      chars_[i].family = fallback && renderer_.fonts_.Has(fallback) ? fallback : style_.font;
      // Only common characters are checked, as they may have their script from a neighbour, say a
      // digit beside Hebrew letters; the script's own characters keep its family.
      if (chars_[i].family != style_.font && IsCommon(chars_[i].code)) {
        TTF_Font* font = renderer_.fonts_.Get(chars_[i].family, style_.bold, pixelSize_);
        if (!font || !TTF_GlyphIsProvided32(font, chars_[i].code)) chars_[i].family = style_.font;
      }
    }
  }

  // The runs of chars [a, b) in logical order: one run per level, colour and font.
  std::vector<Run> MakeRuns(size_t a, size_t b) const {
    std::vector<Run> runs;
    for (size_t i = a; i < b; ++i) {
      const Char& ch = chars_[i];
      // The test i == a comes before the looks at chars_[i - 1], which would reach outside the
      // line, or before the vector at 0. Scripts compare as table entries, so two ranges with the
      // same tag still split a run.
      if (runs.empty() || i == a || chars_[i - 1].level != ch.level ||
          chars_[i - 1].span != ch.span || chars_[i - 1].family != ch.family ||
          chars_[i - 1].script != ch.script) {
        Run run;
        run.family = ch.family;
        // Text already in display order is drawn glyph by glyph as it stands: a right-to-left
        // script tag would have the shaper turn the run around again.
        run.script = style_.visualOrder ? kLatin.tag : ch.script->tag;
        run.rightToLeft = (ch.level & 1) != 0;
        run.level = ch.level;
        run.tagged = spans_[static_cast<size_t>(ch.span)].tagged;
        run.color = spans_[static_cast<size_t>(ch.span)].color;
        runs.push_back(std::move(run));
      }
      AppendUtf8(runs.back().utf8, ch.code);
    }
    return runs;
  }

  // Measures whole runs, as shaping and kerning can make a run's width differ from the sum of its
  // characters.
  float Width(size_t a, size_t b) const {
    float w = 0;
    for (const Run& run : MakeRuns(a, b)) w += renderer_.RunWidth(run, style_.bold, pixelSize_);
    return w;
  }

  size_t TrimmedEnd(size_t a, size_t b) const {
    while (b > a && IsSpace(chars_[b - 1].code)) --b;
    return b;
  }

  bool BreakBefore(size_t c) const {
    return IsSpace(chars_[c - 1].code) || chars_[c - 1].script->breaksAnywhere ||
           chars_[c].script->breaksAnywhere || chars_[c].wordStart;
  }

  void AddLine(size_t a, size_t b) {
    Line line;
    line.runs = MakeRuns(a, b);
    for (Run& run : line.runs) {
      run.width = renderer_.RunWidth(run, style_.bold, pixelSize_);
      TTF_Font* font =
          renderer_.FontFor(run.family, style_.bold, pixelSize_, run.script, run.rightToLeft);
      // Puts the run's baseline on the primary font's: with ascent_ at 20, a fallback font of
      // ascent 24 starts at -4.
      run.top = font ? ascent_ - static_cast<float>(TTF_FontAscent(font)) : 0;
    }
    OrderForDisplay(line.runs);
    float x = 0;
    for (Run& run : line.runs) {
      run.x = x;
      x += run.width;
    }
    line.width = x;
    layout_.width = std::max(layout_.width, x);
    layout_.lines.push_back(std::move(line));
  }

  void WrapFromTheLeft(size_t start, size_t end, float maxWidth) {
    size_t a = start;
    do {
      // 0 stands for no break found yet, which c cannot be, as it starts at a + 1.
      size_t best = 0;
      for (size_t c = a + 1; c <= end; ++c) {
        bool candidate = c == end || BreakBefore(c);
        // A break before a space is put off until after the spaces, so they end the line and are
        // trimmed from it.
        if (!candidate || (c < end && IsSpace(chars_[c].code))) continue;
        // The first candidate is taken unmeasured, so a word wider than maxWidth gets a line to
        // itself and the loop still moves on. At 10 pixels a character and a maxWidth of 30, "ab
        // cd" breaks at 3, because both words together take 50.
        if (best != 0 && Width(a, TrimmedEnd(a, c)) > maxWidth) break;
        best = c;
      }
      if (best == 0) best = end;  // an empty paragraph
      AddLine(a, TrimmedEnd(a, best));
      a = best;
    } while (a < end);
  }

  // Reading starts at the right: each line is the longest stretch that fits at the right end of
  // what is left.
  void WrapFromTheRight(size_t start, size_t end, float maxWidth) {
    size_t b = TrimmedEnd(start, end);
    do {
      size_t best = end + 1;
      // Visits b - 1 down to start without size_t passing below 0. At 10 pixels a character and a
      // maxWidth of 30, "ab cd" gives "cd" as the first line and "ab" as the second.
      for (size_t c = b; c-- > start;) {
        bool candidate = c == start || BreakBefore(c);
        if (!candidate || IsSpace(chars_[c].code)) continue;
        if (best <= end && Width(c, b) > maxWidth) break;
        best = c;
      }
      if (best > end) best = start;
      AddLine(best, b);
      b = TrimmedEnd(start, best);
    } while (b > start);
  }

  TextRenderer& renderer_;
  const TextStyle& style_;
  int pixelSize_;
  Layout& layout_;
  float ascent_ = 0;
  std::vector<RichText::Span> spans_;
  std::vector<Char> chars_;
};

TextRenderer::Layout TextRenderer::Build(const std::string& utf8, const TextStyle& style,
                                         int pixelSize, float maxWidth) {
  Layout layout;
  layout.pixelSize = pixelSize;
  layout.bold = style.bold;
  TTF_Font* primary = FontFor(style.font, style.bold, pixelSize, "Latn", false);
  if (!primary) return layout;
  const float fontHeight = static_cast<float>(TTF_FontHeight(primary));
  layout.lineAdvance = static_cast<float>(TTF_FontLineSkip(primary)) * style.lineSpacing;

  LayoutBuilder builder(*this, style, pixelSize, layout);
  builder.SetAscent(static_cast<float>(TTF_FontAscent(primary)));
  builder.SetText(utf8);
  builder.AddParagraphs(maxWidth);
  if (!layout.lines.empty()) {
    // The last line takes the font's height and the ones before it the full advance: three lines
    // of height 20 and advance 24 make 20 + 2 * 24 = 68.
    layout.height = fontHeight + static_cast<float>(layout.lines.size() - 1) * layout.lineAdvance;
  }
  return layout;
}

const TextRenderer::Layout& TextRenderer::Lay(const std::string& utf8, const TextStyle& style,
                                              int pixelSize, float maxWidth) {
  // The key holds the settings Build reads, with \x1f between fields that could otherwise run
  // together. Widths are cut to whole pixels, and without wrapping the width counts as 0, so a
  // change of width finds the same layout.
  std::string key =
      fmt::format("{}\x1f{}\x1f{}{}{}{}{}\x1f{}\x1f{}\x1f{}", utf8, style.font, style.bold,
                  style.richText, style.wrap, style.visualOrder, style.rightToLeft, pixelSize,
                  style.wrap ? static_cast<int>(maxWidth) : 0, style.lineSpacing);
  if (const Layout* cached = layouts_.Find(key)) return *cached;
  Trace::Span span("layout " + utf8);
  return layouts_.Put(key, Build(utf8, style, pixelSize, style.wrap ? maxWidth : 0));
}

SDL_Texture* TextRenderer::RunTexture(SDL_Renderer* renderer, const Layout& layout,
                                      const Run& run) {
  if (std::all_of(run.utf8.begin(), run.utf8.end(), [](char c) { return c == ' '; })) {
    return nullptr;
  }
  // The run's colour is left out, as glyphs are rendered white and one texture serves every
  // colour. Script and direction are in, since they change how the same text is shaped.
  std::string key = fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}{}", run.utf8, run.family, layout.bold,
                                layout.pixelSize, run.script, run.rightToLeft);
  if (Cached* cached = textures_.Find(key)) {
    cached->drawn = frame_;
    return cached->texture.get();
  }
  Trace::Span span("text " + run.utf8);
  TTF_Font* font = FontFor(run.family, layout.bold, layout.pixelSize, run.script, run.rightToLeft);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), {255, 255, 255, 255});
  if (!surface) {
    Log::Warning("cannot render text \"{}\": {}", run.utf8, TTF_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  const size_t bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  FrameReplay::NoteNewTexture(texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return textures_.Put(key, Cached{TexturePtr(texture), frame_}, bytes).texture.get();
}

void TextRenderer::NextFrame() {
  ++frame_;
  // frame_ has just moved on: at 8, a texture drawn on frame 7 passes with 7 + 1 >= 8, and one
  // last drawn on frame 6 does not.
  textures_.Trim(budget_, [this](const Cached& cached) { return cached.drawn + 1 >= frame_; });
}

}  // namespace tarvex::engine
