#pragma once
// The deferred invocation queue and the application's lifecycle broadcast. Work from other
// threads (ad callbacks) and work that must wait (analytics before the home screen) is queued
// here and run on the main loop; pause and quit are broadcast so the rule classes can save.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/base/Event.h"
#include "engine/base/GameContext.h"
#include "services/lifecycle/InvokeData.h"

namespace tarvex {

class InvokeController {
 public:
  using InvokeData = Corvane::Event::InvokeData;
  using InvokeType = InvokeData::InvokeType;
  using InvokeStatus = InvokeData::InvokeStatus;

  // The one controller of the process; it outlives every scene.
  static InvokeController& Instance();

  // Safe from any thread. A null item is accepted and skipped by the next pass.
  void AddInvoke(std::shared_ptr<InvokeData> data);

  // One pass over the queue: every item present is looked at once; locked items go to the back
  // in their order and wait for the next pass; items added during the pass are handled in it
  // unless the first re-queued item comes round again first. An action that throws ends the
  // pass (logged); whatever is behind it stays queued.
  void InvokeQueue(InvokeType type);

  // Called by the app: every frame, when going to the background, and when quitting.
  void Update();
  void OnPause();
  void OnQuit();

  engine::Event<InvokeType>& InvokeAction() { return invokeAction_; }
  // Runs `save` on the pause and quit broadcasts only, the rule classes' save points.
  [[nodiscard]] engine::Subscription SubscribeSave(std::function<void()> save);

  std::size_t QueueCount() const;

 private:
  friend class engine::GameContext;
  InvokeController() = default;
  void Notice(InvokeType type);

  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<InvokeData>> actionQueue_;
  engine::Event<InvokeType> invokeAction_;
};

}  // namespace tarvex
