/*
 * Measures elapsed time by subtracting a start time from the App's game or real clock. The value
 * is refreshed when asked for and when the timer is paused or stopped.
 */
#include "engine/runtime/CorvaneTimer.h"

#include "engine/runtime/App.h"

namespace tarvex::Corvane {

Timer::Timer(bool useRealTime) : useRealTime_(useRealTime) {}

Timer::Timer(bool useRealTime, float offset) : useRealTime_(useRealTime), startOffset_(offset) {}

float Timer::NowTime() const {
  engine::App* app = engine::App::Instance();
  // Without a live App the clock reads 0.
  if (!app) return 0;
  return useRealTime_ ? app->RealTimeSinceStartup() : app->Time();
}

void Timer::Start() {
  // Moving the start back carries over earlier time: with offset 3 at time 10 the start is 7, so
  // Elapsed() begins at 3.
  startTime_ = NowTime() - startOffset_;
  startOffset_ = 0;
  isRunning_ = true;
}

void Timer::Restart() {
  Reset();
  Start();
}

void Timer::Pause() {
  // Must come before isRunning_ is cleared, since Update does nothing on a stopped timer.
  Update();
  isRunning_ = false;
  startOffset_ = elapsed_;
}

void Timer::Stop() {
  Update();
  isRunning_ = false;
}

void Timer::Reset() {
  elapsed_ = 0;
  startOffset_ = 0;
  isRunning_ = false;
}

float Timer::Elapsed() {
  Update();
  return elapsed_;
}

void Timer::Update() {
  if (isRunning_) elapsed_ = NowTime() - startTime_;
}

}  // namespace tarvex::Corvane
