/*
 * Does base-ten arithmetic on a 128-bit integer mantissa and a count of digits after the point.
 * Floats and doubles enter as scientific text through FromScientific, and plain text through
 * Parse. Sums and products pass through Fit, which rounds surplus digits away and throws when the
 * whole part is still too wide. FromParts is the gate behind these paths that enforces 96 bits and
 * a scale of 0..28.
 */
#include "engine/base/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvex::engine {

namespace {

using Int128 = __int128;
constexpr Int128 kMax96 = (static_cast<Int128>(1) << 96) - 1;

Int128 Pow10(int n) {
  Int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

// v / 10^n rounded half to even.
Int128 DivPow10HalfEven(Int128 v, int n) {
  if (n <= 0) return v;
  // 10^38 is the largest power of ten an Int128 holds, and any Int128 divided by 10^39 rounds to 0
  // anyway.
  if (n > 38) return 0;
  const Int128 divisor = Pow10(n);
  Int128 q = v / divisor;
  Int128 r = Abs(v % divisor);
  const Int128 half = divisor / 2;
  // The quotient was cut toward zero, so rounding up means moving away from zero. Ties go to the
  // even neighbour: 25 / 10 gives 2 and 35 / 10 gives 4.
  if (r > half || (r == half && (q % 2 != 0))) q += v < 0 ? -1 : 1;
  return q;
}

bool MulOverflows(Int128 a, Int128 b, Int128& out) { return __builtin_mul_overflow(a, b, &out); }

// Brings a result into range: drops digits after the point (rounding half to even) until the
// mantissa fits in 96 bits and the scale in 0..28.
Decimal Fit(Int128 mantissa, int scale) {
  // With scale 0 no digits after the point are left to give up, so a mantissa still too wide
  // throws below.
  while (scale > Decimal::MaxScale || (Abs(mantissa) > kMax96 && scale > 0)) {
    mantissa = DivPow10HalfEven(mantissa, 1);
    --scale;
  }
  if (Abs(mantissa) > kMax96) throw std::overflow_error("decimal value too large");
  return Decimal::FromParts(mantissa, scale);
}

// d1.d2d3... × 10^exponent from scientific text such as "1.234567e+01".
Decimal FromScientific(const char* text) {
  bool negative = *text == '-';
  if (negative || *text == '+') ++text;
  Int128 digits = 0;
  int count = 0;
  int afterPoint = 0;
  bool point = false;
  for (; *text && *text != 'e' && *text != 'E'; ++text) {
    if (*text == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + (*text - '0');
    ++count;
    if (point) ++afterPoint;
  }
  int exponent = *text ? std::atoi(text + 1) : 0;
  // "1.234567e+01" has digits 1234567, six of them after the point, and exponent 1, so power is -5
  // and the value is 1234567 with scale 5.
  int power = exponent - afterPoint;  // value = digits × 10^power
  if (negative) digits = -digits;
  if (power >= 0) {
    // Checked before multiplying, to keep the product inside Int128. The 96-bit limit has 29
    // digits, so nothing longer than 30 could pass Fit.
    if (count + power > 30) throw std::overflow_error("decimal value too large");
    return Fit(digits * Pow10(power), 0);
  }
  int scale = -power;
  // Very small values lose digits here and can become 0: 1e-40 is rounded by 12 places.
  if (scale > Decimal::MaxScale) {
    digits = DivPow10HalfEven(digits, scale - Decimal::MaxScale);
    scale = Decimal::MaxScale;
  }
  // Trailing zeros carry no value here; the float and double casts drop them.
  while (scale > 0 && digits % 10 == 0) {
    digits /= 10;
    --scale;
  }
  return Fit(digits, scale);
}

// Splits into integer part and the fraction expressed with 28 digits, for exact comparison.
std::pair<Int128, Int128> IntegerAndFraction(const Decimal& d) {
  // Brings both scales to the same fraction: 12.20 and 12.2 both give 12 and 2 × 10^27. For
  // negative values both parts carry the sign, so comparing them in turn still orders correctly.
  const Int128 p = Pow10(d.Scale());
  return {d.Mantissa() / p, (d.Mantissa() % p) * Pow10(Decimal::MaxScale - d.Scale())};
}

}  // namespace

Decimal Decimal::FromInt64(int64_t value) { return FromParts(value, 0); }

Decimal Decimal::FromFloat(float value) {
  if (!std::isfinite(value)) throw std::overflow_error("decimal from a non-finite float");
  if (value == 0.0f) return Decimal();
  char text[32];
  // One digit before the point and six after make the seven significant digits.
  std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
  return FromScientific(text);
}

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) throw std::overflow_error("decimal from a non-finite double");
  if (value == 0.0) return Decimal();
  char text[64];
  // to_chars writes no terminator, so one byte is held back for it.
  auto result = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific);
  *result.ptr = '\0';
  return FromScientific(text);
}

Decimal Decimal::FromParts(Int128 mantissa, int scale) {
  if (scale < 0 || scale > MaxScale) throw std::out_of_range("decimal scale outside 0..28");
  if (Abs(mantissa) > kMax96) throw std::overflow_error("decimal value too large");
  Decimal d;
  d.mantissa_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::Parse(const std::string& text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  Int128 mantissa = 0;
  int digits = 0;
  int scale = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    char ch = text[pos];
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    // A second point, an exponent or a space ends up here too.
    if (ch < '0' || ch > '9') return std::nullopt;
    mantissa = mantissa * 10 + (ch - '0');
    // Testing after each digit keeps the next multiplication by ten inside Int128. A 29th digit
    // after the point is refused, not rounded.
    if (mantissa > kMax96 || (point && scale >= MaxScale)) return std::nullopt;
    ++digits;
    if (point) ++scale;
  }
  // Rejects "", "-" and "."; ".5" and "5." are accepted.
  if (digits == 0) return std::nullopt;
  return FromParts(negative ? -mantissa : mantissa, scale);
}

Decimal Decimal::operator+(const Decimal& o) const {
  // The operand with fewer places is scaled up to the other: 1.5 + 2.25 becomes 150 + 225 at scale
  // 2, which is 3.75.
  const Decimal* low = scale_ < o.scale_ ? this : &o;
  const Decimal* high = scale_ < o.scale_ ? &o : this;
  Int128 aligned;
  // Both fit in 96 bits, and 10^28 in 94, so the aligned value fits in 127 bits.
  aligned = low->mantissa_ * Pow10(high->scale_ - low->scale_);
  return Fit(aligned + high->mantissa_, high->scale_);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator-() const { return FromParts(-mantissa_, scale_); }

Decimal Decimal::operator*(const Decimal& o) const {
  Int128 product;
  Int128 a = mantissa_, b = o.mantissa_;
  int scale = scale_ + o.scale_;
  // Digits past 28 places would be dropped anyway; drop them first when the product is too wide.
  while (MulOverflows(a, b, product)) {
    if (scale == 0) throw std::overflow_error("decimal value too large");
    // Shortens the wider operand, which loses the least precision. Each digit dropped lowers the
    // product's scale by one, and at scale 0 there is none left to drop.
    if (Abs(a) > Abs(b)) {
      a = DivPow10HalfEven(a, 1);
    } else {
      b = DivPow10HalfEven(b, 1);
    }
    --scale;
  }
  return Fit(product, scale);
}

bool Decimal::operator==(const Decimal& o) const { return (*this <=> o) == 0; }

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  auto [ai, af] = IntegerAndFraction(*this);
  auto [bi, bf] = IntegerAndFraction(o);
  if (ai != bi) return ai <=> bi;
  return af <=> bf;
}

Decimal Decimal::Floor(const Decimal& d) {
  const Int128 p = Pow10(d.scale_);
  Int128 q = d.mantissa_ / p;
  // Division cuts toward zero, so a negative value with a fraction needs one more step down: -1.5
  // gives -1, then -2.
  if (d.mantissa_ % p != 0 && d.mantissa_ < 0) --q;
  return FromParts(q, 0);
}

Decimal Decimal::Round(const Decimal& d, int places) {
  if (places < 0 || places > MaxScale) throw std::out_of_range("decimal places outside 0..28");
  if (d.scale_ <= places) return d;
  // 2.345 to two places is a tie between 234 and 235, and the even one gives 2.34.
  return FromParts(DivPow10HalfEven(d.mantissa_, d.scale_ - places), places);
}

std::string Decimal::ToString() const {
  Int128 v = Abs(mantissa_);
  std::string digits;
  // The body runs at least once, so zero yields "0".
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  if (static_cast<int>(digits.size()) <= scale_) {
    // Pads so that a digit stands before the point: mantissa 5 with scale 3 becomes "0005", then
    // "0.005".
    digits.insert(0, scale_ - digits.size() + 1, '0');
  }
  if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
  if (mantissa_ < 0) digits.insert(digits.begin(), '-');
  return digits;
}

// Converting the text rounds once, where converting the mantissa and dividing by a power of ten
// could round at each step.
double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

float Decimal::ToFloat() const { return std::strtof(ToString().c_str(), nullptr); }

int Decimal::ToInt() const {
  Int128 q = mantissa_ / Pow10(scale_);
  if (q < INT32_MIN || q > INT32_MAX) throw std::overflow_error("decimal outside int range");
  return static_cast<int>(q);
}

}  // namespace tarvex::engine
