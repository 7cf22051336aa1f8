#pragma once
// The tutorials of one game screen: the tip panels of the four modes, the first-play check that
// starts a mode's tutorial on its first level, the hand of guided play, and the hint items'
// explanations on their first use.
#include <vector>

#include "core/level/Level.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "guides/Guide.h"

namespace tarvex {

class DialogChecker;

class GuideController : public engine::Node {
 public:
  // Where the panels sit: in the band the game screen keeps free under the controls.
  static constexpr float kPanelCentreY = 100;

  class Checker {
   public:
    explicit Checker(GuideController& owner) : owner_(owner) {}
    // Starts the current mode's tutorial when the player is on the mode's very first level and
    // has not finished it: the panels at once when it was started before, else "How To Play"
    // first (through `dialogs`, with its delay). The board then allows only the solution's moves.
    void CheckGuide(DialogChecker& dialogs);

   private:
    GuideController& owner_;
  };

  static GuideController* instance;

  GuideController();
  ~GuideController() override;

  Checker checker{*this};

  // Every tip panel now in the scene.
  std::vector<Guide*> guides() const;
  void Show(Guide::Type type);
  bool IsShowing(Guide::Type type) const;
  void Done(Guide::Type type);
  // The level was completed: the tutorial of its mode is finished if it was running.
  void OnComplete();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnTutorialShow();
  void ShowItemGuide(bool isGuide);

  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
