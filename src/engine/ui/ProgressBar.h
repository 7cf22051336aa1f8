#pragma once
// A bar filled from the left by `value` (0..1): a filled picture when one is set, else a
// coloured rectangle; an optional background behind it.
#include <string>

#include "engine/runtime/Node.h"

namespace tarvex::engine {

class ProgressBar : public Node {
 public:
  explicit ProgressBar(std::string name = "ProgressBar") : Node(std::move(name)) {}

  float Value() const { return value_; }
  // Clamped to 0..1.
  void SetValue(float value);

  void SetFillPicture(std::string picture) { fillPicture_ = std::move(picture); }
  void SetFillColor(Color color) { fillColor_ = color; }
  void SetBackgroundPicture(std::string picture) { backgroundPicture_ = std::move(picture); }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }

  void Draw(Graphics& g, const Affine& world, float alpha) override;

 private:
  float value_ = 0;
  std::string fillPicture_;
  Color fillColor_ = Color::White();
  std::string backgroundPicture_;
  Color backgroundColor_ = Color::Clear();
};

}  // namespace tarvex::engine
