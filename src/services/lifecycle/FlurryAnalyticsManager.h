#pragma once
// The analytics lock: while set, queued analytics calls wait in the invocation queue (a pause
// or quit still delivers them). Set when analytics starts, cleared when the home screen starts.
namespace tarvex::Corvane::Manage {

class FlurryAnalyticsManager {
 public:
  static bool LogLocked();
  static void SetLogLocked(bool locked);
  static void CancelLocked();

  static void ResetForTest();
};

}  // namespace tarvex::Corvane::Manage
