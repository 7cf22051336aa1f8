/*
 * Produces repeatable pseudo-random numbers from a 256-bit state, plus a separate supply of words
 * for shuffling. A seed is spread over the four state words, and each draw advances them by one
 * step and shapes the resulting word into a float, double or range. The static functions share one
 * global generator, which has no lock; only the shuffle source is guarded by a mutex.
 */
#include "engine/base/Random.h"

#include <mutex>
#include <random>

namespace tarvex::engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must stay within 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// One xoshiro256** step.
inline uint64_t Step(uint64_t (&s)[4]) {
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

constexpr uint64_t kDefaultSeed = 0x7A4E5B011ull;

struct RandomState {
  Random::Generator global{kDefaultSeed};
  std::mutex shuffleMutex;
  Random::Generator shuffleDefault{EntropySeed()};
  Random::ShuffleSource shuffleSource;
};

RandomState& State() {
  static RandomState state;
  return state;
}

}  // namespace

Random::Generator::Generator(uint64_t seed) { Seed(seed); }

void Random::Generator::Seed(uint64_t seed) {
  // SplitMix64 advances seed by reference, so the four words come from different inputs and even
  // seed 0 cannot give the all-zero state, on which Step would stick.
  for (auto& word : s_) word = SplitMix64(seed);
}

uint64_t Random::Generator::NextU64() { return Step(s_); }

void Random::Generator::Fill(uint64_t* words, size_t count) {
  uint64_t s[4] = {s_[0], s_[1], s_[2], s_[3]};
  for (size_t i = 0; i < count; ++i) words[i] = Step(s);
  std::copy(s, s + 4, s_);
}

float Random::Generator::Value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly, and every step is a float.
  return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

double Random::Generator::NextDouble() {
  // The top 53 bits fill a double's precision, so the largest result is 1 - 2^-53, never 1.
  return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Generator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first because the difference can overflow int: the full int range gives 4294967295.
  const uint64_t span =
      static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = NextU64();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Generator::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::Seed(uint64_t seed) { State().global.Seed(seed); }
Random::Generator& Random::Global() { return State().global; }
float Random::Value() { return State().global.Value(); }
double Random::NextDouble() { return State().global.NextDouble(); }
int Random::Range(int min, int maxExclusive) { return State().global.Range(min, maxExclusive); }
float Random::Range(float min, float max) { return State().global.Range(min, max); }

void Random::SetShuffleSource(ShuffleSource source) {
  auto& s = State();
  std::lock_guard lock(s.shuffleMutex);
  s.shuffleSource = std::move(source);
}

uint64_t Random::NextShuffleWord() {
  auto& s = State();
  // The source runs with the mutex held, so it must not call back into NextShuffleWord or
  // SetShuffleSource.
  std::lock_guard lock(s.shuffleMutex);
  return s.shuffleSource ? s.shuffleSource() : s.shuffleDefault.NextU64();
}

void Random::ResetForTest() {
  Seed(kDefaultSeed);
  SetShuffleSource({});
}

}  // namespace tarvex::engine
