#pragma once
// A bare screen for scene-flow tests: a controller with the shared screen behaviour, a button and
// the scene's fader, registered under a build index.
#include <string>

#include "engine/runtime/App.h"
#include "engine/ui/Button.h"
#include "screens/BaseController.h"
#include "screens/ScreenFader.h"

namespace tarvex::testing {

class TestScreen : public BaseController {
 public:
  explicit TestScreen(std::string sceneName, Music::Type music = Music::Type::None)
      : BaseController("Screen", std::move(sceneName), music) {}

  void OnCreate() override {
    BaseController::OnCreate();
    SetStretch();
    button = Create<engine::Button>("Button", "Art/Dialogs/button_green.svg");
    button->SetSize({300, 120});
    button->SetAnchor({0.5f, 0.5f});
    click = button->onClick.Subscribe([this] { ++clicks; });
  }

  engine::Button* button = nullptr;
  engine::Subscription click;
  int clicks = 0;
};

inline void RegisterTestScreen(engine::App& app, int index, const std::string& sceneName,
                               Music::Type music = Music::Type::None) {
  app.Scenes().Register(
      index,
      [sceneName, music](engine::Node& root) {
        root.Create<TestScreen>(sceneName, music);
        root.Create<ScreenFader>();
      },
      sceneName);
}

inline TestScreen* CurrentScreen(engine::App& app) {
  return dynamic_cast<TestScreen*>(app.SceneRoot().Find("Screen"));
}

}  // namespace tarvex::testing
