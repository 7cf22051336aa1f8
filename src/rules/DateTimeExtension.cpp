/*
 * Compares dates by calendar position: both are cut to midnight and their ticks subtracted, and
 * the month test first moves both to day 1.
 */
#include "rules/DateTimeExtension.h"

namespace tarvex::System::Extensions {

int DateTimeExtension::DaySpan(const engine::DateTime& a, const engine::DateTime& b) {
  // Midnights of the local clock readings are whole days apart.
  return static_cast<int>((a.Date().Ticks() - b.Date().Ticks()) / engine::TimeSpan::TicksPerDay);
}

bool DateTimeExtension::DiffDays(const engine::DateTime& a, const engine::DateTime& b) {
  return DaySpan(a, b) != 0;
}

engine::DateTime DateTimeExtension::ToDate(const engine::DateTime& t, int day) {
  return engine::DateTime(t.Year(), t.Month(), day, 0, 0, 0, 0, t.OffsetMinutes());
}

bool DateTimeExtension::DiffMonth(const engine::DateTime& a, const engine::DateTime& b) {
  // The year takes part, so March of one year and March of the next differ.
  return DaySpan(ToDate(a, 1), ToDate(b, 1)) != 0;
}

// The year is needed for February's length.
int DateTimeExtension::DaysInMonth(const engine::DateTime& t) {
  return engine::DateTime::DaysInMonth(t.Year(), t.Month());
}

}  // namespace tarvex::System::Extensions
