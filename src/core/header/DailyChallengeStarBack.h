#pragma once
// The daily header's goal panel: the day's move target under a "Goal" label.
#include "engine/ui/Image.h"

namespace tarvex::engine {
class Text;
}

namespace tarvex {

class DailyChallengeStarBack : public engine::Image {
 public:
  DailyChallengeStarBack();

  // Called by the board when a daily puzzle starts.
  void SetTargetMove(int move);

  engine::Text* text() const { return text_; }

  void OnCreate() override;

 private:
  engine::Text* text_ = nullptr;
};

}  // namespace tarvex
