#include "engine/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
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

std::unique_ptr<SdlAudio> InitSdlAudio(bool headless) { return SdlAudio::Start(headless); }

std::unique_ptr<SdlAudio> SdlAudio::Start(bool headless) {
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  std::string error;
  if (!audio->Open(headless, error)) {
    Log::Warning("no sound: {}", error);
    return nullptr;
  }
  Audio::Install(audio.get());
  return audio;
}

bool SdlAudio::Open(bool headless, std::string& error) {
  // Headless runs must never touch a sound card; a desktop without one plays silently.
  if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (headless) {
      error = SDL_GetError();
      return false;
    }
    Log::Warning("no sound device ({}); playing silently", SDL_GetError());
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
  }
  started_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  mixerOpen_ = true;
  int channels = 2;
  Mix_QuerySpec(&frequency_, &format_, &channels);
  channels_ = channels;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(2);
  effectVolumes_.assign(kChannels, 1.0f);

  for (const std::string& name : SoundBank::EffectNames()) {
    effects_[name] = Convert(SoundBank::Effect(name, frequency_).pcm);
  }
  const int rate = frequency_;
  pendingMusic_ = std::async(std::launch::async, [this, rate] {
    Clips tracks;
    for (const std::string& name : SoundBank::MusicNames()) {
      tracks[name] = Convert(SoundBank::Music(name, rate).pcm);
    }
    return tracks;
  });
  return true;
}

SdlAudio::~SdlAudio() {
  if (&Audio::Instance() == this) Audio::Install(nullptr);
  if (pendingMusic_.valid()) pendingMusic_.wait();
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  for (Clips* clips : {&effects_, &music_}) {
    for (auto& [name, clip] : *clips) {
      if (clip && clip->chunk) Mix_FreeChunk(clip->chunk);
    }
  }
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudio::Clip> SdlAudio::Convert(const std::vector<std::int16_t>& mono) const {
  auto clip = std::make_unique<Clip>();
  if (mono.empty()) return clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency_, format_, static_cast<Uint8>(channels_),
                        frequency_) < 0) {
    return clip;
  }
  cvt.len = static_cast<int>(mono.size() * sizeof(std::int16_t));
  std::vector<Uint8> buffer(static_cast<size_t>(cvt.len) *
                            static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buffer.data(), mono.data(), static_cast<size_t>(cvt.len));
  cvt.buf = buffer.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return clip;
  buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip->data = std::move(buffer);
  clip->chunk = Mix_QuickLoad_RAW(clip->data.data(), static_cast<Uint32>(clip->data.size()));
  return clip;
}

Mix_Chunk* SdlAudio::Effect(const std::string& name) {
  auto it = effects_.find(name);
  if (it == effects_.end() || !it->second->chunk) {
    if (unknownLogged_.insert(name).second) Log::Warning("no sound named \"{}\"", name);
    return nullptr;
  }
  return it->second->chunk;
}

void SdlAudio::ApplyEffectVolume(int channel) {
  Mix_Volume(channel, muted_ ? 0 : MixVolume(effectVolumes_[static_cast<size_t>(channel)]));
}

void SdlAudio::PlaySound(const std::string& name, float volume) {
  Mix_Chunk* chunk = Effect(name);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  effectVolumes_[static_cast<size_t>(channel)] = volume;
  ApplyEffectVolume(channel);
}

void SdlAudio::PlayLooping(const std::string& name, float volume) {
  Mix_Chunk* chunk = Effect(name);
  if (!chunk) return;
  effectVolumes_[kLoopChannel] = volume;
  ApplyEffectVolume(kLoopChannel);
  Mix_PlayChannel(kLoopChannel, chunk, -1);
}

void SdlAudio::StopLooping() { Mix_HaltChannel(kLoopChannel); }

void SdlAudio::SetEffectsMuted(bool muted) {
  muted_ = muted;
  for (int channel = kLoopChannel; channel < kChannels; ++channel) ApplyEffectVolume(channel);
}

void SdlAudio::PlayMusic(const std::string& name, bool loop) {
  if (pendingMusic_.valid()) music_ = pendingMusic_.get();
  auto it = music_.find(name);
  if (it == music_.end() || !it->second->chunk) {
    if (unknownLogged_.insert(name).second) Log::Warning("no music named \"{}\"", name);
    return;
  }
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  Mix_PlayChannel(kMusicChannel, it->second->chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() { Mix_HaltChannel(kMusicChannel); }

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
}

bool SdlAudio::IsMusicPlaying() const { return Mix_Playing(kMusicChannel) != 0; }

std::string SdlAudio::Driver() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace tarvex::engine
