/*
 * Builds the game's sound effects and music from notes instead of loading recordings. A name
 * selects a recipe, which adds notes, timed in seconds from the start of the sound, to a fresh
 * Synth. The Synth is then either rendered whole into a clip or, for music, moved into a stream.
 * Effects come from one table of lambdas, while music is written as scale degrees and beats that
 * become pitches and seconds on the way to the Synth. Nothing is cached between calls apart from
 * that table, so asking for the same sound again composes it again.
 */
#include "engine/sdl/SoundBank.h"

#include <functional>
#include <map>

#include "engine/sdl/Synth.h"

namespace tarvex::engine {
namespace {

using W = Synth::Wave;
using Env = Synth::Envelope;

constexpr Env kPluck{0.003f, 0.06f, 0.4f, 0.08f};
constexpr Env kBell{0.002f, 0.25f, 0.2f, 0.25f};
constexpr Env kSoft{0.02f, 0.1f, 0.6f, 0.12f};
constexpr Env kClick{0.001f, 0.02f, 0.0f, 0.02f};

// Funnels the tones of effects and music into the Synth. `endFreq` comes last here so that steady
// notes can leave it at 0; the ones that slide give a target, as Button does from 880 to 990.
void Note(Synth& s, W wave, float start, float held, float freq, float vol, Env env,
          float endFreq = 0) {
  // Filled by position, and the order differs from the parameters above: `endFreq` goes before
  // `vol`. Both are floats, so swapping them would still compile.
  s.Add({wave, start, held, freq, endFreq, vol, env});
}

// A bell-like tone: the note and a quieter octave above.
void Bell(Synth& s, float start, float held, int midi, float vol) {
  Note(s, W::Sine, start, held, Synth::NoteFrequency(midi), vol, kBell);
  // Twelve semitones up doubles the frequency. The octave scales with `vol`, so the balance of the
  // two tones is the same at any loudness.
  Note(s, W::Sine, start, held, Synth::NoteFrequency(midi + 12), vol * 0.35f, kBell);
}

const std::map<std::string, std::function<void(Synth&)>>& Effects() {
  // Built on the first call and kept for the life of the program, so the iterators and references
  // callers take from it stay valid. The keys are matched exactly, including case: "countdown" is
  // lower case, unlike the rest.
  static const std::map<std::string, std::function<void(Synth&)>> effects = {
      {"Button", [](Synth& s) { Note(s, W::Sine, 0, 0.04f, 880, 0.5f, kPluck, 990); }},
      {"Slide",
       [](Synth& s) {
         Note(s, W::Noise, 0, 0.08f, 1, 0.12f, {0.01f, 0.05f, 0.3f, 0.05f});
         Note(s, W::Triangle, 0, 0.09f, 320, 0.35f, kPluck, 190);
       }},
      {"Turn",
       [](Synth& s) {
         Note(s, W::Square, 0, 0.05f, 520, 0.15f, kPluck, 780);
         Note(s, W::Sine, 0.03f, 0.05f, 1040, 0.25f, kPluck);
       }},
      {"GetStar",
       [](Synth& s) {
         Bell(s, 0, 0.06f, 88, 0.35f);
         Bell(s, 0.07f, 0.12f, 93, 0.35f);
       }},
      {"Star1", [](Synth& s) { Bell(s, 0, 0.15f, 84, 0.45f); }},
      {"Star2", [](Synth& s) { Bell(s, 0, 0.15f, 88, 0.45f); }},
      {"Star3",
       [](Synth& s) {
         Bell(s, 0, 0.15f, 91, 0.45f);
         Bell(s, 0.1f, 0.2f, 96, 0.25f);
       }},
      {"Win",
       [](Synth& s) {
         // A rising C major arpeggio, as MIDI notes: C, E, G and the C above.
         const int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i) {
           // Notes start at 0, 0.11, 0.22 and 0.33 s. The first three are held for 0.1 s and the
           // last rings on for 0.45 s.
           float t = 0.11f * static_cast<float>(i);
           float held = i == 3 ? 0.45f : 0.1f;
           Note(s, W::Triangle, t, held, Synth::NoteFrequency(notes[i]), 0.35f, kSoft);
           Note(s, W::Sine, t, held, Synth::NoteFrequency(notes[i] + 12), 0.15f, kSoft);
         }
         // Starts together with the last arpeggio note (3 * 0.11 = 0.33 s), two octaves below it,
         // to ground the final chord.
         Note(s, W::Sine, 0.33f, 0.5f, Synth::NoteFrequency(60), 0.3f, kSoft);
       }},
      {"Fail",
       [](Synth& s) {
         Note(s, W::Square, 0, 0.18f, Synth::NoteFrequency(67), 0.12f, kSoft,
              Synth::NoteFrequency(65));
         // The second, lower fall begins 0.04 s after the first one's hold ends at 0.18 s; the
         // triangle below doubles it an octave down.
         Note(s, W::Square, 0.22f, 0.35f, Synth::NoteFrequency(62), 0.12f, kSoft,
              Synth::NoteFrequency(55));
         Note(s, W::Triangle, 0.22f, 0.35f, Synth::NoteFrequency(50), 0.3f, kSoft,
              Synth::NoteFrequency(43));
       }},
      {"BallEnd",
       [](Synth& s) {
         Note(s, W::Sine, 0, 0.06f, 300, 0.5f, kPluck, 600);
         Bell(s, 0.05f, 0.15f, 86, 0.3f);
       }},
      {"countdown",
       [](Synth& s) {
         Note(s, W::Sine, 0, 0.04f, 1000, 0.45f, kClick);
         Note(s, W::Noise, 0, 0.01f, 1, 0.1f, kClick);
       }},
      {"Gem",
       [](Synth& s) {
         Bell(s, 0, 0.05f, 91, 0.3f);
         Bell(s, 0.06f, 0.05f, 96, 0.3f);
         Bell(s, 0.12f, 0.2f, 100, 0.25f);
       }},
      {"BallRoll",
       [](Synth& s) {
         Note(s, W::Noise, 0, 0.9f, 1, 0.06f, {0.05f, 0.1f, 0.8f, 0.05f});
         Note(s, W::Triangle, 0, 0.9f, 95, 0.2f, {0.05f, 0.1f, 0.8f, 0.05f}, 105);
       }},
  };
  return effects;
}

// Scale degrees of a major key, counted from its root (7 = the octave above).
int Degree(int root, int degree) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  // Division truncates towards zero, so negative degrees are shifted by 6 first to round down.
  // Degree -1 gives octave -1 and index 6, which is root - 12 + 11, the semitone below the root;
  // plain -1 / 7 would give octave 0 and index -1, outside the table.
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  return root + 12 * octave + kMajor[degree - 7 * octave];
}

// One step of a tune, free of key and tempo: Melody supplies the root and the length of a beat.
struct MelodyNote {
  int degree;  // -100 rests
  float beats;
};

// A bass line on the chord roots (root, fifth, octave, fifth) and soft eighth-note hi-hats.
void Accompany(Synth& s, int root, const std::vector<int>& chords, float beat) {
  // Each chord lasts one bar of four beats, so the number of chords sets the length of the piece.
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    // Two octaves below the tune's root. With root 72 and chord degree 4 this is 48 + 7 = 55.
    int chordRoot = Degree(root - 24, chords[bar]);
    // Semitones above the chord root, not scale degrees, unlike the arpeggio in Background2.
    const int pattern[] = {0, 7, 12, 7};
    for (int b = 0; b < 4; ++b) {
      float t = (static_cast<float>(bar) * 4 + static_cast<float>(b)) * beat;
      Note(s, W::Triangle, t, beat * 0.8f, Synth::NoteFrequency(chordRoot + pattern[b]), 0.32f,
           kSoft);
      // The noise tick falls halfway between two bass notes.
      Note(s, W::Noise, t + beat * 0.5f, 0.01f, 1, 0.025f, kClick);
    }
  }
}

void Melody(Synth& s, int root, const std::vector<MelodyNote>& notes, float beat, W wave,
            float volume) {
  // Running start time; notes follow each other without storing their own positions.
  float t = 0;
  for (const MelodyNote& n : notes) {
    if (n.degree > -100) {
      // Held for 85% of its slot, so that repeated pitches are heard as separate notes.
      float held = n.beats * beat * 0.85f;
      Note(s, wave, t, held, Synth::NoteFrequency(Degree(root, n.degree)), volume, kSoft);
      Note(s, W::Sine, t, held, Synth::NoteFrequency(Degree(root, n.degree) + 12), volume * 0.2f,
           kSoft);
    }
    // Rests advance the time too; otherwise the rest of the tune would slip ahead of the bass.
    t += n.beats * beat;
  }
}

// C major at 120 beats a minute, I-V-vi-IV four times: 32 s.
void Background1(Synth& s) {
  const float beat = 0.5f;
  const int root = 72;
  std::vector<int> chords;
  // Chord roots as zero-based degrees, so 0, 4, 5, 3 are I, V, vi, IV. Sixteen bars of 4 beats at
  // 0.5 s make the 32 s that ComposeMusic returns.
  for (int i = 0; i < 4; ++i) chords.insert(chords.end(), {0, 4, 5, 3});
  Accompany(s, root, chords, beat);
  const std::vector<MelodyNote> a = {{4, 1}, {2, 0.5f}, {4, 0.5f}, {7, 1},    {6, 1},    {6, 1},
                                     {4, 1}, {1, 1},    {4, 1},    {5, 1},    {7, 0.5f}, {5, 0.5f},
                                     {2, 1}, {0, 1},    {3, 1.5f}, {5, 0.5f}, {7, 1},    {5, 1}};
  const std::vector<MelodyNote> b = {{7, 1}, {9, 1}, {7, 0.5f}, {6, 0.5f}, {4, 1}, {8, 1},
                                     {6, 1}, {4, 1}, {6, 1},    {9, 1},    {7, 1}, {5, 1},
                                     {4, 1}, {3, 1}, {5, 1},    {4, 1},    {2, 1}};
  const std::vector<MelodyNote> ending = {{7, 1}, {9, 1}, {7, 0.5f}, {6, 0.5f}, {4, 1}, {8, 1},
                                          {6, 1}, {4, 1}, {6, 1},    {5, 1},    {4, 1}, {2, 1},
                                          {0, 1}, {3, 2}, {2, 1},    {-100, 1}};
  // The form is a, b, a, ending. Each section is 16 beats, 64 in all, matching the 16 bars of
  // accompaniment; a changed section has to keep its sum or the tune and chords drift apart.
  std::vector<MelodyNote> tune = a;
  tune.insert(tune.end(), b.begin(), b.end());
  tune.insert(tune.end(), a.begin(), a.end());
  tune.insert(tune.end(), ending.begin(), ending.end());
  Melody(s, root, tune, beat, W::Triangle, 0.3f);
}

// G major at 100 beats a minute, I-vi-IV-V three times with an arpeggio and a slow tune: 28.8 s.
void Background2(Synth& s) {
  const float beat = 0.6f;
  const int root = 67;
  std::vector<int> chords;
  for (int i = 0; i < 3; ++i) chords.insert(chords.end(), {0, 5, 3, 4});
  Accompany(s, root, chords, beat);
  const int arpeggio[] = {0, 2, 4, 7, 4, 2, 4, 2};
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    for (int i = 0; i < 8; ++i) {
      float t = (static_cast<float>(bar) * 4 + 0.5f * static_cast<float>(i)) * beat;
      // Adding the steps as degrees before converting keeps each chord in the key: chord 5 with
      // step 4 is degree 9, or 55 + 12 + 4 = 71.
      int midi = Degree(root - 12, chords[bar] + arpeggio[i]);
      Note(s, W::Sine, t, beat * 0.4f, Synth::NoteFrequency(midi), 0.16f, kPluck);
    }
  }
  // Adds up to 48 beats, the same as the 12 bars above: 48 * 0.6 = 28.8 s.
  const std::vector<MelodyNote> tune = {{4, 2}, {2, 2}, {2, 2}, {0, 2}, {0, 2}, {2, 1}, {3, 1},
                                        {1, 4}, {4, 2}, {5, 1}, {4, 1}, {2, 2}, {0, 2}, {5, 2},
                                        {3, 2}, {1, 4}, {7, 2}, {4, 1}, {5, 1}, {2, 3}, {-100, 1},
                                        {3, 1}, {5, 1}, {3, 2}, {1, 2}, {4, 2}};
  Melody(s, root, tune, beat, W::Triangle, 0.22f);
}

// The notes of a track and its length in seconds; 0 for an unknown name.
float ComposeMusic(const std::string& name, Synth& synth) {
  // The lengths are written by hand, so a change of tempo, chords or tune needs the matching
  // number here. A new track also has to be listed in MusicNames.
  if (name == "Background1") {
    Background1(synth);
    return 32.0f;
  }
  if (name == "Background2") {
    Background2(synth);
    return 28.8f;
  }
  return 0;
}

}  // namespace

std::vector<std::string> SoundBank::EffectNames() {
  std::vector<std::string> names;
  // Follows the map's key order, which puts capitals before lower case, so "countdown" comes last.
  for (const auto& [name, compose] : Effects()) names.push_back(name);
  return names;
}

std::vector<std::string> SoundBank::MusicNames() { return {"Background1", "Background2"}; }

SoundBank::Clip SoundBank::Effect(const std::string& name, int sampleRate) {
  auto it = Effects().find(name);
  // An unknown effect yields a clip that still carries the requested name but has no samples.
  if (it == Effects().end()) return {name, {}};
  Synth synth(sampleRate);
  it->second(synth);
  return {name, synth.Render(0, kEffectPeak)};
}

SoundBank::Clip SoundBank::Music(const std::string& name, int sampleRate) {
  Synth synth(sampleRate);
  const float length = ComposeMusic(name, synth);
  // Exact comparison is fine here, since the length is a literal handed back unchanged.
  if (length == 0) return {name, {}};
  return {name, synth.Render(length, kMusicPeak)};
}

// Composes the same notes as Music at the same peak, but leaves the rendering to the stream.
// Returns null for an unknown name, where Music returns an empty clip.
std::unique_ptr<SynthStream> SoundBank::MusicStream(const std::string& name, int sampleRate) {
  Synth synth(sampleRate);
  const float length = ComposeMusic(name, synth);
  if (length == 0) return nullptr;
  // The notes move into the stream, which the caller owns, so it doesn't depend on the local
  // Synth.
  return std::make_unique<SynthStream>(std::move(synth), length, kMusicPeak);
}

}  // namespace tarvex::engine
