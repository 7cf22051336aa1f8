// The play command and the first scene, driven as a player or a script would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/PlaySession.h"
#include "engine/base/TempDir.h"
#include "engine/sdl/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "screens/LoadingController.h"
#include "support/RunCommand.h"
#include "support/TestApp.h"

namespace tarvex {
namespace {

using testing::RunCommand;

TEST(LoadingScene, ShowsTitleAndCountsProgressToOneHundred) {
  testing::TestApp t({.startScene = 0});
  // The cast gives null for a missing node as well as for one that is not a Text, so the assertion
  // covers both.
  auto* title = dynamic_cast<engine::Text*>(t.Find("Loading/LoadingPage/Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->String(), "Tarvex Ball");
  auto* progress = dynamic_cast<engine::Text*>(t.Find("Loading/LoadingPage/progressText"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->String(), "0%");

  // Half a second of waiting, the ball's quarter-second rise, then two seconds of in-out sine:
  // halfway is 50%.
  t.StepSeconds(1.75f);
  EXPECT_EQ(progress->String(), "50%");
  // That makes 2.85 seconds in all, just past the 2.75 at which the count ends.
  t.StepSeconds(1.1f);
  EXPECT_EQ(progress->String(), "100%");
}

// Measures the distance between the lowest and highest positions over 120 frames, so the test does
// not depend on where the ball rests or at which point of the bounce it starts.
TEST(LoadingScene, BallKeepsBouncing) {
  testing::TestApp t({.startScene = 0});
  engine::Node* ball = t.Find("Loading/LoadingPage/ElasticBall");
  ASSERT_NE(ball, nullptr);
  // Each bound starts at the far opposite end, so the first frame replaces both.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 120; ++i) {
    t.StepFrames(1);
    low = std::min(low, ball->LocalPosition().y);
    high = std::max(high, ball->LocalPosition().y);
  }
  EXPECT_GT(high - low, 150.0f);
}

TEST(LoadingScene, ScreenshotShowsTheTitleOverTheBackground) {
  testing::TestApp t({.startScene = 0});
  // Long enough for the progress count, which takes 2.75 seconds, to have finished.
  t.StepSeconds(3);
  auto png = t.DataDir() / "shot.png";
  ASSERT_TRUE(t.Screenshot(png));
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
  // The background is dark blue; the title's cream letters sit a quarter down the screen.
  engine::Color corner = t.Backend().PixelAt(5, 950);
  EXPECT_LT(corner.r, 80);
  EXPECT_GT(corner.b, corner.r);
  int cream = 0;
  // Samples 340 pixels along one row through the title. The gaps between letters show the
  // background, so only more than 20 of them have to be cream.
  for (int x = 100; x < 440; ++x) {
    engine::Color c = t.Backend().PixelAt(x, 222);
    if (c.r > 220 && c.g > 210 && c.b > 160) ++cream;
  }
  EXPECT_GT(cream, 20);
}

// Either case of the separator is accepted. A missing side, a zero, a negative number, another
// separator and an oversized number are each refused.
TEST(PlayCommand, WindowSizeParsing) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"x960", false, 0, 0},
               {"540x", false, 0, 0},       {"0x960", false, 0, 0},          {"-5x9", false, 0, 0},
               {"540*960", false, 0, 0},    {"99999999x1", false, 0, 0}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(app::ParseWindowSize(c.text, w, h), c.ok) << c.text;
    // The sizes are compared only after a success, so the test promises nothing about what a
    // refused text leaves in w and h.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

TEST(PlayCommand, HeadlessRunWritesAScreenshot) {
  auto dir =
      std::filesystem::temp_directory_path() / ("tarvex-play-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto png = dir / "s.png";
  auto r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds 1 --screenshot " +
                      png.string() + " --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
  std::filesystem::remove_all(dir);
}

TEST(PlayCommand, WithoutADisplaySaysHowToRunHeadless) {
  // Both variables are removed so that the test behaves the same on a desktop, where a display
  // would otherwise be found.
  auto r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TARVEX_EXE) +
                      " play --data-dir " +
                      (std::filesystem::temp_directory_path() / "tarvex-nodisplay").string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// The second command is a new process, so it can learn of the language only from what the first
// one stored in the data folder.
TEST(PlayCommand, ALanguageAskedForIsKeptAsThePlayersChoice) {
  // A folder of its own: two suites run side by side must not share the stored choice.
  engine::testing::TempDir temp;
  const auto dir = temp.Path();
  auto r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds 1 --language Japanese" +
                      " --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = RunCommand(std::string(TARVEX_EXE) + " prefs dump --data-dir " + dir.string());
  const auto stored = r.output.find("\"suggest_language\":");
  ASSERT_NE(stored, std::string::npos) << r.output;
  // Cuts the dump from the key to the next closing brace, so the number looked for below has to
  // belong to this entry and not to another preference.
  const std::string entry = r.output.substr(stored, r.output.find('}', stored) - stored);
  EXPECT_NE(entry.find("\"decoded\":22"), std::string::npos) << "Japanese is 22: " << entry;
  std::filesystem::remove_all(dir);
}

TEST(PlayCommand, BadOptionsAreClearErrors) {
  auto r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds 1 --window big");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("WxH"), std::string::npos) << r.output;
  r = RunCommand(std::string(TARVEX_EXE) + " play --headless");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--seconds"), std::string::npos) << r.output;
  r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds 1 --language Klingon");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("not a language name"), std::string::npos) << r.output;
  // Covers both ends of the range and the values that are not finite. NaN needs a case of its own
  // because every ordered comparison with it is false, so a plain test for too small or too large
  // would let it through.
  for (const char* seconds : {"nan", "-1", "inf", "1e9"}) {
    r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds " + seconds);
    EXPECT_EQ(r.exitCode, 2) << seconds;
    EXPECT_NE(r.output.find("must be a number of seconds above 0 and at most 86400"),
              std::string::npos)
        << r.output;
    // The refusal has to stay a short message, without a long help text around it.
    EXPECT_LT(r.output.size(), 200u) << r.output;
  }
}

// Settings without the store's salts are a one-line error naming the field, never an abort.
TEST(PlayCommand, SettingsWithoutSaltsAreAClearError) {
  engine::testing::TempDir dir;
  // The copy below creates only the last folder of its target, so the parent has to exist first.
  // Without the recursive option it takes the files directly in Config and no subfolders.
  std::filesystem::create_directories(dir.Path() / "content");
  std::filesystem::copy(std::filesystem::path(TARVEX_CONTENT_DIR) / "Config",
                        dir.Path() / "content" / "Config");
  auto settingsFile = dir.Path() / "content" / "Config" / "settings.json";
  // The reading stream is a temporary and is closed once parsing ends, before the same file is
  // opened again for writing.
  auto settings = nlohmann::json::parse(std::ifstream(settingsFile));
  // One field is removed and the rest stays as shipped, so the error can only be about this one.
  settings["cplayerprefs"].erase("pbkdf2Salt");
  std::ofstream(settingsFile) << settings.dump();
  auto r = RunCommand(std::string(TARVEX_EXE) + " play --headless --seconds 1 --content " +
                      (dir.Path() / "content").string() + " --data-dir " +
                      (dir.Path() / "data").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  // The message has to give the field's full path, section included.
  EXPECT_NE(r.output.find("cplayerprefs.pbkdf2Salt"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tarvex
