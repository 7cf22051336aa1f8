#pragma once
// A pair of ints with the text form "x,y", used as a key of stored records. In JSON a Point2 is
// that text, both as a value and as a member name of a map keyed by Point2.
#include <cstddef>
#include <functional>
#include <string>

#include "core/level/DataSerialize.h"

namespace tarvex {

struct Point2 {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(const Point2&, const Point2&) = default;
  friend constexpr auto operator<=>(const Point2&, const Point2&) = default;

  static std::string ToString(const Point2& point);
  // Throws std::invalid_argument when there is no comma or a piece is not a decimal integer.
  static Point2 FromString(const std::string& text);
};

inline std::string TarvexKeyText(const Point2& point) { return Point2::ToString(point); }
inline Point2 TarvexKeyFromText(const std::string& text, Point2*) {
  return Point2::FromString(text);
}

template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>
void to_json(J& j, const Point2& point) {
  j = Point2::ToString(point);
}
template <typename J, std::enable_if_t<::nlohmann::detail::is_basic_json<J>::value, int> = 0>
void from_json(const J& j, Point2& point) {
  if (!j.is_string()) json_detail::TypeError("a Point2 must be a string", j);
  point = Point2::FromString(j.template get<std::string>());
}

}  // namespace tarvex

template <>
struct std::hash<tarvex::Point2> {
  std::size_t operator()(const tarvex::Point2& p) const noexcept {
    return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^
                                  static_cast<unsigned int>(p.y));
  }
};
