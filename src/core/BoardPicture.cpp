/*
 * Draws one sprite into the node's rectangle, its tint faded by the alpha passed in, and draws
 * nothing without a sprite name or at zero alpha.
 */
#include "core/BoardPicture.h"

#include <utility>

#include "engine/runtime/Graphics.h"

namespace tarvex {

BoardPicture::BoardPicture(std::string name, std::string sprite, engine::Vec2 size)
    : engine::Node(std::move(name)), sprite_(std::move(sprite)) {
  SetSize(size);
}

void BoardPicture::Draw(engine::Graphics& g, const engine::Affine& world, float alpha) {
  if (sprite_.empty() || alpha <= 0) return;
  engine::Color tint = tint_;
  tint.a = static_cast<std::uint8_t>(tint.a * alpha);
  g.DrawImage(sprite_, world, LocalRect(), tint);
}

}  // namespace tarvex
