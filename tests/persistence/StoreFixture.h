#pragma once
// A fresh preferences store in a temporary data dir, content from the test fixtures, the
// shipped salts, and every warning line captured.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "support/FreshGame.h"

namespace tarvex::testing {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ShippedSettings() {
  return ReadFile(std::filesystem::path(TARVEX_CONTENT_DIR) / "Config" / "settings.json");
}

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvex-persistence-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::PrefsStore::OpenDefault(StoreFile());
    StartRun();
    engine::Log::SetQuiet(true);
    previous_ = engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings_.push_back(line);
    });
  }

  void TearDown() override {
    engine::Tasks::WaitIdle();
    engine::Tasks::DrainMainThread();
    engine::Log::SetListener(previous_);
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::filesystem::remove_all(dir_);
  }

  // The game as a new run finds it (the store stays as it is).
  void NewRun() {
    game_.Restart();
    StartRun();
  }
  void StartRun() {
    engine::Resources::SetContentRoot(std::filesystem::path(TARVEX_TESTS_DIR) / "persistence" /
                                      "fixtures" / "content");
    ASSERT_TRUE(CPlayerPrefs::LoadSettings(ShippedSettings()));
  }

  std::filesystem::path StoreFile() const { return dir_ / "prefs.db"; }
  engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }

  // Saves, closes and reopens the store, as a new run of the game would.
  void Restart() {
    Store().Save();
    engine::PrefsStore::OpenDefault(std::nullopt);
    engine::PrefsStore::OpenDefault(StoreFile());
  }

  bool Warned(const std::string& fragment) const {
    for (const std::string& line : warnings_) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  FreshGame game_;
  std::filesystem::path dir_;
  std::vector<std::string> warnings_;
  engine::Log::Listener previous_;
};

}  // namespace tarvex::testing
