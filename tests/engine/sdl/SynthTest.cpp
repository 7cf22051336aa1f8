#include "engine/sdl/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SoundBank.h"
#include "engine/sdl/SynthStream.h"

namespace tarvex::engine {
namespace {

constexpr int kRate = 8000;  // low rate keeps the tests fast; the shapes are the same

int Peak(const std::vector<std::int16_t>& pcm, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, pcm.size()); ++i)
    peak = std::max(peak, std::abs(int{pcm[i]}));
  return peak;
}

TEST(Synth, RendersEveryVoiceAndEndsInSilence) {
  Synth synth(kRate);
  synth.Add({Synth::Wave::Sine, 0, 0.2f, 440, 0, 0.5f, {}});
  synth.Add({Synth::Wave::Square, 0.3f, 0.1f, 220, 440, 0.3f, {0.01f, 0.02f, 0.5f, 0.2f}});
  EXPECT_FLOAT_EQ(synth.Length(), 0.6f);
  auto pcm = synth.Render();
  EXPECT_EQ(pcm.size(), static_cast<size_t>(std::ceil(0.6f * kRate)));
  EXPECT_GT(Peak(pcm, 0, kRate / 5), 8000);                    // the first note
  EXPECT_GT(Peak(pcm, kRate * 3 / 10, kRate * 4 / 10), 4000);  // the second, after a gap
  EXPECT_LT(Peak(pcm, pcm.size() - 4), 200);                   // the release has run out
}

TEST(Synth, LoudMixIsScaledNotClipped) {
  Synth synth(kRate);
  for (int i = 0; i < 6; ++i) synth.Add({Synth::Wave::Square, 0, 0.1f, 200, 0, 1.0f, {}});
  auto pcm = synth.Render();
  int peak = Peak(pcm);
  EXPECT_LE(peak, 31200);
  EXPECT_GT(peak, 30000);
}

TEST(Synth, NoiseIsRepeatable) {
  Synth synth(kRate);
  synth.Add({Synth::Wave::Noise, 0, 0.05f, 1, 0, 0.5f, {}});
  EXPECT_EQ(synth.Render(), synth.Render());
  EXPECT_GT(Peak(synth.Render()), 1000);
}

struct EnvelopeCase {
  float t;
  float level;
};

class SynthEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(SynthEnvelope, FollowsAttackDecaySustainRelease) {
  const Synth::Envelope e{0.1f, 0.1f, 0.5f, 0.2f};  // held for 0.5 s
  EXPECT_NEAR(Synth::EnvelopeAt(e, 0.5f, GetParam().t), GetParam().level, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Points, SynthEnvelope,
                         ::testing::Values(EnvelopeCase{-0.1f, 0}, EnvelopeCase{0, 0},
                                           EnvelopeCase{0.05f, 0.5f}, EnvelopeCase{0.1f, 1},
                                           EnvelopeCase{0.15f, 0.75f}, EnvelopeCase{0.3f, 0.5f},
                                           EnvelopeCase{0.6f, 0.25f}, EnvelopeCase{0.7f, 0},
                                           EnvelopeCase{2, 0}));

TEST(Synth, ReleaseStartsFromTheLevelReachedWhenANoteIsShort) {
  const Synth::Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
  // Released halfway up the attack: the release falls from 0.5, not from the sustain level.
  EXPECT_NEAR(Synth::EnvelopeAt(e, 0.05f, 0.05f), 0.5f, 1e-4f);
  EXPECT_NEAR(Synth::EnvelopeAt(e, 0.05f, 0.15f), 0.25f, 1e-4f);
}

TEST(Synth, NoteFrequencies) {
  EXPECT_FLOAT_EQ(Synth::NoteFrequency(69), 440);
  EXPECT_NEAR(Synth::NoteFrequency(60), 261.63f, 0.01f);
  EXPECT_NEAR(Synth::NoteFrequency(81), 880, 0.01f);
}

std::vector<std::int16_t> ReadAll(SoundMixer::Stream& stream, std::size_t block) {
  std::vector<std::int16_t> pcm(stream.Frames());
  for (std::size_t at = 0; at < pcm.size(); at += block)
    stream.Read(at, pcm.data() + at, std::min(block, pcm.size() - at));
  return pcm;
}

// The music is made as it plays: whatever the blocks the device asks for, looping back to the
// start or jumping, the samples are Render()'s to the last bit, scaled by the whole mix's peak.
TEST(SynthStream, ReadsTheSamplesRenderMakesInAnyBlocks) {
  Synth synth(kRate);
  synth.Add({Synth::Wave::Sine, 0, 0.3f, 440, 0, 0.9f, {}});
  synth.Add({Synth::Wave::Square, 0.1f, 0.2f, 220, 660, 0.8f, {0.01f, 0.02f, 0.5f, 0.2f}});
  synth.Add({Synth::Wave::Noise, 0.05f, 0.4f, 1, 0, 0.7f, {}});
  synth.Add({Synth::Wave::Triangle, 0.25f, 0.3f, 330, 0, 0.9f, {}});  // loud: the mix is scaled
  const auto rendered = synth.Render(0.7f, 0.5f);
  SynthStream stream(synth, 0.7f, 0.5f);
  ASSERT_EQ(stream.Frames(), rendered.size());
  for (std::size_t block : {1, 700, 1024, 5000}) EXPECT_EQ(ReadAll(stream, block), rendered);

  std::vector<std::int16_t> part(300);
  stream.Read(rendered.size() - 300, part.data(), part.size());  // a jump forward
  EXPECT_TRUE(std::equal(part.begin(), part.end(), rendered.end() - 300));
  stream.Read(1000, part.data(), part.size());  // and back
  EXPECT_TRUE(std::equal(part.begin(), part.end(), rendered.begin() + 1000));
}

TEST(SoundBank, TheStreamedTracksAreTheRenderedOnes) {
  for (const std::string& name : SoundBank::MusicNames()) {
    auto stream = SoundBank::MusicStream(name, kRate);
    ASSERT_NE(stream, nullptr) << name;
    EXPECT_EQ(ReadAll(*stream, 1024), SoundBank::Music(name, kRate).pcm) << name;
  }
  EXPECT_EQ(SoundBank::MusicStream("Background3", kRate), nullptr);
}

TEST(SoundBank, EveryEffectIsShortAudibleDistinctAndEndsSilent) {
  const auto names = SoundBank::EffectNames();
  for (const char* needed : {"Slide", "Win", "GetStar", "BallEnd", "Star1", "Star2", "Star3",
                             "countdown", "Button", "Turn", "Fail", "Gem", "BallRoll"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
  }
  std::vector<std::vector<std::int16_t>> clips;
  for (const std::string& name : names) {
    auto pcm = SoundBank::Effect(name, kRate).pcm;
    ASSERT_FALSE(pcm.empty()) << name;
    EXPECT_LT(pcm.size(), static_cast<size_t>(2 * kRate)) << name;
    int peak = Peak(pcm);
    EXPECT_GT(peak, 3000) << name;
    EXPECT_LT(Peak(pcm, pcm.size() - 4), peak / 20) << name;  // faded out, no click
    for (const auto& other : clips) EXPECT_NE(pcm, other) << name;
    clips.push_back(std::move(pcm));
  }
  EXPECT_TRUE(SoundBank::Effect("NoSuchSound", kRate).pcm.empty());
}

// The mixer clips what it sums past full scale (the win jingle over the music and the star
// sounds did): every clip keeps within its share.
TEST(SoundBank, NoClipReachesFullScaleAndTheLoudestMixStaysBelowIt) {
  int effects = 0, music = 0;
  for (const std::string& name : SoundBank::EffectNames()) {
    int peak = Peak(SoundBank::Effect(name, kRate).pcm);
    EXPECT_LE(peak, SoundBank::kEffectPeak * 32767 + 1) << name;
    effects = std::max(effects, peak);
  }
  for (const std::string& name : SoundBank::MusicNames()) {
    int peak = Peak(SoundBank::Music(name, kRate).pcm);
    EXPECT_LE(peak, SoundBank::kMusicPeak * 32767 + 1) << name;
    music = std::max(music, peak);
  }
  EXPECT_LT(music + 3 * effects, 32767) << "a track and three effects at once";
}

TEST(SoundBank, MusicTracksAreLongAudibleLoops) {
  for (const std::string& name : SoundBank::MusicNames()) {
    auto pcm = SoundBank::Music(name, kRate).pcm;
    float seconds = static_cast<float>(pcm.size()) / kRate;
    EXPECT_GE(seconds, 20) << name;
    EXPECT_LE(seconds, 40) << name;
    // Sound all the way through: every 2-second stretch has notes in it.
    for (size_t from = 0; from + 2 * kRate <= pcm.size(); from += 2 * kRate) {
      EXPECT_GT(Peak(pcm, from, from + 2 * kRate), 2000) << name << " at " << from / kRate << " s";
    }
  }
  EXPECT_NE(SoundBank::Music("Background1", kRate).pcm, SoundBank::Music("Background2", kRate).pcm);
  EXPECT_TRUE(SoundBank::Music("Background3", kRate).pcm.empty());
}

}  // namespace
}  // namespace tarvex::engine
