/*
 * Shows one world as a button that opens the level scene when the world is unlocked. OnCreate
 * builds the texts and the lock, OnStart subscribes to the click, and UpdateUI reads the saved
 * progress again and caches the world number and lock state that OnClick relies on. UpdateUI needs
 * the children from OnCreate, so it must not run earlier.
 */
#include "screens/WorldItem.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "screens/CUtils.h"
#include "screens/FlowStyle.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr int kLevelScene = 3;

engine::Color ParseColor(const char* html) {
  // Reads two hex digits at a time after the leading '#', so "#301302" gives 48, 19, 2. The text
  // needs all six digits, and std::stoi throws when a pair does not start with one.
  auto hex = [html](int at) { return std::stoi(std::string(html + at, 2), nullptr, 16); };
  return {static_cast<std::uint8_t>(hex(1)), static_cast<std::uint8_t>(hex(3)),
          static_cast<std::uint8_t>(hex(5)), 255};
}
}  // namespace

WorldItem::WorldItem() : engine::Button("WorldItem", "Art/Screens/world_item.svg") {}

std::string WorldItem::ProgressText(int passed, int total) {
  // With 3 of 100 passed the result is "<color=#e30707>3</color>/100"; with 100 of 100 it is the
  // plain "100/100".
  std::string count =
      passed >= total ? std::to_string(passed) : fmt::format(fmt::runtime(kHighlight), passed);
  return fmt::format("{0}/{1}", count, total);
}

void WorldItem::OnCreate() {
  engine::Button::OnCreate();
  SetSize(kSize);
  worldName_ =
      FlowStyle::AddText(*this, "worldName", "", 72, ParseColor(kUnlockedColor), {520, 120});
  worldName_->SetAlignment(engine::HAlign::Left, engine::VAlign::Middle);
  worldName_->SetLocalPosition({-150, 0});
  progress_ = FlowStyle::AddText(*this, "progress", "", 64, ParseColor(kUnlockedColor), {240, 100});
  progress_->SetAlignment(engine::HAlign::Right, engine::VAlign::Middle);
  progress_->SetLocalPosition({290, 0});
  lockedImage_ = Create<engine::Image>("lockedImage", "Art/Screens/lock.svg");
  lockedImage_->SetSize({84, 100});
  lockedImage_->SetLocalPosition({350, 0});
}

void WorldItem::OnStart() {
  engine::Button::OnStart();
  world_ = SiblingIndex();
  click_ = onClick.Subscribe([this] { OnClick(); });
  UpdateUI();
}

void WorldItem::UpdateUI() {
  const std::string mode = Prefs::currentMode();
  // Read again on each refresh, so the row follows its current place in the list.
  world_ = SiblingIndex();
  isUnlocked_ = Prefs::IsWorldUnlocked(mode, world_);
  lockedImage_->SetActive(!isUnlocked_);
  progress_->SetActive(isUnlocked_);
  if (isUnlocked_) {
    progress_->SetString(
        ProgressText(Prefs::GetUnlockedLevel(mode, world_), Config::GetLevelCount()));
  }
  worldName_->SetColor(ParseColor(isUnlocked_ ? kUnlockedColor : kLockedColor));
  LocalizationText::Bind(*worldName_, Config::GetWorldName(Prefs::GetCurrentMode(), world_));
}

void WorldItem::OnClick() {
  // Uses the state cached by the last UpdateUI, so a change in the saved progress counts only
  // after a refresh.
  if (!isUnlocked_) return;
  // Stored before the scene load is requested, so the level scene can find the chosen world.
  Prefs::setCurrentWorld(world_);
  CUtils::LoadScene(kLevelScene, true);
  Sound::PlayDefaultButton();
}

}  // namespace tarvex
