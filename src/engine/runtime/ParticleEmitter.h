#pragma once
// A simple particle system node: confetti, sparkles, a trail. Particles live in the emitter's
// own units, or in canvas units with worldSpace so a moving emitter leaves them behind.
// The same seed gives the same particles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class ParticleEmitter : public Node {
 public:
  struct Settings {
    float rate = 10;     // particles per second while playing
    int burst = 0;       // particles emitted at once on Play
    float duration = 0;  // seconds of emission per Play; 0 = until Stop
    int maxParticles = 500;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 100, speedMax = 200;  // canvas units per second
    float angle = 90, spread = 360;        // emission direction and cone (degrees)
    Vec2 gravity{0, 0};                    // units per second squared
    float spinMin = 0, spinMax = 0;        // degrees per second
    float sizeStart = 20, sizeEnd = 20;
    Color colorStart = Color::White(), colorEnd = Color::White();
    std::vector<Color> palette;  // when set, each particle picks one start colour from it
    Vec2 area{0, 0};             // particles start anywhere in this box around the emitter
    std::string picture;         // drawn as a picture; a circle when empty
    bool worldSpace = false;
    float simulationSpeed = 1;
  };

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float rotation = 0, spin = 0;
    float age = 0, lifetime = 1;
    Color color;
  };

  explicit ParticleEmitter(std::string name = "Particles", std::uint64_t seed = 1);

  Settings& GetSettings() { return settings_; }
  void SetSettings(const Settings& settings) { settings_ = settings; }
  void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

  void Play();
  // Stops emitting; with clear, also removes the particles alive.
  void Stop(bool clear = false);
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  void OnUpdate(float dt) override;
  void Draw(Graphics& g, const Affine& world, float alpha) override;

 private:
  void Simulate(float dt);

  Settings settings_;
  Random::Generator random_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitted_ = 0;  // fractional particles owed by the rate
  float playTime_ = 0;
};

}  // namespace tarvex::engine
