#pragma once
// The on-screen entry to a rewarded video. It shows or hides itself by whether a video is ready
// (when `hideInAdNotAvailable`), asks for the video on a click, and pays `rewardGemCount` gems
// when a video of its own source has been watched to the end: credited at once, or flown to
// `target` as gems that land in the balance one by one. Every reaction to the ad service runs
// on the main loop through the invocation queue.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Button.h"
#include "services/analytics/RewardRequestSource.h"

namespace tarvex::engine {
class Image;
}

namespace tarvex {

class VideoButton : public engine::Button {
 public:
  static constexpr float kNotAvailableToastSeconds = 2;
  static constexpr float kRewardToastSeconds = 3;
  static constexpr float kGemFlySeconds = 0.6f;
  static constexpr float kGemFlyStagger = 0.08f;

  VideoButton(std::string name, std::string picture);

  RewardRequestSource requestSource() const { return requestSource_; }
  void setRequestSource(RewardRequestSource source) { requestSource_ = source; }
  bool hideInAdNotAvailable() const { return hideInAdNotAvailable_; }
  void setHideInAdNotAvailable(bool hide) { hideInAdNotAvailable_ = hide; }
  int rewardGemCount() const { return rewardGemCount_; }
  void setRewardGemCount(int count) { rewardGemCount_ = count; }
  bool isShow() const { return isShow_; }
  bool showGemAnimation() const { return showGemAnimation_; }
  void setShowGemAnimation(bool show) { showGemAnimation_ = show; }
  bool showGemRegion() const { return showGemRegion_; }
  void setShowGemRegion(bool show) { showGemRegion_ = show; }
  engine::Node* target() const { return target_.Get(); }
  void setTarget(engine::Node* target) { target_ = target; }

  // The video picture on the button's face, `size` wide and high, centred at `at`.
  engine::Image* AddVideoMark(engine::Vec2 size, engine::Vec2 at = {});

  virtual void InitHandler(bool isLoaded);
  virtual void ShowHandler();
  virtual void HideHandler();
  virtual void VideoFinishHandler();
  virtual void CreditBalance(int rewardGemCount);
  virtual void OnClick();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 protected:
  void SetShow(bool show);
  // After the last flying gem has landed.
  virtual void OnGemsLanded() {}
  // Whether the ad service has a video ready now.
  static bool IsRewardLoaded();

 private:
  void ShowIfHidden();
  void FlyGems(int count);

  RewardRequestSource requestSource_ = RewardRequestSource::Unknown;
  bool hideInAdNotAvailable_ = false;
  int rewardGemCount_ = 0;
  bool isShow_ = true;
  bool showGemAnimation_ = false;
  bool showGemRegion_ = false;
  engine::NodeRef<engine::Node> target_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex
