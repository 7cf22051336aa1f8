#pragma once
// A small additive synthesiser for the game's effects and music: a few oscillators with ADSR
// envelopes and pitch slides, mixed and rendered to 16-bit mono PCM. Deterministic: the noise
// comes from a fixed-seed generator per voice.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex::engine {

class Synth {
 public:
  enum class Wave { Sine, Square, Triangle, Noise };

  struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds from full to sustain level
    float sustain = 0.7f;   // level while the note is held
    float release = 0.08f;  // seconds from the end of the note to silence
  };

  struct Voice {
    Wave wave = Wave::Sine;
    float start = 0;         // seconds
    float duration = 0.1f;   // seconds the note is held, before the release
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz at the end of the note (exponential slide); 0 keeps the pitch
    float volume = 0.5f;     // 0..1
    Envelope envelope;
  };

  // How far a mix made a block at a time has got: the frame and each voice's oscillator.
  class Cursor {
   public:
    explicit Cursor(const Synth& synth);  // at frame 0
    std::size_t Frame() const { return frame_; }

   private:
    friend class Synth;
    struct Oscillator {
      double phase = 0;
      std::uint32_t noise = 0;
    };
    std::vector<Oscillator> voices_;
    std::size_t frame_ = 0;
  };

  explicit Synth(int sampleRate = 44100) : sampleRate_(sampleRate) {}

  int SampleRate() const { return sampleRate_; }
  void Add(const Voice& voice) { voices_.push_back(voice); }
  // Seconds until the last release ends.
  float Length() const;
  // The mix over `seconds` (0 = Length()); a mix whose peak would pass `peak` (a share of full
  // scale) is scaled down to it, never clipped.
  std::vector<std::int16_t> Render(float seconds = 0, float peak = 0.95f) const;
  // The frames of a mix over `seconds` (0 = Length()).
  std::size_t Frames(float seconds = 0) const;
  // The next `count` frames of the unscaled mix into `out`, moving `cursor` on. Made in blocks,
  // the mix is the same to the last bit as made at once.
  void Mix(Cursor& cursor, float* out, std::size_t count) const;
  // What Render() scales a mix of that peak by, so it stays within `limit`.
  static float Gain(float peak, float limit) { return peak > limit ? limit / peak : 1.0f; }
  // A sample of the mix as Render() writes it.
  static std::int16_t Sample(float mixed, float gain);

  // The envelope level `t` seconds into a note held for `held` seconds.
  static float EnvelopeAt(const Envelope& envelope, float held, float t);
  // Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
  static float NoteFrequency(int midiNote);

 private:
  int sampleRate_;
  std::vector<Voice> voices_;
};

}  // namespace tarvex::engine
