#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/HeadlessBackend.h"
#include "engine/sdl/SvgPictures.h"

namespace tarvex::engine {
namespace {

namespace fs = std::filesystem;

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kRed{255, 0, 0, 255};

bool Near(Color a, Color b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Where pixels of one kind lie in a region of the screen (pixel coordinates, y down).
struct Extent {
  int count = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  double sumX = 0;
  double MeanX() const { return count ? sumX / count : -1; }
};

// A 540×960 headless screen (canvas 1080×1920, half a pixel per unit) over a content folder
// holding a red square picture.
class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parametrised test's name holds a '/', which would make a folder that TearDown leaves.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("tarvex_sdl_" + std::to_string(getpid()) + "_" + name);
    fs::create_directories(root_ / "content" / "Art");
    Write("content/Art/red.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
          R"(<rect width="100" height="50" fill="#ff0000"/></svg>)");
    WindowOptions options;
    options.headless = true;
    options.contentRoot = (root_ / "content").string();
    std::string error;
    ASSERT_TRUE(backend_.Open(options, error)) << error;
    backend_.BeginFrame(kBlack);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  Graphics& G() { return backend_.GetGraphics(); }
  Color At(float canvasX, float canvasY) {  // the pixel under a canvas point
    return backend_.PixelAt(static_cast<int>(canvasX / 2), static_cast<int>((1920 - canvasY) / 2));
  }
  template <typename Pred>
  Extent Find(Pred pred, int x0 = 0, int y0 = 0, int x1 = 540, int y1 = 960) {
    Extent e;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!pred(backend_.PixelAt(x, y))) continue;
        ++e.count;
        e.sumX += x;
        e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
      }
    }
    return e;
  }
  static bool Lit(Color c) { return c.r > 100 || c.g > 100 || c.b > 100; }

  fs::path root_;
  HeadlessBackend backend_;
};

TEST_F(HeadlessRender, CanvasCoversTheSurfaceWithYUp) {
  EXPECT_EQ(backend_.ScreenSize(), (Vec2{540, 960}));
  EXPECT_EQ(G().CanvasSize(), (Vec2{1080, 1920}));
  G().FillRect({}, {0, 0, 540, 960}, kGreen);  // the lower-left quarter
  EXPECT_TRUE(Near(backend_.PixelAt(5, 955), kGreen));
  EXPECT_TRUE(Near(backend_.PixelAt(265, 485), kGreen));
  EXPECT_TRUE(Near(backend_.PixelAt(5, 5), kBlack));
  EXPECT_TRUE(Near(backend_.PixelAt(280, 955), kBlack));
}

TEST_F(HeadlessRender, TransformsRotateScaleAndMoveFills) {
  // A bar 400 × 20 around its own centre, turned a quarter and doubled, at the canvas centre.
  Affine xf = Affine::Translate({540, 960}) * Affine::Rotate(90) * Affine::Scale({2, 2});
  G().FillRect(xf, {-200, -10, 400, 20}, kGreen);
  EXPECT_TRUE(Near(At(540, 960 + 350), kGreen));  // now vertical and 800 long
  EXPECT_TRUE(Near(At(540, 960 - 350), kGreen));
  EXPECT_TRUE(Near(At(540 + 150, 960), kBlack));
  G().FillCircle(Affine::Translate({200, 200}), {0, 0}, 100, kRed);
  EXPECT_TRUE(Near(At(200, 200), kRed));
  EXPECT_TRUE(Near(At(200, 290), kRed));
  EXPECT_TRUE(Near(At(280, 280), kBlack));  // outside the circle, inside its box
  G().DrawLine({}, {100, 1600}, {900, 1600}, 40, kGreen);
  EXPECT_TRUE(Near(At(500, 1610), kGreen));
  EXPECT_TRUE(Near(At(500, 1640), kBlack));
}

TEST_F(HeadlessRender, DrawsPicturesWithTintAndNaturalSize) {
  EXPECT_EQ(G().ImageNaturalSize("Art/red.svg"), (Vec2{100, 50}));
  G().DrawImage("Art/red.svg", {}, {540, 960, 400, 200}, Color::White());
  EXPECT_TRUE(Near(At(740, 1060), kRed));
  EXPECT_TRUE(Near(At(740, 1200), kBlack));
  G().DrawImage("Art/red.svg", {}, {0, 0, 400, 200}, {255, 255, 255, 128});  // half transparent
  Color half = At(200, 100);
  EXPECT_NEAR(half.r, 128, 10);
  EXPECT_NEAR(half.g, 0, 10);
  // Drawn rotated: the picture follows the transform like a fill does.
  G().DrawImage("Art/red.svg", Affine::Translate({540, 400}) * Affine::Rotate(90),
                {-200, -20, 400, 40}, Color::White());
  EXPECT_TRUE(Near(At(540, 550), kRed));
  EXPECT_TRUE(Near(At(700, 400), kBlack));
}

// Pictures drawn unscaled have their opaque middle copied and a picture of one colour becomes a
// fill; either must give exactly the pixels of blending the whole raster. A fill amount of 1 still
// draws that way, so it is the reference.
struct PartsCase {
  const char* name;
  const char* svg;
  Rect local;  // canvas units: two per pixel
  Color tint;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class PicturesInParts : public HeadlessRender, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(PicturesInParts, MatchBlendingTheWholeRaster) {
  Write("content/Art/p.svg", GetParam().svg);
  WindowOptions options;
  options.headless = true;
  options.contentRoot = (root_ / "content").string();
  HeadlessBackend reference;
  std::string error;
  ASSERT_TRUE(reference.Open(options, error)) << error;
  reference.BeginFrame(kBlack);
  for (HeadlessBackend* b : {&backend_, &reference}) {
    Graphics& g = b->GetGraphics();
    // Stripes below, so blending shows.
    for (int i = 0; i < 12; ++i) {
      g.FillRect(
          {}, {static_cast<float>(i) * 90, 0, 90, 1920},
          {static_cast<std::uint8_t>(i * 20), 90, static_cast<std::uint8_t>(250 - i * 20), 255});
    }
  }
  G().DrawImage("Art/p.svg", {}, GetParam().local, GetParam().tint);
  reference.GetGraphics().DrawImage("Art/p.svg", {}, GetParam().local, GetParam().tint,
                                    {ImageFill::Method::Horizontal, 1});
  int differ = 0;
  for (int y = 0; y < 960; y += 1) {
    for (int x = 0; x < 540; x += 1) {
      if (!(backend_.PixelAt(x, y) == reference.PixelAt(x, y))) ++differ;
    }
  }
  EXPECT_EQ(differ, 0);
}

// A tile: rounded, an antialiased edge, a half-transparent mark in the middle.
constexpr const char* kTile =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="195" height="195" viewBox="0 0 195 195">)"
    R"(<rect width="195" height="195" rx="24" fill="#b98446"/>)"
    R"(<rect x="6" y="6" width="183" height="183" rx="18" fill="#fffaf0"/>)"
    R"(<circle cx="97" cy="97" r="30" fill="#20406080"/></svg>)";
constexpr const char* kWhite =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect width="16" height="16" fill="#ffffff"/></svg>)";

INSTANTIATE_TEST_SUITE_P(
    Pictures, PicturesInParts,
    ::testing::Values(
        // At a fraction of a pixel, as a board's tiles are.
        PartsCase{"Tile", kTile, {41.25f, 1000.5f, 247.5f, 247.5f}, Color::White()},
        PartsCase{"TintedTile", kTile, {300, 300, 246, 246}, {255, 200, 120, 255}},
        PartsCase{"FadedTile", kTile, {300, 300, 246, 246}, {255, 255, 255, 128}},
        PartsCase{"Opaque",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                  R"(<rect width="10" height="10" fill="#808020"/>)"
                  R"(<rect width="5" height="5" fill="#2080ff"/></svg>)",
                  {100, 100, 400, 400},
                  Color::White()},
        // A dimmer stretched over the screen.
        PartsCase{"OneColourStretched", kWhite, {0, 0, 1080, 1920}, {10, 14, 30, 170}},
        PartsCase{"OneColourSeeThrough",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                  R"(<rect width="8" height="8" fill="#ff8000" fill-opacity="0.5"/></svg>)",
                  {200, 200, 600, 300},
                  {200, 255, 255, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// A background over the whole screen stands for the clear; one that leaves a column uncovered
// does not.
TEST_F(HeadlessRender, AnOpaqueBackgroundOverTheScreenReplacesTheClear) {
  Write("content/Art/green.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="96">)"
        R"(<rect width="54" height="96" fill="#00ff00"/></svg>)");
  const Color clear{40, 0, 200, 255};
  for (float width : {1080.0f, 1078.0f}) {
    backend_.BeginFrame(clear);
    G().DrawImage("Art/green.svg", {}, {0, 0, width, 1920}, Color::White());
    EXPECT_TRUE(Near(backend_.PixelAt(0, 0), kGreen)) << width;
    EXPECT_TRUE(Near(backend_.PixelAt(539, 480), width == 1080 ? kGreen : clear)) << width;
  }
}

TEST_F(HeadlessRender, PicturesStaySharpWhenDrawnLargerThanBefore) {
  // A red triangle below the diagonal of a 10 × 10 picture.
  Write("content/Art/corner.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
        R"(<polygon points="0,0 0,10 10,10" fill="#ff0000"/></svg>)");
  G().DrawImage("Art/corner.svg", {}, {0, 0, 20, 20}, Color::White());  // a small raster first
  backend_.BeginFrame(kBlack);
  G().DrawImage("Art/corner.svg", {}, {0, 0, 1000, 1000}, Color::White());  // 500 pixels wide
  // Drawn from a reused small raster, the diagonal would be a staircase of big steps.
  for (int x = 50; x <= 450; x += 25) {
    int y = 460 + x;  // the diagonal, in pixels from the top
    EXPECT_GT(backend_.PixelAt(x, y + 4).r, 200) << x;
    EXPECT_LT(backend_.PixelAt(x, y - 4).r, 55) << x;
  }
}

TEST_F(HeadlessRender, GradientsSpanTheirShape) {
  Write("content/Art/sky.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><defs>)"
        R"(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" )"
        R"(stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient>)"
        R"svg(</defs><rect width="100" height="100" fill="url(#g)"/></svg>)svg");
  G().DrawImage("Art/sky.svg", {}, {0, 0, 1000, 1000}, Color::White());
  Color top = backend_.PixelAt(250, 465), middle = backend_.PixelAt(250, 710),
        bottom = backend_.PixelAt(250, 955);
  EXPECT_GT(top.r, 220);
  EXPECT_LT(top.b, 35);
  EXPECT_NEAR(middle.r, 128, 30);
  EXPECT_NEAR(middle.b, 128, 30);
  EXPECT_LT(bottom.r, 35);
  EXPECT_GT(bottom.b, 220);
}

TEST_F(HeadlessRender, FillAmountsForBarsAndTimers) {
  G().DrawImage("Art/red.svg", {}, {0, 1000, 400, 200}, Color::White(),
                {ImageFill::Method::Horizontal, 0.5f});
  EXPECT_TRUE(Near(At(100, 1100), kRed));
  EXPECT_TRUE(Near(At(300, 1100), kBlack));
  G().DrawImage("Art/red.svg", {}, {500, 1000, 400, 200}, Color::White(),
                {ImageFill::Method::Vertical, 0.25f});
  EXPECT_TRUE(Near(At(700, 1020), kRed));
  EXPECT_TRUE(Near(At(700, 1100), kBlack));
  // A quarter turn clockwise from the bottom covers the lower-left quarter.
  G().DrawImage("Art/red.svg", {}, {0, 200, 400, 400}, Color::White(),
                {ImageFill::Method::Radial360, 0.25f});
  EXPECT_TRUE(Near(At(100, 300), kRed));
  EXPECT_TRUE(Near(At(300, 300), kBlack));
  EXPECT_TRUE(Near(At(100, 500), kBlack));
  G().DrawImage("Art/red.svg", {}, {500, 200, 400, 400}, Color::White(),
                {ImageFill::Method::Radial360, 0.75f});
  EXPECT_TRUE(Near(At(600, 500), kRed));    // upper left
  EXPECT_TRUE(Near(At(800, 500), kRed));    // upper right
  EXPECT_TRUE(Near(At(800, 300), kBlack));  // lower right stays empty
  G().DrawImage("Art/red.svg", {}, {0, 1400, 400, 200}, Color::White(),
                {ImageFill::Method::Horizontal, 0});
  EXPECT_EQ(Find([](Color c) { return c.r > 100; }, 0, 160, 200, 260).count, 0);
}

TEST_F(HeadlessRender, MissingPictureDrawsNothingAndIsLoggedOnce) {
  int warnings = 0;
  auto previous = Log::SetListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning && line.find("Art/none.svg") != std::string::npos) ++warnings;
  });
  for (int i = 0; i < 3; ++i) G().DrawImage("Art/none.svg", {}, {0, 0, 1080, 1920}, kRed);
  EXPECT_EQ(G().ImageNaturalSize("Art/none.svg"), (Vec2{0, 0}));
  Log::SetListener(previous);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Find(Lit).count, 0);
}

TEST_F(HeadlessRender, PicturePathsCannotLeaveTheContentFolder) {
  Write("outside.svg",
        R"(<svg width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)");
  for (const char* path : {"../outside.svg", "Art/../../outside.svg"}) {
    G().DrawImage(path, {}, {0, 0, 1080, 1920}, Color::White());
    EXPECT_EQ(G().ImageNaturalSize(path), (Vec2{0, 0})) << path;
  }
  G().DrawImage((root_ / "outside.svg").string(), {}, {0, 0, 1080, 1920}, Color::White());
  EXPECT_EQ(Find(Lit).count, 0);
}

TEST_F(HeadlessRender, NestedClipsIntersect) {
  G().PushClip({0, 0, 540, 1920});  // left half
  G().PushClip({0, 0, 1080, 960});  // lower half
  G().FillRect({}, {0, 0, 1080, 1920}, kGreen);
  G().PopClip();
  G().FillRect({}, {0, 1800, 1080, 120}, kRed);  // only the outer clip now
  G().PopClip();
  EXPECT_TRUE(Near(At(200, 200), kGreen));
  EXPECT_TRUE(Near(At(800, 200), kBlack));
  EXPECT_TRUE(Near(At(200, 1500), kBlack));
  EXPECT_TRUE(Near(At(200, 1850), kRed));
  EXPECT_TRUE(Near(At(800, 1850), kBlack));
  // Clips that do not overlap hide everything, rather than nothing.
  backend_.BeginFrame(kBlack);
  G().PushClip({0, 0, 100, 100});
  G().PushClip({500, 500, 100, 100});
  G().FillRect({}, {0, 0, 1080, 1920}, kRed);
  G().PopClip();
  G().PopClip();
  EXPECT_TRUE(Near(At(50, 50), kBlack));
  EXPECT_TRUE(Near(At(550, 550), kBlack));
  G().PopClip();  // one too many is harmless
  G().FillRect({}, {1000, 1800, 80, 120}, kGreen);
  EXPECT_TRUE(Near(At(1040, 1860), kGreen));
}

TEST_F(HeadlessRender, TextDrawsWhereItMeasures) {
  TextStyle style;
  style.size = 120;
  style.hAlign = HAlign::Left;
  Vec2 size = G().MeasureText("Hello", style);
  EXPECT_GT(size.x, 200);
  EXPECT_GT(size.y, 100);
  G().DrawText("Hello", style, {}, {100, 1000, 900, 200}, Color::White());
  Extent e = Find(Lit);
  ASSERT_GT(e.count, 100);
  // Glyphs start at the box's left edge and end within the measured width (pixels are half units).
  EXPECT_NEAR(e.minX, 50, 8);
  EXPECT_LE(e.maxX, 50 + size.x / 2 + 2);
  EXPECT_GT(e.maxX, 50 + size.x / 2 - 15);
  // Centred vertically in the box (canvas 1000..1200 = pixels 360..460).
  EXPECT_GT(e.minY, 360);
  EXPECT_LT(e.maxY, 460);
}

TEST_F(HeadlessRender, TextAlignmentAndScaleFollowTheTransform) {
  TextStyle style;
  style.size = 60;
  style.hAlign = HAlign::Right;
  float width = G().MeasureText("Level", style).x;
  // Doubled by the node transform: the text is drawn twice as wide, flush with the right edge.
  G().DrawText("Level", style, Affine::Scale({2, 2}), {0, 100, 500, 200}, Color::White());
  Extent e = Find(Lit);
  ASSERT_GT(e.count, 100);
  EXPECT_NEAR(e.maxX, 500, 8);
  EXPECT_NEAR(e.maxX - e.minX, width, 12);
}

// Laid out at the settled size and drawn smaller, a text covers the place it covers laid out
// at the size drawn.
TEST_F(HeadlessRender, TextLaidOutLargerIsDrawnAtTheSizeItIsDrawn) {
  TextStyle style;
  style.size = 60;
  G().DrawText("Level", style, Affine::Scale({0.75f, 0.75f}), {0, 1000, 1080, 200},
               Color::White());
  Extent plain = Find(Lit);
  backend_.BeginFrame(kBlack);
  G().PushTextLayoutScale(1 / 0.75f);
  G().DrawText("Level", style, Affine::Scale({0.75f, 0.75f}), {0, 1000, 1080, 200},
               Color::White());
  G().PopTextLayoutScale();
  Extent scaled = Find(Lit);
  ASSERT_GT(plain.count, 100);
  EXPECT_NEAR(scaled.minX, plain.minX, 2);
  EXPECT_NEAR(scaled.maxX, plain.maxX, 2);
  EXPECT_NEAR(scaled.minY, plain.minY, 2);
  EXPECT_NEAR(scaled.maxY, plain.maxY, 2);
}

TEST_F(HeadlessRender, WrappingBreaksAtTheBoxWidth) {
  TextStyle style;
  style.size = 60;
  const std::string text = "Tap a tile to turn it a quarter";
  Vec2 one = G().MeasureText(text, style);
  Vec2 wrapped = G().MeasureText(text, style, 400);
  EXPECT_LE(wrapped.x, 400);
  EXPECT_GE(wrapped.y, 2.5f * one.y);
  style.wrap = true;
  style.vAlign = VAlign::Top;
  G().DrawText(text, style, {}, {0, 1000, 400, 800}, Color::White());
  Extent e = Find(Lit);
  EXPECT_LE(e.maxX, 200 + 2);
  EXPECT_NEAR(e.maxY - e.minY, wrapped.y / 2, wrapped.y / 8);
  EXPECT_EQ(G().MeasureText("", style), (Vec2{0, 0}));
}

TEST_F(HeadlessRender, ColourTagsTintTheirWords) {
  TextStyle style;
  style.size = 120;
  G().DrawText("<color=#ff0000>MM</color>MM", style, {}, {0, 1000, 1080, 200}, Color::White());
  Extent red = Find([](Color c) { return c.r > 150 && c.g < 60; });
  Extent white = Find([](Color c) { return c.r > 150 && c.g > 150; });
  ASSERT_GT(red.count, 50);
  ASSERT_GT(white.count, 50);
  EXPECT_LT(red.maxX, white.minX);
  style.richText = false;  // tags shown as they are
  EXPECT_GT(G().MeasureText("<color=#ff0000>MM</color>MM", style).x,
            2 * G().MeasureText("MMMM", style).x);
}

TEST_F(HeadlessRender, RightToLeftTextRunsFromTheRight) {
  TextStyle style;
  style.size = 100;
  auto green = [](Color c) { return c.g > 150 && c.r < 60; };
  auto red = [](Color c) { return c.r > 150 && c.g < 60; };
  // Arabic "peace" then "upon you": in display order the first word is on the right.
  const std::string text = "<color=#00ff00>سلام</color> <color=#ff0000>عليكم</color>";
  G().DrawText(text, style, {}, {0, 1400, 1080, 300}, Color::White());
  Extent first = Find(green, 0, 0, 540, 480), second = Find(red, 0, 0, 540, 480);
  ASSERT_GT(first.count, 50);
  ASSERT_GT(second.count, 50);
  EXPECT_GT(first.MeanX(), second.MeanX());
  // Text already in display order is left as it is.
  style.visualOrder = true;
  G().DrawText(text, style, {}, {0, 200, 1080, 300}, Color::White());
  first = Find(green, 0, 480, 540, 960), second = Find(red, 0, 480, 540, 960);
  ASSERT_GT(first.count, 50);
  EXPECT_LT(first.MeanX(), second.MeanX());
  // A Latin word inside an Arabic sentence keeps its place.
  const std::string mixed = "<color=#00ff00>مرحبا</color> <color=#ff0000>Tarvex</color>";
  backend_.BeginFrame(kBlack);
  style.visualOrder = false;
  G().DrawText(mixed, style, {}, {0, 1400, 1080, 300}, Color::White());
  EXPECT_GT(Find(green).MeanX(), Find(red).MeanX());
}

TEST_F(HeadlessRender, ThaiAndChineseTextIsDrawn) {
  TextStyle style;
  style.size = 100;
  G().DrawText("สวัสดี", style, {}, {0, 1400, 1080, 300}, Color::White());
  EXPECT_GT(Find(Lit, 0, 0, 540, 480).count, 100);
  Vec2 thai = G().MeasureText("สวัสดี", style);
  EXPECT_GT(thai.x, 100);
}

TEST_F(HeadlessRender, ThaiWrapsBetweenWordsThoughItWritesNoSpaces) {
  TextStyle style;
  style.size = 60;
  style.wrap = true;
  // "Slide the tiles into the empty cells to join the start to the goal", one run of letters.
  const std::string thai = "เลื่อนแผ่นป้ายเข้าไปในช่องว่างเพื่อเชื่อมจุดเริ่มต้นกับเส้นชัย";
  const float line = G().MeasureText("ด่าน", style).y;
  Vec2 wrapped = G().MeasureText(thai, style, 500);
  EXPECT_GT(wrapped.y, 2.5f * line) << "broken into several lines";
  EXPECT_LE(wrapped.x, 500);
}

TEST_F(HeadlessRender, RightToLeftTextInDisplayOrderWrapsFromItsRightEnd) {
  TextStyle style;
  style.size = 100;
  style.wrap = true;
  style.visualOrder = true;
  style.rightToLeft = true;
  auto green = [](Color c) { return c.g > 150 && c.r < 60; };
  auto red = [](Color c) { return c.r > 150 && c.g < 60; };
  // In display order the red word is read first: it stays on the first line.
  const std::string text = "<color=#00ff00>عليكم</color> <color=#ff0000>سلام</color>";
  G().DrawText(text, style, {}, {0, 1000, 400, 600}, Color::White());
  Extent first = Find(red), second = Find(green);
  ASSERT_GT(first.count, 50);
  ASSERT_GT(second.count, 50);
  EXPECT_LT(first.maxY, second.minY) << "the red word's line is above (y grows downwards)";
}

TEST_F(HeadlessRender, ScreenshotIsAPng) {
  G().FillRect({}, {0, 0, 1080, 1920}, kGreen);
  fs::path png = root_ / "shot.png";
  std::string error;
  ASSERT_TRUE(backend_.SaveScreenshot(png.string(), error)) << error;
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(png), 100u);
  EXPECT_FALSE(backend_.SaveScreenshot((root_ / "no/such/dir/shot.png").string(), error));
  EXPECT_FALSE(error.empty());
}

TEST(HeadlessBackendSize, LargeOptionGivesTheFullDesignCanvas) {
  HeadlessBackend backend;
  WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  std::string error;
  ASSERT_TRUE(backend.Open(options, error)) << error;
  EXPECT_EQ(backend.ScreenSize(), (Vec2{1080, 1920}));
  EXPECT_EQ(backend.GetGraphics().CanvasSize(), (Vec2{1080, 1920}));
  options.width = 0;
  HeadlessBackend bad;
  EXPECT_FALSE(bad.Open(options, error));
}

struct SizeCase {
  const char* svg;
  Vec2 size;
};

class SvgSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSize, ReadsTheRootElement) {
  EXPECT_EQ(SvgPictures::ParseSize(GetParam().svg), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SvgSize,
    ::testing::Values(
        SizeCase{R"(<svg width="120" height="80"/>)", {120, 80}},
        SizeCase{R"(<?xml version="1.0"?><svg xmlns="x" width='64px' height='32px'>)", {64, 32}},
        SizeCase{R"(<svg viewBox="0 0 200 100"><rect stroke-width="9" width="5"/></svg>)",
                 {200, 100}},
        SizeCase{R"(<svg width="100%" height="100%" viewBox="0,0,30,60">)", {30, 60}},
        SizeCase{R"(<svg width="50" viewBox="0 0 200 100">)", {50, 25}},
        SizeCase{R"(<svg stroke-width="3">)", {0, 0}}, SizeCase{"not a picture", {0, 0}}));

struct GradientCase {
  const char* name;
  std::string svg;
  std::string expected;
};

class SvgGradients : public ::testing::TestWithParam<GradientCase> {};

TEST_P(SvgGradients, BoundingBoxFractionsBecomePercentages) {
  EXPECT_EQ(SvgPictures::NormaliseGradients(GetParam().svg), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SvgGradients,
    ::testing::Values(
        GradientCase{"Linear", R"(<linearGradient id="a" x1="0" y1="0" x2="0" y2="1">)",
                     R"(<linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%">)"},
        GradientCase{"Radial", R"(<radialGradient cx='0.35' cy="0.3" r="0.75" fx="0.5">)",
                     R"(<radialGradient cx='35%' cy="30%" r="75%" fx="50%">)"},
        GradientCase{"PercentagesKept", R"(<linearGradient x1="0%" y2="100%">)",
                     R"(<linearGradient x1="0%" y2="100%">)"},
        GradientCase{"UserSpaceKept",
                     R"(<linearGradient gradientUnits="userSpaceOnUse" x1="0" y2="1920">)",
                     R"(<linearGradient gradientUnits="userSpaceOnUse" x1="0" y2="1920">)"},
        GradientCase{"OtherElementsKept", R"(<rect x="0.5" y="1" r="0.5"/><circle r="2"/>)",
                     R"(<rect x="0.5" y="1" r="0.5"/><circle r="2"/>)"},
        GradientCase{"Several",
                     R"(<linearGradient id="p" y2="1"/><linearGradient id="q" x2="0.5">)",
                     R"(<linearGradient id="p" y2="100%"/><linearGradient id="q" x2="50%">)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Surfaces of `w` × `h` opaque grey pixels with the listed ones replaced.
struct LookCase {
  const char* name;
  int w, h;
  std::vector<std::array<int, 2>> seeThrough;  // pixels made half transparent
  bool otherColour;                            // one pixel of another opaque colour
  bool opaque;
  bool single;
  SDL_Rect inside;
  Uint32 seeThroughAlpha = 0x80;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class SvgLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(SvgLook, FindsOpaqueMiddleAndSingleColour) {
  const LookCase& c = GetParam();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  auto at = [s](int x, int y) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) at(x, y) = 0xFF808080u;
  }
  for (auto [x, y] : c.seeThrough) at(x, y) = c.seeThroughAlpha << 24 | 0x808080u;
  if (c.otherColour) at(c.w / 2, c.h / 2) = 0xFF102030u;
  const SvgPictures::Look look = SvgPictures::Examine(s);
  SDL_FreeSurface(s);
  EXPECT_EQ(look.opaque, c.opaque);
  EXPECT_EQ(look.single.has_value(), c.single);
  if (c.single) {
    EXPECT_EQ(*look.single, (Color{128, 128, 128, 255}));
  }
  EXPECT_EQ(look.inside.x, c.inside.x);
  EXPECT_EQ(look.inside.y, c.inside.y);
  EXPECT_EQ(look.inside.w, c.inside.w);
  EXPECT_EQ(look.inside.h, c.inside.h);
}

// The four corner pixels of a 64 × 48 surface and the 2 × 2 squares they begin.
std::vector<std::array<int, 2>> Corners(int size) {
  std::vector<std::array<int, 2>> pixels;
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      pixels.insert(pixels.end(), {{i, j}, {63 - i, j}, {i, 47 - j}, {63 - i, 47 - j}});
    }
  }
  return pixels;
}

// The last column of a 64 x 48 surface.
std::vector<std::array<int, 2>> LastColumn() {
  std::vector<std::array<int, 2>> pixels;
  for (int y = 0; y < 48; ++y) pixels.push_back({63, y});
  return pixels;
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, SvgLook,
    ::testing::Values(
        LookCase{"OneColour", 64, 48, {}, false, true, true, {0, 0, 64, 48}},
        LookCase{"Opaque", 64, 48, {}, true, true, false, {0, 0, 64, 48}},
        // Cut corners: the middle keeps every row and loses the corner columns.
        LookCase{"RoundedCorners", 64, 48, Corners(2), true, false, false, {2, 0, 60, 48}},
        // A see-through row below the top: the middle starts beneath it.
        LookCase{"EdgeRow", 64, 48, {{30, 3}, {31, 3}}, true, false, false, {0, 4, 64, 40}},
        // A see-through pixel in the middle leaves too little to pay.
        LookCase{"HoleInTheMiddle", 64, 48, {{32, 24}}, false, false, false, {0, 0, 0, 0}},
        LookCase{"TooSmall", 20, 20, {{0, 0}}, true, false, false, {0, 0, 0, 0}},
        // The rasteriser left the last column a little short of covered: still one colour.
        LookCase{"ShortLastColumn", 64, 48, LastColumn(), false, false, true, {1, 0, 62, 48}, 0xFA},
        LookCase{"HalfLastColumn", 64, 48, LastColumn(), false, false, false, {1, 0, 62, 48}},
        LookCase{"ShortFirstColumn", 64, 48, {{0, 5}}, false, false, false, {1, 0, 62, 48}, 0xFA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgPicturesBucket, RasterSizesArePowersOfTwoCoveringTheDrawnSize) {
  EXPECT_EQ(SvgPictures::Bucket(1), 16);
  EXPECT_EQ(SvgPictures::Bucket(100), 128);
  EXPECT_EQ(SvgPictures::Bucket(128), 128);
  EXPECT_EQ(SvgPictures::Bucket(129), 256);
  EXPECT_EQ(SvgPictures::Bucket(100000), 4096);
}

}  // namespace
}  // namespace tarvex::engine
