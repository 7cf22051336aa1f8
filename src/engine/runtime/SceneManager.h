#pragma once
// Scenes by build index. A load takes effect at the frame boundary: the old scene tree is
// destroyed (nodes kept with DontDestroyOnLoad survive untouched) and the scene's factory builds
// the new one under the scene root.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Event.h"

namespace tarvex::engine {

class Node;

// A background scene load. It reports progress up to 0.9 while loading; activation waits for
// allowSceneActivation, then progress is 1, isDone is true and `completed` is raised.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow) { allow_ = allow; }
  bool isDone() const { return done_; }
  int sceneIndex() const { return index_; }
  Event<> completed;

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0;
  bool allow_ = true;
  bool done_ = false;
};

class SceneManager {
 public:
  using Factory = std::function<void(Node& root)>;

  explicit SceneManager(Node& sceneRoot);

  void Register(int buildIndex, Factory factory, std::string name = {});
  bool IsRegistered(int buildIndex) const;
  const std::string& SceneName(int buildIndex) const;

  // An unregistered index is logged and ignored. A newer request replaces one not yet active.
  void LoadScene(int buildIndex);
  // Null (and logged) for an unregistered index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  int activeSceneIndex() const { return active_; }
  bool LoadPending() const { return pendingIndex_ >= 0; }

  // Raised after a scene has been built, with its index.
  Event<int> onSceneLoaded;

  // Called by the app at the frame boundary.
  void ProcessPending();

 private:
  struct Scene {
    Factory factory;
    std::string name;
  };
  void Activate(int buildIndex);

  Node& root_;
  std::map<int, Scene> scenes_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;  // null for a plain LoadScene
  int active_ = -1;
};

}  // namespace tarvex::engine
