#pragma once
// The in-process attribution service: tracked tokens go to the local event log. Without a valid
// application token it is not started and tracks nothing.
#include "services/analytics/AttributionService.h"
#include "services/analytics/EventLogFile.h"

namespace tarvex::Corvane::Manage {

class LocalAttributionService : public AttributionService {
 public:
  explicit LocalAttributionService(EventLogFile& file = EventLogFile::Default());

  void Start(const std::string& applicationToken) override;
  void TrackEvent(const std::string& eventToken) override;

  bool started() const { return started_; }

 private:
  EventLogFile& file_;
  bool started_ = false;
};

}  // namespace tarvex::Corvane::Manage
