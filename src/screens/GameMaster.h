#pragma once
// The one object kept for the whole run. It sets the process up once, starts the rule classes in
// the order they depend on each other, owns the music and sound channels and drives the
// invocation queue and its pause and quit broadcast, and holds the ad controller.
#include <memory>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class AdmobController;

class GameMaster : public engine::Node {
 public:
  GameMaster();
  ~GameMaster() override;

  static GameMaster* instance();
  // Creates the master on the persistent layer unless one exists; returns the live one.
  static GameMaster* Ensure();

  void Init();
  void LateInit();
  // How many times start-up ran in this process (once, however many scenes carry a master).
  static int StartUpCount();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
  // The ad controller lives as long as the master: the whole run.
  std::unique_ptr<AdmobController> ads_;
  engine::Subscription frameHook_;
  engine::Subscription pause_;
  engine::Subscription quit_;
};

}  // namespace tarvex
