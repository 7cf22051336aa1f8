#pragma once
// A few channels of mono 16-bit clips mixed into one SDL audio device; SDL converts the mix to
// whatever the card takes. Only what the game plays is here (no decoders), so starting the game
// loads no codec libraries. Clips belong to the caller and must outlive their playing.
#include <SDL2/SDL_audio.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvex::engine {

class SoundMixer {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kMaxVolume = 128;
  using Clip = std::vector<std::int16_t>;
  // A clip made as it plays: read on the device's thread, with the channels locked.
  class Stream {
   public:
    virtual ~Stream() = default;
    virtual std::size_t Frames() const = 0;
    // Frames [at, at + count) of the clip, all within it.
    virtual void Read(std::size_t at, std::int16_t* out, std::size_t count) = 0;
  };

  SoundMixer() = default;
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;
  ~SoundMixer() { Close(); }

  // Opens the current driver's default device, stereo at `frequency`; the audio subsystem must
  // be up. False with SDL's reason.
  bool Open(int frequency, std::string& error);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int Frequency() const { return frequency_; }

  // Channels below this one are only played by number.
  void Reserve(int channels) { reserved_ = channels; }
  // Starts `clip` on `channel`, or with -1 on the first free channel that is not reserved; the
  // channel used, or -1 when every one is busy.
  int Play(int channel, const Clip& clip, bool loop);
  int Play(int channel, Stream& stream, bool loop);
  void Halt(int channel);  // -1: every channel
  void SetVolume(int channel, int volume);
  int Volume(int channel) const { return channels_[static_cast<std::size_t>(channel)].volume; }
  bool Playing(int channel) const;
  int PlayingCount() const;
  // The next `frames` stereo frames of the mix, moving every channel on; the device's thread
  // calls it with the channels locked.
  void Render(std::int16_t* stereo, std::size_t frames);

 private:
  struct Channel {
    const Clip* clip = nullptr;  // null when silent or streamed
    Stream* stream = nullptr;
    std::size_t at = 0;
    bool loop = false;
    int volume = kMaxVolume;
  };
  static void Mix(void* mixer, Uint8* stream, int bytes);
  int Start(int channel, const Clip* clip, Stream* stream, bool loop);
  static bool Busy(const Channel& c) { return c.clip || c.stream; }

  std::array<Channel, kChannels> channels_{};
  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  int reserved_ = 0;
};

}  // namespace tarvex::engine
