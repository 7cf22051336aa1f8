// The soak run: levels of every mode and the challenge through scripted play, with Back pressed
// at random, kills and restarts every few levels. No crash, no sanitizer report, progress never
// backwards, challenge runs that really play. CI plays 50 levels on the sanitizer build;
// `make soak` plays SOAK_LEVELS (1000). And the heap stays flat while a level is played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/PrefsStore.h"
#include "engine/base/TempDir.h"
#include "support/RunCommand.h"

namespace tarvex {
namespace {

using nlohmann::json;
using testing::RunCommand;

const char* const kWorldModes[] = {"Star", "Classic", "Rotation", "Moving"};
constexpr int kLevelsPerWorld = 60;
// A slide and its undo leave nothing behind; a few bytes come from the allocator's bookkeeping.
constexpr double kMaxBytesPerSlide = 64;

int SoakLevels() {
  const char* levels = std::getenv("TARVEX_SOAK_LEVELS");
  return levels ? std::atoi(levels) : 50;
}

class Soak : public ::testing::Test {
 protected:
  std::filesystem::path Store() const { return dir_.Path() / "data" / "prefs.db"; }

  // Unlocked levels per mode and world and stars per level, as the store holds them between runs.
  std::map<std::string, int> Progress() const {
    std::map<std::string, int> unlocked;
    if (!std::filesystem::exists(Store())) return unlocked;
    engine::PrefsStore store(Store(), engine::PrefsStore::Access::ReadOnly);
    for (const std::string& key : store.Keys()) {
      if (key.starts_with("unlocked_level_") || key.starts_with("num_star_"))
        unlocked[key] = store.GetInt(key);
    }
    return unlocked;
  }

  // The challenge's best score ever, from the stored record (0 before the first run).
  double ChallengeBest() const {
    auto r = RunCommand(
        std::string(TARVEX_EXE) + " prefs dump --data-dir " + (dir_.Path() / "data").string(),
        true);
    json all = json::parse(r.output, nullptr, false);
    if (r.exitCode != 0 || !all.is_object()) {
      ADD_FAILURE() << "prefs dump: " << r.output;
      return 0;
    }
    if (!all.contains("challenge_info")) return 0;
    json info = json::parse(all["challenge_info"].value("raw", ""), nullptr, false);
    return info.is_object() ? info.value("bestScore", 0.0) : 0;
  }

  // The next run opens `mode` where its progress stands, through the home screen's Play.
  void ContinueIn(const std::string& mode) const {
    auto unlocked = Progress();
    int world = 0;
    while (world < 7 && unlocked["unlocked_level_" + mode + "_" + std::to_string(world)] >=
                            kLevelsPerWorld) {
      ++world;
    }
    int level = unlocked["unlocked_level_" + mode + "_" + std::to_string(world)];
    engine::PrefsStore store(Store());
    store.SetString("continue_play_mode", mode);
    store.SetInt("continue_play_world", world);
    store.SetInt("continue_play_level", std::min(level, kLevelsPerWorld - 1));
    store.Save();
  }

  json Session(bool firstRun, bool challenge, int levels) {
    json steps = json::array();
    if (firstRun) {
      steps.push_back({{"wait", 5}});
    } else if (challenge) {
      steps.push_back({{"wait", 10}});
      steps.push_back({{"tapIfShown", "HomeController/Page/modes/challengeModeLine/Challenge"}});
      steps.push_back({{"wait", 5}});
    } else {
      // The home screen follows the loading screen, which waits for real work on workers.
      steps.push_back({{"wait", 10}});
      steps.push_back({{"tapIfShown", "HomeController/Page/playButton"}});
      steps.push_back({{"wait", 2}});
    }
    for (int i = 0; i < levels; ++i) {
      // Back on the board opens the pause dialog, and again closes it.
      if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) {
        for (int b = 0; b < 2; ++b) {
          steps.push_back({{"back", true}});
          steps.push_back({{"wait", 0.5}});
        }
      }
      // A dialog the game opened by itself (a mode's first "How To Play", the rate request, or
      // pause after a Back that closed that one) is answered so the board takes the moves.
      steps.push_back({{"tapIfShown", "DialogController/GuideDialog/Panel/ButtonClose"}});
      steps.push_back({{"tapIfShown", "DialogController/RateDialog/Panel/ButtonNo"}});
      steps.push_back({{"tapIfShown", "DialogController/PauseDialog/Panel/ButtonContinue"}});
      steps.push_back({{"wait", 0.5}});
      steps.push_back({{"solve", true}});
      steps.push_back({{"wait", challenge ? 3 : 6}});
      steps.push_back({{"tapIfShown", "DialogController/WinDialog/Panel/ButtonNext"}});
      steps.push_back({{"tapIfShown", "DialogController/FailedDialog/Panel/ButtonRetry"}});
      steps.push_back({{"wait", 2}});
    }
    if (challenge) {
      // The clock runs out; a run over the reward score first shows its reward, claimed here.
      steps.push_back({{"wait", 30}});
      steps.push_back(
          {{"tapIfShown", "MainController/RewardAnimationPage/GroupContent/GroupButton/Button"}});
      steps.push_back({{"wait", 30}});
    }
    return steps;
  }

  engine::testing::TempDir dir_;
  std::mt19937 random_{20261225};
};

TEST_F(Soak, LevelsOfEveryModeWithBackPressesKillsAndRestarts) {
  const int target = SoakLevels();
#if !defined(__SANITIZE_ADDRESS__)
  if (!std::getenv("TARVEX_SOAK_LEVELS")) GTEST_SKIP() << "runs on the sanitizer build";
#endif
  int played = 0, sessions = 0, idle = 0, challengeRuns = 0;
  double bestChallenge = 0;
  std::map<std::string, int> best;
  while (played < target) {
    const bool firstRun = sessions == 0;
    const bool challenge = !firstRun && sessions % 5 == 4;
    const std::string mode = kWorldModes[sessions % 4];
    if (!firstRun && !challenge) ContinueIn(mode);
    const int levels = std::uniform_int_distribution<int>(3, 5)(random_);
    // About one run in four is killed part of the way through.
    const bool kill = !firstRun && std::uniform_int_distribution<int>(0, 3)(random_) == 0;
    const auto script = dir_.Path() / "script.json";
    const auto events = dir_.Path() / ("events" + std::to_string(sessions) + ".jsonl");
    std::ofstream(script) << Session(firstRun, challenge, levels).dump();
    // No test ads: they would cover the dialogs the script answers (ads have journeys of their own).
    std::string command = std::string(TARVEX_EXE) +
                          " play --headless --ads fill=0 --window 135x240 --seed " + std::to_string(sessions) +
                          " --script " + script.string() + " --data-dir " +
                          (dir_.Path() / "data").string() + " --events " + events.string();
    if (kill) {
      command = "timeout -s KILL " +
                std::to_string(std::uniform_int_distribution<int>(2, 6)(random_)) + " " + command;
    }
    auto r = RunCommand(command);
    SCOPED_TRACE("run " + std::to_string(sessions) + ": " + command);
    if (!kill || r.exitCode != 137) {
      ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
      ASSERT_EQ(r.output.find(report), std::string::npos) << r.output;
    }
    int ended = 0, challengeWins = 0;
    bool resultShown = false;
    std::string seen;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
      seen += line + "\n";
      auto e = json::parse(line, nullptr, false);
      if (!e.is_object()) continue;
      if (e.value("event", "") == "level" &&
          (e.value("outcome", "") == "complete" || e.value("outcome", "") == "failed")) {
        ++ended;
        if (e.value("mode", "") == "Challenge" && e.value("outcome", "") == "complete")
          ++challengeWins;
      }
      if (e.value("event", "") == "dialog" && e.value("type", "") == "ChallengeResult")
        resultShown = true;
    }
    for (const auto& [key, unlocked] : Progress()) {
      EXPECT_GE(unlocked, best[key]) << key << " went backwards";
      best[key] = std::max(best[key], unlocked);
    }
    // A challenge run not cut short wins its levels against the clock, then runs out of time
    // and shows its result; the best score ever only grows.
    if (challenge) {
      if (!kill) {
        EXPECT_GT(challengeWins, 0) << seen;
        EXPECT_TRUE(resultShown) << "the challenge run did not end with its result:\n" << seen;
      }
      const double challengeBest = ChallengeBest();
      EXPECT_GE(challengeBest, bestChallenge) << "the challenge's best score went backwards";
      bestChallenge = std::max(bestChallenge, challengeBest);
      challengeRuns += kill ? 0 : 1;
    }
    played += ended;
    idle = ended == 0 && !kill && !challenge ? idle + 1 : 0;
    ASSERT_LT(idle, 3) << "three runs in a row played no level:\n" << r.output;
    ++sessions;
  }
  int unlocked = 0, stars = 0;
  std::string progress;
  for (const auto& [key, count] : best) {
    if (key.starts_with("num_star_")) {
      stars += count;
      continue;
    }
    unlocked += count;
    progress += " " + key + "=" + std::to_string(count);
  }
  std::cout << "soak: " << played << " levels played in " << sessions << " runs, " << challengeRuns
            << " whole challenge runs (best score " << bestChallenge << "), " << stars << " stars;"
            << progress << "\n";
  EXPECT_GT(unlocked, target / 4) << played << " levels played in " << sessions << " runs";
}

// A tile slid and the slide undone, again and again, on a level opened from its file: every
// part of a move runs, and the board comes back to where it was, so the heap in use must too.
// (Sliding on without undoing shows about 1.3 KB more heap and resident memory a slide: each
// new move count is a new text, and the text caches keep up to 768 rendered texts and 512
// layouts before they drop the oldest, so that growth stops after some hundreds of slides; the
// undo entry of a slide is 28 bytes.)
TEST_F(Soak, HeapStaysFlatWhileSlidingWithinALevel) {
  const auto level =
      std::filesystem::path(TARVEX_CONTENT_DIR) / "ContrastResources25/Star/World_0/Level_0.json";
  const auto memory = dir_.Path() / "memory.jsonl";
  constexpr int kWarmUp = 30, kSlides = 150;
  json steps = json::array({{{"wait", 3}}});
  auto slide = [&](int count) {
    for (int i = 0; i < count; ++i) {
      steps.push_back({{"slide", {2, 0}}, {"dir", "Up"}});
      steps.push_back({{"wait", 0.3}});
      steps.push_back({{"tap", "MainController/Game/Board/Buttons/Undo"}});
    }
    steps.push_back({{"memory", memory.string()}});
  };
  slide(kWarmUp);
  slide(kSlides);
  slide(kSlides);
  const auto script = dir_.Path() / "slides.json";
  std::ofstream(script) << steps.dump();
  auto r =
      RunCommand(std::string(TARVEX_EXE) +
                 " play --headless --ads fill=0 --window 135x240 --level " + level.string() +
                 " --script " + script.string() + " --data-dir " + (dir_.Path() / "data").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<json> samples;
  std::ifstream in(memory);
  for (std::string line; std::getline(in, line);) samples.push_back(json::parse(line));
  ASSERT_EQ(samples.size(), 3u);
  auto perSlide = [&](const char* key, size_t window) {
    return (samples[window + 1][key].get<double>() - samples[window][key].get<double>()) /
           kSlides;
  };
  for (size_t window : {0u, 1u}) {
    std::cout << "soak: over " << kSlides << " slides the heap in use grew by "
              << perSlide("heapBytes", window) << " bytes a slide, the resident size by "
              << perSlide("residentBytes", window) << "\n";
  }
  // Pictures prepared on the workers may land in either window on a slow machine; a leak of
  // the slides themselves shows in both.
  EXPECT_LT(std::min(perSlide("heapBytes", 0), perSlide("heapBytes", 1)), kMaxBytesPerSlide);
}

}  // namespace
}  // namespace tarvex
