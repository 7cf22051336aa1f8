/*
 * Drives the engine one frame at a time. Step advances the clocks, feeds input and hand-backs to
 * the game, walks the node tree, then switches scenes and draws; Run and RunFor only decide how
 * often Step is called and with what time step. Backend events and injected ones share one path
 * through Handle. Destroyed nodes wait in a queue until the frame's callbacks are over, and the
 * update and late-update passes share one snapshot of the tree.
 */
#include "engine/runtime/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <thread>

#include "engine/base/Tasks.h"
#include "engine/base/Trace.h"

namespace tarvex::engine {
namespace {
App* g_current = nullptr;
// A long stall (a debugger, a slow disk) must not turn into one giant game step.
constexpr float kMaxRealStep = 0.1f;
}  // namespace

// Becomes the current App before any node is built, so code run while building the tree already
// finds it through Instance(). The App it displaces is remembered and comes back in the
// destructor, so nested Apps must end in reverse order of creation.
App::App(Backend* backend) : backend_(backend), previous_(g_current) {
  g_current = this;
  root_ = std::make_unique<Node>("Root");
  root_->SetPivot({0, 0});
  root_->SetSize(CanvasSize());
  sceneRoot_ = root_->Create<Node>("Scene");
  sceneRoot_->SetPivot({0, 0});
  sceneRoot_->SetStretch();
  persistentRoot_ = root_->Create<Node>("Persistent");
  persistentRoot_->SetPivot({0, 0});
  persistentRoot_->SetStretch();
  scenes_ = std::make_unique<SceneManager>(*sceneRoot_);
  input_ = std::make_unique<Input>(*root_);
}

// The tree goes first, while Instance() still returns this App and its timers, tweens and scene
// manager are alive for whatever the nodes do as they go.
App::~App() {
  root_->TearDown();
  root_.reset();
  g_current = previous_;
}

App* App::Instance() { return g_current; }

Graphics& App::GetGraphics() { return backend_ ? backend_->GetGraphics() : nullGraphics_; }

Vec2 App::CanvasSize() const {
  return backend_ ? backend_->GetGraphics().CanvasSize() : nullGraphics_.CanvasSize();
}

void App::Step(float dt) {
  dt = std::max(0.0f, dt);
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  // Only the game clock is scaled. At time scale 0.5 a step of 0.1 s moves time_ by 0.05 and
  // realTime_ by 0.1; at scale 0 game time stands still while frames go on.
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  realTime_ += dt;

  Trace::Span frame("frame", frameCount_);
  {
    Trace::Span span("input, hooks, hand-backs");
    HandleInput();
    frameHooks_.Invoke();
    Tasks::DrainMainThread();
  }
  {
    Trace::Span span("update");
    UpdateNodes(deltaTime_);
    timers_.Run(time_);
    tweens_.Update(deltaTime_, unscaledDeltaTime_);
    LateUpdateNodes(deltaTime_);
    RunDestroys();
  }
  scenes_->ProcessPending();
  {
    Trace::Span span("render");
    Render();
  }
  onPresented.Invoke();
  if (backend_) backend_->AfterPresent();
}

void App::RunFor(float seconds) {
  // The small subtraction keeps float error from adding a frame: 0.5 s is 30 frames even if the
  // division gives slightly more than 30, while 0.51 s (30.6) still rounds up to 31.
  int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f));
  for (int i = 0; i < frames && !quit_; ++i) Step(kFrameTime);
}

void App::Run() {
  using Clock = std::chrono::steady_clock;
  // Without a real screen each frame counts as exactly 1/60 s and nothing sleeps, so such a run
  // goes as fast as it can and its clock does not depend on the machine.
  const bool virtualClock = !backend_ || backend_->IsHeadless();
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameTime));
  auto last = Clock::now();
  while (!quit_) {
    auto start = Clock::now();
    float dt = kFrameTime;
    if (!virtualClock) {
      // Measured from one frame's start to the next, so time spent sleeping or presenting is
      // included.
      dt = std::min(kMaxRealStep, std::chrono::duration<float>(start - last).count());
    }
    last = start;
    Step(dt);
    // With vsync Present already waited; otherwise do not spin faster than the target rate.
    if (!virtualClock) std::this_thread::sleep_until(start + frame);
  }
}

void App::Quit() {
  if (quit_) return;
  // Set before the event, so a handler that calls Quit again returns at once. The current frame
  // still runs to its end.
  quit_ = true;
  onQuit.Invoke();
}

void App::NotifyPause(bool paused) {
  // Repeated notices of the same state are dropped; onPause fires only on a change.
  if (paused == paused_) return;
  paused_ = paused;
  onPause.Invoke(paused);
}

void App::QueueDestroy(Node& node) { destroyQueue_.emplace_back(&node); }

Subscription App::AddFrameHook(std::function<void()> hook) {
  return frameHooks_.Subscribe(std::move(hook));
}

void App::InjectPointerDown(Vec2 p) {
  pendingEvents_.push_back({InputEvent::Kind::PointerDown, p, 0, 0, {}, {}});
}

void App::InjectPointerMove(Vec2 p) {
  pendingEvents_.push_back({InputEvent::Kind::PointerMove, p, 0, 0, {}, {}});
}

void App::InjectPointerUp(Vec2 p) {
  pendingEvents_.push_back({InputEvent::Kind::PointerUp, p, 0, 0, {}, {}});
}

void App::InjectWheel(Vec2 p, Vec2 notches) {
  pendingEvents_.push_back({InputEvent::Kind::Wheel, p, 0, 0, {}, notches});
}

void App::InjectBack() { pendingEvents_.push_back({InputEvent::Kind::Back, {}, 0, 0, {}, {}}); }

void App::InjectKey(int key, int modifiers, std::string text) {
  pendingEvents_.push_back({InputEvent::Kind::Key, {}, key, modifiers, std::move(text), {}});
}

void App::HandleInput() {
  std::vector<InputEvent> events;
  if (backend_) backend_->PollEvents(events);
  std::move(pendingEvents_.begin(), pendingEvents_.end(), std::back_inserter(events));
  // Emptied before the events are handled, so one injected by a handler waits for the next frame
  // instead of extending this one.
  pendingEvents_.clear();
  for (const InputEvent& e : events) Handle(e);
}

void App::Handle(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      input_->PointerDown(e.position);
      break;
    case InputEvent::Kind::PointerMove:
      input_->PointerMove(e.position);
      break;
    case InputEvent::Kind::PointerUp:
      input_->PointerUp(e.position);
      break;
    case InputEvent::Kind::Wheel:
      input_->Wheel(e.position, e.wheel);
      break;
    case InputEvent::Kind::Key:
      onKey.Invoke(KeyEvent{e.key, e.modifiers, e.text});
      break;
    case InputEvent::Kind::Back:
      onBackKey.Invoke();
      break;
    case InputEvent::Kind::Quit:
      Quit();
      break;
    case InputEvent::Kind::Resize: {
      // A resize without a usable size falls back to asking the backend for its canvas.
      Vec2 size = e.position.x > 0 && e.position.y > 0 ? e.position : CanvasSize();
      root_->SetSize(size);
      onResize.Invoke(size);
      break;
    }
  }
}

// Depth first, parents before their children. An inactive or destroyed node leaves out its entire
// subtree. Tokens are kept rather than node pointers because a callback may free a node later in
// the list; its token then reads null.
void App::Collect(Node& node, std::vector<std::shared_ptr<Node*>>& out) {
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  out.push_back(node.Token());
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), out);
}

void App::UpdateNodes(float dt) {
  // A snapshot: nodes made during this pass start next frame; ones destroyed are skipped.
  walk_.clear();
  Collect(*root_, walk_);
  // Starts run in a pass of their own, so OnStart has run on the snapshot's active nodes before
  // the first OnUpdate. The checks are repeated per node because an earlier callback may have
  // deactivated or destroyed it.
  for (const auto& token : walk_) {
    Node* n = *token;
    if (n && !n->Started() && !n->IsDestroyed() && n->ActiveInHierarchy()) n->RunStart();
  }
  for (const auto& token : walk_) {
    Node* n = *token;
    // A node switched on only after the start pass went by it is not started yet, so it waits for
    // the next frame.
    if (n && n->Started() && !n->IsDestroyed() && n->ActiveInHierarchy()) n->OnUpdate(dt);
  }
}

// Reuses the list UpdateNodes left in walk_, so it must come after it in the same frame. Nodes
// made in between by timers or tweens are not in it.
void App::LateUpdateNodes(float dt) {
  for (const auto& token : walk_) {
    Node* n = *token;
    if (n && n->Started() && !n->IsDestroyed() && n->ActiveInHierarchy()) n->OnLateUpdate(dt);
  }
  walk_.clear();
}

void App::RunDestroys() {
  // OnDestroy may destroy more nodes; keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<NodeRef<Node>> batch;
    // The loop works on its own batch because TearDown can queue further nodes, and growing the
    // vector being iterated would invalidate the iteration.
    batch.swap(destroyQueue_);
    for (const NodeRef<Node>& ref : batch) {
      Node* n = ref.Get();
      // Already gone, for example freed with a parent earlier in the batch.
      if (!n) continue;
      n->TearDown();
      n->Detach();  // the released owner frees the subtree here; a parentless node stays its
                    // owner's
    }
  }
}

void App::Render() {
  Graphics& g = GetGraphics();
  if (backend_) backend_->BeginFrame(clearColor_);
  root_->Render(g, Affine{}, 1.0f);
  if (backend_) backend_->Present();
}

}  // namespace tarvex::engine
