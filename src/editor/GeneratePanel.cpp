/*
 * Keeps the random generator's settings as editable text and turns them into a level on the board.
 * The constructor fills the texts from the preferences store, and OnEndEdit writes them back.
 * OnClickGenerate parses them into settings, runs the generator and hands the result to the
 * controller, whose load step puts it on the board.
 */
#include "editor/GeneratePanel.h"

#include <charconv>

#include <fmt/format.h>

#include "core/level/LevelData.h"
#include "editor/BoardEditor.h"
#include "editor/LevelEditorController.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Random.h"
#include "generator/Generator.h"

namespace tarvex {
namespace {

engine::PrefsStore* Store() {
  return engine::PrefsStore::HasDefault() ? &engine::PrefsStore::Default() : nullptr;
}

// The fallback is used both when no default store exists and when the key was never stored.
std::string Stored(const char* key, const std::string& fallback) {
  engine::PrefsStore* store = Store();
  return store && store->HasKey(key) ? store->GetString(key) : fallback;
}

template <typename T>
T Parse(const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "12" gives 12, while "12a", an empty text or an
  // out-of-range value gives zero.
  if (error != std::errc() || end != text.data() + text.size()) return T{};
  return value;
}

}  // namespace

GeneratePanel::GeneratePanel() {
  const LevelGenerate::GenerateSettings defaults;
  inputFieldMoveCount = Stored(moveCountPrefs, fmt::format("{}", defaults.MoveCount()));
  inputFieldEmptyRate = Stored(emptyRatePrefs, fmt::format("{}", defaults.EmptyRate()));
  inputFieldFixRate = Stored(fixRatePrefs, fmt::format("{}", defaults.FixRate()));
  inputFieldNonePathRate = Stored(nonePathRatePrefs, fmt::format("{}", defaults.NonePathRate()));
}

void GeneratePanel::OnEndEdit() {
  engine::PrefsStore* store = Store();
  if (!store) return;
  store->SetString(moveCountPrefs, inputFieldMoveCount);
  store->SetString(emptyRatePrefs, inputFieldEmptyRate);
  store->SetString(fixRatePrefs, inputFieldFixRate);
  store->SetString(nonePathRatePrefs, inputFieldNonePathRate);
  store->Save();
}

int GeneratePanel::GetRotateCount(int size) {
  // Sizes 5 and 6 get 1 or 2 with equal chance, so two calls with the same inputs can differ.
  // Other sizes get 1.
  if (size == 5 || size == 6) return engine::Random::Value() < 0.5f ? 1 : 2;
  return 1;
}

LevelGenerate::GenerateSettings GeneratePanel::GetGenerateSettings() const {
  LevelGenerate::GenerateSettings settings;
  LevelEditorController* controller = LevelEditorController::instance;
  // Without a controller the settings fall back to a 4 by 4 Classic board.
  int size = controller ? controller->boardSize : 4;
  settings.SetLevelMode(controller ? static_cast<Level::LevelMode>(controller->modeDropdown)
                                   : Level::LevelMode::Classic);
  settings.SetSize({size, size});
  settings.SetMoveCount(Parse<int>(inputFieldMoveCount));
  settings.SetEmptyRate(Parse<float>(inputFieldEmptyRate));
  settings.SetFixRate(Parse<float>(inputFieldFixRate));
  settings.SetNonePathRate(Parse<float>(inputFieldNonePathRate));
  settings.SetRotateCount(GetRotateCount(size));
  using LevelGenerate::Direction;
  settings.SetDirections({Direction::Left, Direction::Right, Direction::Up, Direction::Down});
  return settings;
}

void GeneratePanel::OnClickGenerate() {
  BoardEditor* board = BoardEditor::instance;
  LevelEditorController* controller = LevelEditorController::instance;
  // The board can refuse here, and then nothing is generated.
  if (!board || !controller || !board->CheckAddorLoadLevel()) return;
  LevelGenerate::GenerateSettings settings = GetGenerateSettings();
  LevelGenerate::Generator generator(settings);
  LevelData data = generator.Generate();
  Level generated;
  LevelData::ToLevel(data, generated);
  // Must come before OnLoadClick: it makes the generated level the controller's current one, so
  // the load takes it instead of what the level file holds.
  controller->UpdateLoadLevelText(generated);
  controller->OnLoadClick();
}

}  // namespace tarvex
