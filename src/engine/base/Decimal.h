#pragma once
// A decimal number as the game's arithmetic expects it (modelled on .NET decimal): a signed
// integer mantissa of up to 96 bits and a scale of 0..28 digits after the point. Sums and
// differences are exact; the scale is kept, so 12.20 prints as "12.20" while 12.2 prints as
// "12.2", and FromFloat keeps 7 significant digits the way a float-to-decimal cast does.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tarvex::engine {

class Decimal {
 public:
  static constexpr int MaxScale = 28;

  constexpr Decimal() = default;
  Decimal(int value) : mantissa_(value) {}  // NOLINT(google-explicit-constructor): like C#
  static Decimal FromInt64(int64_t value);
  // Rounds to 7 significant digits (ties to even) and drops trailing zeros, as (decimal)f does.
  static Decimal FromFloat(float value);
  // The shortest text that reads back as the same double, then parsed (JSON numbers).
  static Decimal FromDouble(double value);
  // mantissa / 10^scale. Throws std::out_of_range when the scale is outside 0..28.
  static Decimal FromParts(__int128 mantissa, int scale);
  // Invariant text such as "-12.50", "3", "0.001"; no exponent. nullopt for anything else.
  static std::optional<Decimal> Parse(const std::string& text);

  __int128 Mantissa() const { return mantissa_; }
  int Scale() const { return scale_; }

  // Throws std::overflow_error when a result does not fit in 96 bits.
  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }

  // By value: 12.20 == 12.2.
  bool operator==(const Decimal& o) const;
  std::strong_ordering operator<=>(const Decimal& o) const;

  // Toward negative infinity.
  static Decimal Floor(const Decimal& d);
  // To `places` digits after the point, ties to even; keeps the value's own scale when it
  // already has no more than `places` digits.
  static Decimal Round(const Decimal& d, int places = 0);

  std::string ToString() const;
  double ToDouble() const;
  float ToFloat() const;
  // Truncated toward zero; throws std::overflow_error outside int's range.
  int ToInt() const;

 private:
  __int128 mantissa_ = 0;
  int scale_ = 0;
};

// JSON as a number: an integer when the scale is 0, else a floating-point number.
template <typename BasicJson>
void to_json(BasicJson& j, const Decimal& value) {
  if (value.Scale() == 0 && value.Mantissa() >= INT64_MIN && value.Mantissa() <= INT64_MAX) {
    j = static_cast<int64_t>(value.Mantissa());
  } else {
    j = value.ToDouble();
  }
}
// Integers exactly, floating-point numbers through their shortest text; anything else throws the
// JSON library's type_error.
template <typename BasicJson>
void from_json(const BasicJson& j, Decimal& value) {
  if (j.is_number_unsigned()) {
    value = Decimal::FromParts(j.template get<uint64_t>(), 0);
  } else if (j.is_number_integer()) {
    value = Decimal::FromInt64(j.template get<int64_t>());
  } else {
    value = Decimal::FromDouble(j.template get<double>());
  }
}

}  // namespace tarvex::engine
