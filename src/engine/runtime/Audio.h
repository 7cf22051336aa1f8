#pragma once
// The sound seam. Game code plays effects and music by name through Audio::Instance(); the SDL
// mixer implementation installs itself at start-up, and until then (or in tests) a silent stand-in
// keeps the same state so the game behaves like a device with the volume off.
#include <string>

#include "engine/base/GameContext.h"

namespace tarvex::engine {

class Audio {
 public:
  virtual ~Audio() = default;

  // One-shot effect; `volume` 0..1.
  virtual void PlaySound(const std::string& name, float volume) = 0;
  // One repeating effect at a time (a rolling ball); a new one replaces the old.
  virtual void PlayLooping(const std::string& name, float volume) = 0;
  virtual void StopLooping() = 0;
  // Muting keeps effects running silently, so a looping effect is heard again when unmuted.
  virtual void SetEffectsMuted(bool muted) = 0;
  virtual bool EffectsMuted() const = 0;

  virtual void PlayMusic(const std::string& name, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual float MusicVolume() const = 0;
  virtual bool IsMusicPlaying() const = 0;

  class Silent;

  // The installed implementation, or the silent stand-in.
  static Audio& Instance();
  // `audio` stays owned by the caller, who uninstalls it (nullptr) before destroying it.
  static void Install(Audio* audio);

 private:
  struct State;
  static State& state();
};

class Audio::Silent final : public Audio {
 public:
  void PlaySound(const std::string&, float) override {}
  void PlayLooping(const std::string&, float) override {}
  void StopLooping() override {}
  void SetEffectsMuted(bool muted) override { muted_ = muted; }
  bool EffectsMuted() const override { return muted_; }
  void PlayMusic(const std::string&, bool) override { musicPlaying_ = true; }
  void StopMusic() override { musicPlaying_ = false; }
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  float MusicVolume() const override { return musicVolume_; }
  bool IsMusicPlaying() const override { return musicPlaying_; }

 private:
  bool muted_ = false;
  bool musicPlaying_ = false;
  float musicVolume_ = 1.0f;
};

struct Audio::State {
  Audio* installed = nullptr;
  Silent silent;
};

inline Audio::State& Audio::state() { return GameContext::Current().Get<State>(); }

inline void Audio::Install(Audio* audio) { state().installed = audio; }

inline Audio& Audio::Instance() { return state().installed ? *state().installed : state().silent; }

}  // namespace tarvex::engine
