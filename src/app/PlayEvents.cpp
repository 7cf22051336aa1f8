/*
 * Writes a run's events to a file, one JSON object per line. The constructor opens the file and
 * subscribes to the scene, dialog, toast, level and balance events; each handler builds an object
 * and passes it to Write. The handlers capture `this`, which is why the object can't be copied.
 * The subscriptions are the last member, so they are destroyed before the stream they write to.
 */
#include "app/PlayEvents.h"

#include <array>
#include <stdexcept>

#include "engine/runtime/App.h"
#include "rules/CurrencyController.h"
#include "scene/MainController.h"
#include "screens/DialogController.h"
#include "screens/Toast.h"

namespace tarvex::app {

using nlohmann::ordered_json;

namespace {

// A type missing from the table is written as its number, so its event is still recorded. The
// array size must match the number of entries: a spare slot would be zero-filled and carry a null
// name.
std::string DialogName(DialogType type) {
  struct Name {
    DialogType type;
    const char* name;
  };
  static constexpr std::array<Name, 19> kNames = {{
      {DialogType::PromoteQuit, "PromoteQuit"},
      {DialogType::PromotePopup, "PromotePopup"},
      {DialogType::QuitGame, "QuitGame"},
      {DialogType::Pause, "Pause"},
      {DialogType::Settings, "Settings"},
      {DialogType::YesNo, "YesNo"},
      {DialogType::Ok, "Ok"},
      {DialogType::Shop, "Shop"},
      {DialogType::InviteFriends, "InviteFriends"},
      {DialogType::RateGame, "RateGame"},
      {DialogType::Win, "Win"},
      {DialogType::SkipLevel, "SkipLevel"},
      {DialogType::Guide, "Guide"},
      {DialogType::Failed, "Failed"},
      {DialogType::DailyReward, "DailyReward"},
      {DialogType::DailyChallenge, "DailyChallenge"},
      {DialogType::ChallengeResult, "ChallengeResult"},
      {DialogType::DailyChallengeDifficultySelect, "DailyChallengeDifficultySelect"},
      {DialogType::ItemGuide, "ItemGuide"},
  }};
  for (const Name& n : kNames) {
    if (n.type == type) return n.name;
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace

// An existing file is emptied, so it holds one run only.
PlayEvents::PlayEvents(const std::filesystem::path& file, engine::App& app)
    : out_(file, std::ios::binary | std::ios::trunc) {
  // Tested before the first subscription, so a failed open leaves no handler behind.
  if (!out_) throw std::runtime_error("cannot write the events file " + file.string());
  subscriptions_.push_back(app.Scenes().onSceneLoaded.Subscribe([this](int index) {
    Write({{"event", "scene"}, {"index", index}});
  }));
  subscriptions_.push_back(
      DialogController::onAnyDialog().Subscribe([this](DialogType t, bool open) {
        Write({{"event", "dialog"}, {"type", DialogName(t)}, {"open", open}});
      }));
  subscriptions_.push_back(Toast::onShown().Subscribe([this](const std::string& text) {
    Write({{"event", "toast"}, {"text", text}});
  }));
  subscriptions_.push_back(
      MainController::onLevelOutcome().Subscribe([this](const MainController::LevelOutcome& o) {
        Write({{"event", "level"},
               {"outcome", o.outcome},
               {"mode", o.mode},
               {"world", o.world},
               {"level", o.level},
               {"levelScore", o.levelScore}});
      }));
  // The balance is announced on every refresh as well; only real changes are written, after the
  // first line, which gives the starting balance.
  subscriptions_.push_back(CurrencyController::onBalanceChanged().Subscribe([this] {
    int balance = CurrencyController::GetBalance();
    // `balance_` starts empty and an empty optional equals no number, so even a first balance of 0
    // is written. Announcements of 20, 20 and 15 give two lines, 20 and 15.
    if (balance_ == balance) return;
    balance_ = balance;
    Write({{"event", "gems"}, {"balance", balance}});
  }));
}

// `dump()` without an indent escapes line breaks inside strings, which keeps each event on one
// line. It throws on text that is not valid UTF-8.
void PlayEvents::Write(const ordered_json& line) {
  // Flushed per line so a run that is cut short still leaves what it saw.
  out_ << line.dump() << '\n' << std::flush;
}

}  // namespace tarvex::app
