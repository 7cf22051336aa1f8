#pragma once
// The background track shared by the home and game screens: one picked at random at the first
// screen, the other one after more than 30 s, otherwise the music is left alone.
namespace tarvex::Zentrik {

class Utils {
 public:
  static constexpr float kTrackChangeSeconds = 30;

  static void SetMusic();
  static int lastMusicIndex();
  static float lastMusicTime();
};

}  // namespace tarvex::Zentrik
