#pragma once
// The clock the daily rules share: the local time of the last update, the install time, and the
// announcement of a new calendar day. Time only moves when UpdateTime is called (start-up and
// each entry to the home screen), never in the middle of a level.
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"

namespace tarvex::Corvane::Strategy {

class TimeStrategy {
 public:
  using DateEvent = engine::Event<engine::DateTime>;

  // Restores the stored clock; on the very first run sets it and the install time to `time` and
  // raises OnFirstTime. Once per process.
  static void Initialize(const engine::DateTime& time);
  // Moves the clock to `time`; raises OnDateChanged when the calendar day differs. Ignored
  // before Initialize.
  static void UpdateTime(const engine::DateTime& time);

  static engine::DateTime Time();
  static bool IsInitialized();
  // Days since install, the install day being day 1; false and 0 before any install time.
  static bool TryGetInstallDays(int& day);

  static DateEvent& OnFirstTime();
  static DateEvent& OnTimeInit();
  static DateEvent& OnDateChanged();
};

}  // namespace tarvex::Corvane::Strategy
