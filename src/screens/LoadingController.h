#pragma once
// The loading screen, the first scene of the build: the title and logo, a bouncing ball and the
// progress of the start-up work in per cent. Meanwhile the level map table is parsed off the main
// thread and the home screen loads in the background; the home screen appears once both the
// progress animation and the table are done.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/BaseController.h"

namespace tarvex::engine {
class AsyncOperation;
class Graphics;
class Text;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class LoadingController : public BaseController {
 public:
  static constexpr const char* kSceneName = "Loading";
  static constexpr float kLoadDelay = 0.5f;
  static constexpr float kTitleFade = 0.25f;
  static constexpr float kRise = 0.25f;
  static constexpr float kProgressSeconds = 2.0f;
  static constexpr float kPause = 1.0f;
  static constexpr float kDesignWidth = 1080;
  // The pictures of every screen, prepared while the loading screen runs.
  static constexpr const char* kArtFolder = "Art";

  // Fetches and parses the level map table, then calls `onReady` (from any thread).
  using TableLoader = std::function<void(std::function<void()> onReady)>;

  LoadingController();

  float Progress() const { return progress_; }
  bool isConfigLoaded() const { return isConfigLoaded_->load(); }
  // Whether the progress and the pause are over and the screen only waits for the table.
  bool WaitingForTable() const { return waiting_; }
  // The text shown for a progress: the whole per cent, rounded down ("37%" for 37.8).
  static std::string ProgressText(float progress);

  // Starts rasterising this screen's own pictures for `g` on workers and lays out its texts, so
  // that its first frames need not wait for them; call it as soon as the screen size is known.
  static void Prepare(engine::Graphics& g);

  // Tests replace the table load; null restores the real one.
  static void SetTableLoader(TableLoader loader);
  static void ResetForTest();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;

 private:
  void Load();
  // Hands the next pictures to the workers, for about a millisecond.
  void PrepareSome();
  void SetProgress(float progress);
  void StartBounce();
  void GoHome();

  engine::Node* page_ = nullptr;
  engine::Node* groupTitle_ = nullptr;
  engine::Image* ball_ = nullptr;
  engine::Image* shadow_ = nullptr;
  engine::Text* progressText_ = nullptr;
  float progress_ = 0;
  // Written once by the worker that parses the table, read by the main loop.
  std::shared_ptr<std::atomic<bool>> isConfigLoaded_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<engine::AsyncOperation> homeLoad_;
  std::vector<std::string> toPrepare_;  // the pictures of every screen
  size_t prepared_ = 0;                 // how many of them are on their way
  bool waiting_ = false;
  bool done_ = false;
  bool pageReported_ = false;
};

}  // namespace tarvex
