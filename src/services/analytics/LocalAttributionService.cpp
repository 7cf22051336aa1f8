/*
 * Writes tracked tokens to the event log once Start has accepted a token; earlier calls are
 * dropped, not replayed.
 */
#include "services/analytics/LocalAttributionService.h"

#include "engine/base/Log.h"

namespace tarvex::Corvane::Manage {

// Only a reference is kept, so the log must outlive this service.
LocalAttributionService::LocalAttributionService(EventLogFile& file) : file_(file) {}

void LocalAttributionService::Start(const std::string& applicationToken) {
  if (applicationToken.empty()) {
    engine::Log::Warning("Attribution: no application token in the settings; nothing is tracked");
    return;
  }
  started_ = true;
  engine::Log::Info("Attribution: started (production environment, verbose logging)");
}

void LocalAttributionService::TrackEvent(const std::string& eventToken) {
  // An empty event token leaves no record even after Start.
  if (!started_ || eventToken.empty()) return;
  file_.Append("attribution", eventToken, {});
}

}  // namespace tarvex::Corvane::Manage
