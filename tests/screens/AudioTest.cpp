// Music track changes with their fade, the shared background-track rule, and the stored switches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/Music.h"
#include "screens/ScreensFixture.h"
#include "screens/Sound.h"
#include "screens/Utils.h"

namespace tarvex {
namespace {

// Drives Music and Sound against the fixture's audio object, which keeps the current track, the
// list of track starts, the volume, the effects played and the mute state. Requests go in through
// the two components, or through the shared Utils::SetMusic rule, and the tests step time and read
// the result from that object. Track changes take time because of the fade, so most checks come
// only after a step. The on/off switches are also checked in the stored preferences.
class Audio : public testing::ScreensTest {
 protected:
  // The extra frame after creating both nodes lets them enter the running scene before a test uses
  // them.
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    music = App().SceneRoot().Create<Music>();
    sound = App().SceneRoot().Create<Sound>();
    app->StepFrames(1);
  }
  // Volumes seen every 0.1 s, half a step after each fade step; ends just after the last step.
  std::vector<float> VolumesOverFade(int samples) {
    std::vector<float> seen;
    // The first fade step comes at once and the others every 0.1 s, so this offset puts the
    // samples at 0.05, 0.15 and so on up to 0.45 s, clear of the moments when the volume changes.
    app->StepSeconds(0.05f);
    for (int i = 0; i < samples; ++i) {
      if (i > 0) app->StepSeconds(0.1f);
      seen.push_back(audio.MusicVolume());
    }
    return seen;
  }
  Music* music = nullptr;
  Sound* sound = nullptr;
};

TEST_F(Audio, TrackChangeFadesOutInFiveStepsBeforeSwitching) {
  music->Play(Music::Type::Background1);
  app->StepSeconds(1);
  ASSERT_EQ(audio.music, "Background1");
  ASSERT_FLOAT_EQ(audio.MusicVolume(), 1);

  music->Play(Music::Type::Background2);
  std::vector<float> volumes = VolumesOverFade(5);
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(volumes[i], expected[i], 1e-4f) << "step " << i;
  // At 0.45 s the volume is already 0 but the switch comes one step later. The next 0.1 s crosses
  // it, and the new track starts at full volume with no fade in.
  EXPECT_EQ(audio.music, "Background1") << "the old track plays on while it fades";
  app->StepSeconds(0.1f);
  EXPECT_EQ(audio.music, "Background2");
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 1);
  EXPECT_EQ(music->currentType(), Music::Type::Background2);
}

TEST_F(Audio, RequestingThePlayingTrackChangesNothing) {
  music->Play(Music::Type::Background1);
  app->StepSeconds(1);
  music->Play(Music::Type::Background1);
  // A request for None is ignored too and does not stop the music. A restart of the same track
  // would show up as a second entry in musicStarts.
  music->Play(Music::Type::None);
  app->StepSeconds(1);
  EXPECT_EQ(audio.musicStarts, std::vector<std::string>{"Background1"});
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 1);
}

TEST_F(Audio, DisabledMusicRemembersTheTrackAndPlaysItWhenEnabled) {
  music->Play(Music::Type::Background1);
  app->StepSeconds(1);
  music->SetEnabled(false, true);
  EXPECT_EQ(audio.music, "");
  // While music is off, a request only changes the remembered type; enabling it later must start
  // Background2, not the track that was cut off.
  music->Play(Music::Type::Background2);
  app->StepSeconds(1);
  EXPECT_EQ(music->currentType(), Music::Type::Background2);
  EXPECT_EQ(audio.music, "");

  music->SetEnabled(true, true);
  app->StepSeconds(1);
  EXPECT_EQ(audio.music, "Background2");
}

TEST_F(Audio, SwitchesAreStoredAndDefaultToOn) {
  struct Case {
    const char* key;
    std::function<bool()> read;
    std::function<void(bool)> write;
  };
  const Case cases[] = {
      {Music::kEnabledKey, [] { return Music::IsEnabled(); },
       [this](bool on) { music->SetEnabled(on, false); }},
      {Sound::kEnabledKey, [] { return Sound::IsEnabled(); },
       [this](bool on) { sound->SetEnabled(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.read());
    c.write(false);
    EXPECT_FALSE(c.read());
    // The default passed here is the opposite of the expected value, so a key that was never
    // written fails the check. The read after switching on does the same with false.
    EXPECT_FALSE(CPlayerPrefs::GetBool(c.key, true));
    c.write(true);
    EXPECT_TRUE(CPlayerPrefs::GetBool(c.key, false));
  }
}

TEST_F(Audio, DisabledSoundMutesEveryEffectIncludingTheLoop) {
  sound->PlayLooping(Sound::Others::Slide, 0.5f);
  sound->SetEnabled(false);
  EXPECT_TRUE(audio.effectsMuted);
  // The loop stays registered under its name, so unmuting lets it go on without a new PlayLooping
  // call.
  EXPECT_EQ(audio.looping, "Slide") << "muted, not stopped";
  sound->SetEnabled(true);
  EXPECT_FALSE(audio.effectsMuted);
}

TEST_F(Audio, EffectsPlayByTheirSoundTableNames) {
  sound->Play(Sound::Others::GetStar);
  sound->Play(Sound::Others::countdown);
  sound->PlayButton(Sound::Button::Default);
  EXPECT_EQ(audio.sounds, (std::vector<std::string>{"GetStar", "countdown", "Button"}));
}

TEST_F(Audio, SharedTrackChangesOnlyAfterThirtySeconds) {
  Zentrik::Utils::SetMusic();
  int first = Zentrik::Utils::lastMusicIndex();
  ASSERT_TRUE(first == 1 || first == 2);
  app->StepSeconds(1);
  EXPECT_EQ(music->currentType(), static_cast<Music::Type>(first));

  // Brings the time to 21 s after the first choice, still inside the thirty seconds, so the second
  // call must keep the track.
  app->StepSeconds(20);
  Zentrik::Utils::SetMusic();
  EXPECT_EQ(Zentrik::Utils::lastMusicIndex(), first);
  app->StepSeconds(10);  // 31 s since the choice
  Zentrik::Utils::SetMusic();
  // The shared tracks are 1 and 2, so 3 - first is the other one: 1 gives 2 and 2 gives 1.
  EXPECT_EQ(Zentrik::Utils::lastMusicIndex(), 3 - first);
  app->StepSeconds(1);
  EXPECT_EQ(music->currentType(), static_cast<Music::Type>(3 - first));
  // Two starts for three calls: the one at 21 s started nothing.
  EXPECT_EQ(audio.musicStarts.size(), 2u);
}

}  // namespace
}  // namespace tarvex
