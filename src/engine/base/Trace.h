#pragma once
// Timings for finding slow frames and slow start-up steps. With TARVEX_TRACE set, every span that
// takes at least that many milliseconds (TARVEX_TRACE=0 for all) is logged as
// "trace: <name> <ms> ms"; without it a span costs one clock read and nothing is logged.
#include <chrono>
#include <string>

namespace tarvex::engine {

class Trace {
 public:
  // The threshold in milliseconds, or a negative number when tracing is off.
  static double Threshold();
  // Tests and tools switch tracing on or off (negative) without the environment.
  static void SetThreshold(double milliseconds);
  static bool Enabled() { return Threshold() >= 0; }

  // Logs its name with the time since its creation when it ends. A fixed name (and a number,
  // "frame 12") costs nothing to build when tracing is off.
  class Span {
   public:
    explicit Span(const char* name, long number = -1);
    explicit Span(std::string name);
    ~Span();
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    const char* name_ = nullptr;
    long number_ = -1;
    std::string owned_;
    std::chrono::steady_clock::time_point begin_;
  };
};

}  // namespace tarvex::engine
