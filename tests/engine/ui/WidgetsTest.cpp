/*
 * Checks how images, progress bars and masks turn their state into draw calls. Each test sets a
 * widget up, renders it into a RecordingGraphics, which keeps the calls in order, and compares the
 * recorded kinds, colours, fills and rectangles. A test that draws again clears the recorded calls
 * first.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RecordingGraphics.h"

namespace tarvex::engine {
namespace {

using testing::RecordingGraphics;

TEST(ImageTest, DrawsTintedWithAlphaAndFill) {
  RecordingGraphics g;
  Image image("I", "Art/star.svg");
  image.SetSize({100, 50});
  image.SetTint({255, 0, 0, 255});
  image.SetFill({ImageFill::Method::Radial360, 1.5f});
  EXPECT_EQ(image.Fill().amount, 1.0f);  // clamped
  image.SetFillAmount(0.25f);
  // The default pivot is the centre, so the local rectangle starts at (-50, -25) and the shift
  // moves it to (-40, -5). Alpha is 255 * 0.5 = 127.5, rounded to 128.
  image.Render(g, Affine::Translate({10, 20}), 0.5f);
  auto images = g.Of("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].what, "Art/star.svg");
  EXPECT_EQ(images[0].color, (Color{255, 0, 0, 128}));
  EXPECT_EQ(images[0].fill.method, ImageFill::Method::Radial360);
  EXPECT_EQ(images[0].fill.amount, 0.25f);
  EXPECT_EQ(images[0].canvas, (Rect{-40, -5, 100, 50}));
}

TEST(ImageTest, NativeSizeAndPreservedAspect) {
  RecordingGraphics g;
  g.naturalSizes["Art/ball.svg"] = {80, 40};
  Image image("I", "Art/ball.svg");
  image.SetNativeSize(g);
  EXPECT_EQ(image.Size(), (Vec2{80, 40}));
  image.SetSize({100, 100});
  image.SetPreserveAspect(true);
  // The 80x40 picture grows by min(100/80, 100/40) = 1.25 to 100x50 and is centred in the box.
  EXPECT_EQ(image.DrawRect(g), (Rect{-50, -25, 100, 50}));
  image.SetPicture("Art/missing.svg");
  image.SetNativeSize(g);  // an unknown picture leaves the size alone
  EXPECT_EQ(image.Size(), (Vec2{100, 100}));
  EXPECT_EQ(image.DrawRect(g), (Rect{-50, -50, 100, 100}));
}

TEST(ImageTest, NativeSizeWithoutAppWaitsForTheNextDraw) {
  RecordingGraphics g;
  g.naturalSizes["Art/ball.svg"] = {80, 40};
  Image image("I", "Art/ball.svg");
  // No graphics object is at hand to measure the picture, so the request is held until Render
  // brings one.
  image.SetNativeSize();
  image.Render(g, Affine{}, 1);
  EXPECT_EQ(image.Size(), (Vec2{80, 40}));
}

TEST(ProgressBarTest, FillFollowsTheClampedValue) {
  struct Case {
    float value;
    float expected;
  };
  // Ordered comparisons with NaN are false, so a plain min/max clamp can let it through; the bar
  // must turn it into 0.
  const Case cases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {NAN, 0}};
  for (const auto& c : cases) {
    ProgressBar bar;
    bar.SetValue(c.value);
    EXPECT_EQ(bar.Value(), c.expected) << c.value;
  }
  RecordingGraphics g;
  ProgressBar bar;
  bar.SetPivot({0, 0});
  bar.SetSize({200, 20});
  bar.SetBackgroundColor({0, 0, 0, 255});
  bar.SetFillColor({0, 255, 0, 255});
  bar.SetValue(0.25f);
  bar.Render(g, Affine{}, 1);
  auto rects = g.Of("rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].local, (Rect{0, 0, 200, 20}));
  EXPECT_EQ(rects[1].local, (Rect{0, 0, 50, 20}));

  g.calls.clear();
  // With a picture the value is passed on as a horizontal fill, not as a rectangle narrowed to
  // 0.25 * 200 = 50.
  bar.SetFillPicture("Art/bar.svg");
  bar.Render(g, Affine{}, 1);
  auto images = g.Of("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].fill.method, ImageFill::Method::Horizontal);
  EXPECT_EQ(images[0].fill.amount, 0.25f);

  g.calls.clear();
  bar.SetValue(0);
  bar.Render(g, Affine{}, 1);
  EXPECT_TRUE(g.Of("image").empty());
}

TEST(MaskTest, ClipsChildrenAndNestedMasksNest) {
  RecordingGraphics g;
  Mask outer("Outer");
  outer.SetPivot({0, 0});
  outer.SetSize({100, 100});
  auto* inner = outer.Create<Mask>("Inner");
  inner->SetPivot({0, 0});
  inner->SetSize({50, 50});
  inner->SetLocalPosition({10, 10});
  auto* picture = inner->Create<Image>("P", "Art/x.svg");
  // The scale reaches nested offsets as well as sizes: the inner mask at (10, 10), 50 wide, lands
  // at (20, 20), 100 wide.
  outer.Render(g, Affine::Scale({2, 2}), 1);
  std::vector<std::string> kinds;
  for (const auto& c : g.calls) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"push", "push", "image", "pop", "pop"}));
  EXPECT_EQ(g.calls[0].canvas, (Rect{0, 0, 200, 200}));
  EXPECT_EQ(g.calls[1].canvas, (Rect{20, 20, 100, 100}));

  g.calls.clear();
  outer.SetActive(false);
  outer.Render(g, Affine{}, 1);
  EXPECT_TRUE(g.calls.empty());
  (void)picture;
}

TEST(MaskTest, RefusesHitsOutsideItsRect) {
  Mask mask;
  mask.SetPivot({0, 0});
  mask.SetSize({100, 100});
  EXPECT_TRUE(mask.AllowsChildHit({50, 50}));
  EXPECT_FALSE(mask.AllowsChildHit({150, 50}));
}

}  // namespace
}  // namespace tarvex::engine
