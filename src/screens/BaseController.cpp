/*
 * Ties a scene's start and end to shared services. Creation counts the entry and subscribes to the
 * pause event; the start saves that count, plays the music and records where the banner-dependent
 * elements rest before the first banner update may move them; destruction drops both
 * subscriptions.
 */
#include "screens/BaseController.h"

#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "persistence/CPlayerPrefs.h"
#include "rules/CurrencyController.h"
#include "screens/CUtils.h"
#include "screens/GameMaster.h"
#include "services/ads/AdmobController.h"

namespace tarvex {

BaseController::BaseController(std::string nodeName, std::string sceneName, Music::Type music)
    : engine::Node(std::move(nodeName)), sceneName_(std::move(sceneName)), music_(music) {}

void BaseController::AddBannerPair(engine::Node* noAd, engine::Node* hasAd) {
  bannerPairs_.emplace_back(noAd, hasAd);
}

void BaseController::OnCreate() {
  // Any scene can be started directly: the first one makes the start-up object.
  GameMaster::Ensure();
  numofEnterScene_ = CUtils::IncreaseNumofEnterScene(sceneName_);
  if (engine::App* app = engine::App::Instance()) {
    // The bool is ignored, so the preferences are saved whichever value the event carries.
    pause_ = app->onPause.Subscribe([](bool) {
      engine::Log::Info("On Application Pause");
      CPlayerPrefs::Save();
    });
  }
}

void BaseController::OnStart() {
  CPlayerPrefs::Save();
  if (Music* m = Music::Instance()) m->Play(music_);
  // A null element still gets a zero position, so index i means the same pair in both vectors.
  noAdPositions_.clear();
  for (auto& [noAd, hasAd] : bannerPairs_)
    noAdPositions_.push_back(noAd ? noAd->WorldPosition() : engine::Vec2{});
  AdmobController* ads = AdmobController::instance();
  OnBannerChanged(ads && ads->isBannerVisible());
  if (ads)
    banner_ = ads->onBannerChanged.Subscribe([this](bool visible) { OnBannerChanged(visible); });
  CurrencyController::UpdateCache();
}

void BaseController::OnBannerChanged(bool visible) {
  for (std::size_t i = 0; i < bannerPairs_.size(); ++i) {
    auto& [noAd, hasAd] = bannerPairs_[i];
    if (!noAd) continue;
    if (visible) {
      if (hasAd) noAd->SetWorldPosition(hasAd->WorldPosition());
    } else if (i < noAdPositions_.size()) {
      // The bounds check covers pairs added after the start, which have no recorded position to
      // return to.
      noAd->SetWorldPosition(noAdPositions_[i]);
    }
  }
}

void BaseController::OnDestroy() {
  pause_.Reset();
  banner_.Reset();
}

}  // namespace tarvex
