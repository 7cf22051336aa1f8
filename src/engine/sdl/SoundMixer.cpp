/*
 * Mixes whole clips and streamed ones into one stereo output, which SDL's audio thread pulls
 * through Mix into Render. The game's calls change the channel table from outside that thread, so
 * while a device is open they take its lock, and a block is not rendered from a half-written
 * channel. A channel is busy while it holds a clip or a stream; both Play overloads set these
 * through Start, and Halt or the end of an unlooped sound clears them.
 */
#include "engine/sdl/SoundMixer.h"

#include <algorithm>

namespace tarvex::engine {
namespace {

// Holds the device's callback off while the channels change.
class Locked {
 public:
  explicit Locked(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~Locked() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

bool SoundMixer::Open(int frequency, std::string& error) {
  // A second Open drops the earlier device first, or it would go on calling Mix on this object.
  Close();
  SDL_AudioSpec wanted{};
  wanted.freq = frequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SoundMixer::Mix;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts from this format to the card's itself.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  frequency_ = frequency;
  // SDL opens a device paused, so the callback runs only from here on.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundMixer::Close() {
  if (device_ == 0) return;
  // Closing ends the callback's thread, so the channels can then be cleared without the lock.
  // Their volumes stay.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  for (Channel& channel : channels_) channel.clip = nullptr, channel.stream = nullptr;
}

int SoundMixer::Play(int channel, const Clip& clip, bool loop) {
  // An empty clip becomes no clip and leaves the channel silent: looped at size zero, it would
  // keep Render's inner loop from ever moving on.
  return Start(channel, clip.empty() ? nullptr : &clip, nullptr, loop);
}

int SoundMixer::Play(int channel, Stream& stream, bool loop) {
  return Start(channel, nullptr, stream.Frames() == 0 ? nullptr : &stream, loop);
}

int SoundMixer::Start(int channel, const Clip* clip, Stream* stream, bool loop) {
  Locked locked(device_);
  if (channel < 0) {
    for (int c = reserved_; c < kChannels && channel < 0; ++c) {
      if (!Busy(channels_[static_cast<std::size_t>(c)])) channel = c;
    }
    if (channel < 0) return -1;
  }
  // A channel given by number is taken over even while busy; its volume carries on to the new
  // sound.
  Channel& playing = channels_[static_cast<std::size_t>(channel)];
  playing.clip = clip;
  playing.stream = stream;
  playing.at = 0;
  playing.loop = loop;
  return channel;
}

void SoundMixer::Halt(int channel) {
  Locked locked(device_);
  for (int c = 0; c < kChannels; ++c) {
    if (channel < 0 || c == channel) {
      channels_[static_cast<std::size_t>(c)].clip = nullptr;
      channels_[static_cast<std::size_t>(c)].stream = nullptr;
    }
  }
}

void SoundMixer::SetVolume(int channel, int volume) {
  Locked locked(device_);
  channels_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

bool SoundMixer::Playing(int channel) const {
  Locked locked(device_);
  return Busy(channels_[static_cast<std::size_t>(channel)]);
}

int SoundMixer::PlayingCount() const {
  Locked locked(device_);
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), Busy));
}

void SoundMixer::Mix(void* mixer, Uint8* stream, int bytes) {
  static_cast<SoundMixer*>(mixer)->Render(
      reinterpret_cast<std::int16_t*>(stream),
      static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

void SoundMixer::Render(std::int16_t* stereo, std::size_t frames) {
  constexpr std::size_t kBlock = 1024;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min(frames - done, kBlock);
    std::array<int, kBlock> sums{};
    std::array<std::int16_t, kBlock> streamed;
    for (Channel& channel : channels_) {
      for (std::size_t i = 0; i < count && Busy(channel);) {
        const std::size_t size = channel.clip ? channel.clip->size() : channel.stream->Frames();
        // A run ends with the block or the clip, whichever comes first: a looped clip of 300
        // frames fills 1024 in runs of 300, 300, 300 and 124.
        const std::size_t run = std::min(count - i, size - channel.at);
        const std::int16_t* samples = streamed.data();
        if (channel.clip) {
          samples = channel.clip->data() + channel.at;
        } else {
          channel.stream->Read(channel.at, streamed.data(), run);
        }
        for (std::size_t k = 0; k < run; ++k) {
          // At volume 64 a sample of 1000 adds 1000 * 64 / 128 = 500. The sums are int so that all
          // channels at full scale fit before the clamp below.
          sums[i + k] += samples[k] * channel.volume / kMaxVolume;
        }
        i += run;
        channel.at += run;
        if (channel.at == size) {
          channel.at = 0;
          if (!channel.loop) channel.clip = nullptr, channel.stream = nullptr;
        }
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto sample = static_cast<std::int16_t>(std::clamp(sums[i], -32768, 32767));
      stereo[2 * (done + i)] = stereo[2 * (done + i) + 1] = sample;
    }
    done += count;
  }
}

}  // namespace tarvex::engine
