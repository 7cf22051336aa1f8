/*
 * Creates round dialog buttons, spaces rows of them and wires the shared scene changes. Each
 * wiring method returns its subscription for the caller to keep, as the dialogs do in their click
 * lists.
 */
#include "dialogs/DialogButtons.h"

#include "engine/ui/Button.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {
namespace {
constexpr int kHomeScene = 1;
constexpr int kLevelScene = 3;
}  // namespace

engine::Button* DialogButtons::AddRound(engine::Node& panel, const std::string& name,
                                        const std::string& picture, float x) {
  auto* button = panel.Create<engine::Button>(name, picture);
  button->SetSize({kRoundEdge, kRoundEdge});
  button->SetLocalPosition({x, kRowY});
  return button;
}

void DialogButtons::CentreRow(std::initializer_list<engine::Node*> buttons, float y) {
  // Starts one gap below zero because n buttons have n - 1 gaps. Two buttons of 140 give -75 + 215
  // + 215 = 355, so x starts at -177.5 and the centres fall at -107.5 and 107.5. An empty list
  // moves nothing.
  float width = -kCloseSpacing;
  for (engine::Node* button : buttons) width += button->Size().x + kCloseSpacing;
  float x = -width / 2;
  for (engine::Node* button : buttons) {
    button->SetLocalPosition({x + button->Size().x / 2, y});
    x += button->Size().x + kCloseSpacing;
  }
}

engine::Subscription DialogButtons::GoHome(engine::Button& button) {
  return button.onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::LoadScene(kHomeScene, true);
  });
}

engine::Subscription DialogButtons::GoLevelList(engine::Button& button) {
  return button.onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::LoadScene(kLevelScene, true);
  });
}

engine::Subscription DialogButtons::Replay(engine::Button& button) {
  return button.onClick.Subscribe([] {
    Sound::PlayDefaultButton();
    CUtils::ReloadScene(true);
  });
}

}  // namespace tarvex
