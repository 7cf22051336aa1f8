/*
 * Checks how ScreenQuery finds tappable elements by the text they show, and how it describes the
 * node tree as JSON. SetUp builds a canvas, scene, page and two buttons; Found runs a query over
 * the scene and turns the nodes it returns into paths. The tests change the tree and look at what
 * is still found or listed.
 */
#include "engine/ui/ScreenQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"

namespace tarvex::engine {
namespace {

// A 1080 x 1920 canvas with a scene layer holding a "Page" of two labelled buttons.
class ScreenQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_.SetPivot({0, 0});
    canvas_.SetSize({1080, 1920});
    scene_ = canvas_.Create<Node>("Scene");
    scene_->SetPivot({0, 0});
    scene_->SetStretch();
    page_ = scene_->Create<Node>("Page");
    // With this pivot and the stretch over the whole canvas, button positions in the page's units
    // are canvas positions too.
    page_->SetPivot({0, 0});
    page_->SetStretch();
    play_ = AddButton("Play", "PLAY", {540, 800});
    shop_ = AddButton("Shop", "SHOP", {540, 500});
  }
  Button* AddButton(const std::string& name, const std::string& label, Vec2 at) {
    Button* b = page_->Create<Button>(name);
    b->SetSize({300, 120});
    b->SetLocalPosition(at);
    b->SetRaycastTarget(true);
    b->SetLabel(label);
    return b;
  }
  std::vector<std::string> Found(const std::string& label) {
    ScreenQuery query(canvas_, {scene_});
    std::vector<std::string> paths;
    // Paths start below the scene layer given to the query, hence "Page/Play" without "Scene".
    for (Node* n : query.TouchableWithText(label)) paths.push_back(query.PathOf(*n));
    return paths;
  }

  Node canvas_;
  Node* scene_ = nullptr;
  Node* page_ = nullptr;
  Button* play_ = nullptr;
  Button* shop_ = nullptr;
};

TEST_F(ScreenQueryTest, ALabelledButtonIsFoundOnceAsTheButton) {
  EXPECT_EQ(Found("PLAY"), std::vector<std::string>{"Page/Play"});
  EXPECT_TRUE(Found("Play").empty()) << "a node's name is not its shown text";
}

TEST_F(ScreenQueryTest, ElementsAPlayerCannotTapAreNotFound) {
  struct Case {
    const char* name;
    void (*spoil)(Node& page, Button& play);
  };
  const Case cases[] = {
      {"inactive", [](Node&, Button& b) { b.SetActive(false); }},
      {"inside an inactive group", [](Node& page, Button&) { page.SetActive(false); }},
      {"not interactable", [](Node&, Button& b) { b.SetInteractable(false); }},
      {"group not interactable", [](Node& page, Button&) { page.SetInteractable(false); }},
      {"faded out", [](Node&, Button& b) { b.SetAlpha(0); }},
      {"off the screen",
       [](Node&, Button& b) {
         // The button is 300 wide and centred on its position, so it spans -1150 to -850, wholly
         // left of the canvas.
         b.SetLocalPosition({-1000, 800});
       }},
      {"covered by a blocker",
       [](Node& page, Button&) {
         // Added after the buttons, so it lies over them and takes the hit first.
         Node* blocker = page.Create<Node>("Blocker");
         blocker->SetPivot({0, 0});
         blocker->SetStretch();
         blocker->SetRaycastTarget(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last pass's tree leaves the canvas before SetUp builds a new one, so a change made by
    // one case cannot reach the next; page_ and play_ then point at the new nodes.
    canvas_.Child(0)->Detach();
    SetUp();
    c.spoil(*page_, *play_);
    EXPECT_TRUE(Found("PLAY").empty());
  }
}

TEST_F(ScreenQueryTest, AHitTextThatAnswersNoClickIsNotTouchable) {
  Text* title = page_->Create<Text>("Title", "PAUSED");
  title->SetSize({600, 100});
  title->SetLocalPosition({540, 1500});
  // The text does take hits; what keeps it out of the result is that nothing there answers a
  // click.
  title->SetRaycastTarget(true);
  EXPECT_TRUE(Found("PAUSED").empty());
}

TEST_F(ScreenQueryTest, TwoElementsShowingOneTextAreBothFound) {
  shop_->SetLabel("PLAY");
  EXPECT_EQ(Found("PLAY"), (std::vector<std::string>{"Page/Play", "Page/Shop"}));
}

TEST_F(ScreenQueryTest, TheDumpListsPathsKindsTextsAndStates) {
  shop_->SetInteractable(false);
  // Unlike the search, the dump keeps inactive nodes and marks them.
  play_->Label()->SetActive(false);
  nlohmann::json dump = ScreenQuery(canvas_, {scene_}).Dump();
  EXPECT_EQ(dump["canvas"], nlohmann::json({1080, 1920}));
  ASSERT_EQ(dump["nodes"].size(), 1u);
  const nlohmann::json& page = dump["nodes"][0];
  EXPECT_EQ(page["path"], "Page");
  ASSERT_EQ(page["children"].size(), 2u);
  const nlohmann::json& play = page["children"][0];
  EXPECT_EQ(play["path"], "Page/Play");
  EXPECT_EQ(play["kind"], "Button");
  // 540 - 300 / 2 = 390 and 800 - 120 / 2 = 740: the lower-left corner, then width and height.
  EXPECT_EQ(play["rect"], nlohmann::json({390, 740, 300, 120}));
  EXPECT_EQ(play["children"][0]["kind"], "Text");
  EXPECT_EQ(play["children"][0]["text"], "PLAY");
  EXPECT_EQ(play["children"][0]["active"], false);
  const nlohmann::json& shop = page["children"][1];
  EXPECT_EQ(shop["interactable"], false);
  EXPECT_EQ(shop["children"][0]["path"], "Page/Shop/Label");
  // The button alone was switched off; its label reports the state it inherits.
  EXPECT_EQ(shop["children"][0]["interactable"], false);
}

}  // namespace
}  // namespace tarvex::engine
