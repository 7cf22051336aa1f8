#pragma once
// The level editor scene's controller: the inputs (world, level, board size, target move, mode),
// the level files under the data directory, the editor settings in the preferences store, the
// switch between the edit and the generate panel, and the keyboard shortcuts file that binds keys
// to the commands of the table.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/level/Level.h"
#include "editor/GeneratePanel.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex {

class LevelEditorController : public engine::Node {
 public:
  static LevelEditorController* instance;

  static constexpr const char* kWorldIndexKey = "level_editor_world_index";
  static constexpr const char* kLevelIndexKey = "level_editor_level_index";
  static constexpr const char* kBoardSizeKey = "level_editor_board_size";
  static constexpr const char* kLevelModeKey = "level_editor_level_mode";

  struct Command {
    std::string name;
    std::function<void()> run;
  };
  // Key code and command name, in the order the bindings were made.
  using Shortcuts = std::vector<std::pair<int, std::string>>;

  LevelEditorController();
  ~LevelEditorController() override;

  // ---- fields ----
  int boardSize = 4;
  int worldIndex = 0;
  int levelIndex = 0;
  int targetMove = 0;
  Level::LevelMode levelmode = Level::LevelMode::Classic;
  std::optional<Level> level;
  Shortcuts keyboardShortcuts;

  // ---- inputs, as the panels edit them ----
  std::string worldInput = "1";
  std::string levelInput = "1";
  std::string boardsizeInput = "4";
  std::string targetMoveInput = "0";
  int modeDropdown = 0;
  std::string loadLevelText = "Add";
  bool editPanel = true;
  bool generatePanel = false;
  std::string switchText = "Edit";
  GeneratePanel& generate() { return generate_; }

  // ---- bound to the scene's controls ----
  void Start();
  void OnInputValueChanged();
  void OnModeValueChanged();
  void OnLoadClick();
  void OnRandomFillClick();
  void OnSwitchClick();
  void UpdateLoadLevelText(std::optional<Level> found);
  // The board writes the target move count it counts into the input.
  void SetTargetMoveInput(const std::string& text);

  // ---- commands ----
  // The command table: the designer's commands by name, in a fixed order.
  static const std::vector<Command>& actionMap();
  // False for a name that is not in the table (nothing runs).
  static bool RunCommand(const std::string& name);
  // A key went down this frame; the first binding whose key went down runs at the next update.
  void OnKeyDown(int key) { keysDown_.insert(key); }
  void RunShortcuts();
  // Tries the board's level on the game screen; the app decides how.
  void Play();
  static void SetPlayHandler(std::function<void(const Level&)> handler);

  // ---- files ----
  static std::filesystem::path LevelPath(const std::string& modeName, int world, int levelNumber);
  // None when the file is missing or cannot be read as a level (logged).
  static std::optional<Level> LoadLevel(const std::string& modeName, int world, int levelNumber);
  // Written through a temporary file in the same folder, so a crash leaves the old file or the
  // new one. False (with the reason logged) when the game could not load the record or the file
  // cannot be written.
  static bool SaveLevel(const Level& record, const std::string& modeName, int world,
                        int levelNumber);
  static std::filesystem::path ShortcutsPath();
  static Shortcuts LoadShortcuts();
  // Writes the template only when there is no shortcuts file.
  static void SaveShortcuts();

  // The level the editor shows when its scene is built again (after trying a level).
  static void SetResumeLevel(std::optional<Level> record);

  void OnUpdate(float dt) override;

 private:
  static std::function<void(const Level&)>& PlayHandler();
  static std::optional<Level>& ResumeLevel();

  GeneratePanel generate_;
  std::set<int> keysDown_;
  engine::Subscription keySubscription_;
};

}  // namespace tarvex
