/*
 * Prepares the game for screen tests: SetUp turns the device headless and seeds the random numbers
 * before any app exists, then installs the recorder as the game's audio. A test calls Start to
 * build the app and afterwards reads `audio` for what was asked of it. TearDown destroys the app
 * first, so code that runs while it goes down still finds the recorder installed.
 */
#pragma once
// A headless app with every rule class and screen singleton reset, and an audio stand-in that
// records what the game asked of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Audio.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "screens/Dialog.h"
#include "screens/GameMaster.h"
#include "screens/LoadingController.h"
#include "screens/Utils.h"
#include "services/device/PlatformUtility.h"
#include "services/lifecycle/InvokeController.h"
#include "support/FreshGame.h"
#include "support/TestApp.h"

namespace tarvex::testing {

class RecordingAudio final : public engine::Audio {
 public:
  void PlaySound(const std::string& name, float) override { sounds.push_back(name); }
  void PlayLooping(const std::string& name, float) override { looping = name; }
  void StopLooping() override { looping.clear(); }
  void SetEffectsMuted(bool muted) override { effectsMuted = muted; }
  bool EffectsMuted() const override { return effectsMuted; }
  void PlayMusic(const std::string& name, bool) override {
    music = name;
    // One entry per PlayMusic call, so a restart of the same track shows here although `music`
    // looks unchanged.
    musicStarts.push_back(name);
  }
  void StopMusic() override { music.clear(); }
  void SetMusicVolume(float volume) override { volume_ = volume; }
  float MusicVolume() const override { return volume_; }
  bool IsMusicPlaying() const override { return !music.empty(); }

  std::vector<std::string> sounds;
  std::vector<std::string> musicStarts;
  std::string music;  // empty: stopped
  std::string looping;
  bool effectsMuted = false;

 private:
  float volume_ = 1;
};

// Pages the game opens are only recorded; draws repeat.
inline void SetUpScreens() {
  engine::Device::SetHeadless(true);
  engine::Random::Seed(7);
}

class ScreensTest : public ::testing::Test {
 protected:
  // Declared first, so it is built before the app and destroyed after it.
  FreshGame game_;
  void SetUp() override {
    SetUpScreens();
    engine::Audio::Install(&audio);
  }
  void TearDown() override {
    app.reset();
    engine::Audio::Install(nullptr);
  }
  // A fresh headless app; `start` loads that scene at once.
  TestApp& Start(int start = -1, TestApp::Options options = {}) {
    // The argument overwrites options.startScene; a scene set only in `options` is lost.
    options.startScene = start;
    app = std::make_unique<TestApp>(options);
    return *app;
  }
  // Valid only after Start: until then `app` is null.
  engine::App& App() { return app->App(); }

  RecordingAudio audio;
  std::unique_ptr<TestApp> app;
};

}  // namespace tarvex::testing
