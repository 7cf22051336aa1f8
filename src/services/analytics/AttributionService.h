#pragma once
// The attribution client: started with the application token (production environment, verbose
// logging), then milestones tracked by their event tokens.
#include <string>

namespace tarvex::Corvane::Manage {

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Start(const std::string& applicationToken) = 0;
  virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace tarvex::Corvane::Manage
