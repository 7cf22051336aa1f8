#pragma once
// What the dialogs over the game screen ask of it. The game screen's controller sits above the
// dialogs, so they reach it only through this interface, set while its scene is loaded.
namespace tarvex {

namespace engine {
class Node;
}

class IGameScreen {
 public:
  // The loaded game screen, or null on every other screen.
  static inline IGameScreen* current = nullptr;

  virtual ~IGameScreen() = default;

  // Finishes the level as won without a play (a paid skip).
  virtual void CompleteBySkip() = 0;
  // The challenge runs on after a resurrect.
  virtual void OnChallengeResurrect() = 0;
  // Gem counters hold still while reward gems fly to them.
  virtual void EnableCurrencyBallanceUpdate() = 0;
  virtual void CurrencyBallanceUpdate() = 0;
  // Where reward gems land: the header's gem counter.
  virtual engine::Node* GetRubyRegion() const = 0;
  // The level's stars before this play.
  virtual int OldStarCount() const = 0;
};

}  // namespace tarvex
