/*
 * Measures how long a span object lives and logs it when that reaches the threshold. The threshold
 * starts from the environment, is held in the current GameContext and can be replaced at run time.
 */
#include "engine/base/Trace.h"

#include <atomic>
#include <cstdlib>
#include <utility>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"

namespace tarvex::engine {
namespace {

// Unset or empty gives -1, which is off. Text that is no number, or a negative one, gives 0 and so
// logs every span.
double FromEnvironment() {
  const char* value = std::getenv("TARVEX_TRACE");
  if (!value || !*value) return -1;
  char* end = nullptr;
  double ms = std::strtod(value, &end);
  return end != value && ms >= 0 ? ms : 0;
}

struct TraceState {
  std::atomic<double> threshold{FromEnvironment()};
};
TraceState& State() { return engine::GameContext::Current().Get<TraceState>(); }

}  // namespace

double Trace::Threshold() { return State().threshold.load(std::memory_order_relaxed); }

void Trace::SetThreshold(double milliseconds) {
  State().threshold.store(milliseconds, std::memory_order_relaxed);
}

// Keeps the pointer, not a copy, so the text must outlive the span.
Trace::Span::Span(const char* name, long number)
    : name_(name),
      number_(number),
      begin_(Enabled() ? std::chrono::steady_clock::now() : decltype(begin_){}) {}

Trace::Span::Span(std::string name)
    : owned_(std::move(name)),
      begin_(Enabled() ? std::chrono::steady_clock::now() : decltype(begin_){}) {}

Trace::Span::~Span() {
  double threshold = Threshold();
  // A default begin_ means tracing was off when the span started, so there is no start time to
  // measure from.
  if (threshold < 0 || begin_ == decltype(begin_){}) return;
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin_).count();
  if (ms < threshold) return;
  if (!name_) {
    Log::Info("trace: {} {:.2f} ms", owned_, ms);
  } else if (number_ >= 0) {
    Log::Info("trace: {} {} {:.2f} ms", name_, number_, ms);
  } else {
    Log::Info("trace: {} {:.2f} ms", name_, ms);
  }
}

}  // namespace tarvex::engine
