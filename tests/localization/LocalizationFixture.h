#pragma once
// A content folder of the test's own text tables, a fresh store, a device language of the test's
// choosing, the engine's warnings collected, and an app to run frames (screens start) on.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/runtime/App.h"
#include "localization/LocalizationController.h"
#include "persistence/CPlayerPrefs.h"
#include "services/device/PlatformUtility.h"
#include "support/FreshGame.h"

namespace tarvex::testing {

class LocalizationFixture : public ::testing::Test {
 protected:
  LocalizationFixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvex-localization-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
    dir_ = pattern;
    engine::Resources::SetContentRoot(dir_ / "content");
    std::filesystem::create_directories(dir_ / "content" / "Localization" / "Text");
    OpenStore();
    SetDeviceLanguage(SystemLanguageEx::English);
    engine::Log::SetQuiet(true);
    previous_ = engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings_.push_back(line);
    });
    WriteTable("English", R"({"PLAY": "PLAY", "Level {0}": "Level {0}", "Moves": "Moves",
                              "Reach {0} points today to win {1}": "Reach {0} points today to win {1}"})");
  }
  ~LocalizationFixture() override {
    engine::Log::SetListener(previous_);
    engine::Log::SetQuiet(false);
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void WriteTable(const std::string& language, const std::string& json) {
    std::ofstream(dir_ / "content" / "Localization" / "Text" / (language + ".json")) << json;
  }
  void SetDeviceLanguage(SystemLanguageEx language) {
    PlatformUtility::Queries queries;
    queries.engineLanguage = [language] { return language; };
    queries.displayLanguage = [] { return std::nullopt; };
    PlatformUtility::SetQueries(std::move(queries));
  }
  // Closes and opens the store again, as a new run of the game would.
  void OpenStore() {
    engine::PrefsStore::OpenDefault(std::nullopt);
    CPlayerPrefs::SetSalts(12345, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");
  }
  // The next process: the device's own language again, the store reopened.
  void Restart() {
    game_.Restart();
    engine::Resources::SetContentRoot(dir_ / "content");
    OpenStore();
  }
  void StepFrame() { app_.Step(engine::App::kFrameTime); }

  FreshGame game_;
  std::filesystem::path dir_;
  engine::App app_;
  std::vector<std::string> warnings_;
  engine::Log::Listener previous_;
};

}  // namespace tarvex::testing
