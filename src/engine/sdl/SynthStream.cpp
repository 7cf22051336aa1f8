/*
 * Mixes the whole clip once when built, to find its peak and from that the gain, then starts over
 * and makes samples on demand, in blocks no larger than block_.
 */
#include "engine/sdl/SynthStream.h"

#include <algorithm>
#include <cmath>

namespace tarvex::engine {

SynthStream::SynthStream(Synth synth, float seconds, float peak)
    : synth_(std::move(synth)), frames_(synth_.Frames(seconds)), cursor_(synth_), block_(kBlock) {
  float loudest = 0;
  for (std::size_t done = 0; done < frames_; done += kBlock) {
    const std::size_t count = std::min(kBlock, frames_ - done);
    synth_.Mix(cursor_, block_.data(), count);
    for (std::size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::fabs(block_[i]));
  }
  gain_ = Synth::Gain(loudest, peak);
  cursor_ = Synth::Cursor(synth_);
}

void SynthStream::Read(std::size_t at, std::int16_t* out, std::size_t count) {
  // Frames past the clip's end are left unwritten in out.
  count = at < frames_ ? std::min(count, frames_ - at) : 0;
  if (at < cursor_.Frame()) cursor_ = Synth::Cursor(synth_);
  // Skipped frames are mixed and dropped, because each voice's phase and noise follow from the
  // frames before.
  while (cursor_.Frame() < at) {
    const std::size_t skip = std::min(kBlock, at - cursor_.Frame());
    synth_.Mix(cursor_, block_.data(), skip);
  }
  for (std::size_t done = 0; done < count; done += kBlock) {
    Next(out + done, std::min(kBlock, count - done));
  }
}

void SynthStream::Next(std::int16_t* out, std::size_t count) {
  synth_.Mix(cursor_, block_.data(), count);
  for (std::size_t i = 0; i < count; ++i) out[i] = Synth::Sample(block_[i], gain_);
}

}  // namespace tarvex::engine
