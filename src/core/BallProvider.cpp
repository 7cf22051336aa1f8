/*
 * Builds balls from a fixed skin table and reskins existing ones. The skin number comes from
 * ThemeStrategy or the caller and picks the table entry. A single provider registers itself in the
 * current game context when created, and Instance makes one if an app is running.
 */
#include "core/BallProvider.h"

#include <iterator>
#include <string>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "rules/ThemeStrategy.h"

namespace tarvex {

BallProvider::BallProvider() : engine::Node("BallProvider") {}

BallProvider::State& BallProvider::state() { return engine::GameContext::Current().Get<State>(); }

const std::vector<Ball::Skin>& BallProvider::Skins() {
  // One per skin of the skin rules, in their order. The trail takes each skin's main colour; the
  // crystal, lava and galaxy balls breathe.
  static const std::vector<Ball::Skin> skins = [] {
    struct Look {
      bool animated;
      engine::Color trail;
    };
    const Look looks[] = {
        {false, {255, 190, 170, 150}}, {false, {170, 200, 255, 150}}, {false, {235, 235, 235, 150}},
        {false, {225, 245, 120, 150}}, {false, {255, 170, 90, 150}},  {false, {150, 150, 170, 150}},
        {false, {140, 220, 120, 150}}, {false, {255, 220, 120, 150}}, {false, {120, 190, 255, 150}},
        {false, {255, 220, 110, 170}}, {false, {220, 230, 245, 150}}, {true, {150, 235, 255, 170}},
        {true, {255, 140, 40, 170}},   {true, {210, 150, 255, 170}},
    };
    std::vector<Ball::Skin> v;
    // The table position is also the number in the file names: entry 11, the first animated one,
    // loads ball_11.svg and ball_11_content.svg. Reordering the table would pair colours with the
    // wrong pictures.
    for (std::size_t i = 0; i < std::size(looks); ++i) {
      std::string base = "Art/Ball/ball_" + std::to_string(i);
      v.push_back({base + ".svg", base + "_content.svg", looks[i].animated, looks[i].trail});
    }
    return v;
  }();
  return skins;
}

int BallProvider::SkinCount() { return static_cast<int>(Skins().size()); }

Ball::Skin BallProvider::CurrentSkin() {
  int index = Corvane::Strategy::ThemeStrategy::CurrentBall();
  if (index < 0 || index >= SkinCount()) index = 0;
  return Skins()[index];
}

BallProvider* BallProvider::Instance() {
  if (!state().instance) {
    if (engine::App* app = engine::App::Instance()) {
      app->PersistentRoot().Create<BallProvider>();
    }
  }
  // Read back from the state, which OnCreate fills, so this stays null when no app is running.
  return state().instance;
}

void BallProvider::OnCreate() {
  // A second provider removes itself and leaves the registered one in place.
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
  // The check keeps a discarded duplicate from clearing the entry of the provider that stays.
  if (state().instance == this) state().instance = nullptr;
}

Ball* BallProvider::GetBall(engine::Node* parent) {
  return GetBall(Corvane::Strategy::ThemeStrategy::CurrentBall(), parent);
}

Ball* BallProvider::GetBall(int index, engine::Node* parent) {
  if (!parent) {
    engine::Log::Error("BallProvider: a ball needs a parent to live under");
    return nullptr;
  }
  engine::Node* layer = parent->Create<engine::Node>("BallLayer");
  // With 14 skins, index 14 or -1 falls back to skin 0, whereas UpdateBall ignores such an index.
  bool known = index >= 0 && index < SkinCount();
  Ball* ball = layer->Create<Ball>(Skins()[known ? index : 0]);
  ball->SetLocate(layer, true);
  return ball;
}

void BallProvider::UpdateBall(int index, Ball& ball) {
  if (index < 0 || index >= SkinCount()) return;
  ball.SetSkin(Skins()[index]);
}

}  // namespace tarvex
