/*
 * Hooks the engine's log for the object's lifetime, hands each message to the earlier listener
 * first, then keeps a coloured copy that Text() joins for display.
 */
#include "editor/EditorLog.h"

namespace tarvex {

EditorLog::EditorLog() {
  previous_ = engine::Log::SetListener(
      [this](engine::LogLevel level, const std::string& text) { OnLog(level, text); });
}

// Several of these must be destroyed newest first, since each puts back the listener it found when
// built.
EditorLog::~EditorLog() { engine::Log::SetListener(previous_); }

void EditorLog::OnLog(engine::LogLevel level, const std::string& text) {
  if (previous_) previous_(level, text);
  switch (level) {
    case engine::LogLevel::Error:
      lines_.push_back("<color=red>" + text + "</color>");
      break;
    case engine::LogLevel::Warning:
      lines_.push_back("<color=yellow>" + text + "</color>");
      break;
    case engine::LogLevel::Info:
      lines_.push_back(text);
      break;
  }
  while (lines_.size() > kMaxLines) lines_.pop_front();
}

std::string EditorLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace tarvex
