#pragma once
// The sound seam on SDL2_mixer. Every clip is synthesised at start-up (effects at once, the two
// music tracks on a worker thread); nothing is read from disk. Channel 0 carries the music,
// channel 1 the looping effect, the rest one-shot effects. Headless runs use SDL's dummy audio
// driver, so no sound device is ever opened.
#include <SDL2/SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Audio.h"

namespace tarvex::engine {

class SdlAudio final : public Audio {
 public:
  // Starts audio and installs it as Audio::Instance(); null (the silent stand-in stays) when
  // no audio can be started at all, which is logged.
  static std::unique_ptr<SdlAudio> Start(bool headless);
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  void PlaySound(const std::string& name, float volume) override;
  void PlayLooping(const std::string& name, float volume) override;
  void StopLooping() override;
  void SetEffectsMuted(bool muted) override;
  bool EffectsMuted() const override { return muted_; }
  void PlayMusic(const std::string& name, bool loop) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  float MusicVolume() const override { return musicVolume_; }
  bool IsMusicPlaying() const override;

  // The audio driver in use ("dummy" when headless).
  std::string Driver() const;

 private:
  struct Clip {
    std::vector<Uint8> data;  // in the mixer's own format
    Mix_Chunk* chunk = nullptr;
  };
  using Clips = std::map<std::string, std::unique_ptr<Clip>>;

  SdlAudio() = default;
  bool Open(bool headless, std::string& error);
  std::unique_ptr<Clip> Convert(const std::vector<std::int16_t>& mono) const;
  Mix_Chunk* Effect(const std::string& name);
  void ApplyEffectVolume(int channel);

  bool started_ = false;
  bool mixerOpen_ = false;
  int frequency_ = 44100;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  Clips effects_;
  std::future<Clips> pendingMusic_;
  Clips music_;
  std::set<std::string> unknownLogged_;
  std::vector<float> effectVolumes_;  // per mixer channel
  bool muted_ = false;
  float musicVolume_ = 1.0f;
};

// Starts the game's audio (see SdlAudio::Start).
std::unique_ptr<SdlAudio> InitSdlAudio(bool headless);

}  // namespace tarvex::engine
