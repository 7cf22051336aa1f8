#pragma once
// The sound seam on SDL's audio device, through a small mixer of our own. Every clip is synthesised; nothing is read from disk. Channel 0
// carries the music, channel 1 the looping effect, the rest one-shot effects. Headless runs use
// SDL's dummy audio driver, so no sound device is ever opened.
//
// Probing a sound card takes long (ALSA alone about 100 ms), so the device opens on a worker task
// (the game starts it once its first frame is on screen). Until the device is taken over on the main thread, this
// object keeps what the game asked for (the track and whether it plays, the music volume, the
// effects' muting, the looping effect and the one-shot effects) and applies it on take-over.
// Without any usable device it stays in that state for good: the game runs silently.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Audio.h"
#include "engine/sdl/SoundMixer.h"

namespace tarvex::engine {

class SdlAudio final : public Audio {
 public:
  // Installs a new SdlAudio as Audio::Instance() and starts opening the device.
  static std::unique_ptr<SdlAudio> Start(bool headless);
  // Installs one that only keeps what the game asks for until OpenInBackground(): the first
  // frame need not share the processor with the sound device and the synthesiser.
  static std::unique_ptr<SdlAudio> Create(bool headless);
  // Starts opening the device on a worker (once; later calls do nothing).
  void OpenInBackground();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  // Blocks until the device is open (or has failed) and takes it over, opening it first if
  // nothing has; main thread. True when sound plays through a mixer.
  bool WaitUntilOpen();
  // Whether the device has been taken over.
  bool IsOpen() const { return open_; }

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

  // The audio driver in use ("dummy" when headless); empty until open.
  std::string Driver() const;

  // One-shot effects asked for before the device opened are kept up to this many.
  static constexpr size_t kMaxEarlyEffects = 8;

  // The mixer, once open (for tests).
  const SoundMixer* Mixer() const;

 private:
  using Clips = std::map<std::string, SoundMixer::Clip>;  // mono, at the mixer's rate
  // The tracks are made as they play: their samples would be most of the game's sound memory.
  using Tracks = std::map<std::string, std::unique_ptr<SoundMixer::Stream>>;
  // What the worker opens; shared with it until it has finished.
  struct Device;

  SdlAudio() = default;
  static void Open(Device& device);
  void TakeOver();
  const SoundMixer::Clip* Find(const Clips& clips, const std::string& name, const char* kind);
  SoundMixer::Stream* FindTrack(const std::string& name);
  void ReportUnknown(const std::string& name, const char* kind);
  void ApplyEffectVolume(int channel);

  std::shared_ptr<Device> device_;
  bool opening_ = false;  // the worker has been started
  bool open_ = false;
  std::set<std::string> unknownLogged_;
  std::vector<float> effectVolumes_;  // per mixer channel

  // What the game asked for; applied when the device is taken over.
  bool muted_ = false;
  float musicVolume_ = 1.0f;
  std::string music_;
  bool musicLoop_ = false;
  bool musicPlaying_ = false;
  std::string looping_;  // empty when no looping effect runs
  float loopingVolume_ = 1.0f;
  std::vector<std::pair<std::string, float>> earlyEffects_;
};

}  // namespace tarvex::engine
