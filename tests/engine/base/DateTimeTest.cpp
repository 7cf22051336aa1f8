/*
 * Pins down the date arithmetic, the text and JSON forms and the replaceable clock of DateTime,
 * along with the TimeSpan values that subtraction gives. A DateTime carries a clock time and a UTC
 * offset in minutes, but equality looks at the clock time alone, so tests that care about the
 * offset check it separately. The now provider is static and shared by all tests, which is why the
 * fixture resets it after each one.
 */
#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tarvex::engine {
namespace {

using Dow = DateTime::DayOfWeekType;

class DateTimeTest : public ::testing::Test {
 protected:
  // An empty provider brings back the system clock, even when a test stopped early with its own
  // provider still installed.
  void TearDown() override { DateTime::SetNowProvider({}); }
};

TEST_F(DateTimeTest, TicksMatchTheDotNetEpoch) {
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000LL);
  // A tick is 100 ns, counted from the start of year 1: 719162 days of 864000000000 ticks each.
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000LL);
  EXPECT_EQ(DateTime::FromTicks(630822816000000000LL), DateTime(2000, 1, 1));
}

TEST_F(DateTimeTest, Components) {
  struct Case {
    DateTime value;
    int year, month, day, hour, minute, second, ms;
    Dow dow;
    int dayOfYear;
  };
  // The day of the year counts from 1, so 5 March 2024 is 31 + 29 + 5 = 65. The last two rows sit
  // at the ends of the supported range.
  const Case cases[] = {
      {DateTime(2024, 3, 5, 9, 30, 15, 250), 2024, 3, 5, 9, 30, 15, 250, Dow::Tuesday, 65},
      {DateTime(2024, 12, 31, 23, 59, 59, 999), 2024, 12, 31, 23, 59, 59, 999, Dow::Tuesday, 366},
      {DateTime(2023, 12, 31), 2023, 12, 31, 0, 0, 0, 0, Dow::Sunday, 365},
      {DateTime(2000, 2, 29), 2000, 2, 29, 0, 0, 0, 0, Dow::Tuesday, 60},
      {DateTime(1, 1, 1), 1, 1, 1, 0, 0, 0, 0, Dow::Monday, 1},
      {DateTime(9999, 12, 31, 23, 59, 59), 9999, 12, 31, 23, 59, 59, 0, Dow::Friday, 365},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the checks below do not.
    SCOPED_TRACE(c.value.ToRoundTrip());
    EXPECT_EQ(c.value.Year(), c.year);
    EXPECT_EQ(c.value.Month(), c.month);
    EXPECT_EQ(c.value.Day(), c.day);
    EXPECT_EQ(c.value.Hour(), c.hour);
    EXPECT_EQ(c.value.Minute(), c.minute);
    EXPECT_EQ(c.value.Second(), c.second);
    EXPECT_EQ(c.value.Millisecond(), c.ms);
    EXPECT_EQ(c.value.DayOfWeek(), c.dow);
    EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
  }
}

TEST_F(DateTimeTest, RejectsInvalidDates) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  // Arithmetic that leaves years 1 to 9999 throws just as the constructor does.
  EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
  EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1), std::out_of_range);
}

TEST_F(DateTimeTest, CalendarArithmetic) {
  // The last argument is the offset in minutes, here +02:00.
  const DateTime start(2024, 1, 31, 22, 15, 0, 0, 120);
  // A day the target month lacks becomes that month's last day: 31 January plus one month is 29
  // February in 2024, plus 13 months 28 February 2025.
  EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 22, 15, 0, 0, 120));
  EXPECT_EQ(start.AddMonths(13), DateTime(2025, 2, 28, 22, 15));
  EXPECT_EQ(start.AddMonths(-2), DateTime(2023, 11, 30, 22, 15));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(start.AddDays(1), DateTime(2024, 2, 1, 22, 15));
  EXPECT_EQ(start.AddHours(2), DateTime(2024, 2, 1, 0, 15));
  EXPECT_EQ(start.AddMinutes(-15), DateTime(2024, 1, 31, 22, 0));
  // Fractions carry into smaller units: 1.5 seconds adds 500 ms, and half a day below turns 22:15
  // into 10:15 the next day.
  EXPECT_EQ(start.AddSeconds(1.5), DateTime(2024, 1, 31, 22, 15, 1, 500));
  EXPECT_EQ(start.AddDays(0.5), DateTime(2024, 2, 1, 10, 15));
  EXPECT_EQ(start.AddMonths(1).OffsetMinutes(), 120);
  EXPECT_EQ(start.Date(), DateTime(2024, 1, 31));
  // The comparison above would pass with any offset, so this one shows that Date() keeps it.
  EXPECT_EQ(start.Date().OffsetMinutes(), 120);
  EXPECT_EQ(start.TimeOfDay(), TimeSpan::FromHours(22.25));
}

TEST_F(DateTimeTest, DifferencesAndComparison) {
  const DateTime a(2024, 3, 1, 12, 0, 0);
  const DateTime b(2024, 2, 28, 6, 0, 0);
  // The span crosses 29 February: two days and six hours, or 54 hours.
  const TimeSpan diff = a - b;
  EXPECT_DOUBLE_EQ(diff.TotalDays(), 2.25);
  EXPECT_DOUBLE_EQ(diff.TotalHours(), 54.0);
  EXPECT_DOUBLE_EQ(diff.TotalSeconds(), 194400.0);
  // Days() and Hours() are the whole parts of the span, while the Total functions express all of
  // it in one unit.
  EXPECT_EQ(diff.Days(), 2);
  EXPECT_EQ(diff.Hours(), 6);
  // -2.25 days is cut toward zero; rounding down would give -3.
  EXPECT_EQ((b - a).Days(), -2);
  EXPECT_EQ(a.Date() - b.Date(), TimeSpan::FromDays(2));
  EXPECT_LT(b, a);
  EXPECT_EQ(b + diff, a);
  EXPECT_EQ(a - diff, b);
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
  // Century years are leap years only when 400 divides them, hence 1900 against 2000.
  const std::pair<int, bool> leap[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}};
  for (const auto& [year, expected] : leap) EXPECT_EQ(DateTime::IsLeapYear(year), expected) << year;
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
  EXPECT_THROW(DateTime::DaysInMonth(2023, 0), std::out_of_range);
}

TEST_F(DateTimeTest, RoundTripTextBothWays) {
  const char* texts[] = {"2024-03-05T09:30:00.1234567+08:00", "1999-12-31T23:59:59.9999999-05:30",
                         "0001-01-01T00:00:00.0000000+00:00", "2024-02-29T00:00:00.0000001+14:00"};
  for (const char* text : texts) {
    auto parsed = DateTime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    // Seven fraction digits reach down to one tick, and the offset comes back as written instead
    // of being turned into UTC.
    EXPECT_EQ(parsed->ToRoundTrip(), text);
  }
  auto d = *DateTime::Parse("2024-03-05T09:30:00.1234567+08:00");
  EXPECT_EQ(d.Hour(), 9);
  EXPECT_EQ(d.OffsetMinutes(), 480);
  // The offset of 480 minutes is taken off the clock time, 09:30 to 01:30, and the result has
  // offset zero.
  EXPECT_EQ(d.ToUniversalTime().ToRoundTrip(), "2024-03-05T01:30:00.1234567+00:00");
  EXPECT_EQ(DateTime::Parse("2024-03-05T09:30:00Z")->ToRoundTrip(),
            "2024-03-05T09:30:00.0000000+00:00");
  // A short fraction is read as a fraction, so .5 is 500 ms and not 5.
  EXPECT_EQ(DateTime::Parse("2024-03-05T09:30:00.5")->Millisecond(), 500);
  EXPECT_EQ(*DateTime::Parse("2024-03-05"), DateTime(2024, 3, 5));
}

TEST_F(DateTimeTest, ParseRejectsMalformedText) {
  // The format is strict: a time needs seconds, a dot needs one to seven digits, an offset needs
  // its colon, fields have fixed widths, T is the separator and nothing may follow the end.
  for (const char* bad :
       {"", "garbage", "2024-13-01", "2023-02-29", "2024-02-30T00:00:00", "2024-03-05T25:00:00",
        "2024-03-05T09:30", "2024-03-05T09:30:00.12345678", "2024-03-05T09:30:00.",
        "2024-03-05T09:30:00+0800", "2024-03-05T09:30:00+08:00x", "2024-3-5", "24-03-05",
        "2024-03-05 09:30:00"}) {
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
  }
}

TEST_F(DateTimeTest, NowProviderIsInjectable) {
  DateTime fixed(2024, 3, 5, 9, 30, 0, 0, 480);
  // The lambda holds a reference, so changing fixed below moves the clock without installing a new
  // provider.
  DateTime::SetNowProvider([&] { return fixed; });
  EXPECT_EQ(DateTime::Now(), fixed);
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 1, 30));
  fixed = fixed.AddDays(1);
  EXPECT_EQ(DateTime::Now().Day(), 6);
  // Removed while fixed is still alive, because the provider refers to it.
  DateTime::SetNowProvider({});
  EXPECT_GT(DateTime::Now().Year(), 2000);
}

TEST_F(DateTimeTest, JsonIsTheRoundTripText) {
  const DateTime d(2024, 3, 5, 9, 30, 0, 0, -60);
  nlohmann::json j = d;
  EXPECT_EQ(j, "2024-03-05T09:30:00.0000000-01:00");
  EXPECT_EQ(j.get<DateTime>(), d);
  EXPECT_EQ(j.get<DateTime>().OffsetMinutes(), -60);
  nlohmann::ordered_json o = {{"when", d}};
  EXPECT_EQ(o["when"].get<DateTime>(), d);
  // Text that is no date throws invalid_argument, while a value that is not a string fails earlier
  // with the JSON library's own type error.
  EXPECT_THROW(nlohmann::json("yesterday").get<DateTime>(), std::invalid_argument);
  EXPECT_THROW(nlohmann::json(5).get<DateTime>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tarvex::engine
