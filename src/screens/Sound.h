#pragma once
// Sound effects. The stored setting mutes both effect channels rather than skipping effects, so
// a looping effect is heard again as soon as sound is switched back on.
#include <string>

#include "engine/runtime/Node.h"

namespace tarvex {

class Sound : public engine::Node {
 public:
  enum class Button { Default = 0 };
  enum class Others {
    Slide = 0,
    Win = 1,
    GetStar = 2,
    BallEnd = 3,
    Star1 = 4,
    Star2 = 5,
    Star3 = 6,
    countdown = 7,
  };
  static constexpr const char* kEnabledKey = "sound_enabled";

  Sound();
  ~Sound() override;

  static Sound* Instance();
  // The default button sound through the live instance, if any.
  static void PlayDefaultButton();

  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  void SetEnabled(bool enabled);
  void UpdateSetting();

  void PlayButton(Button type);
  void Play(Others type, float volume = 1);
  void PlayLooping(Others type, float volume = 1);
  void StopLooping();

  static std::string ClipName(Button type);
  static std::string ClipName(Others type);

  void OnStart() override;
};

}  // namespace tarvex
