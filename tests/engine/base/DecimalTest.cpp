/*
 * Covers a decimal number type that keeps its digits and its scale, the number of places after the
 * point. Results are mostly compared as text, because == goes by value and would not notice a
 * changed scale. Floats enter through FromFloat, which rounds them to seven significant digits,
 * and text enters through Parse.
 */
#include "engine/base/Decimal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tarvex::engine {
namespace {

// EXPECT does not stop the test, so a text that fails to parse is reported and zero is used in its
// place.
Decimal D(const std::string& text) {
  auto d = Decimal::Parse(text);
  EXPECT_TRUE(d.has_value()) << text;
  return d.value_or(Decimal());
}

TEST(DecimalTest, FromFloatKeepsSevenSignificantDigits) {
  // 1234567.8f has one digit too many and becomes 1234568. 16777217 has no exact float, so it
  // arrives as 16777216 and is rounded to 16777220. Small values are written without an exponent.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.1f, "1.1"},
      {3.0f, "3"},
      {0.15f, "0.15"},
      {-2.5f, "-2.5"},
      {123456.7f, "123456.7"},
      {1234567.8f, "1234568"},
      {16777217.0f, "16777220"},
      {1e-5f, "0.00001"},
      {0.0f, "0"},
      {100.0f, "100"},
      {2.675f, "2.675"},
      {1.0f / 3.0f, "0.3333333"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Decimal::FromFloat(value).ToString(), text) << value;
  }
}

TEST(DecimalTest, ParseAndToStringKeepTheScale) {
  for (const char* text :
       {"12.20", "12.2", "0.001", "-0.5", "100", "0.00", "-7", "79228162514264337593543950335"}) {
    EXPECT_EQ(D(text).ToString(), text);
  }
  EXPECT_EQ(D("+3.5").ToString(), "3.5");
  EXPECT_EQ(D(".5").ToString(), "0.5");
  // The last two are past the limits: one more than the largest value, and too many decimal
  // places.
  for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "abc", " 1", "1,5",
                          "79228162514264337593543950336", "0.00000000000000000000000000001"}) {
    EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
  }
}

TEST(DecimalTest, ArithmeticIsExact) {
  EXPECT_EQ((Decimal::FromFloat(0.1f) + Decimal::FromFloat(0.2f)).ToString(), "0.3");
  // A sum takes the larger scale of its operands, so the result is 12.30 and not 12.3.
  EXPECT_EQ((D("12.20") + D("0.1")).ToString(), "12.30");
  EXPECT_EQ((Decimal(1) - D("0.01")).ToString(), "0.99");
  EXPECT_EQ((D("0.5") - D("0.75")).ToString(), "-0.25");
  EXPECT_EQ((D("1.5") * Decimal(3)).ToString(), "4.5");
  // A product adds the scales: one place times one place gives two.
  EXPECT_EQ((D("0.1") * D("0.1")).ToString(), "0.01");
  EXPECT_EQ((-D("2.50")).ToString(), "-2.50");
  Decimal sum;
  for (int i = 0; i < 10; ++i) sum += Decimal::FromFloat(0.1f);
  // Ten tenths are exactly one; the comparison holds whatever scale the sum has.
  EXPECT_EQ(sum, Decimal(1));
  EXPECT_THROW(D("79228162514264337593543950335") + Decimal(1), std::overflow_error);
}

TEST(DecimalTest, ComparesByValueAcrossScales) {
  EXPECT_EQ(D("12.20"), D("12.2"));
  EXPECT_LT(D("12.19"), D("12.2"));
  EXPECT_GT(D("-1.5"), D("-1.51"));
  EXPECT_LT(D("-0.0000000000000000000000000001"), Decimal(0));
  // Bringing both sides to one decimal place would multiply the largest value by ten, past the
  // limit, so the comparison has to cope without overflowing.
  EXPECT_GT(D("79228162514264337593543950335"), D("7922816251426433759354395033.5"));
  EXPECT_LT(Decimal(2), D("2.0000000000000000000000000001"));
}

TEST(DecimalTest, RoundUsesTiesToEven) {
  struct Case {
    const char* value;
    int places;
    const char* expected;
  };
  // An exact tie goes to the even digit: 12.25 gives 12.2 but 12.35 gives 12.4. 12.251 is past the
  // tie and goes up. Rounding removes places but adds none, so 12 stays "12".
  const Case cases[] = {
      {"12.25", 1, "12.2"},   {"12.35", 1, "12.4"},    {"12.251", 1, "12.3"},
      {"-12.25", 1, "-12.2"}, {"-12.35", 1, "-12.4"},  {"2.5", 0, "2"},
      {"3.5", 0, "4"},        {"12.2", 1, "12.2"},     {"12.20", 1, "12.2"},
      {"12", 1, "12"},        {"0.05", 1, "0.0"},      {"0.15", 1, "0.2"},
      {"9.95", 1, "10.0"},    {"1.23456", 3, "1.235"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decimal::Round(D(c.value), c.places).ToString(), c.expected)
        << c.value << " to " << c.places;
  }
}

TEST(DecimalTest, FloorGoesTowardNegativeInfinity) {
  // -0.1 goes down to -1, where cutting off the fraction would give 0.
  const std::pair<const char*, const char*> cases[] = {{"2.7", "2"},  {"-2.7", "-3"}, {"-2", "-2"},
                                                       {"2.00", "2"}, {"-0.1", "-1"}, {"0.9", "0"}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(Decimal::Floor(D(value)).ToString(), expected) << value;
  }
}

TEST(DecimalTest, ConvertsToNumbers) {
  EXPECT_EQ(D("12.5").ToDouble(), 12.5);
  EXPECT_EQ(Decimal::FromFloat(0.1f).ToFloat(), 0.1f);
  // ToInt cuts toward zero, unlike Floor, which would give -4.
  EXPECT_EQ(D("-3.9").ToInt(), -3);
  // Past the 32-bit limit of 2147483647, so it throws instead of wrapping.
  EXPECT_THROW(D("3000000000").ToInt(), std::overflow_error);
}

TEST(DecimalTest, JsonIsANumber) {
  nlohmann::json j = D("12.2");
  EXPECT_EQ(j.dump(), "12.2");
  EXPECT_EQ(nlohmann::json(Decimal(5)).dump(), "5");
  EXPECT_EQ(nlohmann::json::parse("12.2").get<Decimal>().ToString(), "12.2");
  EXPECT_EQ(nlohmann::json::parse("0.3").get<Decimal>().ToString(), "0.3");
  EXPECT_EQ(nlohmann::json::parse("-42").get<Decimal>().ToString(), "-42");
  // The largest unsigned 64-bit integer; reading it by way of a double would lose its last digits.
  EXPECT_EQ(nlohmann::json::parse("18446744073709551615").get<Decimal>().ToString(),
            "18446744073709551615");
  nlohmann::ordered_json ordered = {{"v", D("1.5")}};
  EXPECT_EQ(ordered.dump(), R"({"v":1.5})");
  // A number in quotes is refused, not converted.
  EXPECT_THROW(nlohmann::json("1.5").get<Decimal>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tarvex::engine
