/*
 * Stores a duration as one signed count of ticks that the factories fill and the accessors divide
 * back into units. The factories take doubles, so FromHours(1.5) is as good as FromMinutes(90),
 * and round to the nearest tick. The component accessors give one field of a days, hours, minutes
 * display, while the Total ones express the entire span in a single unit with its fraction.
 * Comparison works on the tick count alone.
 */
#pragma once
// A length of time in 100 ns ticks, like .NET's TimeSpan.
#include <compare>
#include <cstdint>

namespace tarvex::engine {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  static constexpr TimeSpan FromDays(double d) { return TimeSpan(Round(d * TicksPerDay)); }
  static constexpr TimeSpan FromHours(double h) { return TimeSpan(Round(h * TicksPerHour)); }
  static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(Round(m * TicksPerMinute)); }
  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(Round(s * TicksPerSecond)); }
  static constexpr TimeSpan FromMilliseconds(double ms) {
    return TimeSpan(Round(ms * TicksPerMillisecond));
  }

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole components, truncated toward zero as .NET does.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  // The remainder drops what the larger unit already shows. For -90 minutes Hours() is -1 and
  // Minutes() is -30, because division and remainder both keep the sign.
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks_) / TicksPerMillisecond;
  }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  // Rounds halves away from zero. The cast alone cuts toward zero, so half a tick is first added
  // on the value's own side: 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3.
  static constexpr int64_t Round(double v) {
    return static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5);
  }
  int64_t ticks_ = 0;
};

}  // namespace tarvex::engine
