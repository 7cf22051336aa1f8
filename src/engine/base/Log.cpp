/*
 * Writes each message to stderr and then hands it to the listener, with one mutex guarding the
 * listener, the quiet flag and the output, so lines from several threads do not mix.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace tarvex::engine {
namespace {
struct LogState {
  std::mutex mutex;
  Log::Listener listener;
  bool quiet = false;
};
// Built on first use, so static initialisers elsewhere can already log.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!(s.quiet && level == LogLevel::Info)) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
  }
  // Quiet mode does not reach the listener, which still gets Info messages. It runs with the mutex
  // held, so it must not call back into `Log`.
  if (s.listener) s.listener(level, message);
}

Log::Listener Log::SetListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::swap(s.listener, listener);
  return listener;
}

void Log::SetQuiet(bool quiet) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

}  // namespace tarvex::engine
