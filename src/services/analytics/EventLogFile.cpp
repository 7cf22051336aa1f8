/*
 * Appends events as JSON lines to a log file and reports trouble with the file without throwing it
 * at the caller. Append opens the file anew for each event, so a directory that becomes writable
 * again is picked up by the next one.
 */
#include "services/analytics/EventLogFile.h"

#include <exception>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/DataDir.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

namespace tarvex::Corvane::Manage {

EventLogFile& EventLogFile::Default() {
  static EventLogFile file;
  return file;
}

EventLogFile::EventLogFile(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

std::filesystem::path EventLogFile::Path() const {
  // The data directory can be chosen after start-up (--data-dir), so it is looked up each time.
  return file_ ? *file_ : engine::DataDir::Resolve() / kFileName;
}

bool EventLogFile::Append(const std::string& service, const std::string& name,
                          const std::map<std::string, std::string>& parameters) {
  nlohmann::ordered_json line;
  line["time"] = engine::DateTime::Now().ToRoundTrip();
  line["service"] = service;
  line["event"] = name;
  // Set explicitly so that an event without parameters records {} and not null.
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) line["parameters"][key] = value;
  const std::string text = line.dump() + "\n";

  // Guards failing_ as well as the write, so lines from different threads do not mix.
  std::lock_guard lock(mutex_);
  bool written = false;
  std::string problem;
  try {
    std::filesystem::path path = file_ ? *file_ : engine::DataDir::Path() / kFileName;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) {
      out << text;
      // Flushed before the stream is tested, because a buffered write can still fail afterwards.
      out.flush();
      written = static_cast<bool>(out);
    }
    if (!written) problem = "cannot write " + path.string();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // Only a change of state is logged: two failures followed by a success give one warning and one
  // info line.
  if (!written && !failing_) {
    engine::Log::Warning("Analytics log: {}; events are still sent but not recorded locally",
                         problem);
  }
  if (written && failing_) engine::Log::Info("Analytics log: writing again to {}", Path().string());
  failing_ = !written;
  return written;
}

}  // namespace tarvex::Corvane::Manage
