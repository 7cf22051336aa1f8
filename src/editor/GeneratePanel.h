#pragma once
// The editor's generate panel: the random generator's settings as four text inputs kept in the
// editor settings, and the Generate button that loads a fresh level onto the board.
#include <string>

#include "generator/GenerateSettings.h"

namespace tarvex {

class GeneratePanel {
 public:
  static constexpr const char* moveCountPrefs = "level_editor_move_count";
  static constexpr const char* emptyRatePrefs = "level_editor_empty_rate";
  static constexpr const char* fixRatePrefs = "level_editor_fix_rate";
  static constexpr const char* nonePathRatePrefs = "level_editor_none_path_rate";

  // Fills the inputs from the stored settings, or the generator's defaults.
  GeneratePanel();

  std::string inputFieldMoveCount;
  std::string inputFieldEmptyRate;
  std::string inputFieldFixRate;
  std::string inputFieldNonePathRate;

  // A field's editing ended: its text is stored under its key.
  void OnEndEdit();
  void OnClickGenerate();
  LevelGenerate::GenerateSettings GetGenerateSettings() const;
  static int GetRotateCount(int size);
};

}  // namespace tarvex
