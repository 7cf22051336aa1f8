#pragma once
// Starts a number of flying coins from one template, `intervalTime` apart (all in one frame with
// 0), and reports each start and landing; the last coin's landing also reports that all are in.
#include <functional>
#include <memory>

#include "dialogs/CoinAnimation1.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class CoinSpawner : public engine::Node {
 public:
  using CoinTemplate = std::function<std::unique_ptr<CoinAnimation1>()>;

  CoinSpawner() : engine::Node("CoinSpawner") {}

  CoinSpawner& SetCoin(CoinTemplate coin);
  CoinSpawner& SetCoinCount(int count);
  CoinSpawner& SetIntervalTime(float seconds);
  CoinSpawner& OnCoinSpawnStart(std::function<void(int)> action);
  CoinSpawner& OnCoinSpawnComplete(std::function<void(int)> action);
  CoinSpawner& OnAllSpawnComplete(std::function<void()> action);
  // The coins are made next to the spawner (under its parent).
  void Play();

 private:
  void Spawn(int index);

  CoinTemplate coinAnimation_;
  int spawnCount_ = 5;
  float intervalTime_ = 0.1f;
  std::function<void(int)> onCoinSpawnStart_;
  std::function<void(int)> onCoinSpawnComplete_;
  std::function<void()> onAllSpawnComplete_;
};

}  // namespace tarvex
