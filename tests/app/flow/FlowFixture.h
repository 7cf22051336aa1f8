#pragma once
// The game's own screens on the headless driver, with levels of our own in a content folder that
// borrows the shipped art and settings. The progress store lives in a folder of the fixture, so a
// test can close the game and open it again on the same progress.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FlowScenes.h"
#include "core/level/DataSerialize.h"
#include "core/support/BoardFixture.h"
#include "dialogs/WinDialog.h"
#include "engine/base/DataDir.h"
#include "engine/base/Device.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "scene/MainController.h"
#include "screens/CUtils.h"
#include "screens/Dialog.h"
#include "screens/DialogController.h"
#include "screens/GameMaster.h"
#include "screens/HomeController.h"
#include "screens/Utils.h"
#include "support/FreshGame.h"
#include "support/TestApp.h"

namespace tarvex::testing {

// A classic level won by one slide: the straight under the gap moves up between start and goal.
inline const std::vector<std::string> kOneSlide = {
    ".   .   .",
    "SR  .   GL",
    ".   NLR .",
};
// A moving level whose ball rolls straight into the gap after the countdown.
inline const std::vector<std::string> kRunOff = {
    ".   .   NLR",
    "SR  .   GL",
    ".   .   .",
};

// Challenge runs start on 4x4 boards: one slide up, one slide down.
inline const std::vector<std::string> kSlideUp = {
    ".   .   .   .",
    "SR  .   GL  .",
    ".   NLR .   .",
    ".   .   .   .",
};
inline const std::vector<std::string> kSlideDown = {
    ".   NLR .   .",
    "SR  .   GL  .",
    ".   .   .   .",
    ".   .   .   .",
};

class FlowTest : public ::testing::Test {
 protected:
  FreshGame game_;
  static constexpr int kGameScene = 9;
  static constexpr int kHomeScene = 6;
  static constexpr int kWorldScene = 7;
  static constexpr int kLevelScene = 8;

  FlowTest() {
    root_ = MakeTempDir("tarvex-flow-");
    content_ = root_ / "content";
    data_ = root_ / "data";
    std::filesystem::create_directories(content_);
    std::filesystem::create_directories(data_);
    for (const char* shared : {"Art", "Config"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path(TARVEX_CONTENT_DIR) / shared,
                                                content_ / shared);
    }
  }

  ~FlowTest() override {
    Close();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  static std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
    return pattern;
  }

  // Ships `rows` as the level at (mode, world, level).
  // `moves`: the recorded solution, which a first-play tutorial walks through.
  void AddLevel(Level::LevelMode mode, int world, int level, const std::vector<std::string>& rows,
                int targetMove = 1, std::optional<std::vector<AMove>> moves = std::nullopt) {
    Level record = MakeLevel(rows, mode, targetMove);
    if (moves) record.moves = moves;
    std::string name = "Level_" + std::to_string(level) + ".json";
    std::string worldDir = Level::ModeName(mode) + "/World_" + std::to_string(world);
    std::vector<std::filesystem::path> dirs{content_ / worldDir};
    // Star world 0 is read from the variant's own folder.
    if (mode == Level::LevelMode::Star && world == 0)
      dirs.push_back(content_ / "ContrastResources25" / worldDir);
    for (const auto& dir : dirs) {
      std::filesystem::create_directories(dir);
      std::ofstream(dir / name) << DataSerialize::Serialize(record);
    }
  }

  // Starts the game as a fresh process would, on the fixture's progress; `prepare` runs on the
  // opened store before the first scene loads.
  void Open(int scene, const std::function<void()>& prepare = {}) {
    Close();
    game_.Restart();
    app_ = std::make_unique<TestApp>(appOptions_);
    engine::Resources::SetContentRoot(content_);
    // Pages the game opens are only recorded.
    engine::Device::SetHeadless(true);
    engine::DataDir::SetOverride(data_);
    engine::PrefsStore::OpenDefault(data_ / "prefs.db");
    RegisterFlowScenes(app_->App().Scenes());
    if (prepare) prepare();
    // The start-up object runs its start before the first screen does, as after the loading
    // screen.
    GameMaster::Ensure();
    app_->StepFrames(1);
    app_->App().Scenes().LoadScene(scene);
    app_->StepSeconds(0.5f);
  }

  // The game screen at a level, for a player who has seen the home screen before.
  void OpenLevel(const std::string& mode, int world, int level,
                 const std::function<void()>& prepare = {}) {
    Open(kGameScene, [&] {
      CUtils::SetNumofEnterScene(HomeController::kSceneName, 1);
      SetPosition(mode, world, level);
      if (prepare) prepare();
    });
  }

  // A new installation: no progress at all.
  void Reinstall() {
    Close();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
    std::filesystem::create_directories(data_);
  }

  // Ends the process: what was saved stays in the fixture's folder.
  void Close() {
    if (!app_) return;
    CPlayerPrefs::Save();
    app_.reset();
    game_.Restart();
  }

  static void SetPosition(const std::string& mode, int world, int level) {
    Prefs::setCurrentMode(mode);
    Prefs::setCurrentWorld(world);
    Prefs::setCurrentLevel(level);
  }

  TestApp& app() { return *app_; }
  // The fixture's content folder.
  const std::filesystem::path& content() const { return content_; }
  // Long plays draw on a small surface: the software rasteriser is most of a frame's cost.
  void UseSmallSurface() { UseSurface(135, 240); }
  void UseSurface(int width, int height) {
    appOptions_.width = width;
    appOptions_.height = height;
  }
  // How the test ad network behaves ("fill=1,delay=0.5"); by default nothing fills.
  void UseAds(std::string ads) { appOptions_.ads = std::move(ads); }
  int ActiveScene() const { return app_->App().Scenes().activeSceneIndex(); }
  Board* board() const {
    return MainController::instance ? MainController::instance->board() : nullptr;
  }
  Dialog* CurrentDialog() const {
    DialogController* dialogs = DialogController::instance();
    return dialogs ? dialogs->current() : nullptr;
  }
  WinDialog* Win() const { return dynamic_cast<WinDialog*>(CurrentDialog()); }

  // Slides the tile at cell (x, y) one cell by (dx, dy) with a real drag.
  void SlideTile(float x, float y, float dx, float dy) {
    Tile* tile = board()->GetTile(CellPos(x, y));
    ASSERT_NE(tile, nullptr) << "no tile at " << x << "," << y;
    engine::Vec2 from = tile->WorldPosition();
    float edge = board()->Width() / static_cast<float>(board()->size());
    app_->Drag(from, from + engine::Vec2{dx, dy} * edge);
    app_->StepSeconds(0.3f);
  }

  // Steps until a dialog has opened (and started), at most `seconds` of game time.
  void WaitForDialog(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !CurrentDialog(); ++frame)
      app_->StepFrames(1);
    app_->StepFrames(1);
  }

  // Plays kOneSlide to its end and waits for the dialog.
  void WinOneSlide() {
    SlideTile(1, 0, 0, 1);
    WaitForDialog(6);
  }

 private:
  std::filesystem::path root_, content_, data_;
  std::unique_ptr<TestApp> app_;
  TestApp::Options appOptions_;
};

}  // namespace tarvex::testing
