/*
 * Connects the editor's inputs, commands and key shortcuts to the board, and reads and writes
 * level files. Start restores the stored choices, prepares the shortcuts and loads a level left
 * behind by Play. After that, each change of an input or mode goes through UpdateLoadLevelText,
 * which decides whether OnLoadClick will load an existing level or add a new one. Key presses
 * collect in keysDown_, and OnUpdate turns them into at most one command from the action map per
 * frame. The board and the controller are reached through static instance pointers, which may be
 * null.
 */
#include "editor/LevelEditorController.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "core/BoardSim.h"
#include "core/level/DataSerialize.h"
#include "editor/BoardEditor.h"
#include "editor/EditorPalette.h"
#include "engine/base/DataDir.h"
#include "engine/base/Files.h"
#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/runtime/App.h"
#include "engine/sdl/KeyNames.h"

namespace tarvex {

LevelEditorController* LevelEditorController::instance = nullptr;

namespace {

// The keys a new shortcuts file binds; a designer edits the file to change them.
constexpr const char* kDefaultShortcuts = "Config/keyboard_shortcuts.json";

// A whole decimal number, or 0 for anything else.
int ParseInt(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the digits and values too large for an int both count as failures, so
  // "12a" gives 0, not 12.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

engine::PrefsStore* Store() {
  return engine::PrefsStore::HasDefault() ? &engine::PrefsStore::Default() : nullptr;
}

BoardEditor* Board() { return BoardEditor::instance; }

// Runs `f` on the board when there is one.
template <typename F>
std::function<void()> OnBoard(F f) {
  // The board is looked up when the command runs, not when it is made. The action map is built
  // once and may outlive a board, so a stored pointer could dangle.
  return [f] {
    if (BoardEditor* board = Board()) f(*board);
  };
}

std::function<void()> Place(int position) {
  return OnBoard([position](BoardEditor& b) { b.OnTileSelected(position); });
}

}  // namespace

LevelEditorController::LevelEditorController() : engine::Node("LevelEditorController") {
  instance = this;
  if (engine::App* app = engine::App::Instance()) {
    keySubscription_ = app->onKey.Subscribe([this](const engine::KeyEvent& e) {
      if (e.key != 0) OnKeyDown(e.key);
    });
  }
}

LevelEditorController::~LevelEditorController() {
  // A newer controller may already have taken over the pointer, so it is cleared only if it still
  // names this one.
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Inputs

void LevelEditorController::Start() {
  // The indexes and the mode must be set before UpdateLoadLevelText, which uses them to find the
  // level file. The board has to exist before this call, or a waiting resume level is not loaded.
  engine::PrefsStore* store = Store();
  worldIndex = store ? std::max(store->GetInt(kWorldIndexKey, 0), 0) : 0;
  levelIndex = store ? std::max(store->GetInt(kLevelIndexKey, 0), 0) : 0;
  boardSize = store ? store->GetInt(kBoardSizeKey, 4) : 4;
  if (boardSize < 1 || boardSize > 16) boardSize = 4;
  int mode = store ? store->GetInt(kLevelModeKey, 0) : 0;
  // An out-of-range stored mode would make both the enum cast and the combo box index invalid, so
  // it falls back to the first mode.
  if (mode < 0 || mode > static_cast<int>(Level::LevelMode::Challenge)) mode = 0;
  // Indexes count from 0 and the inputs from 1: worldIndex 0 is shown as "1".
  worldInput = std::to_string(worldIndex + 1);
  levelInput = std::to_string(levelIndex + 1);
  boardsizeInput = std::to_string(boardSize);
  targetMoveInput = std::to_string(targetMove);
  modeDropdown = mode;
  levelmode = static_cast<Level::LevelMode>(mode);
  // Runs before LoadShortcuts so that a first start writes the template and then reads its
  // bindings straight back.
  SaveShortcuts();
  keyboardShortcuts = LoadShortcuts();
  UpdateLoadLevelText(std::nullopt);
  // The resume level is cleared once loaded, so a later start does not bring it back over other
  // work. Without a board it stays in place.
  if (std::optional<Level>& resume = ResumeLevel(); resume && Board()) {
    Board()->LoadLevel(*resume);
    resume.reset();
  }
}

void LevelEditorController::OnInputValueChanged() {
  for (std::string* input : {&worldInput, &levelInput, &targetMoveInput}) {
    // A lone minus sign is wiped as soon as it is typed. An emptied field leaves the last value in
    // force, because the steps below skip empty texts.
    if (*input == "-") input->clear();
  }
  if (boardsizeInput == "-" || boardsizeInput == "0") boardsizeInput.clear();
  // "3" gives index 2. "0" and text that is not a number would give -1 and are raised to 0.
  if (!worldInput.empty()) worldIndex = std::max(ParseInt(worldInput) - 1, 0);
  if (!levelInput.empty()) levelIndex = std::max(ParseInt(levelInput) - 1, 0);
  if (!boardsizeInput.empty()) {
    // A board the game cannot build keeps the last good size.
    int size = ParseInt(boardsizeInput);
    if (size >= 1 && size <= 16) boardSize = size;
  }
  if (!targetMoveInput.empty()) targetMove = ParseInt(targetMoveInput);
  UpdateLoadLevelText(std::nullopt);
}

// Takes the same path as typing, so targetMove and the field's text stay in step.
void LevelEditorController::SetTargetMoveInput(const std::string& text) {
  targetMoveInput = text;
  OnInputValueChanged();
}

void LevelEditorController::OnModeValueChanged() {
  levelmode = static_cast<Level::LevelMode>(modeDropdown);
  if (engine::PrefsStore* store = Store()) {
    store->SetInt(kLevelModeKey, modeDropdown);
    store->Save();
  }
  UpdateLoadLevelText(std::nullopt);
}

void LevelEditorController::UpdateLoadLevelText(std::optional<Level> found) {
  // A level passed in is used as it is; otherwise the file for the current mode, world and level
  // is read again.
  if (!found) found = LoadLevel(Level::ModeName(levelmode), worldIndex, levelIndex);
  level = std::move(found);
  // LoadLevel returns nothing for a damaged file as well as a missing one, so "Add" appears in
  // both cases.
  loadLevelText = level ? "Load" : "Add";
}

void LevelEditorController::OnLoadClick() {
  if (BoardEditor* board = Board()) {
    if (level) {
      board->LoadLevel(*level);
    } else {
      board->AddLevel();
    }
  }
  // The position is stored on load, not while typing, so the next start returns to the place last
  // loaded or added. This happens even when there is no board.
  if (engine::PrefsStore* store = Store()) {
    store->SetInt(kWorldIndexKey, worldIndex);
    store->SetInt(kLevelIndexKey, levelIndex);
    store->SetInt(kBoardSizeKey, boardSize);
    store->Save();
  }
}

void LevelEditorController::OnRandomFillClick() {
  if (BoardEditor* board = Board()) board->RandomFillLevel();
}

void LevelEditorController::OnSwitchClick() {
  // The two flags are kept opposite, and switchText names the panel now showing, not the one a
  // click would lead to.
  if (generatePanel) {
    generatePanel = false;
    editPanel = true;
    switchText = "Edit";
  } else {
    generatePanel = true;
    editPanel = false;
    switchText = "Generate";
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

const std::vector<LevelEditorController::Command>& LevelEditorController::actionMap() {
  // The names are also the keys of the shortcuts file. Renaming one drops a designer's binding for
  // it, since LoadShortcuts skips names it does not find here.
  static const std::vector<Command> table = {
      {"Edit.AddTile", OnBoard([](BoardEditor& b) { b.OpenListTileScreen(); })},
      {"Edit.AddStar", OnBoard([](BoardEditor& b) { b.AddStar(); })},
      {"Edit.AddRotate", OnBoard([](BoardEditor& b) { b.AddRotate(); })},
      {"Edit.AddBall", OnBoard([](BoardEditor& b) { b.AddMoveBall(); })},
      {"Edit.ShowHint", OnBoard([](BoardEditor& b) { b.ShowHintPath(); })},
      {"Edit.RandomFill", OnBoard([](BoardEditor& b) { b.RandomFillLevel(); })},
      {"Edit.GenerateHint", OnBoard([](BoardEditor& b) { b.GenerateHintPath(); })},
      {"Edit.Tile.SetEmpty", Place(EditorPalette::kBlank)},
      {"Edit.Tile.SetNone", Place(EditorPalette::kEmpty)},
      {"Edit.Tile.SetStart", Place(EditorPalette::kStart)},
      {"Edit.Tile.SetGoal", Place(EditorPalette::kGoal)},
      {"Edit.Tile.SetLine", Place(EditorPalette::kLine)},
      {"Edit.Tile.SetCurve", Place(EditorPalette::kCurve)},
      {"Edit.Tile.SetFixed", OnBoard([](BoardEditor& b) { b.SetTileFixed(); })},
      {"Edit.Tile.Rotate", OnBoard([](BoardEditor& b) { b.RotateTile(); })},
      {"Capture", OnBoard([](BoardEditor& b) { b.Capture(); })},
      {"Capture.Redo", OnBoard([](BoardEditor& b) { b.Redo(); })},
      {"Capture.Undo", OnBoard([](BoardEditor& b) { b.Undo(); })},
      // The designer's further commands, beyond the buttons of the board.
      {"Capture.MoveBall", OnBoard([](BoardEditor& b) { b.MoveBall(); })},
      {"Level.Load",
       [] {
         if (instance) instance->OnLoadClick();
       }},
      {"Level.Save", OnBoard([](BoardEditor& b) { b.SaveLevel(); })},
      {"Level.Generate",
       [] {
         if (instance) instance->generate().OnClickGenerate();
       }},
      {"Level.Solve", OnBoard([](BoardEditor& b) { b.Solve(); })},
      {"Level.Play",
       [] {
         if (instance) instance->Play();
       }},
      {"Panel.Switch",
       [] {
         if (instance) instance->OnSwitchClick();
       }},
  };
  return table;
}

// True means the name was found. The command itself may still have done nothing, for example when
// there is no board.
bool LevelEditorController::RunCommand(const std::string& name) {
  for (const Command& command : actionMap()) {
    if (command.name == name) {
      command.run();
      return true;
    }
  }
  return false;
}

void LevelEditorController::RunShortcuts() {
  if (keysDown_.empty()) return;
  std::set<int> down;
  // The pressed keys are taken out before a command runs, so each press is handled once and
  // presses without a shortcut do not pile up.
  down.swap(keysDown_);
  for (const auto& [key, command] : keyboardShortcuts) {
    // The first match in the order of the shortcuts file wins. If two bound keys went down in the
    // same frame, the other press is dropped.
    if (down.count(key)) {
      RunCommand(command);
      return;
    }
  }
}

void LevelEditorController::OnUpdate(float /*dt*/) { RunShortcuts(); }

namespace {
struct PlayState {
  std::function<void(const Level&)> handler;
  std::optional<Level> resume;
};
// Held in the game context rather than in the controller, so a level left by Play can be picked up
// by the Start of a later controller in the same context.
PlayState& EditorPlay() { return engine::GameContext::Current().Get<PlayState>(); }
}  // namespace

std::function<void(const Level&)>& LevelEditorController::PlayHandler() {
  return EditorPlay().handler;
}

void LevelEditorController::SetPlayHandler(std::function<void(const Level&)> handler) {
  PlayHandler() = std::move(handler);
}

std::optional<Level>& LevelEditorController::ResumeLevel() { return EditorPlay().resume; }

void LevelEditorController::SetResumeLevel(std::optional<Level> record) {
  ResumeLevel() = std::move(record);
}

void LevelEditorController::Play() {
  BoardEditor* board = Board();
  if (!board || !board->CheckAddorLoadLevel()) return;
  Level record = board->BoardLevel();
  // The record gets the controller's target move and the board's recorded moves. The hint path is
  // replaced only when the board holds one, so an empty one does not erase what the record already
  // has.
  record.targetMove = targetMove;
  if (!board->hintPathSave().empty()) record.hintPath = board->hintPathSave();
  record.moves = board->moves();
  std::string problem = BoardSim::CheckLevel(record);
  if (!problem.empty()) {
    engine::Log::Error("Can not play the level: {}", problem);
    return;
  }
  if (!PlayHandler()) {
    engine::Log::Error("Can not play the level here");
    return;
  }
  // Stored before the handler is called, so the level is already waiting whatever the handler does
  // with the scene. A level that fails the checks above leaves the earlier resume level untouched.
  SetResumeLevel(record);
  PlayHandler()(record);
}

// ---------------------------------------------------------------------------------------------
// Files

std::filesystem::path LevelEditorController::LevelPath(const std::string& modeName, int world,
                                                       int levelNumber) {
  // Mode name "Classic", world 0 and level 4 give Levels/Classic/World_0/Level_4.json under the
  // data directory. The numbers are the indexes counted from 0.
  return engine::DataDir::Path() / "Levels" / modeName / ("World_" + std::to_string(world)) /
         ("Level_" + std::to_string(levelNumber) + ".json");
}

std::optional<Level> LevelEditorController::LoadLevel(const std::string& modeName, int world,
                                                      int levelNumber) {
  std::filesystem::path path = LevelPath(modeName, world, levelNumber);
  std::error_code ec;
  // A missing file is an ordinary case and is not logged, unlike a file that cannot be read or
  // parsed. The error code form of exists reports trouble without throwing.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::optional<std::string> text = engine::Files::ReadText(path);
  if (!text) {
    engine::Log::Error("Can not read {}", path.string());
    return std::nullopt;
  }
  try {
    return DataSerialize::Deserialize<Level>(*text);
  } catch (const std::exception& e) {
    engine::Log::Error("Level file {} is damaged: {}", path.string(), e.what());
    return std::nullopt;
  }
}

bool LevelEditorController::SaveLevel(const Level& record, const std::string& modeName, int world,
                                      int levelNumber) {
  // The check comes before the disk is touched, so a level the game would refuse cannot replace
  // one that works.
  std::string problem = BoardSim::CheckLevel(record);
  if (!problem.empty()) {
    engine::Log::Error("Level not saved: the game could not load it ({})", problem);
    return false;
  }
  std::filesystem::path path = LevelPath(modeName, world, levelNumber);
  // A damaged file in the way is kept aside rather than lost.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::optional<std::string> old = engine::Files::ReadText(path);
    bool readable = false;
    try {
      // The comma drops the parsed level, as only success matters here. A file that cannot be
      // read, or whose parsing throws, counts as damaged.
      readable = old && (DataSerialize::Deserialize<Level>(*old), true);
    } catch (const std::exception&) {
      readable = false;
    }
    if (!readable) {
      std::filesystem::path aside = path;
      // += appends to the file name without a separator, which gives Level_4.json.damaged beside
      // the original.
      aside += ".damaged";
      std::filesystem::rename(path, aside, ec);
      engine::Log::Warning("Kept the damaged {} as {}", path.string(), aside.string());
    }
  }
  if (!engine::Files::WriteText(path, DataSerialize::Serialize(record))) {
    engine::Log::Error("Level not saved: can not write {}", path.string());
    return false;
  }
  return true;
}

std::filesystem::path LevelEditorController::ShortcutsPath() {
  return engine::DataDir::Path() / "Config" / "keyboard_shortcuts.json";
}

LevelEditorController::Shortcuts LevelEditorController::LoadShortcuts() {
  Shortcuts shortcuts;
  std::filesystem::path path = ShortcutsPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return shortcuts;
  std::optional<std::string> text = engine::Files::ReadText(path);
  // The ordered form keeps the members in file order, which decides which binding wins here and in
  // RunShortcuts.
  nlohmann::ordered_json members;
  try {
    // Thrown on purpose so that an unreadable file, bad JSON and a value that is not an object all
    // end in the one error message below.
    if (!text) throw std::runtime_error("can not read it");
    members = nlohmann::ordered_json::parse(*text);
    if (!members.is_object()) throw std::runtime_error("it is not a JSON object");
  } catch (const std::exception& e) {
    engine::Log::Error("Shortcuts file {} is damaged, no shortcuts: {}", path.string(), e.what());
    return shortcuts;
  }
  const auto& table = actionMap();
  for (const auto& [name, value] : members.items()) {
    // A bad entry is skipped by itself, and the remaining bindings still load.
    if (!value.is_string()) continue;
    std::optional<int> key = engine::KeyNames::KeyFromName(value.get<std::string>());
    if (!key) continue;
    bool known =
        std::any_of(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
    bool bound = std::any_of(shortcuts.begin(), shortcuts.end(),
                             [&](const auto& s) { return s.first == *key; });
    // A key serves one command. If two commands name the same key, the one earlier in the file
    // keeps it.
    if (known && !bound) shortcuts.emplace_back(*key, name);
  }
  return shortcuts;
}

void LevelEditorController::SaveShortcuts() {
  std::filesystem::path path = ShortcutsPath();
  std::error_code ec;
  // An existing file is never rewritten, so a designer's changes survive. Commands added later do
  // not appear in it by themselves.
  if (std::filesystem::exists(path, ec)) return;
  // The build's own bindings fill the template; every command is named so a designer sees them.
  nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
  if (std::optional<std::string> shipped = engine::Resources::LoadText(kDefaultShortcuts)) {
    try {
      // When parsing throws, defaults remains the empty object, and the template is still written
      // with each command unbound.
      defaults = nlohmann::ordered_json::parse(*shipped);
    } catch (const std::exception& e) {
      engine::Log::Warning("The shipped shortcuts are damaged: {}", e.what());
    }
  }
  nlohmann::ordered_json file = nlohmann::ordered_json::object();
  for (const Command& command : actionMap()) {
    // Goes by the action map, not the shipped file: a command without a shipped text binding gets
    // an empty one, and shipped names that are not commands are left out.
    auto it = defaults.is_object() ? defaults.find(command.name) : defaults.end();
    file[command.name] = it != defaults.end() && it->is_string() ? it->get<std::string>() : "";
  }
  engine::Files::WriteText(path, file.dump(2) + "\n");
}

}  // namespace tarvex
