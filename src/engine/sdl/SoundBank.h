#pragma once
// The game's sounds, composed for the synthesiser: one clip per effect name and the two looping
// background tracks. Effect names follow the game's sound table ("Slide", "Win", "GetStar",
// "BallEnd", "Star1".."Star3", "countdown") plus "Button", "Turn", "Fail", "Gem" and "BallRoll".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SynthStream.h"

namespace tarvex::engine {

class SoundBank {
 public:
  struct Clip {
    std::string name;
    std::vector<std::int16_t> pcm;  // mono
  };

  // The mixer sums whatever plays at once and clips past full scale: a music track and three
  // effects at their peaks together stay below it.
  static constexpr float kEffectPeak = 0.25f;
  static constexpr float kMusicPeak = 0.2f;

  static std::vector<std::string> EffectNames();
  static std::vector<std::string> MusicNames();  // "Background1", "Background2"
  // Empty pcm for an unknown name.
  static Clip Effect(const std::string& name, int sampleRate);
  static Clip Music(const std::string& name, int sampleRate);
  // The same track made as it plays; null for an unknown name.
  static std::unique_ptr<SynthStream> MusicStream(const std::string& name, int sampleRate);
};

}  // namespace tarvex::engine
