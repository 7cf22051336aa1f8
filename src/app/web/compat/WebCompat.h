// Included first in every file of the web build: what the game's C++20 uses that the C++ library
// of Debian's emscripten 3.1.6 (libc++ 14) and its C library lack — std::ranges::find, the
// floating-point std::to_chars and std::from_chars, and glibc's malloc_trim. Each behaves as the
// standard (or glibc) says for the calls the game makes.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <system_error>

namespace std {

namespace ranges {
struct FindFunction {
  template <class Iterator, class Sentinel, class T>
  Iterator operator()(Iterator first, Sentinel last, const T& value) const {
    for (; first != last; ++first)
      if (*first == value) return first;
    return first;
  }
  template <class Range, class T>
  auto operator()(Range&& range, const T& value) const {
    return (*this)(std::begin(range), std::end(range), value);
  }
};
inline constexpr FindFunction find{};
}  // namespace ranges

// The shortest text that reads back as the same double, as std::to_chars without a precision.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  const char* pattern = format == chars_format::scientific ? "%.*e" : "%.*g";
  char text[64];
  int length = 0;
  for (int precision = 0; precision <= 17; ++precision) {
    length = snprintf(text, sizeof text, pattern,
                      precision + (format == chars_format::scientific ? 0 : 1), value);
    if (strtod(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  copy(text, text + length, first);
  return {first + length, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  // No leading blanks or plus sign, unlike strtod.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  double wide = 0;
  from_chars_result result = from_chars(first, last, wide, format);
  if (result.ec == errc{}) value = static_cast<float>(wide);
  return result;
}

}  // namespace std

extern "C" int malloc_trim(size_t pad);
#endif
