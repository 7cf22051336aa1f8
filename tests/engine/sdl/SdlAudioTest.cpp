#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace tarvex::engine {
namespace {

class AudioInstance : public ::testing::Test {
 protected:
  void SetUp() override { Audio::ResetForTest(); }
  void TearDown() override { Audio::ResetForTest(); }
};

TEST_F(AudioInstance, SilentStandInKeepsTheMusicState) {
  Audio& audio = Audio::Instance();
  EXPECT_FALSE(audio.IsMusicPlaying());
  audio.PlayMusic("Background1", true);
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.SetMusicVolume(0.4f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
  audio.SetEffectsMuted(true);
  EXPECT_TRUE(audio.EffectsMuted());
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  Audio::ResetForTest();
  EXPECT_FLOAT_EQ(Audio::Instance().MusicVolume(), 1.0f);
  EXPECT_FALSE(Audio::Instance().EffectsMuted());
}

TEST_F(AudioInstance, HeadlessMixerUsesTheDummyDriverAndPlays) {
  auto audio = InitSdlAudio(true);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->Driver(), "dummy");
  EXPECT_EQ(&Audio::Instance(), audio.get());

  audio->PlayMusic("Background2", true);
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->SetMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 1.0f);
  audio->SetMusicVolume(0.2f);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.2f);
  audio->StopMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());

  int warnings = 0;
  auto previous = Log::SetListener([&](LogLevel level, const std::string&) {
    if (level == LogLevel::Warning) ++warnings;
  });
  audio->PlaySound("Slide", 1);
  audio->SetEffectsMuted(true);
  audio->PlayLooping("BallRoll", 0.5f);
  audio->SetEffectsMuted(false);
  audio->StopLooping();
  audio->PlaySound("NoSuchSound", 1);
  audio->PlaySound("NoSuchSound", 1);
  audio->PlayMusic("NoSuchTrack", false);
  EXPECT_FALSE(audio->IsMusicPlaying());
  Log::SetListener(previous);
  EXPECT_EQ(warnings, 2);  // each unknown name once

  audio.reset();
  EXPECT_FALSE(Audio::Instance().IsMusicPlaying());  // back to the silent stand-in
}

}  // namespace
}  // namespace tarvex::engine
