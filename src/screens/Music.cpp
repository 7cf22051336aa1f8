/*
 * Plays one looping track at a time and remembers its type. Play starts a chain of timed FadeStep
 * calls that lower the volume, and the last one swaps the track and restores full volume. The node
 * made last is the one Instance returns.
 */
#include "screens/Music.h"

#include "engine/runtime/Audio.h"
#include "persistence/CPlayerPrefs.h"

namespace tarvex {
namespace {
Music*& Current() {
  static Music* current = nullptr;
  return current;
}
}  // namespace

Music::Music() : engine::Node("Music") { Current() = this; }

Music::~Music() {
  if (Current() == this) Current() = nullptr;
}

Music* Music::Instance() { return Current(); }

bool Music::IsEnabled() { return CPlayerPrefs::GetBool(kEnabledKey, true); }

void Music::SetEnabled(bool enabled, bool updateMusic) {
  CPlayerPrefs::SetBool(kEnabledKey, enabled);
  if (!updateMusic) return;
  if (enabled) {
    Play(currentType_);
  } else {
    Stop();
  }
}

std::string Music::ClipName(Type type) {
  switch (type) {
    case Type::Background1:
      return "Background1";
    case Type::Background2:
      return "Background2";
    case Type::None:
      break;
  }
  return {};
}

void Music::Play(Type type) {
  if (type == Type::None) return;
  auto& audio = engine::Audio::Instance();
  // Asking again for the playing track does nothing, unless a fade is pending, which would
  // otherwise go on to swap the track.
  if (type == currentType_ && audio.IsMusicPlaying() && !fade_.Pending()) return;
  // A newer request takes over a fade already running, from the volume it reached.
  fade_.Cancel();
  FadeStep(type);
}

void Music::FadeStep(Type next) {
  auto& audio = engine::Audio::Instance();
  // From full volume, five steps of 0.2 take about half a second.
  if (audio.MusicVolume() >= 0.1f) {
    audio.SetMusicVolume(audio.MusicVolume() - kFadeStepVolume);
    fade_ = engine::Timer::Schedule(this, kFadeStepSeconds, [this, next] { FadeStep(next); });
    return;
  }
  audio.StopMusic();
  // The type is kept even with music off, so SetEnabled can start it later.
  currentType_ = next;
  if (IsEnabled()) audio.PlayMusic(ClipName(next), true);
  audio.SetMusicVolume(1);
}

void Music::Stop() { engine::Audio::Instance().StopMusic(); }

}  // namespace tarvex
