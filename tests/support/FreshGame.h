#pragma once
// A game as a new process finds it: the static classes' state of a fresh context, current on this
// thread while the object lives. Restart() ends that process and starts another on the same
// device: the open preferences store stays open, as it is.
#include <memory>
#include <optional>

#include "engine/base/GameContext.h"
#include "engine/base/PrefsStore.h"

namespace tarvex::testing {

class FreshGame {
 public:
  FreshGame() { Start(); }
  ~FreshGame() { Stop(); }
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;

  void Restart() {
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::TakeDefault();
    Stop();
    Start();
    engine::PrefsStore::SetDefault(std::move(store));
  }
  engine::GameContext& Context() { return *context_; }

 private:
  void Start() {
    context_ = std::make_unique<engine::GameContext>();
    scope_.emplace(*context_);
  }
  void Stop() {
    scope_.reset();
    context_.reset();
  }

  std::unique_ptr<engine::GameContext> context_;
  std::optional<engine::GameContext::Scope> scope_;
};

}  // namespace tarvex::testing
