#pragma once
// The background music channel. A change of track fades the playing one out in small steps
// first; the on/off setting is stored and silences the channel without forgetting the track.
#include <string>

#include "engine/runtime/Node.h"
#include "engine/runtime/Timer.h"

namespace tarvex {

class Music : public engine::Node {
 public:
  enum class Type { None = 0, Background1 = 1, Background2 = 2 };
  static constexpr const char* kEnabledKey = "music_enabled";
  static constexpr float kFadeStepSeconds = 0.1f;
  static constexpr float kFadeStepVolume = 0.2f;

  Music();
  ~Music() override;

  // The music of the process, or null before the start-up object made it.
  static Music* Instance();

  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  void SetEnabled(bool enabled, bool updateMusic);

  void Play(Type type);
  void Play() { Play(currentType_); }
  void Stop();

  Type currentType() const { return currentType_; }
  bool IsChangingTrack() const { return fade_.Pending(); }
  // The synthesised track of a type; empty for None.
  static std::string ClipName(Type type);

 private:
  void FadeStep(Type next);

  Type currentType_ = Type::None;
  engine::Timer::Handle fade_;
};

}  // namespace tarvex
