#include "rules/ThemeStrategy.h"

#include <algorithm>
#include <set>

#include "engine/base/Event.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "rules/ThemeInfo.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::Corvane::Strategy {

struct ThemeStrategy::State {
  ThemeInfo info;
  bool isInitialized = false;
  engine::Subscription save;
};

namespace {

using Manage::DataManager;
using State = ThemeStrategy::State;

State& S() { return engine::GameContext::Current().Get<State>(); }

bool IsKnown(int index) { return index >= 0 && index < ThemeStrategy::BallCount(); }

void Save() { DataManager::SaveThemeInfo(S().info); }

// What a stored record says, keeping only skins that exist, each once; the skin in use must be
// one of them. Empty when the record was already sound.
std::optional<ThemeInfo> Repaired(const ThemeInfo& stored) {
  ThemeInfo repaired;
  repaired.boughtBalls.clear();
  std::set<int> seen;
  for (int index : stored.boughtBalls) {
    if (IsKnown(index) && seen.insert(index).second) repaired.boughtBalls.push_back(index);
  }
  if (!seen.contains(ThemeStrategy::defaultBall)) {
    repaired.boughtBalls.insert(repaired.boughtBalls.begin(), ThemeStrategy::defaultBall);
  }
  bool currentOwned =
      std::ranges::find(repaired.boughtBalls, stored.currentBall) != repaired.boughtBalls.end();
  repaired.currentBall = currentOwned ? stored.currentBall : ThemeStrategy::defaultBall;
  // An old record without skin 0 in its list is sound: skin 0 is owned by everyone anyway.
  ThemeInfo expected = stored;
  if (std::ranges::find(expected.boughtBalls, ThemeStrategy::defaultBall) ==
      expected.boughtBalls.end()) {
    expected.boughtBalls.insert(expected.boughtBalls.begin(), ThemeStrategy::defaultBall);
  }
  if (repaired == expected) return std::nullopt;
  return repaired;
}

ThemeInfo LoadInfo() {
  std::optional<ThemeInfo> stored = DataManager::LoadThemeInfo<ThemeInfo>();
  if (!stored) return ThemeInfo{};
  std::optional<ThemeInfo> repaired = Repaired(*stored);
  if (!repaired) return *stored;
  // The damaged text stays readable under its "corrupt." key; the skins that do exist are kept
  // and written at once, so a crash cannot lose them with the original gone.
  CPlayerPrefs::KeepAside(DataManager::kThemeInfo,
                          "names skins that do not exist or a skin in use that is not owned");
  S().info = *repaired;
  Save();
  return *repaired;
}

}  // namespace

const std::vector<ThemeStrategy::BallInfo>& ThemeStrategy::ballInfos() {
  static const std::vector<BallInfo> infos = [] {
    std::vector<BallInfo> v(14, BallInfo{BallType::Level1});
    for (int i = 9; i < 14; ++i) v[i].type = BallType::Level2;
    return v;
  }();
  return infos;
}

const std::map<ThemeStrategy::BallType, ThemeStrategy::BallMap>& ThemeStrategy::ballMaps() {
  static const std::map<BallType, BallMap> maps = {
      {BallType::Level1, {30}},  {BallType::Level2, {50}},  {BallType::Level3, {100}},
      {BallType::Level4, {180}}, {BallType::Level5, {300}},
  };
  return maps;
}

void ThemeStrategy::Initialize() {
  State& s = S();
  if (!s.isInitialized) {
    s.info = LoadInfo();
    s.save = InvokeController::Instance().SubscribeSave(Save);
    s.isInitialized = true;
  }
  engine::Log::Info("Ball skin in use: {}", CurrentBall());
}

bool ThemeStrategy::isInitialized() { return S().isInitialized; }

ThemeStrategy::BallInfo ThemeStrategy::GetBallInfo(int index) {
  return IsKnown(index) ? ballInfos()[index] : ballInfos().front();
}

int ThemeStrategy::GetBallPrice(int index) {
  auto it = ballMaps().find(GetBallInfo(index).type);
  return it == ballMaps().end() ? 0 : it->second.price;
}

bool ThemeStrategy::IsBoughtBall(int index) {
  if (index == defaultBall) return true;
  const State& s = S();
  return s.isInitialized &&
         std::ranges::find(s.info.boughtBalls, index) != s.info.boughtBalls.end();
}

void ThemeStrategy::AddBall(int index) {
  State& s = S();
  if (!s.isInitialized || !IsKnown(index) || IsBoughtBall(index)) return;
  s.info.boughtBalls.push_back(index);
}

int ThemeStrategy::CurrentBall() {
  const State& s = S();
  return s.isInitialized ? s.info.currentBall : defaultBall;
}

void ThemeStrategy::SetCurrentBall(int index) {
  State& s = S();
  // A skin not owned would be a skin for free; the shop adds a bought skin before using it.
  if (!s.isInitialized || !IsKnown(index) || !IsBoughtBall(index)) return;
  s.info.currentBall = index;
}

std::vector<int> ThemeStrategy::BoughtBalls() {
  const State& s = S();
  return s.isInitialized ? s.info.boughtBalls : std::vector<int>{defaultBall};
}

}  // namespace tarvex::Corvane::Strategy
