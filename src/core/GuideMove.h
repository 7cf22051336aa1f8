#pragma once
// The hand overlay of guided play: it points from the tile of the next solution move to where
// that tile must go (or presses on it for a turn), inside a target frame.
#include <functional>

#include "core/IGuideHand.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"

namespace tarvex {

class GuideMove : public engine::Node {
 public:
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kHandTravelTime = 1.0f;

  // What the tutorial guides add to every overlay made from now on: the animated hand, and what a
  // tutorial overlay does when it starts guiding (the tip panels, the stored "shown" flag).
  // Without them the overlay still tracks the next move and frames its target cell.
  struct Hooks {
    std::function<IGuideHand*(engine::Node& overlay)> makeHand;
    std::function<void()> onTutorialShow;
  };
  static void SetHooks(Hooks hooks);

  // `isGuide`: the overlay belongs to a tutorial guide (true) or to the guide hint (false).
  explicit GuideMove(bool isGuide);
  ~GuideMove() override;

  // The overlay created last; null when none is left.
  static GuideMove* Instance();
  // Replaces the current overlay by a fresh one that shows the next guide move.
  static void UpdateGuide();

  bool isGuide() const { return isGuide_; }
  bool enable() const { return enable_; }
  // Null when no tutorial guides are in the build.
  IGuideHand* guideHand() const { return guideHand_; }
  engine::Node* dotLineBox() const { return dotLineBox_; }
  // Whether the hand currently points at a move.
  bool HandPlaced() const { return handPlaced_; }

  void Show();
  void Hide();
  void HideAndDestroy();

  void OnStart() override;
  void OnDestroy() override;

 private:
  void ShowGroup(bool show, std::function<void()> onComplete = {});
  void PlaceHand();

  bool isGuide_;
  bool enable_ = true;
  bool handPlaced_ = false;
  IGuideHand* guideHand_ = nullptr;
  engine::Image* dotLineBox_ = nullptr;
  engine::TweenPtr fade_;
};

}  // namespace tarvex
