// One frame of a logic-only app with a busy scene: 200 nodes, 200 running tweens, 50 timers.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Timer.h"

namespace {

using tarvex::engine::App;
using tarvex::engine::Ease;
using tarvex::engine::LoopType;
using tarvex::engine::Node;
using tarvex::engine::Timer;

class Spinner : public Node {
 public:
  using Node::Node;
  void OnUpdate(float dt) override { SetLocalRotation(LocalRotation() + 30 * dt); }
};

// Keeps one call pending at all times by scheduling the next one when it runs.
void KeepScheduling(Node* owner, float delay) {
  Timer::Schedule(owner, delay, [owner, delay] { KeepScheduling(owner, delay); });
}

void BM_EngineFrame(benchmark::State& state) {
  App app;
  Node* layer = app.SceneRoot().Create<Node>("layer");
  for (int i = 0; i < 200; ++i) {
    Node* n = (i % 4 == 0 ? layer : layer->Child(layer->ChildCount() - 1))->Create<Spinner>("n");
    n->SetLocalPosition({static_cast<float>(i % 20) * 50, static_cast<float>(i / 20) * 50});
    auto t = tarvex::engine::DOLocalMoveX(*n, n->LocalPosition().x + 100, 0.5f + i * 0.01f);
    t->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    if (i < 50) KeepScheduling(n, 0.05f + i * 0.01f);
  }
  for (auto _ : state) app.Step(App::kFrameTime);
  state.counters["tweens"] = static_cast<double>(app.Tweens().Count());
  state.counters["timers"] = static_cast<double>(app.Timers().Count());
}
BENCHMARK(BM_EngineFrame);

}  // namespace
