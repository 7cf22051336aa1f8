#pragma once
// The round picture buttons of the level dialogs and what the shared ones do.
#include <initializer_list>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Math.h"

namespace tarvex::engine {
class Button;
class Node;
}  // namespace tarvex::engine

namespace tarvex {

class DialogButtons {
 public:
  static constexpr float kRoundEdge = 140;
  static constexpr float kRowY = -230;
  // The gap between neighbours of a row that has lost some of its buttons.
  static constexpr float kCloseSpacing = 75;

  // A round button with `picture` on `panel`, `x` from the panel's centre, on the button row.
  static engine::Button* AddRound(engine::Node& panel, const std::string& name,
                                  const std::string& picture, float x);
  // Lines the buttons up side by side, `kCloseSpacing` apart, centred on the panel at `y`.
  static void CentreRow(std::initializer_list<engine::Node*> buttons, float y = kRowY);
  // Home, the level list of the current world, and this level again; each plays the button
  // sound and fades to its screen.
  static engine::Subscription GoHome(engine::Button& button);
  static engine::Subscription GoLevelList(engine::Button& button);
  static engine::Subscription Replay(engine::Button& button);
};

}  // namespace tarvex
