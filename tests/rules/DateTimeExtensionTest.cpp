/*
 * Checks date arithmetic that works on calendar fields instead of elapsed time: day spans, month
 * comparison, moving to another day of the same month, and month lengths. The cases sit on
 * midnight, month ends, leap days and year boundaries, where counting hours would give other
 * answers. Each call gets its own values, so the tests share no state and can run in any order.
 */
#include "rules/DateTimeExtension.h"

#include <gtest/gtest.h>

namespace tarvex::System::Extensions {
namespace {

using engine::DateTime;

TEST(DateTimeExtensionTest, DaySpanCountsCalendarDaysNotHours) {
  struct Case {
    DateTime a, b;
    int span;
  };
  const Case cases[] = {
      {DateTime(2024, 3, 6, 0, 1), DateTime(2024, 3, 5, 23, 59), 1},  // two minutes, one day
      {DateTime(2024, 3, 5, 23, 59), DateTime(2024, 3, 5, 0, 0), 0},  // almost a day, same date
      {DateTime(2024, 3, 5, 9), DateTime(2024, 3, 6, 8), -1},         // a earlier: negative
      {DateTime(2024, 3, 1), DateTime(2024, 2, 28), 2},               // leap day in between
      {DateTime(2023, 3, 1), DateTime(2023, 2, 28), 1},
      {DateTime(2025, 1, 1), DateTime(2024, 12, 31, 23, 59, 59), 1},  // year boundary
      {DateTime(2024, 7, 2, 10), DateTime(2024, 6, 30, 22), 2},       // skipped month end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.ToRoundTrip() + " - " + c.b.ToRoundTrip());
    EXPECT_EQ(DateTimeExtension::DaySpan(c.a, c.b), c.span);
    // DiffDays has to agree with the span in both directions: -1 counts as different just as 1
    // does.
    EXPECT_EQ(DateTimeExtension::DiffDays(c.a, c.b), c.span != 0);
  }
}

TEST(DateTimeExtensionTest, DiffMonthComparesCalendarMonths) {
  EXPECT_TRUE(DateTimeExtension::DiffMonth(DateTime(2024, 1, 31), DateTime(2024, 2, 1)));
  EXPECT_FALSE(DateTimeExtension::DiffMonth(DateTime(2024, 3, 1), DateTime(2024, 3, 31, 23, 59)));
  // Both dates are in March, so only the year tells them apart.
  EXPECT_TRUE(DateTimeExtension::DiffMonth(DateTime(2025, 3, 10), DateTime(2024, 3, 10)));
}

TEST(DateTimeExtensionTest, ToDateKeepsYearMonthAndOffset) {
  // The offset of 480 minutes must come back as +08:00, while the time of day is dropped.
  DateTime t(2024, 3, 5, 9, 30, 15, 0, 480);
  DateTime d = DateTimeExtension::ToDate(t, 1);
  EXPECT_EQ(d.ToRoundTrip(), "2024-03-01T00:00:00.0000000+08:00");
  // February 2023 has 28 days, and day 29 throws instead of rolling over into March.
  EXPECT_THROW(DateTimeExtension::ToDate(DateTime(2023, 2, 1), 29), std::out_of_range);
}

TEST(DateTimeExtensionTest, DaysInMonth) {
  EXPECT_EQ(DateTimeExtension::DaysInMonth(DateTime(2024, 2, 10)), 29);
  EXPECT_EQ(DateTimeExtension::DaysInMonth(DateTime(2023, 2, 10)), 28);
  EXPECT_EQ(DateTimeExtension::DaysInMonth(DateTime(2023, 4, 30)), 30);
  EXPECT_EQ(DateTimeExtension::DaysInMonth(DateTime(2023, 12, 1)), 31);
}

}  // namespace
}  // namespace tarvex::System::Extensions
