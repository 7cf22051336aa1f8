#pragma once
// A synthesised clip made a block at a time as it plays, for the music: a track keeps its notes
// (a few kilobytes) rather than its samples (megabytes). The samples are those Synth::Render
// would make; the scaling to the peak is found once, by a pass over the whole mix.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sdl/SoundMixer.h"
#include "engine/sdl/Synth.h"

namespace tarvex::engine {

class SynthStream final : public SoundMixer::Stream {
 public:
  // `seconds` of `synth`'s mix (0 = its Length()), scaled as Render(seconds, peak) scales it.
  SynthStream(Synth synth, float seconds, float peak);

  std::size_t Frames() const override { return frames_; }
  // Reading on from where the last read ended is cheap; any other start mixes again from the
  // beginning up to it.
  void Read(std::size_t at, std::int16_t* out, std::size_t count) override;

 private:
  static constexpr std::size_t kBlock = 1024;
  void Next(std::int16_t* out, std::size_t count);

  Synth synth_;
  std::size_t frames_;
  float gain_ = 1.0f;
  Synth::Cursor cursor_;
  std::vector<float> block_;
};

}  // namespace tarvex::engine
