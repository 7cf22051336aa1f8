#pragma once
// The headless test driver: a real App on the software renderer with a temporary data dir and
// the shipped content/, stepped frame by frame on the virtual clock. Scenario tests drive it with
// pointer gestures and keys, look nodes up by name path and read their texts.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/runtime/App.h"

namespace tarvex::engine {
class HeadlessBackend;
}

namespace tarvex::testing {

class TestApp {
 public:
  struct Options {
    int width = 540;  // pixels of the off-screen surface
    int height = 960;
    bool registerScenes = true;  // the game's own scenes
    int startScene = -1;         // load this scene at once (-1: none)
    std::string ads = "fill=0";  // the test ad network's behaviour; none fills unless asked
  };

  TestApp();
  explicit TestApp(Options options);
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  engine::App& App() { return *app_; }
  engine::HeadlessBackend& Backend() { return *backend_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  engine::Vec2 CanvasSize() const { return app_->CanvasSize(); }

  void StepFrames(int frames = 1);
  void StepSeconds(float seconds);

  // Gestures in canvas units, each taking real frames so nodes see them as a player's would.
  void Tap(engine::Vec2 at);
  void Drag(engine::Vec2 from, engine::Vec2 to, float seconds = 0.2f);
  // Taps the centre of the node at `path`; false when there is no such active node.
  bool TapNode(const std::string& path);
  void Back();
  void Key(int key, int modifiers = 0);

  // "Home/playButton": searched under the scene root, then the persistent layer.
  engine::Node* Find(const std::string& path) const;
  bool Screenshot(const std::filesystem::path& png);

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::HeadlessBackend> backend_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace tarvex::testing
