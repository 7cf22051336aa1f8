#pragma once
// One day of the calendar: its number, a star once its puzzle was completed, and a frame on
// today. Days still to come are greyed.
#include <array>

#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class DailyItem : public engine::Node {
 public:
  enum class DayState { Past = 0, Now = 1, Future = 2 };
  static constexpr engine::Color colorFuture{170, 150, 120, 255};
  // The star's background on other days and on today.
  static constexpr std::array<engine::Color, 2> colorStarBackground{
      engine::Color{233, 214, 178, 255}, engine::Color{198, 238, 170, 255}};
  static constexpr engine::Vec2 kSize{118, 118};

  DailyItem() : engine::Node("DailyItem") {}

  DailyItem& SetDay(int day);
  DailyItem& SetScale(float scale);
  DailyItem& SetState(DayState state);
  DailyItem& SetCurrent(bool current, float duration);

  int day() const { return day_; }
  bool IsCollected() const { return isCollected_; }
  // Shows or hides the star at once.
  void SetCollected(bool collected);
  DayState state() const { return state_; }
  engine::Image* imageBorder() const { return imageBorder_; }
  engine::Image* imageStar() const { return imageStar_; }
  engine::Text* textDay() const { return textDay_; }

  void OnCreate() override;

 private:
  engine::Node* content_ = nullptr;
  engine::Image* imageBoard_ = nullptr;
  engine::Image* imageBorder_ = nullptr;
  engine::Image* imageStarBottom_ = nullptr;
  engine::Image* imageStar_ = nullptr;
  engine::Text* textDay_ = nullptr;
  int day_ = 0;
  bool isCollected_ = false;
  DayState state_ = DayState::Past;
  engine::TweenPtr border_;
  engine::TweenPtr starBack_;
};

}  // namespace tarvex
