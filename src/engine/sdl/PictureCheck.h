#pragma once
// The numbers of an SVG picture, checked before it reaches the rasteriser: an overflowing
// coordinate crashes it and a vanishing viewBox makes it run for ever, so such a picture is
// refused with a reason and never drawn.
#include <optional>
#include <string>

namespace tarvex::engine {

class PictureCheck {
 public:
  // Far beyond any coordinate of the game's art, far below where floats lose whole pixels.
  static constexpr double kLargest = 1e6;
  // The smallest viewBox side: a smaller box scales its picture past any raster size.
  static constexpr double kSmallestBox = 1e-3;

  // What is wrong with the picture's numbers; nullopt when it may be rasterised.
  static std::optional<std::string> Problem(const std::string& svg);
};

}  // namespace tarvex::engine
