// The common buttons and settings switches, and the store and social links.
#include <gtest/gtest.h>

#include "engine/base/Device.h"
#include "screens/ButtonPlay.h"
#include "screens/ButtonQuitGame.h"
#include "screens/ButtonRate.h"
#include "screens/CUtils.h"
#include "screens/Music.h"
#include "screens/ScreensFixture.h"
#include "screens/Sound.h"
#include "screens/TestScreen.h"
#include "screens/ToggleMusic.h"
#include "screens/ToggleSound.h"

namespace tarvex {
namespace {

// Places each common button or switch on a bare screen, taps it and checks its effect: a scene
// change, an opened address, a stored setting or a quit request. Place and Click work as a pair,
// since a tap needs a button that is already laid out. Opened addresses are read back from
// engine::Device, and effects and muting from the fixture's audio object.
class Buttons : public testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    testing::RegisterTestScreen(App(), 6, "Home");
    testing::RegisterTestScreen(App(), 8, "SelectLevel");
    // Starting on scene 8 makes the move to scene 6 visible in the scene button test.
    App().Scenes().LoadScene(8);
    app->StepSeconds(0.3f);
  }
  // Gives the button a size and a position and steps one frame, so that its world position is
  // settled before a tap aims at it. It returns its argument so that creating, placing and
  // clicking can be nested.
  template <typename T>
  T* Place(T* button) {
    button->SetSize({200, 200});
    button->SetAnchor({0.5f, 0.3f});
    app->StepFrames(1);
    return button;
  }
  void Click(engine::Node* button) { app->Tap(button->WorldPosition()); }
};

TEST_F(Buttons, SceneButtonWithNoIndexSetGoesHome) {
  auto* button = Place(App().SceneRoot().Create<ButtonPlay>());
  Click(button);
  app->StepFrames(2);
  EXPECT_EQ(App().Scenes().activeSceneIndex(), 6);
  EXPECT_EQ(audio.sounds, std::vector<std::string>{"Button"});
}

TEST_F(Buttons, RatingOpensTheStorePageAsOneAddressAndRemembersIt) {
  EXPECT_FALSE(CUtils::IsGameRated());
  Click(Place(App().SceneRoot().Create<ButtonRate>()));
  ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Device::OpenedUrls()[0],
            "https://play.google.com/store/apps/details?id=com.tarvex.ball");
  EXPECT_TRUE(CUtils::IsGameRated());
}

// Ids are percent-encoded into the address: a space becomes %20, & becomes %26, = becomes %3D and
// ; becomes %3B. The id therefore stays one path part or one query value.
TEST_F(Buttons, PageIdsCannotChangeTheAddressAroundThem) {
  CUtils::LikeFacebookPage("tarvex ball&x=1");
  CUtils::OpenStore("com.x;rm -rf");
  ASSERT_EQ(engine::Device::OpenedUrls().size(), 2u);
  EXPECT_EQ(engine::Device::OpenedUrls()[0], "https://www.facebook.com/tarvex%20ball%26x%3D1");
  EXPECT_EQ(engine::Device::OpenedUrls()[1],
            "https://play.google.com/store/apps/details?id=com.x%3Brm%20-rf");
  // The stored key uses the id as it was passed in, not its encoded form.
  EXPECT_TRUE(CPlayerPrefs::GetBool("like_page_tarvex ball&x=1", false));
  CUtils::OpenStore("");
  EXPECT_EQ(engine::Device::OpenedUrls().size(), 2u) << "no page without an id";
}

TEST_F(Buttons, MusicSwitchShowsAndFlipsTheStoredSetting) {
  // Stored as off before the switch exists, so its first picture must come from the setting and
  // not from a default.
  Music::Instance()->SetEnabled(false, false);
  auto* toggle = Place(App().SceneRoot().Create<ToggleMusic>());
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(toggle->Picture(), "Art/Dialogs/music_off.svg");
  Click(toggle);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(Music::IsEnabled());
  EXPECT_EQ(toggle->Picture(), "Art/Dialogs/music_on.svg");
}

TEST_F(Buttons, SoundSwitchMutesEffects) {
  auto* toggle = Place(App().SceneRoot().Create<ToggleSound>());
  EXPECT_TRUE(toggle->IsOn());
  Click(toggle);
  EXPECT_FALSE(Sound::IsEnabled());
  EXPECT_TRUE(audio.effectsMuted);
}

TEST_F(Buttons, QuitButtonEndsTheApplication) {
  Click(Place(App().SceneRoot().Create<ButtonQuitGame>()));
  // Quitting only raises a request on the application, which is why the test can still run and
  // read it.
  EXPECT_TRUE(App().QuitRequested());
}

}  // namespace
}  // namespace tarvex
