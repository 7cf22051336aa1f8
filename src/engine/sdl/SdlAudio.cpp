#include "engine/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "engine/base/Trace.h"
#include "engine/sdl/SoundBank.h"

namespace tarvex::engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kLoopChannel = 1;
constexpr int kChannels = 16;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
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
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  Clips effects;
  Clips music;

  std::unique_ptr<Clip> Convert(const std::vector<std::int16_t>& mono) const;
  bool ConvertWithSdl(const std::vector<std::int16_t>& mono, Clip& clip) const;
  void Wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return finished; });
  }
};

std::unique_ptr<SdlAudio> SdlAudio::Start(bool headless) {
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  audio->device_ = std::make_shared<Device>();
  audio->device_->headless = headless;
  audio->device_->owner = audio.get();
  Audio::Install(audio.get());
  std::shared_ptr<Device> device = audio->device_;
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
  return audio;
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
  for (;;) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      d.started = true;
      if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) break;
      std::string error = Mix_GetError();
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
  Mix_QuerySpec(&d.frequency, &d.format, &d.channels);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(2);
  for (const std::string& name : SoundBank::EffectNames()) {
    d.effects[name] = d.Convert(SoundBank::Effect(name, d.frequency).pcm);
  }
  for (const std::string& name : SoundBank::MusicNames()) {
    d.music[name] = d.Convert(SoundBank::Music(name, d.frequency).pcm);
  }
  std::lock_guard lock(d.mutex);
  d.finished = true;
  d.done.notify_all();
}

std::unique_ptr<SdlAudio::Clip> SdlAudio::Device::Convert(
    const std::vector<std::int16_t>& mono) const {
  auto clip = std::make_unique<Clip>();
  if (mono.empty()) return clip;
  if (format == AUDIO_S16SYS) {
    // The clips are made at the device's rate, so copying each sample to every channel is the
    // whole conversion; SDL's own converters are left to the device thread, which can race
    // with this worker when it picks them and leave clips silent.
    std::vector<std::int16_t> frames(mono.size() * static_cast<size_t>(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
      std::fill_n(frames.begin() + static_cast<std::ptrdiff_t>(i * static_cast<size_t>(channels)),
                  channels, mono[i]);
    }
    clip->data.resize(frames.size() * sizeof(std::int16_t));
    std::memcpy(clip->data.data(), frames.data(), clip->data.size());
  } else if (!ConvertWithSdl(mono, *clip)) {
    return clip;
  }
  clip->chunk = Mix_QuickLoad_RAW(clip->data.data(), static_cast<Uint32>(clip->data.size()));
  return clip;
}

bool SdlAudio::Device::ConvertWithSdl(const std::vector<std::int16_t>& mono, Clip& clip) const {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency, format, static_cast<Uint8>(channels),
                        frequency) < 0) {
    Log::Warning("cannot convert sounds for this device: {}", SDL_GetError());
    return false;
  }
  cvt.len = static_cast<int>(mono.size() * sizeof(std::int16_t));
  std::vector<Uint8> buffer(static_cast<size_t>(cvt.len) *
                            static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), mono.data(), static_cast<size_t>(cvt.len));
  cvt.buf = buffer.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip.data = std::move(buffer);
  return true;
}

bool SdlAudio::WaitUntilOpen() {
  if (!open_ && device_) {
    device_->Wait();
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
  open_ = true;
  effectVolumes_.assign(kChannels, 1.0f);
  for (int channel = kLoopChannel; channel < kChannels; ++channel) ApplyEffectVolume(channel);
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  if (musicPlaying_) PlayMusic(music_, musicLoop_);
  if (!looping_.empty()) PlayLooping(looping_, loopingVolume_);
  std::vector<std::pair<std::string, float>> early;
  early.swap(earlyEffects_);
  for (const auto& [name, volume] : early) PlaySound(name, volume);
}

SdlAudio::~SdlAudio() {
  if (&Audio::Instance() == this) Audio::Install(nullptr);
  if (!device_) return;
  device_->owner = nullptr;
  // The worker may still be opening the device; it must be done before the mixer is closed.
  device_->Wait();
  if (device_->mixerOpen) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  for (Clips* clips : {&device_->effects, &device_->music}) {
    for (auto& [name, clip] : *clips) {
      if (clip && clip->chunk) Mix_FreeChunk(clip->chunk);
    }
  }
  if (device_->started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Find(const Clips& clips, const std::string& name, const char* kind) {
  auto it = clips.find(name);
  if (it == clips.end() || !it->second->chunk) {
    if (unknownLogged_.insert(name).second) Log::Warning("no {} named \"{}\"", kind, name);
    return nullptr;
  }
  return it->second->chunk;
}

void SdlAudio::ApplyEffectVolume(int channel) {
  Mix_Volume(channel, muted_ ? 0 : MixVolume(effectVolumes_[static_cast<size_t>(channel)]));
}

void SdlAudio::PlaySound(const std::string& name, float volume) {
  if (!open_) {
    if (earlyEffects_.size() < kMaxEarlyEffects) earlyEffects_.emplace_back(name, volume);
    return;
  }
  Mix_Chunk* chunk = Find(device_->effects, name, "sound");
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  effectVolumes_[static_cast<size_t>(channel)] = volume;
  ApplyEffectVolume(channel);
}

void SdlAudio::PlayLooping(const std::string& name, float volume) {
  looping_ = name;
  loopingVolume_ = volume;
  if (!open_) return;
  Mix_Chunk* chunk = Find(device_->effects, name, "sound");
  if (!chunk) {
    looping_.clear();
    return;
  }
  effectVolumes_[kLoopChannel] = volume;
  ApplyEffectVolume(kLoopChannel);
  Mix_PlayChannel(kLoopChannel, chunk, -1);
}

void SdlAudio::StopLooping() {
  looping_.clear();
  if (open_) Mix_HaltChannel(kLoopChannel);
}

void SdlAudio::SetEffectsMuted(bool muted) {
  muted_ = muted;
  if (!open_) return;
  for (int channel = kLoopChannel; channel < kChannels; ++channel) ApplyEffectVolume(channel);
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
  music_ = name;
  musicLoop_ = loop;
  musicPlaying_ = true;
  if (!open_) return;
  Mix_Chunk* chunk = Find(device_->music, name, "music");
  if (!chunk) {
    musicPlaying_ = false;
    return;
  }
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() {
  musicPlaying_ = false;
  if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
}

bool SdlAudio::IsMusicPlaying() const {
  return open_ ? Mix_Playing(kMusicChannel) != 0 : musicPlaying_;
}

std::string SdlAudio::Driver() const {
  if (!open_) return "";
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace tarvex::engine
