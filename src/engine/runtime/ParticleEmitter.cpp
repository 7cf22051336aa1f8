/*
 * Emits, moves and draws particles for one emitter node. Play resets the emission counters and
 * fires the burst, then OnUpdate turns elapsed time into whole particles for Emit and passes the
 * same scaled step to Simulate. Draw derives size and colour from age over lifetime, so settings
 * changed midway also affect the looks of particles already alive.
 */
#include "engine/runtime/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Graphics.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

ParticleEmitter::ParticleEmitter(std::string name, std::uint64_t seed)
    : Node(std::move(name)), random_(seed) {}

void ParticleEmitter::Play() {
  playing_ = true;
  playTime_ = 0;
  emitted_ = 0;
  Emit(settings_.burst);
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  const Settings& s = settings_;
  Vec2 origin = s.worldSpace ? WorldPosition() : Vec2{};
  // The cap is tested before each particle, so a burst of 50 with 490 alive and a maximum of 500
  // adds 10 and drops the rest.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < s.maxParticles; ++i) {
    Particle p;
    p.position =
        origin + Vec2{(random_.Value() - 0.5f) * s.area.x, (random_.Value() - 0.5f) * s.area.y};
    float angle = (s.angle + (random_.Value() - 0.5f) * s.spread) * kDegToRad;
    // Sorting the two bounds lets settings give them in either order.
    float speed = random_.Range(std::min(s.speedMin, s.speedMax), std::max(s.speedMin, s.speedMax));
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.rotation = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(std::min(s.spinMin, s.spinMax), std::max(s.spinMin, s.spinMax));
    // Draw divides age by lifetime, so the lifetime is kept above zero.
    p.lifetime = std::max(1e-3f, random_.Range(std::min(s.lifetimeMin, s.lifetimeMax),
                                               std::max(s.lifetimeMin, s.lifetimeMax)));
    p.color = s.palette.empty() ? s.colorStart
                                : s.palette[static_cast<std::size_t>(
                                      random_.Range(0, static_cast<int>(s.palette.size())))];
    particles_.push_back(p);
  }
}

void ParticleEmitter::OnUpdate(float dt) {
  // A negative speed freezes the emitter. Duration counts scaled time: at speed 2, a duration of 1
  // ends after 0.5 seconds of unscaled steps.
  dt *= std::max(0.0f, settings_.simulationSpeed);
  if (playing_) {
    playTime_ += dt;
    emitted_ += settings_.rate * dt;
    int whole = static_cast<int>(emitted_);
    // The fraction carries over: rate 10 with steps of 0.25 owes 2.5, emits 2 and keeps 0.5, so
    // the next step emits 3.
    emitted_ -= static_cast<float>(whole);
    Emit(whole);
    if (settings_.duration > 0 && playTime_ >= settings_.duration) playing_ = false;
  }
  // Runs even when not playing, so particles left after Stop live out their time.
  Simulate(dt);
}

void ParticleEmitter::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Draw(Graphics& g, const Affine& world, float alpha) {
  const Settings& s = settings_;
  // World-space particles already hold canvas positions; applying the node's transform would drag
  // them along with the emitter.
  const Affine space = s.worldSpace ? Affine{} : world;
  for (const Particle& p : particles_) {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = Lerp(s.sizeStart, s.sizeEnd, life);
    Color c = Lerp(p.color, s.colorEnd, life);
    if (!s.palette.empty()) {
      // Palette colours keep their hue and only fade as the end colour says.
      c = p.color;
      c.a = static_cast<std::uint8_t>(std::round(Lerp(p.color.a, s.colorEnd.a, life)));
    }
    c.a = static_cast<std::uint8_t>(std::round(static_cast<float>(c.a) * alpha));
    if (s.picture.empty()) {
      g.FillCircle(space, p.position, size / 2, c);
    } else {
      // The picture's rectangle is centred on the origin, so it turns about its own middle.
      Affine xf = space * Affine::Translate(p.position) * Affine::Rotate(p.rotation);
      g.DrawImage(s.picture, xf, {-size / 2, -size / 2, size, size}, c);
    }
  }
}

}  // namespace tarvex::engine
