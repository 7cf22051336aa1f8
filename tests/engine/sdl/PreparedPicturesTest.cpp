#include <fmt/format.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

#include "engine/base/Tasks.h"
#include "engine/sdl/HeadlessBackend.h"
#include "engine/sdl/SvgPictures.h"

namespace tarvex::engine {
namespace {

namespace fs = std::filesystem;

constexpr Color kBlack{0, 0, 0, 255};

// A gradient sky with shapes whose edges cross where a large raster is cut into bands.
std::string Sky(const std::string& extra = {}) {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" )svg" + extra +
         R"svg(viewBox="0 0 1080 1920"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
         R"svg(<stop offset="0" stop-color="#27496d"/><stop offset="1" stop-color="#f0c040"/>)svg"
         R"svg(</linearGradient></defs><rect width="1080" height="1920" fill="url(#g)"/>)svg"
         R"svg(<circle cx="540" cy="960" r="700" fill="#ff000080"/>)svg"
         R"svg(<rect x="33.3" y="470.7" width="700" height="990" rx="40" fill="#00ff00"/></svg>)svg";
}

// Holds every worker until released, so a prepared raster is certainly not started.
class WorkersHeld {
 public:
  WorkersHeld() {
    for (int i = 0; i < Tasks::WorkerCount(); ++i) {
      Tasks::Run([this] {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
      });
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ == Tasks::WorkerCount(); });
  }
  ~WorkersHeld() { Release(); }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    Tasks::WaitIdle();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
};

class PreparedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tarvex_prepared_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "Art");
    Write("Art/sky.svg", Sky());
    // The same picture; the explicit (default) aspect rule keeps it from being cut into bands.
    Write("Art/sky_whole.svg", Sky(R"svg(preserveAspectRatio="xMidYMid meet" )svg"));
    Write("Art/red.svg",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
          R"svg(<rect width="100" height="100" fill="#ff0000"/></svg>)svg");
  }
  void TearDown() override {
    Tasks::WaitIdle();
    fs::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  void Open(HeadlessBackend& backend) {
    WindowOptions options;
    options.headless = true;
    options.contentRoot = root_.string();
    std::string error;
    ASSERT_TRUE(backend.Open(options, error)) << error;
  }
  static SdlGraphics& G(HeadlessBackend& backend) {
    return static_cast<SdlGraphics&>(backend.GetGraphics());
  }

  fs::path root_;
};

// Bands are the whole drawing moved by whole rows; only antialiased edges crossing a band's
// border may round differently, by a level or two.
TEST_F(PreparedPictures, BandedRasterMatchesTheWholeOne) {
  HeadlessBackend banded, whole;
  Open(banded);
  Open(whole);
  for (auto* b : {&banded, &whole}) b->BeginFrame(kBlack);
  G(banded).DrawImage("Art/sky.svg", Affine{}, {0, 0, 1080, 1920}, Color::White());
  G(whole).DrawImage("Art/sky_whole.svg", Affine{}, {0, 0, 1080, 1920}, Color::White());
  int differ = 0, largest = 0, checked = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; x += 3, ++checked) {
      Color a = banded.PixelAt(x, y), b = whole.PixelAt(x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (d > 0) ++differ;
      largest = std::max(largest, d);
    }
  }
  EXPECT_LE(largest, 2);
  EXPECT_LT(differ, checked / 1000);
}

// Art asked for ahead but not ready when first drawn is made by the drawing thread then; once
// workers have made prepared art, it becomes a texture after the next frame is presented.
TEST_F(PreparedPictures, PreparedArtDrawsOnTheFirstFrameItIsNeeded) {
  HeadlessBackend backend;
  Open(backend);
  SdlGraphics& g = G(backend);
  {
    WorkersHeld held;
    g.PrepareImage("Art/red.svg", {100, 100});
    g.PrepareImage("Art/sky.svg", {1080, 1920});
    EXPECT_EQ(g.Pictures().PreparedPending(), 2u);
    backend.BeginFrame(kBlack);
    g.DrawImage("Art/sky.svg", Affine{}, {0, 0, 1080, 1920}, Color::White());
    g.DrawImage("Art/red.svg", Affine{}, {0, 0, 100, 100}, Color::White());
    Color sky = backend.PixelAt(500, 10);
    EXPECT_GT(sky.b, 80);  // the gradient's top, drawn although no worker could make it
    Color red = backend.PixelAt(20, 940);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(g.Pictures().PreparedPending(), 0u);
  }
  g.PrepareImage("Art/red.svg", {400, 400});  // another size is another raster
  EXPECT_EQ(g.Pictures().PreparedPending(), 1u);
  Tasks::WaitIdle();
  backend.AfterPresent();
  EXPECT_EQ(g.Pictures().PreparedPending(), 0u);
  EXPECT_TRUE(g.Pictures().HasTexture("Art/red.svg", 200, 200));
}

// A frame that would wait for the workers' raster of a picture is not drawn and the last one
// stays on screen, for a couple of frames at most; a ready raster of another size stands in
// instead.
TEST_F(PreparedPictures, AFrameDoesNotWaitForTheWorkers) {
  HeadlessBackend backend;
  Open(backend);
  SdlGraphics& g = G(backend);
  const auto frame = [&](float size) {
    backend.BeginFrame(kBlack);
    g.DrawImage("Art/red.svg", Affine{}, {0, 0, size, size}, Color::White());
    return g.KeepsLastFrame();
  };
  {
    WorkersHeld held;
    g.PrepareImage("Art/red.svg", {100, 100});
    for (int i = 0; i < SdlGraphics::kMostKeptFrames; ++i) EXPECT_TRUE(frame(100));
    // Kept long enough: drawn, its raster made on this thread.
    EXPECT_FALSE(frame(100));
    EXPECT_EQ(backend.PixelAt(20, 940).r, 255);
  }
  {
    WorkersHeld held;
    g.PrepareImage("Art/red.svg", {200, 200});
    EXPECT_TRUE(frame(200));
    held.Release();
    EXPECT_FALSE(frame(200));  // the workers made it
    EXPECT_EQ(backend.PixelAt(60, 900).r, 255);
  }
  {
    WorkersHeld held;
    EXPECT_FALSE(frame(110));
    EXPECT_EQ(backend.PixelAt(20, 940).r, 255);
  }
}

// Keeps this thread busy for `work` of its own processor time, as a slow frame does.
void Busy(std::chrono::microseconds work) {
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  const auto until = now() + work;
  volatile unsigned spin = 0;
  while (now() < until) spin = spin + 1;
}

// A frame that was long on the main thread leaves turning prepared pictures into textures to a
// later frame, but only for a few frames in a row; a short frame does it at once.
TEST_F(PreparedPictures, ALongFrameLeavesTheUploadsForALaterOne) {
  HeadlessBackend backend;
  Open(backend);
  SdlGraphics& g = G(backend);
  const auto frame = [&](std::chrono::microseconds work) {
    backend.BeginFrame(kBlack);
    Busy(work);
    backend.Present();
    backend.AfterPresent();
    return g.Pictures().PreparedPending();
  };
  frame({});
  g.PrepareImage("Art/red.svg", {100, 100});
  Tasks::WaitIdle();
  const auto longWork = SdlGraphics::kLongFrameWork + std::chrono::milliseconds(1);
  for (int i = 0; i < SdlGraphics::kMostDeferredUploads; ++i)
    EXPECT_EQ(frame(longWork), 1u) << "long frame " << i;
  EXPECT_EQ(frame(longWork), 0u) << "deferred long enough";
  g.PrepareImage("Art/red.svg", {200, 200});
  Tasks::WaitIdle();
  EXPECT_EQ(frame(longWork), 1u);
  EXPECT_EQ(frame({}), 0u);
  EXPECT_TRUE(g.Pictures().HasTexture("Art/red.svg", 100, 100));
}

// An opaque fill over the whole screen hides what was drawn before it; those draws are skipped,
// the frame looks the same, and their pictures are prepared for a later frame.
TEST_F(PreparedPictures, AnOpaqueCoverSkipsWhatItHides) {
  HeadlessBackend covered, plain;
  Open(covered);
  Open(plain);
  const Color veil{10, 20, 30, 255};
  covered.BeginFrame(kBlack);
  G(covered).DrawImage("Art/red.svg", Affine{}, {0, 0, 300, 300}, Color::White());
  G(covered).FillRect(Affine{}, {-10, -10, 1100, 1940}, veil);
  G(covered).FillRect(Affine{}, {0, 0, 100, 100}, {0, 255, 0, 255});
  plain.BeginFrame(kBlack);
  plain.GetGraphics().FillRect(Affine{}, {-10, -10, 1100, 1940}, veil);
  plain.GetGraphics().FillRect(Affine{}, {0, 0, 100, 100}, {0, 255, 0, 255});
  for (auto [x, y] : {std::pair{100, 900}, std::pair{20, 950}, std::pair{400, 100}}) {
    Color a = covered.PixelAt(x, y), b = plain.PixelAt(x, y);
    EXPECT_EQ(a.r, b.r) << x << "," << y;
    EXPECT_EQ(a.g, b.g) << x << "," << y;
    EXPECT_EQ(a.b, b.b) << x << "," << y;
  }
  // The hidden picture was not drawn, only handed to the workers.
  EXPECT_FALSE(G(covered).Pictures().HasTexture("Art/red.svg", 150, 150));
  Tasks::WaitIdle();
  covered.AfterPresent();
  EXPECT_TRUE(G(covered).Pictures().HasTexture("Art/red.svg", 150, 150));
}

// The raster a draw gets, as its width, on a renderer of the test's own.
class RasterSizes : public PreparedPictures {
 protected:
  void SetUp() override {
    PreparedPictures::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    pictures_.SetContentRoot(root_);
  }
  void TearDown() override {
    pictures_.ClearTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    PreparedPictures::TearDown();
  }
  // One frame drawing red.svg at `pixels` square; the width of the raster drawn.
  int Frame(float pixels) { return Frame("Art/red.svg", pixels, pixels); }
  // One frame drawing `picture` stretched over `width` × `height` pixels; the larger side of the
  // raster drawn.
  int Frame(const std::string& picture, float width, float height) {
    pictures_.NextFrame();
    SDL_Texture* texture = pictures_.Texture(renderer_, picture, width, height);
    int w = 0, h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return std::max(w, h);
  }

  // One frame drawing `picture` at 100 px square (40000 bytes of texture); whether it drew.
  bool Draw(const std::string& picture) {
    pictures_.NextFrame();
    return pictures_.Texture(renderer_, picture, 100, 100) != nullptr;
  }
  bool Cached(const std::string& picture) { return pictures_.HasTexture(picture, 100, 100); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) pictures_.NextFrame();
  }

  SvgPictures pictures_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Drawn at a size it keeps, a picture is copied from a raster of that size in whole pixels (the
// renderer truncates), so nothing is scaled; a new size draws the old raster for one frame while
// the workers make the new one.
TEST_F(RasterSizes, ASteadySizeGetsARasterOfExactlyThatSize) {
  EXPECT_EQ(Frame(80.7f), 80);  // met for the first time: made now, at its size
  EXPECT_EQ(Frame(80.7f), 80);
  EXPECT_EQ(Frame(100), 80);  // near enough to stand in for a frame
  EXPECT_EQ(Frame(100), 100);
  EXPECT_EQ(Frame(100), 100);
  EXPECT_EQ(Frame(30), 80);  // the smallest raster at least as large stands in
  EXPECT_EQ(Frame(30), 30);
}

// Asking whether a frame would wait (the software renderer asks before drawing) changes nothing
// the frame then draws: a new size of a picture shown again draws a near raster while the workers
// make its own, asked or not. Each case is a run of frames; 0 draws nothing that frame.
TEST_F(RasterSizes, AskingWhetherAFrameWaitsDrawsTheSameRasters) {
  const std::vector<std::vector<float>> cases = {
      {80, 80, 0, 100, 100},  // shown again after a frame without it, at a new size
      {80, 0, 0, 60, 60, 60},
      {80, 80, 100, 100, 100, 30, 30},
      {20, 40, 60, 80, 0, 50},
  };
  for (const auto& sizes : cases) {
    SvgPictures asked;
    asked.SetContentRoot(root_);
    SvgPictures plain;
    plain.SetContentRoot(root_);
    WorkersHeld held;  // nothing a worker was handed is finished by the time it is drawn
    for (size_t i = 0; i < sizes.size(); ++i) {
      asked.NextFrame();
      plain.NextFrame();
      if (sizes[i] == 0) continue;
      asked.Waits("Art/red.svg", sizes[i], sizes[i]);
      int widths[2] = {0, 0};
      SvgPictures* both[2] = {&asked, &plain};
      for (int k = 0; k < 2; ++k) {
        SDL_Texture* texture = both[k]->Texture(renderer_, "Art/red.svg", sizes[i], sizes[i]);
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &widths[k], nullptr);
      }
      EXPECT_EQ(widths[0], widths[1]) << "frame " << i << " of case starting " << sizes[0];
    }
    asked.ClearTextures();
    plain.ClearTextures();
  }
}

// A size that changes on every frame never waits for a raster of its own: it draws the nearest
// raster made, or one of its size bucket when none is near, and only a size it then keeps gets
// its own.
TEST_F(RasterSizes, AnAnimatedSizeDrawsNearRastersOnly) {
  EXPECT_EQ(Frame(20), 20);
  std::set<int> widths;
  for (int pixels = 21; pixels <= 120; ++pixels) widths.insert(Frame(static_cast<float>(pixels)));
  EXPECT_LE(widths.size(), 4u) << "a raster per frame";
  for (int w : widths) EXPECT_TRUE(w == 20 || w == SvgPictures::Bucket(static_cast<float>(w))) << w;
  Frame(120);
  EXPECT_EQ(Frame(120), 120);
}

// A raster keeps the picture's proportions, so a box of others (a panel stretched tall) asks for
// no more than the box's tighter side allows: an animation through such boxes draws the raster
// of a box it passed, not a size bucket of the box's looser side (several times the pixels).
TEST_F(RasterSizes, ABoxOfOtherProportionsAsksOnlyForItsTighterSide) {
  Write("Art/wide.svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)svg"
        R"svg(<rect width="200" height="100" fill="#00ff00"/></svg>)svg");
  Write("Art/tall.svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200">)svg"
        R"svg(<rect width="100" height="200" fill="#0000ff"/></svg>)svg");
  struct Case {
    const char* picture;
    float across, along;  // the box's sides as multiples of the animated size
  };
  for (const Case& c : {Case{"Art/wide.svg", 1, 3}, Case{"Art/tall.svg", 3, 1}}) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Frame(c.picture, 100 * c.across, 100 * c.along), 100);
    for (int pixels = 101; pixels <= 120; ++pixels) {
      const float p = static_cast<float>(pixels);
      EXPECT_EQ(Frame(c.picture, p * c.across, p * c.along), 100) << pixels;
    }
    Frame(c.picture, 120 * c.across, 120 * c.along);
    EXPECT_EQ(Frame(c.picture, 120 * c.across, 120 * c.along), 120);
  }
}

// A large picture goes into its texture band by band; what its pixels allow a draw (the opaque
// middle inside rounded corners at the top and the bottom, a single colour) is found across the
// bands as in the picture made whole.
TEST_F(RasterSizes, ABandedPictureLooksAsTheWholeOneDoes) {
  // One colour over the whole picture, its corners rounded by `radius`; `whole`: kept from being
  // cut into bands.
  const auto card = [](int radius, bool whole) {
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" {})svg"
        R"svg(viewBox="0 0 1080 1920"><rect width="1080" height="1920" rx="{}" )svg"
        R"svg(fill="#336699"/></svg>)svg",
        whole ? R"svg(preserveAspectRatio="xMidYMid meet" )svg" : "", radius);
  };
  Write("Art/card.svg", card(300, false));
  Write("Art/card_whole.svg", card(300, true));
  Write("Art/sheet.svg", card(0, false));
  Write("Art/sheet_whole.svg", card(0, true));
  struct Case {
    const char *banded, *whole;
  };
  for (const Case& c : {Case{"Art/card.svg", "Art/card_whole.svg"},
                        Case{"Art/sheet.svg", "Art/sheet_whole.svg"}}) {
    SCOPED_TRACE(c.banded);
    pictures_.NextFrame();
    const SvgPictures::Look* banded =
        SvgPictures::LookOf(pictures_.Texture(renderer_, c.banded, 540, 960));
    const SvgPictures::Look* made =
        SvgPictures::LookOf(pictures_.Texture(renderer_, c.whole, 540, 960));
    ASSERT_NE(banded, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(banded->opaque, made->opaque);
    EXPECT_EQ(banded->single, made->single);
    EXPECT_GT(banded->inside.w, 0);
    EXPECT_EQ(banded->inside.x, made->inside.x);
    EXPECT_EQ(banded->inside.y, made->inside.y);
    EXPECT_EQ(banded->inside.w, made->inside.w);
    EXPECT_EQ(banded->inside.h, made->inside.h);
  }
}

// Over the budget, the pictures drawn least lately go; what the last few frames drew stays
// whatever it takes, and so does a picture asked for again while hidden under a cover.
TEST_F(RasterSizes, TexturesOverTheBudgetGoLeastLatelyDrawnFirst) {
  for (const char* name : {"a", "b", "c"}) {
    Write(std::string("Art/") + name + ".svg",
          R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
          R"svg(<rect width="100" height="100" fill="#00ff00"/></svg>)svg");
  }
  pictures_.SetTextureBudget(2 * 40000);
  ASSERT_TRUE(Draw("Art/a.svg"));
  ASSERT_TRUE(Draw("Art/b.svg"));
  ASSERT_TRUE(Draw("Art/a.svg"));
  ASSERT_TRUE(Draw("Art/c.svg"));
  Frames(10);
  EXPECT_FALSE(Cached("Art/b.svg"));
  EXPECT_TRUE(Cached("Art/a.svg"));
  EXPECT_TRUE(Cached("Art/c.svg"));
  EXPECT_EQ(pictures_.TextureBytes(), 2u * 40000);
  // A raster so small that a full cache of them fits in the budget stays, over it or not.
  pictures_.NextFrame();
  ASSERT_NE(pictures_.Texture(renderer_, "Art/b.svg", 4, 4), nullptr);
  Frames(10);
  EXPECT_TRUE(pictures_.HasTexture("Art/b.svg", 4, 4));
  EXPECT_FALSE(Cached("Art/a.svg")) << "the least lately drawn large one makes room";
  EXPECT_EQ(pictures_.TextureBytes(), 40000u + 64);

  pictures_.SetTextureBudget(0);
  ASSERT_TRUE(Draw("Art/b.svg"));
  for (int i = 0; i < 5; ++i) {
    pictures_.NextFrame();
    pictures_.Prepare("Art/b.svg", 100, 100, false);
  }
  EXPECT_FALSE(Cached("Art/a.svg"));
  EXPECT_FALSE(Cached("Art/c.svg"));
  EXPECT_TRUE(Cached("Art/b.svg")) << "wanted under a cover";
  Frames(1);
  EXPECT_TRUE(Cached("Art/b.svg")) << "wanted on the last frame";
  Frames(10);
  EXPECT_FALSE(Cached("Art/b.svg"));
  EXPECT_FALSE(pictures_.HasTexture("Art/b.svg", 4, 4));
  EXPECT_EQ(pictures_.TextureBytes(), 0u);
  // Asked for ahead of a dialog to come, a cached picture is not held past the budget where
  // workers would make it again as the dialog opens (only the browser, without them, holds it).
  ASSERT_TRUE(Draw("Art/c.svg"));
  pictures_.Prepare("Art/c.svg", 100, 100);
  Frames(10);
  ASSERT_TRUE(Draw("Art/c.svg"));
  Frames(10);
  EXPECT_FALSE(Cached("Art/c.svg"));
}

// A prepared picture waits for its first draw a while whatever the budget, then goes if it never
// came.
TEST_F(RasterSizes, PreparedTexturesWaitForTheirFirstDraw) {
  pictures_.SetTextureBudget(0);
  pictures_.Prepare("Art/red.svg", 100, 100);
  Tasks::WaitIdle();
  pictures_.UploadPrepared(renderer_, 1L << 20, std::chrono::seconds(10));
  Frames(60);
  EXPECT_TRUE(Cached("Art/red.svg"));
  Frames(1000);
  EXPECT_FALSE(Cached("Art/red.svg"));
}

TEST_F(PreparedPictures, FillsThatDoNotHideEverythingKeepWhatIsBelow) {
  struct Case {
    const char* what;
    Rect rect;
    Color color;
    bool clipped;
  };
  const Case cases[] = {
      {"translucent", {0, 0, 1080, 1920}, {0, 0, 0, 254}, false},
      {"short of the edge", {1, 0, 1079, 1920}, {0, 0, 0, 255}, false},
      {"inside a clip", {0, 0, 1080, 1920}, {0, 0, 0, 255}, true},
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    Open(backend);
    SdlGraphics& g = G(backend);
    backend.BeginFrame(kBlack);
    g.FillRect(Affine{}, {0, 0, 1080, 1920}, {0, 0, 255, 255});
    if (c.clipped) g.PushClip({0, 0, 540, 1920});
    g.FillRect(Affine{}, c.rect, c.color);
    if (c.clipped) g.PopClip();
    // The blue below shows through (or beside) the fill.
    Color left = backend.PixelAt(0, 480), right = backend.PixelAt(539, 480);
    EXPECT_TRUE(left.b > 0 || right.b > 0) << c.what;
  }
}

}  // namespace
}  // namespace tarvex::engine
