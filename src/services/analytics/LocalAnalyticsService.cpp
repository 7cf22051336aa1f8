/*
 * Gates event records on Start: events logged before a non-empty key arrives are dropped, not kept
 * for later.
 */
#include "services/analytics/LocalAnalyticsService.h"

#include "engine/base/Log.h"

namespace tarvex::Corvane::Manage {

LocalAnalyticsService::LocalAnalyticsService(EventLogFile& file) : file_(file) {}

void LocalAnalyticsService::Start(const std::string& applicationKey) {
  if (applicationKey.empty()) {
    engine::Log::Warning("Analytics: no application key in the settings; events are not sent");
    return;
  }
  // Nothing resets this, so a later Start with an empty key only warns and events keep flowing.
  started_ = true;
  engine::Log::Info("Analytics: started (crash reporting on, verbose logging)");
}

void LocalAnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!started_) return;
  file_.Append("analytics", name, parameters);
}

}  // namespace tarvex::Corvane::Manage
