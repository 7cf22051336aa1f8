/*
 * Turns a list of voices into mono samples by adding each one's oscillator, scaled by its envelope
 * and volume, into a float mix. Mix makes one block at a time, and a Cursor carries each voice's
 * phase and noise on to the next, so blocks have to be taken in order. Render takes the whole
 * length as one block, finds its peak and then converts to 16 bits.
 */
#include "engine/sdl/Synth.h"

#include <algorithm>
#include <cmath>

namespace tarvex::engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double Oscillator(Synth::Wave wave, double phase, std::uint32_t& noise) {
  switch (wave) {
    case Synth::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Synth::Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Synth::Wave::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Synth::Wave::Noise:
      noise = noise * 1664525u + 1013904223u;
      // The top 24 bits divided by 2^23 run from 0 to just under 2, so the result is at least -1
      // and stays below 1.
      return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
  return 0;
}

}  // namespace

float Synth::EnvelopeAt(const Envelope& e, float held, float t) {
  if (t < 0) return 0;
  auto heldLevel = [&e](float u) {
    if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0f;
    u -= e.attack;
    if (u < e.decay) return 1.0f - (1.0f - e.sustain) * (u / e.decay);
    return e.sustain;
  };
  if (t < held) return heldLevel(t);
  // A note let go during its attack fades from the level it had reached: with attack 0.1, held
  // 0.05 and release 0.1, the level at 0.1 is 0.5 * 0.5 = 0.25.
  float atRelease = heldLevel(held);
  float u = t - held;
  if (e.release <= 0 || u >= e.release) return 0;
  return atRelease * (1.0f - u / e.release);
}

float Synth::NoteFrequency(int midiNote) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

float Synth::Length() const {
  float end = 0;
  for (const Voice& v : voices_) end = std::max(end, v.start + v.duration + v.envelope.release);
  return end;
}

Synth::Cursor::Cursor(const Synth& synth) : voices_(synth.voices_.size()) {
  std::uint32_t seed = 0x2545F491u;
  // A fresh cursor gives the voices the same seeds again, so a mix started over repeats its noise
  // exactly.
  for (Oscillator& voice : voices_) {
    voice.noise = seed;
    seed = seed * 747796405u + 2891336453u;
  }
}

std::size_t Synth::Frames(float seconds) const {
  if (seconds <= 0) seconds = Length();
  return static_cast<size_t>(std::ceil(seconds * static_cast<float>(sampleRate_)));
}

void Synth::Mix(Cursor& cursor, float* out, std::size_t count) const {
  std::fill(out, out + count, 0.0f);
  const size_t from = cursor.frame_;
  for (size_t n = 0; n < voices_.size(); ++n) {
    const Voice& v = voices_[n];
    Cursor::Oscillator& osc = cursor.voices_[n];
    size_t first = static_cast<size_t>(std::max(0.0f, v.start) * static_cast<float>(sampleRate_));
    float span = v.duration + v.envelope.release;
    size_t length = static_cast<size_t>(span * static_cast<float>(sampleRate_));
    if (first >= from + count || first + length <= from) continue;
    // The slide is an exponent per second: 440 to 880 Hz over 0.5 s gives ln 2 / 0.5 = 1.386, so
    // 622 Hz at 0.25 s. The release keeps the end pitch.
    double slide = v.endFrequency > 0 && v.duration > 0
                       ? std::log(static_cast<double>(v.endFrequency) / v.frequency) / v.duration
                       : 0.0;
    const size_t end = std::min(first + length, from + count) - first;
    // i counts frames from the voice's own start, so its time does not depend on the block: a
    // voice starting at 1000 enters a block from 1024 at i = 24, written to out[0].
    for (size_t i = std::max(first, from) - first; i < end; ++i) {
      double t = static_cast<double>(i) / sampleRate_;
      // Most notes hold their pitch: exp(0) is 1, and the hundred thousand calls a track costs.
      double f = slide == 0.0
                     ? v.frequency
                     : v.frequency * std::exp(slide * std::min(t, static_cast<double>(v.duration)));
      float level = EnvelopeAt(v.envelope, v.duration, static_cast<float>(t));
      out[first + i - from] +=
          static_cast<float>(Oscillator(v.wave, osc.phase, osc.noise)) * level * v.volume;
      osc.phase += f / sampleRate_;
      osc.phase -= std::floor(osc.phase);
    }
  }
  cursor.frame_ += count;
}

std::int16_t Synth::Sample(float mixed, float gain) {
  // Nothing clamps here, so the gain must already keep the product within -1 to 1.
  return static_cast<std::int16_t>(std::lround(mixed * gain * 32767.0f));
}

std::vector<std::int16_t> Synth::Render(float seconds, float peakLimit) const {
  const size_t frames = Frames(seconds);
  std::vector<float> mix(frames);
  Cursor cursor(*this);
  Mix(cursor, mix.data(), frames);
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  const float gain = Gain(peak, peakLimit);
  std::vector<std::int16_t> pcm(frames);
  for (size_t i = 0; i < frames; ++i) pcm[i] = Sample(mix[i], gain);
  return pcm;
}

}  // namespace tarvex::engine
