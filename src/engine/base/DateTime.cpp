/*
 * Implements calendar dates and clock times as a single tick count of the local reading, plus an
 * offset in minutes. The year, month and day are derived on demand by turning ticks into a day
 * number and that number into a civil date. Arithmetic ends in FromTicks, which rejects results
 * outside years 1 to 9999. Now and UtcNow ask a replaceable provider, held behind a mutex, and
 * fall back to the system clock when none is set.
 */
#include "engine/base/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

namespace tarvex::engine {

namespace {

constexpr int64_t kDaysTo1970 = 719162;                   // 0001-01-01 .. 1970-01-01
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

struct ClockState {
  std::mutex mutex;
  DateTime::NowProvider provider;
};

// Function-local static, so the mutex and provider are constructed on first use, even if that
// happens during static initialisation. The state is shared by the whole process.
ClockState& Clock() {
  static ClockState state;
  return state;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts years from March, so January and February belong to the previous year and the leap day
  // comes last, where it cannot shift other months.
  y -= m <= 2;
  // Rounds toward negative infinity; plain division would put year -1 in era 0 and make yoe
  // negative.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: March 1 gives 0, April 1 gives 31 and January 1 gives
  // 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369 and doe 135080,
  // so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

// Inverse of DaysFromCivil, using the same March-based year and 400-year eras.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters only on the final day of
  // an era: doe 146096 becomes 145999 and yields year 399, where 146000 would yield 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0: doy 30 gives 0 (March 31) and doy 31 gives 1 (April 1).
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the previous March-based year, so they get one year back.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int64_t CheckedTicks(int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("date outside 0001..9999");
  return ticks;
}

// Ticks are never negative here, so the division drops the time of day and leaves whole days since
// 0001-01-01.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

DateTime SystemNow(bool local) {
  auto now = std::chrono::system_clock::now();
  int64_t unixTicks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
          now.time_since_epoch())
          .count();
  int offsetMinutes = 0;
  if (local) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // The offset in force at this very moment, daylight saving included, cut to whole minutes.
    offsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
  }
  int64_t utcTicks = unixTicks + kDaysTo1970 * TimeSpan::TicksPerDay;
  return DateTime::FromTicks(utcTicks + offsetMinutes * TimeSpan::TicksPerMinute, offsetMinutes);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   int offsetMinutes) {
  // The order matters: the month is tested before DaysInMonth is called, so a bad month is
  // reported with the full date instead of by that function's own exception. A leap second (60) is
  // rejected.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999 ||
      offsetMinutes < -14 * 60 || offsetMinutes > 14 * 60) {
    throw std::out_of_range(fmt::format("invalid date {}-{}-{} {}:{}:{}.{}", year, month, day, hour,
                                        minute, second, millisecond));
  }
  const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
  ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
  offsetMinutes_ = offsetMinutes;
}

DateTime DateTime::FromTicks(int64_t ticks, int offsetMinutes) {
  DateTime d;
  d.ticks_ = CheckedTicks(ticks);
  d.offsetMinutes_ = offsetMinutes;
  return d;
}

DateTime DateTime::Now() {
  // The provider is copied under the lock and called after its release. The mutex is not
  // recursive, so a provider that itself called Now() or SetNowProvider() would otherwise
  // deadlock.
  NowProvider provider;
  {
    std::lock_guard lock(Clock().mutex);
    provider = Clock().provider;
  }
  return provider ? provider() : SystemNow(true);
}

DateTime DateTime::UtcNow() {
  NowProvider provider;
  {
    std::lock_guard lock(Clock().mutex);
    provider = Clock().provider;
  }
  // The provider may answer at any offset, so its reading is moved to offset 0.
  return provider ? provider().ToUniversalTime() : SystemNow(false);
}

void DateTime::SetNowProvider(NowProvider provider) {
  std::lock_guard lock(Clock().mutex);
  Clock().provider = std::move(provider);
}

DateTime DateTime::ToUniversalTime() const { return WithOffset(0); }

DateTime DateTime::WithOffset(int offsetMinutes) const {
  // Shifts the clock reading by the difference of the offsets: 09:30 at +480 minutes becomes 01:30
  // at 0. Close to either end of the range the shift can leave it, and FromTicks throws.
  return FromTicks(ticks_ + (offsetMinutes - offsetMinutes_) * TimeSpan::TicksPerMinute,
                   offsetMinutes);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const {
  return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}

DateTime::DayOfWeekType DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeekType>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
  Civil c = CivilOf(ticks_);
  return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
  return FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay, offsetMinutes_);
}

TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
DateTime DateTime::AddTicks(int64_t ticks) const {
  return FromTicks(ticks_ + ticks, offsetMinutes_);
}
DateTime DateTime::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
DateTime DateTime::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTime DateTime::AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
DateTime DateTime::AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }

DateTime DateTime::AddMonths(int months) const {
  Civil c = CivilOf(ticks_);
  // Counts months from year 0 with January as 0. For 2024-01-31 plus one month the total is 24289,
  // giving year 2024 and month 2, and the day is clamped to 29.
  int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
  int64_t year = total / 12;
  int month = static_cast<int>(total % 12) + 1;
  // Must come before DaysInMonth, because a negative total leaves a remainder that is not a valid
  // month.
  if (year < 1 || year > 9999) throw std::out_of_range("date outside 0001..9999");
  int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
  int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
  return FromTicks(days * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, offsetMinutes_);
}

// Inherits the clamping of AddMonths: February 29 plus one year is February 28.
DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw std::out_of_range("month outside 1..12");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateTime::ToRoundTrip() const {
  Civil c = CivilOf(ticks_);
  // Works on the magnitude so the sign is printed once: -330 minutes becomes "-05:30".
  const int offset = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", c.year, c.month,
                     c.day, Hour(), Minute(), Second(), ticks_ % TimeSpan::TicksPerSecond,
                     offsetMinutes_ < 0 ? '-' : '+', offset / 60, offset % 60);
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
  size_t pos = 0;
  // Reads exactly count digits and moves pos only on success; signs and spaces are refused.
  auto digits = [&](int count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
      char ch = text[pos + i];
      if (ch < '0' || ch > '9') return false;
      out = out * 10 + (ch - '0');
    }
    pos += count;
    return true;
  };
  auto expect = [&](char ch) {
    if (pos >= text.size() || text[pos] != ch) return false;
    ++pos;
    return true;
  };
  int year, month, day, hour = 0, minute = 0, second = 0, offset = 0;
  if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day)) {
    return std::nullopt;
  }
  int64_t fraction = 0;
  // A plain date ends here and keeps midnight at offset 0; anything further must be a full time
  // with seconds.
  if (pos < text.size()) {
    if (!expect('T') || !digits(2, hour) || !expect(':') || !digits(2, minute) || !expect(':') ||
        !digits(2, second)) {
      return std::nullopt;
    }
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      int count = 0;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (++count > 7) return std::nullopt;
        fraction = fraction * 10 + (text[pos++] - '0');
      }
      if (count == 0) return std::nullopt;
      // Pads to seven digits so the number is in ticks: ".5" reads as 5 and becomes 5000000.
      for (; count < 7; ++count) fraction *= 10;
    }
    if (pos < text.size()) {
      if (text[pos] == 'Z') {
        ++pos;
      } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos++] == '-' ? -1 : 1;
        int oh, om;
        if (!digits(2, oh) || !expect(':') || !digits(2, om) || om > 59) return std::nullopt;
        offset = sign * (oh * 60 + om);
      } else {
        return std::nullopt;
      }
    }
    if (pos != text.size()) return std::nullopt;
  }
  // The syntax is settled by now; the constructor checks the ranges, such as February 30 or an
  // offset beyond 14 hours, and its exception becomes nullopt.
  try {
    DateTime d(year, month, day, hour, minute, second, 0, offset);
    // Less than one second, so even 9999-12-31T23:59:59 stays within kMaxTicks.
    d.ticks_ += fraction;
    return d;
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace tarvex::engine
