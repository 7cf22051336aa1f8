#pragma once
// The rasteriser strokes the dash still open where a dashed path ends without working out its
// joins: it takes them from whatever its memory held before, so the same picture could come out
// with a stray wedge at the end of its outline on one run and clean on the next (the guide's
// dashed slot showed one in a corner). Dashed shapes are therefore cut into their dashes before
// the rasteriser sees them, and it strokes each dash as a plain line of its own.
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/SvgOutline.h"

namespace tarvex::engine {

class SvgDashes {
 public:
  // A shape of more points and dashes keeps its pattern, so that no picture makes the cutting
  // slow or large (the art's shapes have a few hundred).
  static constexpr double kMostPoints = 2e5;

  // The document with each self-closing shape that has a dash pattern drawn as its fill followed
  // by a path of its dashes with no pattern. Shapes whose pattern or geometry cannot be read
  // here (relative units, a style attribute) are left as they are.
  static std::string Cut(const std::string& svg);
  // The dashes along each line, `pattern` (dash, gap, ...; an odd list is taken twice) starting
  // `offset` into it; every subpath starts the pattern afresh. The pattern has no negative
  // length and a positive sum (others draw solid).
  static std::vector<SvgOutline::Line> Dashes(const std::vector<SvgOutline::Line>& lines,
                                              std::vector<double> pattern, double offset);
  // The numbers of a dash pattern (commas or spaces between, px allowed); nullopt for "none",
  // relative lengths or anything else.
  static std::optional<std::vector<double>> Pattern(const std::string& value);
};

}  // namespace tarvex::engine
