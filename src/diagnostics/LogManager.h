#pragma once
// The game's in-memory log: the most recent developer messages with the local time they came
// in, for the test overlays. Messages written to the engine's log from any thread are taken in
// too, once capturing is on; they join the list on the main thread, at the next read or frame.
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"

namespace tarvex {

class LogManager {
 public:
  using Entry = std::pair<engine::DateTime, std::string>;
  static constexpr std::size_t messageLimit = 1000;

  LogManager() = default;
  ~LogManager();
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;

  // The one log, made on first use.
  static LogManager& Instance();
  // Raised on the main thread for every message taken into the list.
  static engine::Event<const engine::DateTime&, const std::string&>& OnLog();
  static engine::Event<>& OnValueChange();

  // Takes every engine log line into this log from now on (the previous listener still hears
  // them); false stops it.
  static void CaptureEngineLog(bool capture);

  // Records `message` now; with `debug` it also goes to the engine's log.
  void Log(const std::string& message, bool debug);
  // Oldest first.
  std::vector<Entry> GetMessageList();
  // "HH:mm:ss message" per entry, joined by line feeds.
  std::string GetMessageText();
  // Moves lines captured on any thread into the list; the main loop calls it every frame.
  void Update();

 private:
  void Add(engine::DateTime time, std::string message);

  std::deque<Entry> messageList_;
  std::mutex pendingMutex_;
  std::deque<Entry> pending_;
  engine::Log::Listener previous_;
  bool capturing_ = false;
};

}  // namespace tarvex
