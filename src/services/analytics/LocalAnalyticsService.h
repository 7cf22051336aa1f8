#pragma once
// The in-process analytics service: every event goes to the local event log and the log. Without
// an application key it is not started and sends nothing.
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/EventLogFile.h"

namespace tarvex::Corvane::Manage {

class LocalAnalyticsService : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(EventLogFile& file = EventLogFile::Default());

  void Start(const std::string& applicationKey) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const Parameters& parameters) override;

  bool started() const { return started_; }

 private:
  EventLogFile& file_;
  bool started_ = false;
};

}  // namespace tarvex::Corvane::Manage
