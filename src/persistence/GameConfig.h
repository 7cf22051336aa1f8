/*
 * Groups the tunable numbers, platform identifiers and per-platform ad units as plain data, and
 * names their fields for the JSON layer.
 */
#pragma once
// Settings of the build that designers tune (the "gameConfig" member of Config/settings.json).
#include <string>

#include "core/level/DataSerialize.h"

namespace tarvex {

struct GameConfig {
  struct AdUnits {
    std::string appId;
    std::string banner;
    std::string interstitial;
    std::string rewardedVideo;
  };
  struct Admob {
    AdUnits android;
    AdUnits ios;
  };

  // A default-constructed GameConfig holds 30, 5 and 20 here, while the strings start empty.
  int interstitialAdPeriod = 30;  // seconds
  int rewardedVideoAmount = 5;
  int skipLevelCost = 20;  // gems
  std::string FlurryAnalyticsAndroidKey;
  std::string FlurryAnalyticsIOSKey;
  std::string androidPackageID;
  std::string iosAppID;
  std::string facebookPageID;
  Admob admob;
};

// A field added to one of these structs must be named in its record line too, since that list is
// separate from the declaration.
TARVEX_JSON_RECORD(GameConfig::AdUnits, appId, banner, interstitial, rewardedVideo)
TARVEX_JSON_RECORD(GameConfig::Admob, android, ios)
TARVEX_JSON_RECORD(GameConfig, interstitialAdPeriod, rewardedVideoAmount, skipLevelCost,
                   FlurryAnalyticsAndroidKey, FlurryAnalyticsIOSKey, androidPackageID, iosAppID,
                   facebookPageID, admob)

}  // namespace tarvex
