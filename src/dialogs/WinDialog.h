#pragma once
// The end of a won level: the stars of this play land one after another, then the player goes
// on to the next level, back to the level list or home, or plays the level again.
#include <array>
#include <vector>

#include "screens/Dialog.h"

namespace tarvex::engine {
class Button;
class Graphics;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class WinDialog : public Dialog {
 public:
  static constexpr float kStarDelay = 0.5f;
  static constexpr float kStarLanding = 0.3f;
  static constexpr float kStarRise = 40;
  static constexpr float kStarStartScale = 7;
  static constexpr float kStarStartAlpha = 0.3f;

  WinDialog();
  // Starts rasterising what the dialog draws as it opens, for a machine that would otherwise
  // make it inside the frames that show it.
  static void Prepare(engine::Graphics& g);

  void OnNextClick();

  int newStarCount() const { return newStarCount_; }
  int oldStarCount() const { return oldStarCount_; }
  engine::Image* star(int i) const { return stars_[static_cast<std::size_t>(i)]; }
  engine::Button* buttonNext() const { return buttonNext_; }
  engine::Text* complete() const { return complete_; }
  engine::Node* item() const { return item_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  // The daily puzzle's ending: no next level, and a word on the three-star reward.
  void ShowDailyResult();
  void StartStarCountUp();
  void LandStar(int index);

  engine::Node* starBacks_ = nullptr;
  std::array<engine::Image*, 3> stars_{};
  std::array<engine::Vec2, 3> starPlaces_{};
  engine::Button* buttonHome_ = nullptr;
  engine::Button* buttonMenu_ = nullptr;
  engine::Button* buttonReplay_ = nullptr;
  engine::Button* buttonNext_ = nullptr;
  engine::Text* complete_ = nullptr;
  engine::Node* item_ = nullptr;
  engine::Text* textItemCount_ = nullptr;
  int newStarCount_ = 0;
  int oldStarCount_ = 0;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
