#pragma once
// The local record of what the analytics and attribution services were sent: one JSON line per
// event (time, service, name, parameters) appended to analytics.jsonl in the data directory.
// A data directory that cannot be written costs the record, never the game: the failure is
// logged once and later writes are tried again.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarvex::Corvane::Manage {

class EventLogFile {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // The file in the player's data directory.
  static EventLogFile& Default();
  // A file of its own (tests).
  explicit EventLogFile(std::optional<std::filesystem::path> file = std::nullopt);

  // Returns false when the line could not be written.
  bool Append(const std::string& service, const std::string& name,
              const std::map<std::string, std::string>& parameters);

  std::filesystem::path Path() const;

 private:
  std::optional<std::filesystem::path> file_;
  mutable std::mutex mutex_;
  bool failing_ = false;
};

}  // namespace tarvex::Corvane::Manage
