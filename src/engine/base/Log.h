#pragma once
// The engine's developer log: one line per message on stderr, with an optional listener
// (tests capture lines; the in-game diagnostics log subscribes here).
#include <functional>
#include <string>

#include <fmt/format.h>

namespace tarvex::engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, const std::string& message);
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Replaces the listener; returns the previous one.
  static Listener SetListener(Listener listener);
  // Quiet mode keeps Info lines off stderr (tests, CLI tools that print JSON).
  static void SetQuiet(bool quiet);
};

}  // namespace tarvex::engine
