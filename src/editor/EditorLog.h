#pragma once
// The last five lines of the engine's log, for the editor's screen: errors in red, warnings in
// yellow, written with the rich-text colour tags. Lines still go on to whoever listened before.
#include <deque>
#include <string>

#include "engine/base/Log.h"

namespace tarvex {

class EditorLog {
 public:
  static constexpr std::size_t kMaxLines = 5;

  EditorLog();
  ~EditorLog();
  EditorLog(const EditorLog&) = delete;
  EditorLog& operator=(const EditorLog&) = delete;

  void OnLog(engine::LogLevel level, const std::string& text);
  const std::deque<std::string>& Lines() const { return lines_; }
  // The lines joined with line feeds, oldest first.
  std::string Text() const;

 private:
  std::deque<std::string> lines_;
  engine::Log::Listener previous_;
};

}  // namespace tarvex
