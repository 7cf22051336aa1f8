#pragma once
// A stopwatch on game time or on real time since start-up. Pause keeps the elapsed time for the
// next Start; Stop does not.
namespace tarvex::Corvane {

class Timer {
 public:
  explicit Timer(bool useRealTime);
  Timer(bool useRealTime, float offset);

  bool UseRealTime() const { return useRealTime_; }
  bool IsRunning() const { return isRunning_; }

  void Start();
  void Restart();
  void Pause();
  void Stop();
  void Reset();
  float Elapsed();
  float NowTime() const;

 private:
  void Update();

  bool useRealTime_;
  bool isRunning_ = false;
  float startTime_ = 0;
  float elapsed_ = 0;
  float startOffset_ = 0;
};

}  // namespace tarvex::Corvane
