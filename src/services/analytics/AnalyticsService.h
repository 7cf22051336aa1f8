#pragma once
// The analytics client the game talks to: started once with the application key, then events by
// name, with or without string parameters.
#include <map>
#include <string>

namespace tarvex::Corvane::Manage {

class AnalyticsService {
 public:
  using Parameters = std::map<std::string, std::string>;

  virtual ~AnalyticsService() = default;
  // Crash reporting on, verbose logging, in-app messaging without a listener; then start.
  virtual void Start(const std::string& applicationKey) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace tarvex::Corvane::Manage
