/*
 * Drives the audio interface through both of its forms: the silent one that answers when no device
 * object exists, and the SDL one on its dummy driver. SdlAudio::Start makes its object the one
 * Audio::Instance() returns even though the device may still be opening on a worker. Requests made
 * in that time are remembered and applied at the hand-over, which the tests finish either with
 * WaitUntilOpen or by draining the main-thread queue. Destroying the object puts the silent form
 * back.
 */
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

class AudioInstance : public ::testing::Test {
 protected:
  tarvex::testing::FreshGame game_;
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
  // The instance is fetched again after the restart instead of reusing `audio`, so the checks hold
  // whether or not the restart replaces the object.
  game_.Restart();
  EXPECT_FLOAT_EQ(Audio::Instance().MusicVolume(), 1.0f);
  EXPECT_FALSE(Audio::Instance().EffectsMuted());
}

TEST_F(AudioInstance, HeadlessMixerUsesTheDummyDriverAndPlays) {
  auto audio = SdlAudio::Start(true);
  ASSERT_TRUE(audio->WaitUntilOpen());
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
  // Three bad requests make two warnings, as the repeated sound is not reported again; the known
  // names and the muting must add none.
  audio->PlaySound("NoSuchSound", 1);
  audio->PlaySound("NoSuchSound", 1);
  audio->PlayMusic("NoSuchTrack", false);
  EXPECT_FALSE(audio->IsMusicPlaying());
  // Put back before `warnings` goes out of scope, because the listener holds it by reference. Only
  // EXPECT checks stand in between: an ASSERT would return early and leave the listener installed.
  Log::SetListener(previous);
  EXPECT_EQ(warnings, 2);  // each unknown name once

  audio.reset();
  EXPECT_FALSE(Audio::Instance().IsMusicPlaying());  // back to the silent stand-in
}

// Everything asked before the device is open takes effect when it opens.
TEST_F(AudioInstance, RequestsBeforeTheDeviceOpensAreHandedOver) {
  auto audio = SdlAudio::Start(true);
  EXPECT_EQ(&Audio::Instance(), audio.get());
  audio->SetMusicVolume(0.3f);
  audio->PlayMusic("Background1", true);
  audio->SetEffectsMuted(true);
  audio->PlayLooping("BallRoll", 0.5f);
  // Four more than the limit, so the count below also proves that the surplus is dropped.
  for (size_t i = 0; i < SdlAudio::kMaxEarlyEffects + 4; ++i) audio->PlaySound("Slide", 1);
  // The device may already be open here, so the pending state is checked only while it is not.
  if (!audio->IsOpen()) {
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.3f);
  }
  ASSERT_TRUE(audio->WaitUntilOpen());
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.3f);
  // Channel 0 carries the music and channel 1 the looping effect, which accounts for the 2 added
  // to the playing count.
  const SoundMixer& mixer = *audio->Mixer();
  EXPECT_EQ(mixer.Volume(0), SoundMixer::kMaxVolume * 3 / 10);
  EXPECT_TRUE(audio->EffectsMuted());
  EXPECT_TRUE(mixer.Playing(1));  // the looping effect runs, muted
  EXPECT_EQ(mixer.Volume(1), 0);
  // The early one-shot effects were kept (up to the limit) and started.
  EXPECT_EQ(mixer.PlayingCount(), 2 + static_cast<int>(SdlAudio::kMaxEarlyEffects));
  // Muting silences the channel without losing the 0.5 asked for earlier, so half volume returns.
  audio->SetEffectsMuted(false);
  EXPECT_EQ(mixer.Volume(1), SoundMixer::kMaxVolume / 2);
}

TEST_F(AudioInstance, AStoppedTrackStaysStoppedWhenTheDeviceOpens) {
  auto audio = SdlAudio::Start(true);
  audio->PlayMusic("Background2", true);
  audio->StopMusic();
  audio->PlayLooping("BallRoll", 1);
  audio->StopLooping();
  ASSERT_TRUE(audio->WaitUntilOpen());
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_FALSE(audio->Mixer()->Playing(1));
}

// The hand-over normally arrives through the main-thread queue; a device still opening when the
// game ends is waited for, never closed under the worker.
TEST_F(AudioInstance, HandOverThroughTheMainThreadQueueAndEarlyDestruction) {
  {
    auto audio = SdlAudio::Start(true);
    audio->PlayMusic("Background1", true);
    // Waiting first lets the worker post its hand-over; draining before that could find the queue
    // empty and leave the device unopened.
    Tasks::WaitIdle();
    Tasks::DrainMainThread();
    EXPECT_TRUE(audio->IsOpen());
    EXPECT_TRUE(audio->IsMusicPlaying());
  }
  {
    auto audio = SdlAudio::Start(true);
    audio.reset();
    EXPECT_FALSE(Audio::Instance().IsMusicPlaying());
  }
  Tasks::WaitIdle();
  EXPECT_NO_FATAL_FAILURE(Tasks::DrainMainThread());  // the late hand-back finds no owner
}

}  // namespace
}  // namespace tarvex::engine
