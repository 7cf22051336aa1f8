#pragma once
// The ball skins: the skin table with its price tiers, the skins the player owns and the one in
// use. Skin 0 is free and always owned. Before Initialize every question gets the answer of a
// player with skin 0 only.
#include <map>
#include <vector>

namespace tarvex::Corvane::Strategy {

class ThemeStrategy {
 public:
  // This class's part of the game's state (engine::GameContext).
  struct State;
  enum class BallType { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3, Level5 = 4 };
  struct BallInfo {
    BallType type;
  };
  struct BallMap {
    int price;
  };

  static constexpr int defaultBall = 0;

  static const std::vector<BallInfo>& ballInfos();
  static const std::map<BallType, BallMap>& ballMaps();
  static int BallCount() { return static_cast<int>(ballInfos().size()); }

  // Loads the record (a fresh one when absent or unusable) and registers its save once per
  // process; every call reports the skin in use.
  static void Initialize();
  static bool isInitialized();
  // The shop's ball page and the home screen's "new" badge exist only with the skins on.
  static bool IsThemeEnable() { return isInitialized(); }

  // An index outside the table reads as skin 0's entry.
  static BallInfo GetBallInfo(int index);
  // The price of the skin's tier; 0 for a tier without a price.
  static int GetBallPrice(int index);
  static bool IsBoughtBall(int index);
  // Adds a skin to the owned set; an owned or unknown skin changes nothing.
  static void AddBall(int index);
  static int CurrentBall();
  // Only an owned skin can be put in use.
  static void SetCurrentBall(int index);
  // The owned skins, in order of purchase.
  static std::vector<int> BoughtBalls();
};

}  // namespace tarvex::Corvane::Strategy
