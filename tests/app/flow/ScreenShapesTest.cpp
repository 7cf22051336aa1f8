// The screens on phone and tablet shapes from 3:4 to 9:21: the header against the top, the
// controls against the bottom, the board in between, and nothing on top of anything else. Each
// shot is written to $TARVEX_SHOTS_DIR when it is set, for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/flow/FlowFixture.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// The canvas box of every active node in the subtree that draws something.
engine::Rect Bounds(const engine::Node& node) {
  engine::Rect box = node.WorldRect();
  bool any = false;
  std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
    if (!n.ActiveSelf()) return;
    if (n.ChildCount() == 0) {
      engine::Rect r = n.WorldRect();
      if (!any) {
        box = r;
        any = true;
      }
      float x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
      box.x = std::min(box.x, r.x);
      box.y = std::min(box.y, r.y);
      box.w = x1 - box.x;
      box.h = y1 - box.y;
    }
    for (std::size_t i = 0; i < n.ChildCount(); ++i) walk(*n.Child(i));
  };
  walk(node);
  return box;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Show(const engine::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + "]";
}

struct Shape {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Shape kShapes[] = {{540, 960}, {720, 1560}, {1080, 2400}, {768, 1024}};

class ScreenShapes : public FlowTest, public ::testing::WithParamInterface<Shape> {
 protected:
  ScreenShapes() { UseSurface(GetParam().width, GetParam().height); }

  engine::Node& Get(const std::string& path) {
    engine::Node* node = app().Find(path);
    if (!node) ADD_FAILURE() << "no node " << path;
    static engine::Node none;
    return node ? *node : none;
  }
  engine::Rect Canvas() { return {0, 0, app().CanvasSize().x, app().CanvasSize().y}; }

  void Shot(const std::string& screen) {
    const char* dir = std::getenv("TARVEX_SHOTS_DIR");
    std::filesystem::path out =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "tarvex-shapes";
    std::filesystem::create_directories(out);
    auto file = out / (screen + "-" + GetParam().Name() + ".png");
    EXPECT_TRUE(app().Screenshot(file)) << file;
  }

  void ExpectInside(const engine::Rect& r, const char* what) {
    engine::Rect c = Canvas();
    EXPECT_TRUE(r.x >= c.x - 1 && r.y >= c.y - 1 && r.x + r.w <= c.x + c.w + 1 &&
                r.y + r.h <= c.y + c.h + 1)
        << what << " " << Show(r) << " leaves the screen " << Show(c);
  }
  void ExpectApart(const std::vector<std::pair<const char*, engine::Rect>>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ExpectInside(parts[i].second, parts[i].first);
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
            << parts[i].first << " " << Show(parts[i].second) << " lies on " << parts[j].first
            << " " << Show(parts[j].second);
      }
    }
  }

  // Header near the top edge, controls near the bottom, the board between them, centred.
  void ExpectGameLayout(const std::string& header) {
    engine::Rect c = Canvas();
    engine::Rect top = Get("MainController/Game/Board/HeaderArea/" + header).WorldRect();
    engine::Rect tiles = Get("MainController/Game/Board/Tiles").WorldRect();
    engine::Rect controls = Bounds(Get("MainController/Game/Board/Buttons"));
    ExpectApart({{"header", top}, {"board", tiles}, {"controls", controls}});
    EXPECT_GT(top.y + top.h, c.h - 0.05f * c.h) << "the header hangs from the top";
    EXPECT_NEAR(top.w, c.w, 1) << "the header runs from edge to edge";
    EXPECT_LT(controls.y, 0.2f * c.h) << "the controls stand at the bottom";
    // The band between header and controls holds the board in its middle, as large as fits:
    // it meets the screen's sides or the band's ends.
    engine::Rect band = board()->PlayArea();
    EXPECT_LE(band.y + band.h, top.y + 1);
    EXPECT_GT(band.y + band.h, top.y - 0.05f * c.h) << "the band starts under the header";
    EXPECT_LE(controls.y + controls.h, band.y + 1);
    EXPECT_NEAR(tiles.x + tiles.w / 2, c.w / 2, 1);
    EXPECT_NEAR(tiles.y + tiles.h / 2, band.y + band.h / 2, 1) << "the board sits in the middle";
    EXPECT_TRUE(tiles.w >= 0.9f * c.w || tiles.h >= 0.8f * band.h) << Show(tiles);
  }
};

TEST_P(ScreenShapes, HomeKeepsTitleAtTheTopAndSmallButtonsAtTheBottom) {
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  app().StepSeconds(1);
  Shot("home");
  engine::Rect c = Canvas();
  engine::Rect title = Bounds(Get("HomeController/Page/Title"));
  engine::Rect small = Bounds(Get("HomeController/Page/buttons"));
  ExpectApart({{"title", title},
               {"play", Bounds(Get("HomeController/Page/playButton"))},
               {"modes", Bounds(Get("HomeController/Page/modes"))},
               {"small buttons", small}});
  EXPECT_GT(title.y + title.h, 0.85f * c.h);
  EXPECT_LT(small.y, 0.15f * c.h);
  // The row of small buttons stands in the middle, first to last.
  engine::Rect first = Get("HomeController/Page/buttons/ToggleMusic").WorldRect();
  engine::Rect last = Get("HomeController/Page/buttons/ButtonShop").WorldRect();
  EXPECT_NEAR((first.x + last.x + last.w) / 2, c.w / 2, 1) << Show(first) << " " << Show(last);
  // The calendar and the trophy keep to the top corner, clear of the title, however tall.
  engine::Rect titleText = Get("HomeController/Page/Title/TitleText").WorldRect();
  for (const char* corner : {"DailyChallengeButton", "AchievementButton"}) {
    engine::Rect r = Get(std::string("HomeController/Page/") + corner).WorldRect();
    EXPECT_GT(r.y, titleText.y + titleText.h / 2) << corner << " " << Show(r);
    EXPECT_LT(c.h - r.y, 0.25f * c.h) << corner << " " << Show(r);
  }
}

TEST_P(ScreenShapes, TheGameScreenAndTheWinDialogFitTheScreen) {
  AddLevel(Mode::Classic, 0, 0, kOneSlide);
  OpenLevel("Classic", 0, 0);
  app().StepSeconds(1);
  Shot("game");
  ExpectGameLayout("GameHeader");
  MainController::instance->CompleteBySkip();  // won at once: no frames of the ball's roll
  WaitForDialog(3);
  app().StepSeconds(1.5f);  // the stars have landed
  Shot("win");
  ExpectInside(Bounds(Get("DialogController/WinDialog/Panel")), "win dialog");
}

TEST_P(ScreenShapes, TheSecondChanceKeepsOffTheHeaderAndTheControls) {
  AddLevel(Mode::Challenge, 0, 0, kSlideUp);
  AddLevel(Mode::Challenge, 0, 1, kSlideDown);
  OpenLevel("Challenge", 0, 0, [] { CurrencyController::SetBalance(5); });
  app().StepSeconds(0.5f);
  ExpectGameLayout("ChallengeGameHeader");
  MainController::instance->OnFailed();
  app().StepSeconds(4);  // every part has come on
  Shot("second-chance");
  const std::string page = "MainController/ChallengeResurrectPage/GroupContent/";
  ExpectApart(
      {{"header", Get("MainController/Game/Board/HeaderArea/ChallengeGameHeader").WorldRect()},
       {"banner", Bounds(Get(page + "GroupBanner"))},
       {"clock", Bounds(Get(page + "GroupClock"))},
       {"offer", Bounds(Get(page + "GroupButtonOk"))},
       {"no thanks", Bounds(Get(page + "GroupButtonNo"))},
       {"controls", Bounds(Get("MainController/Game/Board/Buttons"))}});
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return "s" + info.param.Name();
                         });

}  // namespace
}  // namespace tarvex::testing
