#include "core/BallProvider.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/runtime/App.h"

namespace tarvex {

BallProvider::BallProvider() : engine::Node("BallProvider") {}

BallProvider::State& BallProvider::state() {
  static State s;
  return s;
}

const std::vector<Ball::Skin>& BallProvider::Skins() {
  static const std::vector<Ball::Skin> skins = {
      {"Art/Ball/ball_0.svg", "Art/Ball/ball_0_content.svg"},
  };
  return skins;
}

int BallProvider::SkinCount() { return static_cast<int>(Skins().size()); }

Ball::Skin BallProvider::CurrentSkin() {
  int index = state().currentSkin ? state().currentSkin() : 0;
  if (index < 0 || index >= SkinCount()) index = 0;
  return Skins()[index];
}

void BallProvider::ResetForTest() { state() = {}; }

void BallProvider::SetCurrentSkinSource(std::function<int()> source) {
  state().currentSkin = std::move(source);
}

BallProvider* BallProvider::Instance() {
  if (!state().instance) {
    if (engine::App* app = engine::App::Instance()) {
      app->PersistentRoot().Create<BallProvider>();
    }
  }
  return state().instance;
}

void BallProvider::OnCreate() {
  if (state().instance && state().instance != this) {
    Destroy();
    return;
  }
  state().instance = this;
  if (engine::App::Instance() && !engine::App::Instance()->PersistentRoot().IsAncestorOf(this)) {
    DontDestroyOnLoad();
  }
}

void BallProvider::OnDestroy() {
  if (state().instance == this) state().instance = nullptr;
}

Ball* BallProvider::GetBall(engine::Node* parent) {
  return GetBall(state().currentSkin ? state().currentSkin() : 0, parent);
}

Ball* BallProvider::GetBall(int index, engine::Node* parent) {
  if (!parent) {
    engine::Log::Error("BallProvider: a ball needs a parent to live under");
    return nullptr;
  }
  engine::Node* layer = parent->Create<engine::Node>("BallLayer");
  Ball* ball = layer->Create<Ball>(Skins().front());
  ball->SetLocate(layer, true);
  UpdateBall(index, *ball);
  return ball;
}

void BallProvider::UpdateBall(int index, Ball& ball) {
  if (index < 0 || index >= SkinCount()) return;
  ball.SetSkin(Skins()[index]);
}

}  // namespace tarvex
