/*
 * Plays effect clips by name through the shared audio engine and keeps the on/off setting in the
 * stored preferences. The newest Sound node registers itself as the current one, which static
 * callers reach through Instance. The setting is passed to the audio engine when the node starts
 * and again after SetEnabled.
 */
#include "screens/Sound.h"

#include <array>

#include "engine/runtime/Audio.h"
#include "persistence/CPlayerPrefs.h"

namespace tarvex {
namespace {
Sound*& Current() {
  static Sound* current = nullptr;
  return current;
}
}  // namespace

Sound::Sound() : engine::Node("Sound") { Current() = this; }

Sound::~Sound() {
  // A newer node may have taken the slot already; it must stay registered when an older one is
  // destroyed later.
  if (Current() == this) Current() = nullptr;
}

Sound* Sound::Instance() { return Current(); }

void Sound::PlayDefaultButton() {
  if (Sound* sound = Instance()) sound->PlayButton(Button::Default);
}

bool Sound::IsEnabled() { return CPlayerPrefs::GetBool(kEnabledKey, true); }

void Sound::SetEnabled(bool enabled) {
  CPlayerPrefs::SetBool(kEnabledKey, enabled);
  // Must follow the write, because UpdateSetting reads the stored value back through IsMuted.
  UpdateSetting();
}

void Sound::UpdateSetting() { engine::Audio::Instance().SetEffectsMuted(IsMuted()); }

void Sound::OnStart() { UpdateSetting(); }

std::string Sound::ClipName(Button) { return "Button"; }

std::string Sound::ClipName(Others type) {
  // Indexed by the value of Others, so the order must match the enum: Star1 is 4 and finds the
  // fifth name. A value past the end gives an empty name.
  static const std::array<const char*, 8> kNames = {"Slide", "Win",   "GetStar", "BallEnd",
                                                    "Star1", "Star2", "Star3",   "countdown"};
  auto i = static_cast<std::size_t>(type);
  return i < kNames.size() ? kNames[i] : "";
}

void Sound::PlayButton(Button type) { engine::Audio::Instance().PlaySound(ClipName(type), 1); }

void Sound::Play(Others type, float volume) {
  engine::Audio::Instance().PlaySound(ClipName(type), volume);
}

void Sound::PlayLooping(Others type, float volume) {
  engine::Audio::Instance().PlayLooping(ClipName(type), volume);
}

void Sound::StopLooping() { engine::Audio::Instance().StopLooping(); }

}  // namespace tarvex
