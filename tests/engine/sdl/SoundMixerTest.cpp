#include "engine/sdl/SoundMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvex::engine {
namespace {

std::vector<std::int16_t> Render(SoundMixer& mixer, std::size_t frames) {
  std::vector<std::int16_t> stereo(2 * frames, 77);
  mixer.Render(stereo.data(), frames);
  return stereo;
}

TEST(SoundMixer, SumsChannelsAtTheirVolumesAndClipsAtFullScale) {
  SoundMixer mixer;
  const SoundMixer::Clip quiet(4, 1000);
  const SoundMixer::Clip loud(4, 30000);
  mixer.Play(0, quiet, false);
  mixer.SetVolume(0, SoundMixer::kMaxVolume / 2);
  EXPECT_EQ(Render(mixer, 2), (std::vector<std::int16_t>{500, 500, 500, 500}));
  mixer.Play(1, loud, false);
  mixer.Play(2, loud, false);
  EXPECT_EQ(Render(mixer, 1), (std::vector<std::int16_t>{32767, 32767}));
  const SoundMixer::Clip low(1, -30000);
  mixer.Halt(-1);
  mixer.Play(1, low, false);
  mixer.Play(2, low, false);
  EXPECT_EQ(Render(mixer, 1), (std::vector<std::int16_t>{-32768, -32768}));
  EXPECT_EQ(Render(mixer, 1), (std::vector<std::int16_t>{0, 0}));  // silence once all ended
}

TEST(SoundMixer, OneShotsFreeTheirChannelAndLoopsWrap) {
  SoundMixer mixer;
  mixer.Reserve(2);
  const SoundMixer::Clip once = {1, 2, 3};
  const SoundMixer::Clip loop = {10, 20};
  EXPECT_EQ(mixer.Play(-1, once, false), 2);  // the first channel past the reserved ones
  EXPECT_EQ(mixer.Play(0, loop, true), 0);
  EXPECT_EQ(mixer.PlayingCount(), 2);
  // Longer than one internal block, so a loop wraps many times inside one call.
  const auto stereo = Render(mixer, 2500);
  EXPECT_EQ(stereo[0], 11);
  EXPECT_EQ(stereo[2], 22);
  EXPECT_EQ(stereo[4], 13);
  EXPECT_EQ(stereo[6], 20);
  EXPECT_EQ(stereo[2 * 2499], 20);
  EXPECT_FALSE(mixer.Playing(2));
  EXPECT_TRUE(mixer.Playing(0));
  for (int c = 2; c < SoundMixer::kChannels; ++c) mixer.Play(-1, once, false);
  EXPECT_EQ(mixer.Play(-1, once, false), -1);  // every free channel busy: dropped
  mixer.Halt(0);
  EXPECT_EQ(mixer.PlayingCount(), SoundMixer::kChannels - 2);
}

// Frame i of the clip is i + 1; remembers where each read started.
class CountingStream : public SoundMixer::Stream {
 public:
  explicit CountingStream(std::size_t frames) : frames_(frames) {}
  std::size_t Frames() const override { return frames_; }
  void Read(std::size_t at, std::int16_t* out, std::size_t count) override {
    EXPECT_LE(at + count, frames_);
    starts.push_back(at);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(at + i + 1);
  }
  std::vector<std::size_t> starts;

 private:
  std::size_t frames_;
};

TEST(SoundMixer, AStreamIsReadInOrderAndLoopsBesideAClip) {
  SoundMixer mixer;
  CountingStream stream(1500);
  const SoundMixer::Clip clip = {100, 200};
  mixer.Play(0, stream, true);
  mixer.Play(1, clip, false);
  auto stereo = Render(mixer, 3200);  // past the stream's end twice, across internal blocks
  EXPECT_EQ(stereo[0], 101);
  EXPECT_EQ(stereo[2], 202);
  EXPECT_EQ(stereo[4], 3);
  EXPECT_EQ(stereo[2 * 1499], 1500);
  EXPECT_EQ(stereo[2 * 1500], 1);  // looped
  EXPECT_EQ(stereo[2 * 3199], 200);
  EXPECT_EQ(stream.starts, (std::vector<std::size_t>{0, 1024, 0, 548, 0, 72}));
  mixer.Play(0, stream, false);
  Render(mixer, 1600);
  EXPECT_FALSE(mixer.Playing(0));  // a one-shot stream frees its channel
  EXPECT_EQ(mixer.PlayingCount(), 0);
}

}  // namespace
}  // namespace tarvex::engine
