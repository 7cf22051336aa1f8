/*
 * Checks how an emitter spawns, ages and removes particles while an App advances the frames. Play
 * releases the burst at once and the rate then adds more over time. Stop ends the supply and lets
 * living particles run out their time, unless it is passed true, which clears them. The seed given
 * at creation fixes the random choices, so two emitters can be compared particle by particle.
 */
#include "engine/runtime/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/runtime/App.h"

namespace tarvex::engine {
namespace {

ParticleEmitter::Settings Confetti() {
  ParticleEmitter::Settings s;
  s.rate = 30;
  s.burst = 12;
  s.lifetimeMin = 0.5f;
  s.lifetimeMax = 1.0f;
  s.gravity = {0, -500};
  s.spinMin = -90;
  s.spinMax = 90;
  s.palette = {Color{255, 0, 0, 255}, Color{0, 255, 0, 255}};
  return s;
}

TEST(ParticleEmitterTest, BurstThenRateThenAllDie) {
  App app;
  auto* e = app.SceneRoot().Create<ParticleEmitter>("confetti", 7);
  e->SetSettings(Confetti());
  e->Play();
  EXPECT_EQ(e->Particles().size(), 12u);
  app.RunFor(0.4f);  // none old enough to die yet; 12 more from the rate
  // 12 from the burst and 30 × 0.4 = 12 from the rate.
  EXPECT_EQ(e->Particles().size(), 24u);
  e->Stop();
  // Longer than the longest lifetime of 1 second, so even the youngest particle is gone.
  app.RunFor(1.1f);
  EXPECT_TRUE(e->Particles().empty());
  EXPECT_FALSE(e->IsAlive());
}

TEST(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
  App app;
  auto* a = app.SceneRoot().Create<ParticleEmitter>("a", 99);
  auto* b = app.SceneRoot().Create<ParticleEmitter>("b", 99);
  auto* c = app.SceneRoot().Create<ParticleEmitter>("c", 100);
  for (auto* e : {a, b, c}) {
    e->SetSettings(Confetti());
    e->Play();
  }
  // Shorter than the shortest lifetime, so no particle has died and the count does not depend on
  // the seed. That lets `c` be read with the same index below.
  app.RunFor(0.3f);
  ASSERT_EQ(a->Particles().size(), b->Particles().size());
  bool differs = false;
  for (std::size_t i = 0; i < a->Particles().size(); ++i) {
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_EQ(a->Particles()[i].color, b->Particles()[i].color);
    differs |= !(a->Particles()[i].position == c->Particles()[i].position);
  }
  EXPECT_TRUE(differs);
}

TEST(ParticleEmitterTest, LimitsAndDurationAndWorldSpace) {
  App app;
  auto* e = app.SceneRoot().Create<ParticleEmitter>("trail", 1);
  ParticleEmitter::Settings s;
  // In 0.1 seconds this rate would make 100 particles; maxParticles stops it at 50.
  s.rate = 1000;
  s.maxParticles = 50;
  s.duration = 0.5f;
  s.lifetimeMin = s.lifetimeMax = 10;
  // Without speed the particles stay where they were born, so their positions can be compared
  // exactly.
  s.speedMin = s.speedMax = 0;
  s.worldSpace = true;
  e->SetSettings(s);
  e->SetLocalPosition({100, 100});
  e->Play();
  app.RunFor(0.1f);
  EXPECT_EQ(e->Particles().size(), 50u);
  EXPECT_EQ(e->Particles()[0].position, e->WorldPosition());
  e->SetLocalPosition({500, 500});  // the emitter moves on; its particles stay behind
  app.RunFor(0.1f);
  EXPECT_EQ(e->Particles()[0].position, (Vec2{100, 100}));
  app.RunFor(0.5f);
  // 0.7 seconds have passed, more than the duration, so the emitter stopped by itself. Its
  // particles live for 10 seconds and are still there for Stop(true) to clear.
  EXPECT_FALSE(e->IsPlaying());
  e->Stop(true);
  EXPECT_TRUE(e->Particles().empty());
}

}  // namespace
}  // namespace tarvex::engine
