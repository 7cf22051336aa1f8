#pragma once
// The home screen: continue where the player left off, or pick a mode. The very first visit
// goes straight into a Star level.
#include <vector>

#include "screens/BaseController.h"

namespace tarvex::engine {
class Button;
class Node;
}  // namespace tarvex::engine

namespace tarvex {

class HomeController : public BaseController {
 public:
  static constexpr const char* kSceneName = "Home";
  static constexpr int CLASSIC = 1;
  static constexpr int STAR = 2;
  static constexpr int ROTATION = 3;
  static constexpr int MOVING = 4;
  static constexpr int CHALLENGE = 5;
  static constexpr int FACEBOOK = -1;
  static constexpr float kSlide = 5;
  static constexpr float kSlideSeconds = 0.4f;

  HomeController();
  ~HomeController() override;

  // The home screen running now, or null.
  static HomeController* instance();

  void OnClick(int index);
  void OnPlayClick();
  // Makes room for the challenge row when the challenge rules are on.
  void UpdateContrastUI();
  // Hides the shop's "new" badge once the player has looked at the ball page.
  void UpdateImageNew();
  engine::Node* imageNew() const { return imageNew_; }
  // The first visit goes on into the first level at once, the home screen never showing; known
  // once created.
  bool LeavesAtOnce() const { return numofEnterScene() <= 1; }

  engine::Button* playButton() const { return playButton_; }
  engine::Node* modes() const { return modes_; }
  engine::Node* challengeModeLine() const { return challengeModeLine_; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;

 private:
  engine::Button* AddModeButton(engine::Node& parent, const std::string& name,
                                const std::string& label, int index);
  void LayoutModes(float pitch);

  engine::Button* playButton_ = nullptr;
  engine::Node* title_ = nullptr;
  engine::Node* modes_ = nullptr;
  engine::Node* challengeModeLine_ = nullptr;
  engine::Node* imageNew_ = nullptr;
  // Top to bottom; the last is the challenge row's.
  std::vector<engine::Button*> modeButtons_;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
