/*
 * Carries out the developer commands on the stored data. Each command that changes that data or
 * the language first passes through Allowed, which checks the test mode flag and writes the log
 * line, and the data commands then report their result in a toast. The flag belongs to the current
 * GameContext, so it must be set on the context the commands will run in. Languages are handled by
 * their position in the controller's list, which the three language methods share.
 */
#include "diagnostics/GameTest.h"

#include <algorithm>

#include <fmt/format.h>

#include "diagnostics/LogManager.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/Prefs.h"
#include "rules/CurrencyController.h"
#include "screens/Toast.h"
#include "services/ads/AdmobController.h"
#include "services/device/SystemLanguageExtension.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;

struct State {
  bool testMode = false;
};
State& S() { return engine::GameContext::Current().Get<State>(); }

// Commands are refused outside test mode, whatever asks for them; those carried out are logged.
bool Allowed(const std::string& command) {
  if (!S().testMode) {
    engine::Log::Warning("GameTest: {} refused outside test mode", command);
    return false;
  }
  // The true also sends the line to the engine's log.
  LogManager::Instance().Log("GameTest: " + command, true);
  return true;
}

void Say(const std::string& message) { Toast::ShowMessage(message, GameTest::kToastSeconds); }
}  // namespace

std::string GameTest::Version() { return TARVEX_VERSION_NAME; }

bool GameTest::TestMode() { return S().testMode; }

void GameTest::SetTestMode(bool on) { S().testMode = on; }

void GameTest::ClearAllData() {
  if (!Allowed("ClearAllData")) return;
  CPlayerPrefs::DeleteAll();
  // Saved at once, after the deletion.
  CPlayerPrefs::Save();
  Say(LocalizationController::GetText("Clear data completed."));
}

void GameTest::AddGem(int count) {
  if (!Allowed(fmt::format("AddGem({})", count))) return;
  CurrencyController::CreditBalance(count);
  Say(LocalizationController::GetText("Add {0} gem.", {std::to_string(count)}));
}

void GameTest::ClearGem() {
  if (!Allowed("ClearGem")) return;
  CurrencyController::SetBalance(0);
  Say(LocalizationController::GetText("Clear gem completed."));
}

// Level numbers run on through the worlds of a mode, n to a world. With n = 100 and level = 250,
// worlds 0 and 1 get target 100, world 2 gets 50 and world 3 is skipped. The highest number is
// then 50 + 100 * 2 = 250.
int GameTest::UnlockLevels(int level, int n) {
  int highest = -1;
  for (Mode mode : {Mode::Classic, Mode::Star, Mode::Rotation, Mode::Moving}) {
    const std::string name = Level::ModeName(mode);
    for (int w = 0; w < Config::GetWorldCount(mode); ++w) {
      int target;
      if (level >= n * (w + 1)) {
        target = n;
      } else if (level >= n * w) {
        // Here the level lies inside world w, so the remainder is its place there, the same as
        // level - n * w.
        target = level % n;
      } else {
        continue;  // a world beyond the requested level is left alone
      }
      Prefs::UnlockWorld(name, w);
      Prefs::SetUnlockedLevel(name, w, target);
      Config::UnlockLevel(mode, target);
      // Turns the place in the world back into an overall number; the maximum is taken over the
      // four modes, whose world counts may differ.
      highest = std::max(highest, target + n * w);
    }
    // A tester jumping past the banner level sees the ads a player would have by then.
    AdmobController::CheckLevel(level);
  }
  return highest;
}

void GameTest::UnlockLevel(int level) {
  if (!Allowed(fmt::format("UnlockLevel({})", level))) return;
  // The home panel passes -1 while its number field is empty, so that case gets a message instead
  // of an unlock.
  if (level < 0) {
    Say(LocalizationController::GetText("Enter a level number first."));
    return;
  }
  int highest = UnlockLevels(level, Config::GetLevelCount());
  // Levels count from 0 in the code and from 1 in the message: 250 is shown as 251.
  Say(LocalizationController::GetText("Level {0} unlocked.", {std::to_string(highest + 1)}));
}

// Keeps the order of languageInfos, so a position in this list is also a valid argument for
// ChangeLanguage.
std::vector<std::string> GameTest::SupportedLanguages() {
  std::vector<std::string> names;
  for (const LanguageInfo& info : LocalizationController::languageInfos())
    names.emplace_back(SystemLanguageExtension::Name(info.language));
  return names;
}

int GameTest::CurrentLanguage() {
  const auto& infos = LocalizationController::languageInfos();
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (infos[i].language == LocalizationController::GetLanguageInfo().language)
      return static_cast<int>(i);
  }
  // A current language that is not in the list is reported as the first entry.
  return 0;
}

void GameTest::ChangeLanguage(int index) {
  if (!Allowed(fmt::format("ChangeLanguage({})", index))) return;
  const int count = static_cast<int>(SupportedLanguages().size());
  // The index is checked before it is used on languageInfos below; a bad one is logged and changes
  // nothing.
  if (index < 0 || index >= count) {
    engine::Log::Warning("GameTest: no language number {} (there are {})", index, count);
    return;
  }
  LocalizationController::ChooseLanguage(
      LocalizationController::languageInfos()[static_cast<std::size_t>(index)].language);
}

}  // namespace tarvex
