/*
 * Keeps a bounded list of messages fed from two sides. Log adds a message directly, while engine
 * log lines are queued by a listener under a mutex and moved over by Update. Both ways end in Add,
 * which trims the list and raises the events. The reading methods call Update first, so queued
 * lines are included.
 */
#include "diagnostics/LogManager.h"

#include <fmt/format.h>

#include <memory>

#include "engine/base/GameContext.h"

namespace tarvex {
namespace {
struct State {
  std::unique_ptr<LogManager> instance;
  engine::Event<const engine::DateTime&, const std::string&> onLog;
  engine::Event<> onValueChange;
};
State& S() { return engine::GameContext::Current().Get<State>(); }
// Set while this log writes to the engine's log itself, so its own line is not taken twice.
thread_local bool writingThrough = false;
}  // namespace

LogManager& LogManager::Instance() {
  if (!S().instance) S().instance = std::make_unique<LogManager>();
  return *S().instance;
}

engine::Event<const engine::DateTime&, const std::string&>& LogManager::OnLog() {
  return S().onLog;
}

engine::Event<>& LogManager::OnValueChange() { return S().onValueChange; }

void LogManager::CaptureEngineLog(bool capture) {
  LogManager& log = Instance();
  // Capturing twice would store this log's own listener as previous_, and the listener would then
  // call itself without end.
  if (capture == log.capturing_) return;
  log.capturing_ = capture;
  if (!capture) {
    engine::Log::SetListener(std::move(log.previous_));
    log.previous_ = {};
    return;
  }
  // The listener runs on whichever thread logs, under the engine log's lock: it only queues.
  log.previous_ = engine::Log::SetListener([&log](engine::LogLevel level, const std::string& line) {
    if (log.previous_) log.previous_(level, line);
    if (writingThrough) return;
    std::lock_guard lock(log.pendingMutex_);
    log.pending_.emplace_back(engine::DateTime::Now(), line);
    // The queue is only emptied by Update, so the limit also holds while no frame runs; the oldest
    // line goes first.
    if (log.pending_.size() > messageLimit) log.pending_.pop_front();
  });
}

LogManager::~LogManager() {
  // The engine's log outlives this game's log: it must not call into it afterwards.
  if (capturing_) engine::Log::SetListener(std::move(previous_));
}

void LogManager::Add(engine::DateTime time, std::string message) {
  messageList_.emplace_back(time, std::move(message));
  if (messageList_.size() > messageLimit) messageList_.pop_front();
  // Trimming comes before the events, so a handler that reads the list sees it within the limit.
  OnLog().Invoke(messageList_.back().first, messageList_.back().second);
  OnValueChange().Invoke();
}

void LogManager::Update() {
  std::deque<Entry> arrived;
  {
    std::lock_guard lock(pendingMutex_);
    // Swapping keeps the lock short and leaves the queue empty before the handlers run. A handler
    // that calls GetMessageText re-enters Update, which then does not add the same lines again.
    arrived.swap(pending_);
  }
  for (Entry& e : arrived) Add(e.first, std::move(e.second));
}

void LogManager::Log(const std::string& message, bool debug) {
  // Lines captured earlier go in first, so the list stays in order of arrival.
  Update();
  if (debug) {
    writingThrough = true;
    engine::Log::Info("{}", message);
    writingThrough = false;
  }
  Add(engine::DateTime::Now(), message);
}

std::vector<LogManager::Entry> LogManager::GetMessageList() {
  Update();
  return {messageList_.begin(), messageList_.end()};
}

std::string LogManager::GetMessageText() {
  Update();
  std::string text;
  for (const Entry& e : messageList_) {
    if (!text.empty()) text += '\n';
    // An entry made at 9:05:03 starts with "09:05:03".
    text += fmt::format("{:02}:{:02}:{:02} {}", e.first.Hour(), e.first.Minute(), e.first.Second(),
                        e.second);
  }
  return text;
}

}  // namespace tarvex
