#pragma once
// A fresh preferences store in a temporary directory for each test, with every rule class
// starting uninitialised.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/PrefsStore.h"
#include "persistence/CPlayerPrefs.h"
#include "support/FreshGame.h"

namespace tarvex::testing {

class RulesStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-rules-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");
    StartRun();
  }
  void TearDown() override {
    engine::PrefsStore::OpenDefault(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }
  // The same data dir opened again, as the next run of the game would.
  void Reopen() {
    Store().Save();
    engine::PrefsStore::OpenDefault(dir_ / "prefs.db");
  }

  // What every run of the game starts with.
  virtual void StartRun() {
    CPlayerPrefs::SetSalts(1234567, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  }
  // The next process: every rule class uninitialised again (the store stays as it is).
  void NewRun() {
    game_.Restart();
    StartRun();
  }

  // A content folder of the test's own, for levels made up by the test.
  std::filesystem::path ContentDir() const { return dir_ / "content"; }
  void WriteContent(const std::string& path, const std::string& text) {
    std::filesystem::path file = ContentDir() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  FreshGame game_;
  std::filesystem::path dir_;
};

}  // namespace tarvex::testing
