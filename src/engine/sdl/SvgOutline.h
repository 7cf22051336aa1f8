#pragma once
// The outline of an SVG shape as straight pieces, in the shape's own units: its path data, or a
// rect, circle, ellipse, line, polyline or polygon written as the path it stands for. Curves and
// arcs are cut into pieces short enough to look round at any size the art is drawn.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::engine {

class SvgOutline {
 public:
  // The farthest a straight piece strays from the curve it stands for, in the shape's units
  // (art drawn twenty times its size still strays less than a quarter of a pixel).
  static constexpr double kTolerance = 0.01;
  // The most pieces one curve or arc is cut into.
  static constexpr int kMostPieces = 256;

  struct Point {
    double x = 0, y = 0;
  };
  // One subpath; a closed one ends on its first point again.
  using Line = std::vector<Point>;

  // The subpaths of path data; nullopt when it is malformed.
  static std::optional<std::vector<Line>> OfPath(const std::string& data);
  // The subpaths of element `name` with those attributes; nullopt for an element that is no
  // shape, or whose geometry is missing, malformed or in relative units.
  static std::optional<std::vector<Line>> OfElement(
      const std::string& name, const std::map<std::string, std::string>& attributes);
  // The length of a line.
  static double Length(const Line& line);
  // A length attribute's value in user units (a plain number, or px); nullopt for relative
  // units or anything else.
  static std::optional<double> Length(const std::string& text);
};

}  // namespace tarvex::engine
