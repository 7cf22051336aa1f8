/*
 * Builds a complete app on a headless backend and steps it by hand. The constructor prepares the
 * temporary data dir, content root, preferences, backend, ad clock and scenes in turn, and the
 * destructor takes them down again. Gestures and keys are injected into the app and followed by
 * frames, so when a call returns the app has already processed the input.
 */
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "app/Scenes.h"
#include "engine/base/DataDir.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/sdl/HeadlessBackend.h"
#include "services/ads/AdSettings.h"
#include "services/ads/AdUtils.h"

namespace tarvex::testing {

TestApp::TestApp() : TestApp(Options{}) {}

TestApp::TestApp(Options options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and holds the real
  // path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data dir");
  dataDir_ = pattern;
  engine::DataDir::SetOverride(dataDir_);
  engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  engine::PrefsStore::OpenDefault(dataDir_ / "prefs.db");

  backend_ = std::make_unique<engine::HeadlessBackend>();
  engine::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.headless = true;
  std::string error;
  if (!backend_->Open(window, error)) throw std::runtime_error("headless backend: " + error);
  AdSettings::SetCommandLine(options.ads, std::nullopt);
  app_ = std::make_unique<engine::App>(backend_.get());
  // Ad spacing follows the virtual clock, as in a headless run.
  const double start = AdUtils::GetCurrentTime();
  AdUtils::SetClock([app = app_.get(), start] { return start + app->RealTimeSinceStartup(); });
  if (options.registerScenes) app::RegisterScenes(app_->Scenes());
  if (options.startScene >= 0) {
    app_->Scenes().LoadScene(options.startScene);
    StepFrames(1);
  }
}

TestApp::~TestApp() {
  // Work still in flight hands back to this app, not to one a later test makes in this game.
  engine::Tasks::WaitUntil([] { return false; });
  // The app was given a raw pointer to the backend, so it has to go first.
  app_.reset();
  engine::Tasks::Shutdown();
  // What the constructor set goes again, so the game is left as it was found.
  AdUtils::SetClock({});
  AdSettings::SetCommandLine(std::nullopt, std::nullopt);
  // The preferences file lies in the data dir, so the default store is switched away from it
  // before the directory is removed.
  engine::PrefsStore::OpenDefault(std::nullopt);
  engine::DataDir::SetOverride(std::nullopt);
  backend_.reset();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dataDir_, ec);
}

void TestApp::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) app_->Step(engine::App::kFrameTime);
}

void TestApp::StepSeconds(float seconds) {
  // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 2.99 gives 3, not 2.
  StepFrames(static_cast<int>(seconds / engine::App::kFrameTime + 0.5f));
}

void TestApp::Tap(engine::Vec2 at) {
  app_->InjectPointerDown(at);
  StepFrames(1);
  app_->InjectPointerUp(at);
  StepFrames(1);
}

void TestApp::Drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
  // At least two moves, so even a zero-second drag passes a midpoint: with 2 frames the pointer
  // goes to 0.5 and then 1.0 of the way, ending exactly on the target.
  int frames = std::max(2, static_cast<int>(seconds / engine::App::kFrameTime + 0.5f));
  app_->InjectPointerDown(from);
  StepFrames(1);
  for (int i = 1; i <= frames; ++i) {
    app_->InjectPointerMove(engine::Lerp(from, to, static_cast<float>(i) / frames));
    StepFrames(1);
  }
  app_->InjectPointerUp(to);
  StepFrames(1);
}

bool TestApp::TapNode(const std::string& path) {
  engine::Node* node = Find(path);
  // Returns before any frame is stepped, so a failed tap leaves the app as it was.
  if (!node || !node->ActiveInHierarchy()) return false;
  engine::Rect r = node->WorldRect();
  Tap({r.x + r.w / 2, r.y + r.h / 2});
  return true;
}

void TestApp::Back() {
  app_->InjectBack();
  StepFrames(1);
}

void TestApp::Key(int key, int modifiers) {
  app_->InjectKey(key, modifiers);
  StepFrames(1);
}

engine::Node* TestApp::Find(const std::string& path) const {
  if (auto* n = app_->SceneRoot().Find(path)) return n;
  return app_->PersistentRoot().Find(path);
}

bool TestApp::Screenshot(const std::filesystem::path& png) {
  std::string error;
  bool ok = backend_->SaveScreenshot(png.string(), error);
  // Also marks the running test as failed, so a caller may ignore the returned value.
  if (!ok) ADD_FAILURE() << "screenshot " << png << ": " << error;
  return ok;
}

}  // namespace tarvex::testing
