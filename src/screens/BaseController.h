#pragma once
// What every screen controller shares: it makes sure the start-up object exists, counts the
// entries into its scene, flushes the preferences store when the screen starts and on pause,
// starts the scene's music and moves banner-dependent elements while a banner is visible.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "screens/Music.h"

namespace tarvex {

class BaseController : public engine::Node {
 public:
  BaseController(std::string nodeName, std::string sceneName, Music::Type music);

  const std::string& sceneName() const { return sceneName_; }
  Music::Type music() const { return music_; }
  int numofEnterScene() const { return numofEnterScene_; }

  // Element `noAd` takes the place of `hasAd` while a banner is visible. Set before the start.
  void AddBannerPair(engine::Node* noAd, engine::Node* hasAd);
  virtual void OnBannerChanged(bool visible);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::string sceneName_;
  Music::Type music_;
  int numofEnterScene_ = 0;
  std::vector<std::pair<engine::NodeRef<engine::Node>, engine::NodeRef<engine::Node>>> bannerPairs_;
  std::vector<engine::Vec2> noAdPositions_;
  engine::Subscription pause_;
  engine::Subscription banner_;
};

}  // namespace tarvex
