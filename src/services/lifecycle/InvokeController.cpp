#include "services/lifecycle/InvokeController.h"

#include <exception>
#include <utility>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

namespace tarvex {

InvokeController& InvokeController::Instance() {
  return engine::GameContext::Current().Get<InvokeController>();
}

void InvokeController::AddInvoke(std::shared_ptr<InvokeData> data) {
  std::lock_guard lock(mutex_);
  actionQueue_.push_back(std::move(data));
}

void InvokeController::InvokeQueue(InvokeType type) {
  // Held, so its address cannot be reused by a newly queued item during the pass.
  std::shared_ptr<InvokeData> sentinel;
  while (true) {
    std::shared_ptr<InvokeData> item;
    {
      std::lock_guard lock(mutex_);
      if (actionQueue_.empty()) return;
      if (!actionQueue_.front()) {
        actionQueue_.pop_front();
        continue;
      }
      if (actionQueue_.front() == sentinel) return;
      item = std::move(actionQueue_.front());
      actionQueue_.pop_front();
    }
    // The lock is not held here: status checks and actions may queue more work.
    InvokeStatus status = InvokeStatus::Waiting;
    try {
      if (auto statusFn = item->Status()) status = statusFn(type);
      if (status == InvokeStatus::Waiting) {
        if (auto action = item->Action()) action();
      }
    } catch (const std::exception& e) {
      engine::Log::Error("InvokeController: a queued action failed: {}", e.what());
      return;
    } catch (...) {
      engine::Log::Error("InvokeController: a queued action failed");
      return;
    }
    if (status == InvokeStatus::Locked) {
      std::lock_guard lock(mutex_);
      if (!sentinel) sentinel = item;
      actionQueue_.push_back(std::move(item));
    }
  }
}

void InvokeController::Notice(InvokeType type) {
  InvokeQueue(type);
  // Raised even after a failed pass: pause and quit are where the rule classes save.
  invokeAction_.Invoke(type);
}

void InvokeController::Update() { Notice(InvokeType::Update); }
void InvokeController::OnPause() { Notice(InvokeType::Pause); }
void InvokeController::OnQuit() { Notice(InvokeType::Quit); }

engine::Subscription InvokeController::SubscribeSave(std::function<void()> save) {
  return invokeAction_.Subscribe([save = std::move(save)](InvokeType type) {
    if (type == InvokeType::Pause || type == InvokeType::Quit) save();
  });
}

std::size_t InvokeController::QueueCount() const {
  std::lock_guard lock(mutex_);
  return actionQueue_.size();
}

}  // namespace tarvex
