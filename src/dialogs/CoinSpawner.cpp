/*
 * Makes coins from a template, starts them together or spaced out, and passes their starts and
 * landings on to optional callbacks. The setters return the spawner for chaining and should come
 * before Play, since Spawn reads the template, count and callbacks as each coin is made.
 */
#include "dialogs/CoinSpawner.h"

#include "engine/runtime/Timer.h"

namespace tarvex {

CoinSpawner& CoinSpawner::SetCoin(CoinTemplate coin) {
  coinAnimation_ = std::move(coin);
  return *this;
}
CoinSpawner& CoinSpawner::SetCoinCount(int count) {
  spawnCount_ = count;
  return *this;
}
CoinSpawner& CoinSpawner::SetIntervalTime(float seconds) {
  intervalTime_ = seconds;
  return *this;
}
CoinSpawner& CoinSpawner::OnCoinSpawnStart(std::function<void(int)> action) {
  onCoinSpawnStart_ = std::move(action);
  return *this;
}
CoinSpawner& CoinSpawner::OnCoinSpawnComplete(std::function<void(int)> action) {
  onCoinSpawnComplete_ = std::move(action);
  return *this;
}
CoinSpawner& CoinSpawner::OnAllSpawnComplete(std::function<void()> action) {
  onAllSpawnComplete_ = std::move(action);
  return *this;
}

void CoinSpawner::Play() {
  // Without a template or a parent to hold the coins, nothing is spawned and no callback runs.
  if (!coinAnimation_ || !Parent()) return;
  if (intervalTime_ <= 0) {
    for (int i = 0; i < spawnCount_; ++i) Spawn(i);
    return;
  }
  for (int i = 0; i < spawnCount_; ++i) {
    engine::NodeRef<CoinSpawner> self(this);
    // Coin i waits i intervals, so five coins at 0.1 s start at 0, 0.1, 0.2, 0.3 and 0.4 s.
    engine::Timer::Schedule(this, intervalTime_ * static_cast<float>(i), [self, i] {
      if (self) self->Spawn(i);
    });
  }
}

void CoinSpawner::Spawn(int index) {
  auto* coin = static_cast<CoinAnimation1*>(Parent()->AddChild(coinAnimation_()));
  engine::NodeRef<CoinSpawner> self(this);
  engine::NodeRef<CoinAnimation1> landed(coin);
  // The highest index also lands last, even with no interval, because each index adds 0.05 s of
  // flight: coin 3 takes 2.9 s, coin 4 2.95 s.
  const bool last = index == spawnCount_ - 1;
  coin->OnComplete([self, landed, last](int i) {
    if (self) {
      // On the last landing, the report that all are in comes before that coin's own.
      if (last && self->onAllSpawnComplete_) self->onAllSpawnComplete_();
      if (self->onCoinSpawnComplete_) self->onCoinSpawnComplete_(i);
    }
    // The coin is removed even if the spawner has gone.
    if (landed) landed->Destroy();
  });
  coin->Play(index);
  if (onCoinSpawnStart_) onCoinSpawnStart_(index);
}

}  // namespace tarvex
