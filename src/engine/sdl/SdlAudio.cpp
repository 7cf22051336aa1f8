/*
 * Opens the sound device and synthesises the clips on a worker, while calls made meanwhile are
 * kept as wishes in the object. The worker fills a shared `Device` and raises `finished` under its
 * mutex; `TakeOver` on the main thread then sets `open_` and replays the wishes through the same
 * methods the game calls. From then on those methods drive the mixer directly. When no device
 * could be opened, `device_` is dropped and they only record. The destructor waits for the worker
 * before it closes anything.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "engine/base/Trace.h"
#include "engine/sdl/SoundBank.h"

namespace tarvex::engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kLoopChannel = 1;
constexpr int kChannels = SoundMixer::kChannels;
constexpr int kFrequency = 44100;

// Clamps before scaling, so 0.5 gives half of kMaxVolume and 1.7 gives no more than kMaxVolume
// itself.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SoundMixer::kMaxVolume));
}

}  // namespace

struct SdlAudio::Device {
  bool headless = false;
  SdlAudio* owner = nullptr;  // main thread only; null once the owner is gone

  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  // Written by the worker before `finished`, read by the main thread after it.
  bool started = false;  // the audio subsystem is up
  bool mixerOpen = false;
  std::string error;
  SoundMixer mixer;
  Clips effects;
  Tracks music;

  void Wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return finished; });
  }
};

std::unique_ptr<SdlAudio> SdlAudio::Start(bool headless) {
  std::unique_ptr<SdlAudio> audio = Create(headless);
  audio->OpenInBackground();
  return audio;
}

std::unique_ptr<SdlAudio> SdlAudio::Create(bool headless) {
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  audio->device_ = std::make_shared<Device>();
  audio->device_->headless = headless;
  audio->device_->owner = audio.get();
  Audio::Install(audio.get());
  return audio;
}

void SdlAudio::OpenInBackground() {
  if (opening_ || !device_) return;
  opening_ = true;
  std::shared_ptr<Device> device = device_;
  // The job's strong reference keeps the Device alive while it is being filled. The completion
  // holds only a weak one, so it does nothing once the Device is gone, and its `owner` check
  // covers a Device that outlives its SdlAudio.
  std::weak_ptr<Device> weak = device;
  Tasks::Run(
      [device] {
        Open(*device);
        // SDL keeps error state for each thread it did not start; this worker lives on.
        SDL_TLSCleanup();
      },
      [weak] {
        if (auto d = weak.lock(); d && d->owner) d->owner->TakeOver();
      });
}

void SdlAudio::Open(Device& d) {
  Trace::Span span("sound device open");
  auto fail = [&d](std::string error) {
    std::lock_guard lock(d.mutex);
    d.error = std::move(error);
    d.finished = true;
    d.done.notify_all();
  };
  // Headless runs must never touch a sound card; a desktop without a usable one plays through
  // the dummy driver, so the mixer and its state behave the same.
  if (d.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  bool dummy = d.headless;
  // Runs at most twice: a real driver that fails at either step sets `dummy` and tries again,
  // while a failure under the dummy driver ends in `fail`. A mixer failure shuts the subsystem
  // down first, so the next init picks up the new driver hint and `started` stays true only for a
  // subsystem still up.
  for (;;) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      d.started = true;
      std::string error;
      if (d.mixer.Open(kFrequency, error)) break;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      d.started = false;
      if (dummy) return fail(error);
      Log::Warning("no sound device ({}); playing silently", error);
    } else {
      if (dummy) return fail(SDL_GetError());
      Log::Warning("no sound device ({}); playing silently", SDL_GetError());
    }
    dummy = true;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  d.mixerOpen = true;
  // Covers kMusicChannel and kLoopChannel, which one-shot effects must not take.
  d.mixer.Reserve(2);
  for (const std::string& name : SoundBank::EffectNames()) {
    d.effects[name] = SoundBank::Effect(name, kFrequency).pcm;
  }
  for (const std::string& name : SoundBank::MusicNames()) {
    d.music[name] = SoundBank::MusicStream(name, kFrequency);
  }
  // `finished` comes last: the main thread reads the other fields without the lock once it has
  // seen the flag.
  std::lock_guard lock(d.mutex);
  d.finished = true;
  d.done.notify_all();
}

bool SdlAudio::WaitUntilOpen() {
  if (!open_ && device_) {
    OpenInBackground();
    device_->Wait();
    // The worker's completion may still arrive later; `TakeOver` returns early then, since `open_`
    // is set or `device_` is gone.
    TakeOver();
  }
  return open_;
}

void SdlAudio::TakeOver() {
  if (open_ || !device_) return;
  {
    std::lock_guard lock(device_->mutex);
    if (!device_->finished) return;
  }
  if (!device_->mixerOpen) {
    Log::Warning("no sound: {}", device_->error);
    device_.reset();  // the game goes on silently with the state kept here
    return;
  }
  // Set before the replay below, because PlayMusic, PlayLooping and PlaySound only record their
  // arguments while it is false.
  open_ = true;
  effectVolumes_.assign(kChannels, 1.0f);
  for (int channel = kLoopChannel; channel < kChannels; ++channel) ApplyEffectVolume(channel);
  device_->mixer.SetVolume(kMusicChannel, MixVolume(musicVolume_));
  if (musicPlaying_) PlayMusic(music_, musicLoop_);
  if (!looping_.empty()) PlayLooping(looping_, loopingVolume_);
  std::vector<std::pair<std::string, float>> early;
  early.swap(earlyEffects_);
  for (const auto& [name, volume] : early) PlaySound(name, volume);
}

SdlAudio::~SdlAudio() {
  // Another instance may have been installed since; it is left in place.
  if (&Audio::Instance() == this) Audio::Install(nullptr);
  if (!device_) return;
  device_->owner = nullptr;
  if (!opening_) return;
  // The worker may still be opening the device; it must be done before the mixer is closed.
  device_->Wait();
  device_->mixer.Close();
  if (device_->started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SoundMixer::Clip* SdlAudio::Find(const Clips& clips, const std::string& name,
                                       const char* kind) {
  auto it = clips.find(name);
  if (it == clips.end() || it->second.empty()) {
    ReportUnknown(name, kind);
    return nullptr;
  }
  return &it->second;
}

SoundMixer::Stream* SdlAudio::FindTrack(const std::string& name) {
  auto it = device_->music.find(name);
  if (it == device_->music.end() || !it->second) {
    ReportUnknown(name, "music");
    return nullptr;
  }
  return it->second.get();
}

// Logs a name once per object, whatever the kind: `insert` reports false for a repeat, so a
// missing sound asked for in every frame gives one warning.
void SdlAudio::ReportUnknown(const std::string& name, const char* kind) {
  if (unknownLogged_.insert(name).second) Log::Warning("no {} named \"{}\"", kind, name);
}

const SoundMixer* SdlAudio::Mixer() const { return open_ ? &device_->mixer : nullptr; }

void SdlAudio::ApplyEffectVolume(int channel) {
  device_->mixer.SetVolume(
      channel, muted_ ? 0 : MixVolume(effectVolumes_[static_cast<size_t>(channel)]));
}

void SdlAudio::PlaySound(const std::string& name, float volume) {
  if (!open_) {
    if (earlyEffects_.size() < kMaxEarlyEffects) earlyEffects_.emplace_back(name, volume);
    return;
  }
  const SoundMixer::Clip* clip = Find(device_->effects, name, "sound");
  if (!clip) return;
  int channel = device_->mixer.Play(-1, *clip, false);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  // `Play` picks the channel, so the volume can only be set afterwards. It is stored even while
  // muted, so that SetEffectsMuted(false) can restore it.
  effectVolumes_[static_cast<size_t>(channel)] = volume;
  ApplyEffectVolume(channel);
}

void SdlAudio::PlayLooping(const std::string& name, float volume) {
  looping_ = name;
  loopingVolume_ = volume;
  if (!open_) return;
  const SoundMixer::Clip* clip = Find(device_->effects, name, "sound");
  if (!clip) {
    looping_.clear();
    return;
  }
  effectVolumes_[kLoopChannel] = volume;
  ApplyEffectVolume(kLoopChannel);
  device_->mixer.Play(kLoopChannel, *clip, true);
}

void SdlAudio::StopLooping() {
  looping_.clear();
  if (open_) device_->mixer.Halt(kLoopChannel);
}

void SdlAudio::SetEffectsMuted(bool muted) {
  muted_ = muted;
  if (!open_) return;
  // Starts at kLoopChannel, so muting leaves the music channel alone.
  for (int channel = kLoopChannel; channel < kChannels; ++channel) ApplyEffectVolume(channel);
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
  music_ = name;
  musicLoop_ = loop;
  musicPlaying_ = true;
  if (!open_) return;
  SoundMixer::Stream* track = FindTrack(name);
  if (!track) {
    musicPlaying_ = false;
    return;
  }
  device_->mixer.SetVolume(kMusicChannel, MixVolume(musicVolume_));
  device_->mixer.Play(kMusicChannel, *track, loop);
}

void SdlAudio::StopMusic() {
  musicPlaying_ = false;
  if (open_) device_->mixer.Halt(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) device_->mixer.SetVolume(kMusicChannel, MixVolume(musicVolume_));
}

// Before take-over this answers with what the game asked for, afterwards with the mixer's own
// state of the music channel.
bool SdlAudio::IsMusicPlaying() const {
  return open_ ? device_->mixer.Playing(kMusicChannel) : musicPlaying_;
}

std::string SdlAudio::Driver() const {
  if (!open_) return "";
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace tarvex::engine
