// Home, world selection and level selection: which buttons are open, what they show and where
// they lead.
#include <gtest/gtest.h>

#include "app/flow/FlowFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "persistence/Prefs.h"
#include "screens/LevelItem.h"
#include "screens/SelectLevelControler.h"
#include "screens/WorldController.h"
#include "screens/WorldItem.h"

namespace tarvex::testing {
namespace {

using Mode = Level::LevelMode;

// Opens the home, world and level screens with chosen stored progress, taps their entries and
// checks what they show and which scene becomes active. Prefs is both the input and part of the
// result: a test writes unlocked levels, stars and positions before the screen is built, then
// reads back the current mode, world and level after a tap. OpenScreen does the preparation and
// TapCentre the tap, each stepping time so that entry animations and scene changes can finish.
// Opening a screen again builds new entries, so they are fetched anew from the controller after
// each opening.
class Navigation : public FlowTest {
 protected:
  // Home is recorded as already entered once, since a first visit would go straight into a Star
  // level. The count is set before prepare runs, so a test's own preparation has the last word.
  void OpenScreen(int scene, const std::function<void()>& prepare) {
    Open(scene, [&] {
      CUtils::SetNumofEnterScene(HomeController::kSceneName, 1);
      prepare();
    });
    app().StepSeconds(1.5f);  // the entries have slid in
  }
  void TapCentre(engine::Node& node) {
    // The tap goes to a point on the canvas, not to the node: a rect at x 100 and 200 wide is
    // tapped at x 200. The entry therefore has to be in view for the tap to land on it.
    engine::Rect r = node.WorldRect();
    app().Tap({r.x + r.w / 2, r.y + r.h / 2});
    app().StepSeconds(0.5f);
  }
};

TEST_F(Navigation, WorldEntriesShowProgressOrALock) {
  OpenScreen(kWorldScene, [] {
    SetPosition("Classic", 0, 0);
    // Levels count from 0, so an unlocked level of 60 means all of 0 to 59 are passed and the
    // entry reads 60/60.
    Prefs::SetUnlockedLevel("Classic", 0, 60);
    Prefs::UnlockWorld("Classic", 1);
    Prefs::SetUnlockedLevel("Classic", 1, 0);
    Prefs::UnlockWorld("Classic", 3);  // open without its predecessor finished
  });
  ASSERT_NE(WorldController::instance, nullptr);
  const auto& items = WorldController::instance->items();
  ASSERT_EQ(items.size(), 20u);
  struct Case {
    int world;
    bool unlocked;
    const char* progress;  // when unlocked
    const char* name;
  };
  // A count of zero is wrapped in a colour tag while 60 stands plain, so the expected strings
  // include the markup.
  const Case cases[] = {
      {0, true, "60/60", "Cosmic"}, {1, true, "<color=#e30707>0</color>/60", "Galaxy"},
      {2, false, "", "Earth"},      {3, true, "<color=#e30707>0</color>/60", "Venus"},
      {19, false, "", "Aries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    WorldItem& item = *items[static_cast<std::size_t>(c.world)];
    EXPECT_EQ(item.world(), c.world);
    EXPECT_EQ(item.isUnlocked(), c.unlocked);
    EXPECT_EQ(item.lockedImage()->ActiveSelf(), !c.unlocked);
    EXPECT_EQ(item.progress()->ActiveSelf(), c.unlocked);
    if (c.unlocked) {
      EXPECT_EQ(item.progress()->String(), c.progress);
    }
    EXPECT_EQ(item.worldName()->String(), c.name);
    EXPECT_EQ(item.worldName()->TextColor().r, c.unlocked ? 0x30 : 0x99);
  }
}

TEST_F(Navigation, AModeListsItsOwnWorlds) {
  OpenScreen(kWorldScene, [] { SetPosition("Moving", 0, 0); });
  EXPECT_EQ(WorldController::instance->items().size(), 8u);
}

TEST_F(Navigation, TheWorldListOpensAtTheCurrentWorld) {
  struct Case {
    int world;
    float normalized;  // 1 = the top of the list in view
  };
  // Worlds outside the list are held to its ends: -3 opens at the top like world 0, and 40 opens
  // at the bottom like world 19.
  const Case cases[] = {{0, 1}, {-3, 1}, {19, 0}, {40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    OpenScreen(kWorldScene, [&] { SetPosition("Classic", c.world, 0); });
    EXPECT_NEAR(WorldController::instance->scrollRect()->NormalizedPosition().y, c.normalized,
                1e-3f);
  }
  // A world in the middle sits in the middle of the view.
  OpenScreen(kWorldScene, [] { SetPosition("Classic", 10, 0); });
  WorldController& worlds = *WorldController::instance;
  float middle = worlds.scrollRect()->WorldRect().y + worlds.scrollRect()->WorldRect().h / 2;
  // Half an entry pitch of slack: world 10 must be the entry nearest the middle of the view, not
  // exactly centred in it.
  EXPECT_NEAR(worlds.items()[10]->WorldPosition().y, middle, WorldController::kPitch / 2);
}

TEST_F(Navigation, OnlyAnOpenWorldLeadsToItsLevels) {
  // No world is unlocked here, which shows that world 0 is open from the start while world 1 is
  // not.
  OpenScreen(kWorldScene, [] { SetPosition("Classic", 0, 0); });
  TapCentre(*WorldController::instance->items()[1]);
  EXPECT_EQ(ActiveScene(), kWorldScene) << "world 1 is locked";
  TapCentre(*WorldController::instance->items()[0]);
  app().StepSeconds(0.5f);
  EXPECT_EQ(ActiveScene(), kLevelScene);
  EXPECT_EQ(Prefs::currentWorld(), 0);
}

TEST_F(Navigation, LevelButtonsShowPassedCurrentAndLockedLevels) {
  OpenScreen(kLevelScene, [] {
    SetPosition("Star", 2, 0);
    // With 5 unlocked in this world, levels 0 to 4 are passed, 5 is the current one and 6 onwards
    // are locked.
    Prefs::SetUnlockedLevel("Star", 2, 5);
    // The arguments are world, level and stars, so the next line gives level 1 of world 2 two
    // stars.
    Prefs::SetNumStar(2, 0, 3);
    Prefs::SetNumStar(2, 1, 2);
    Prefs::SetNumStar(2, 2, 0);
  });
  auto* screen = dynamic_cast<SelectLevelControler*>(app().Find("SelectLevelControler"));
  ASSERT_NE(screen, nullptr);
  const auto& items = screen->items();
  ASSERT_EQ(items.size(), 60u);
  struct Case {
    int level;
    const char* picture;
    bool open;
    int starsShown;  // -1: the star row is hidden
  };
  // Zero stars and no star row are different results: level 2 is passed and shows its row with no
  // star lit, while the current level 5 hides the row altogether.
  const Case cases[] = {
      {0, LevelItem::passed, true, 3},   {1, LevelItem::passed, true, 2},
      {2, LevelItem::passed, true, 0},   {5, LevelItem::current, true, -1},
      {6, LevelItem::locked, false, -1}, {59, LevelItem::locked, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelItem& item = *items[static_cast<std::size_t>(c.level)];
    EXPECT_EQ(item.level(), c.level);
    EXPECT_EQ(item.Picture(), c.picture);
    EXPECT_EQ(item.Interactable(), c.open);
    EXPECT_EQ(item.levelName()->ActiveSelf(), c.open);
    // Labels count from 1, so level 5 reads "6". The text is set on locked entries too, although
    // their label is hidden.
    EXPECT_EQ(item.levelName()->String(), std::to_string(c.level + 1));
    EXPECT_EQ(item.starsBack()->ActiveSelf(), c.open);
    EXPECT_EQ(item.stars()->ActiveSelf(), c.starsShown >= 0);
    if (c.starsShown >= 0) {
      // Stars light from the left: with 2 to show, stars 0 and 1 are active and star 2 is not.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(item.star(i)->ActiveSelf(), i < c.starsShown) << i;
    }
  }
}

TEST_F(Navigation, ALockedLevelIgnoresTapsAndTheCurrentOneStartsTheGame) {
  // The level has to exist before the tap on entry 5, which loads it into the board.
  AddLevel(Mode::Classic, 0, 5, kOneSlide);
  OpenScreen(kLevelScene, [] {
    SetPosition("Classic", 0, 0);
    Prefs::SetUnlockedLevel("Classic", 0, 5);
  });
  auto* screen = dynamic_cast<SelectLevelControler*>(app().Find("SelectLevelControler"));
  ASSERT_NE(screen, nullptr);
  TapCentre(*screen->items()[6]);
  EXPECT_EQ(ActiveScene(), kLevelScene);
  // The tap on locked entry 6 must not only stay on this screen but also leave the stored level
  // untouched.
  EXPECT_EQ(Prefs::currentLevel(), 0);
  TapCentre(*screen->items()[5]);
  app().StepSeconds(0.5f);
  EXPECT_EQ(ActiveScene(), kGameScene);
  EXPECT_EQ(Prefs::currentLevel(), 5);
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(board()->level().size, 3);
}

TEST_F(Navigation, TheFirstVisitHomeGoesStraightIntoAStarLevel) {
  AddLevel(Mode::Star, 0, 0, kOneSlide);
  // Opened directly rather than through OpenScreen, which would record an earlier visit and so
  // prevent the jump into the game.
  Open(kHomeScene);
  app().StepSeconds(0.5f);
  // Before the variant is known the old-look index is used; both carry the game screen.
  EXPECT_NE(MainController::instance, nullptr);
  EXPECT_EQ(Prefs::currentMode(), "Star");
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(board()->level().mode, Mode::Star);
}

TEST_F(Navigation, ModeButtonsOpenTheirWorlds) {
  const char* modes[] = {"Classic", "Star", "Rotation", "Moving"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    // The tap in the previous round left the home screen, so it is opened again for each mode.
    OpenScreen(kHomeScene, [] {});
    ASSERT_TRUE(app().TapNode(std::string("HomeController/Page/modes/") + mode));
    app().StepSeconds(0.5f);
    EXPECT_EQ(ActiveScene(), kWorldScene);
    EXPECT_EQ(Prefs::currentMode(), mode);
  }
  // No button leads to features this build does not have.
  EXPECT_FALSE(app().Find("HomeController/Page/modes/challengeModeLine") &&
               app().Find("HomeController/Page/modes/challengeModeLine")->ActiveInHierarchy());
}

TEST_F(Navigation, PlayContinuesAtTheStoredPosition) {
  struct Case {
    const char* name;
    int world;
    int scene;
  };
  // Rotation's worlds are numbered 0 to 9, so world 10 lies one past the end. There is no level to
  // play there and the world list opens instead, but the stored position is still taken over
  // unchanged.
  const Case cases[] = {
      {"inside the worlds", 1, kGameScene},
      {"after the last world", 10, kWorldScene},  // Rotation has 10 worlds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLevel(Mode::Rotation, c.world, 7, kOneSlide);
    OpenScreen(kHomeScene, [&] {
      // The current position is deliberately different from the one to continue at, so the checks
      // on mode, world and level pass only if the play button has copied the stored values.
      SetPosition("Classic", 0, 0);
      Prefs::setContinuePlayMode("Rotation");
      Prefs::setContinuePlayWorld(c.world);
      Prefs::setContinuePlayLevel(7);
    });
    ASSERT_TRUE(app().TapNode("HomeController/Page/playButton"));
    app().StepSeconds(0.5f);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(Prefs::currentMode(), "Rotation");
    EXPECT_EQ(Prefs::currentWorld(), c.world);
    EXPECT_EQ(Prefs::currentLevel(), 7);
  }
}

}  // namespace
}  // namespace tarvex::testing
