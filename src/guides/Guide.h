#pragma once
// A tip panel of the game screen: one short explanation of a mode, shown while its first level
// is being played and put away for good once that level is completed. The stored flags say
// whether a mode's tutorial was ever started ("_shown") and whether it was finished ("_done").
#include <string>

#include "engine/runtime/Node.h"
#include "engine/runtime/Timer.h"
#include "engine/runtime/Tween.h"

namespace tarvex {

class Guide : public engine::Node {
 public:
  enum class Type { ClassicTip = 0, StarTip = 1, RotationTip = 2, MovingTip = 3 };
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kPanelHeight = 180;

  explicit Guide(Type type);

  static std::string TypeName(Type type);
  // The tip of the current mode; the daily puzzle and the challenge run take the classic one.
  static Type GetGuideType();
  static void SetDone(Type type, bool isDone);
  static bool IsDone(Type type);
  static void SetShown(Type type, bool isShown);
  static bool IsShown(Type type);

  Type type() const { return type_; }
  engine::Node* contentGroup() const { return contentGroup_; }
  // Seconds after which a shown panel completes itself; -1 never.
  float autoHideAfterTime = -1;
  bool IsShowing() const { return isShowing_; }

  void Show();
  void Done();

  void OnCreate() override;

 private:
  void ShowContentGroup(bool show);

  Type type_;
  engine::Node* contentGroup_ = nullptr;
  bool isShowing_ = false;
  engine::TweenPtr fade_;
  engine::Timer::Handle autoHide_;
};

}  // namespace tarvex
