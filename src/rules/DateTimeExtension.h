#pragma once
// Calendar arithmetic: dates are compared by calendar day and month, never by elapsed hours, so
// 23:59 and 00:01 of the next day are one day apart.
#include "engine/base/DateTime.h"

namespace tarvex::System::Extensions {

class DateTimeExtension {
 public:
  // a's calendar date minus b's, in days; negative when a is earlier.
  static int DaySpan(const engine::DateTime& a, const engine::DateTime& b);
  static bool DiffDays(const engine::DateTime& a, const engine::DateTime& b);
  // t's year and month with the given day of the month, at 00:00 (t's UTC offset kept).
  static engine::DateTime ToDate(const engine::DateTime& t, int day);
  static bool DiffMonth(const engine::DateTime& a, const engine::DateTime& b);
  static int DaysInMonth(const engine::DateTime& t);
};

}  // namespace tarvex::System::Extensions
