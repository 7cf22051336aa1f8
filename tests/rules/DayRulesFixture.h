#pragma once
// A rule class that follows the day's clock, on a fresh store and the shipped content: `Rule`
// starts as the start-up object starts it, before the clock, and a restart is the next process
// over the same data dir.
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "persistence/Config.h"
#include "rules/CurrencyController.h"
#include "rules/RulesStoreFixture.h"
#include "rules/TimeStrategy.h"
#include "services/lifecycle/InvokeController.h"

namespace tarvex::testing {

template <typename Rule>
class DayRulesFixture : public RulesStoreFixture {
 protected:
  void SetUp() override {
    RulesStoreFixture::SetUp();
    engine::Log::SetQuiet(true);
    engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  }
  void TearDown() override {
    engine::Log::SetQuiet(false);
    RulesStoreFixture::TearDown();
  }
  void StartRun() override {
    RulesStoreFixture::StartRun();
    engine::Resources::SetContentRoot(TARVEX_CONTENT_DIR);
  }

  static void Start(const engine::DateTime& now) {
    Rule::Initialize();
    Corvane::Strategy::TimeStrategy::Initialize(now);
    Corvane::Strategy::TimeStrategy::UpdateTime(now);
  }
  // `pause` says whether the last process saved on its way to the background or was killed.
  void Restart(const engine::DateTime& now, bool pause = true) {
    if (pause) InvokeController::Instance().OnPause();
    Reopen();
    NewRun();
    Start(now);
  }
};

}  // namespace tarvex::testing
