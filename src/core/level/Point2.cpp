#include "core/level/Point2.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace tarvex {

std::string Point2::ToString(const Point2& point) { return fmt::format("{},{}", point.x, point.y); }

Point2 Point2::FromString(const std::string& text) {
  // Like a split at every comma: the first two pieces are the numbers, later ones are ignored.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (pieces.size() < 2) throw std::invalid_argument("not a point (no comma): " + text);
  auto x = json_detail::ParseInt(pieces[0]);
  auto y = json_detail::ParseInt(pieces[1]);
  if (!x || !y) throw std::invalid_argument("not a point: " + text);
  return {*x, *y};
}

}  // namespace tarvex
