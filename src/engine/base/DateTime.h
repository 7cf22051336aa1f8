#pragma once
// A local date and time with its UTC offset, in 100 ns ticks since 0001-01-01 00:00 (as .NET).
// Written as ISO 8601 round-trip text: 2024-03-05T09:30:00.1234567+08:00.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/base/TimeSpan.h"

namespace tarvex::engine {

class DateTime {
 public:
  enum class DayOfWeekType { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
  using NowProvider = std::function<DateTime()>;

  // 0001-01-01 00:00:00, offset 0.
  DateTime() = default;
  // Throws std::out_of_range for an invalid date or time.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, int offsetMinutes = 0);
  static DateTime FromTicks(int64_t ticks, int offsetMinutes = 0);

  // The local time (or the injected clock's answer).
  static DateTime Now();
  static DateTime UtcNow();
  // Replaces the clock behind Now() and UtcNow(); an empty function restores the system clock.
  static void SetNowProvider(NowProvider provider);

  int64_t Ticks() const { return ticks_; }
  int OffsetMinutes() const { return offsetMinutes_; }
  // The same instant expressed at offset 0.
  DateTime ToUniversalTime() const;
  // The same instant expressed at another offset.
  DateTime WithOffset(int offsetMinutes) const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  DayOfWeekType DayOfWeek() const;
  int DayOfYear() const;
  DateTime Date() const;  // midnight of the same day, same offset
  TimeSpan TimeOfDay() const;

  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double ms) const;
  // Calendar months; the day is clamped to the target month's length (Jan 31 + 1 month = Feb
  // 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  // Differences and comparisons use the local clock reading (as .NET DateTime does), not the
  // instant; values from one clock share an offset.
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  // yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm
  std::string ToRoundTrip() const;
  // Accepts the round-trip form, with 0-7 fraction digits and an offset of "Z", "+hh:mm" or
  // none (offset 0), and a plain date "yyyy-MM-dd". nullopt for anything else.
  static std::optional<DateTime> Parse(const std::string& text);

 private:
  int64_t ticks_ = 0;
  int offsetMinutes_ = 0;
};

// JSON as the round-trip text (works for nlohmann::json and ordered_json).
template <typename BasicJson>
void to_json(BasicJson& j, const DateTime& value) {
  j = value.ToRoundTrip();
}
// A non-string throws the JSON library's type_error; text that is not a date throws
// std::invalid_argument.
template <typename BasicJson>
void from_json(const BasicJson& j, DateTime& value) {
  auto parsed = DateTime::Parse(j.template get<std::string>());
  if (!parsed) throw std::invalid_argument("not a date: " + j.template get<std::string>());
  value = *parsed;
}

}  // namespace tarvex::engine
