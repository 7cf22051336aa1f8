/*
 * Switches scenes in two phases: load calls only record a request, and ProcessPending later
 * carries it out through Activate. There is one pending slot, so a new request overwrites the
 * index and operation of the last.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

SceneManager::SceneManager(Node& sceneRoot) : root_(sceneRoot) {}

void SceneManager::Register(int buildIndex, Factory factory, std::string name) {
  scenes_[buildIndex] = Scene{std::move(factory), std::move(name)};
}

bool SceneManager::IsRegistered(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

const std::string& SceneManager::SceneName(int buildIndex) const {
  static const std::string kNone;
  auto it = scenes_.find(buildIndex);
  return it == scenes_.end() ? kNone : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("No scene is registered at build index {}", buildIndex);
    return;
  }
  pendingIndex_ = buildIndex;
  // An operation dropped here is no longer driven, so it never reports done.
  pendingOp_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error("No scene is registered at build index {}", buildIndex);
    return nullptr;
  }
  pendingIndex_ = buildIndex;
  pendingOp_ = std::make_shared<AsyncOperation>();
  pendingOp_->index_ = buildIndex;
  return pendingOp_;
}

void SceneManager::ProcessPending() {
  if (pendingIndex_ < 0) return;
  if (pendingOp_) {
    // The load itself takes one frame; activation then waits for permission.
    if (pendingOp_->progress_ < 0.9f) {
      pendingOp_->progress_ = 0.9f;
      return;
    }
    if (!pendingOp_->allow_) return;
  }
  // The request is cleared before activation, so a load requested by the factory or a listener is
  // kept for a later pass.
  int index = pendingIndex_;
  auto op = std::move(pendingOp_);
  pendingIndex_ = -1;
  Activate(index);
  if (op) {
    op->progress_ = 1;
    op->done_ = true;
    op->completed.Invoke();
  }
}

void SceneManager::Activate(int buildIndex) {
  Trace::Span span("scene switch to", buildIndex);
  // The count is read afresh on each turn, and children go last to first.
  while (root_.ChildCount() > 0) {
    Node* old = root_.Child(root_.ChildCount() - 1);
    old->TearDown();
    old->Detach();  // the released owner frees the subtree here
  }
  // Set before the factory runs, so code building the scene already sees the new index.
  active_ = buildIndex;
  scenes_.at(buildIndex).factory(root_);
  onSceneLoaded.Invoke(buildIndex);
}

}  // namespace tarvex::engine
