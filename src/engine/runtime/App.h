#pragma once
// The frame loop and the clocks. One App is live at a time (App::Instance()). Each frame:
// input -> frame hooks -> main-thread tasks -> OnStart of new nodes, OnUpdate -> timers and
// tweens -> OnLateUpdate -> deferred destroys -> pending scene switch -> render -> onPresented.
// Without a backend the app is logic-only: no window, drawing into NullGraphics.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/NullGraphics.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/TimerQueue.h"
#include "engine/runtime/TweenManager.h"

namespace tarvex::engine {

struct KeyEvent {
  int key = 0;        // SDL keycode value
  int modifiers = 0;  // shift 1, ctrl 2, alt 4
  std::string text;   // typed text, when the key produced some
};

class App {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit App(Backend* backend = nullptr);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Instance();

  // ---- running ----
  void Step(float dt);         // one frame
  void RunFor(float seconds);  // frames of 1/60 s
  void Run();                  // until Quit
  void Quit();                 // raises onQuit once; Run returns after this frame
  bool QuitRequested() const { return quit_; }
  void NotifyPause(bool paused);  // the application went to the background or came back

  // ---- clocks ----
  float Time() const { return static_cast<float>(time_); }
  double TimePrecise() const { return time_; }
  // Unscaled time and real time since start-up are one clock: virtual in headless runs.
  float UnscaledTime() const { return static_cast<float>(realTime_); }
  float RealTimeSinceStartup() const { return static_cast<float>(realTime_); }
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  int FrameCount() const { return frameCount_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // ---- tree ----
  // The whole tree: the scene root first, then the persistent layer on top.
  Node& Root() { return *root_; }
  Node& SceneRoot() { return *sceneRoot_; }
  Node& PersistentRoot() { return *persistentRoot_; }
  Vec2 CanvasSize() const;
  // Queued by Node::Destroy.
  void QueueDestroy(Node& node);

  // ---- services ----
  SceneManager& Scenes() { return *scenes_; }
  TweenManager& Tweens() { return tweens_; }
  TimerQueue& Timers() { return timers_; }
  Input& Pointer() { return *input_; }
  Graphics& GetGraphics();
  Backend* GetBackend() const { return backend_; }
  void SetClearColor(Color color) { clearColor_ = color; }

  // Runs once per frame after input (the game's invocation queue hangs here).
  [[nodiscard]] Subscription AddFrameHook(std::function<void()> hook);

  // ---- events ----
  Event<> onBackKey;
  Event<const KeyEvent&> onKey;
  Event<bool> onPause;  // true when going to the background
  Event<> onQuit;
  Event<Vec2> onResize;  // new canvas size
  Event<> onPresented;   // after each frame has been handed to the screen

  // ---- test injection, through the same path as backend events (handled next frame) ----
  void InjectPointerDown(Vec2 canvasPos);
  void InjectPointerMove(Vec2 canvasPos);
  void InjectPointerUp(Vec2 canvasPos);
  void InjectWheel(Vec2 canvasPos, Vec2 notches);
  void InjectBack();
  void InjectKey(int key, int modifiers = 0, std::string text = {});

 private:
  void HandleInput();
  void Handle(const InputEvent& event);
  void UpdateNodes(float dt);
  void LateUpdateNodes(float dt);
  void RunDestroys();
  void Render();
  void Collect(Node& node, std::vector<std::shared_ptr<Node*>>& out);

  Backend* backend_;
  NullGraphics nullGraphics_;
  std::unique_ptr<Node> root_;
  Node* sceneRoot_;
  Node* persistentRoot_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  TweenManager tweens_;
  TimerQueue timers_;
  Event<> frameHooks_;
  std::vector<InputEvent> pendingEvents_;
  std::vector<NodeRef<Node>> destroyQueue_;
  std::vector<std::shared_ptr<Node*>> walk_;
  Color clearColor_ = Color::Black();
  App* previous_ = nullptr;
  double time_ = 0, realTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  int frameCount_ = 0;
  bool quit_ = false;
  bool paused_ = false;
};

}  // namespace tarvex::engine
