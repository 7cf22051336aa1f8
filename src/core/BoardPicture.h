#pragma once
// A picture filling its node's rectangle: stars, control icons and the guide hand.
#include <string>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class BoardPicture : public engine::Node {
 public:
  BoardPicture(std::string name, std::string sprite, engine::Vec2 size);

  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  engine::Color Tint() const { return tint_; }
  void SetTint(engine::Color tint) { tint_ = tint; }

  void Draw(engine::Graphics& g, const engine::Affine& world, float alpha) override;

 private:
  std::string sprite_;
  engine::Color tint_ = engine::Color::White();
};

}  // namespace tarvex
