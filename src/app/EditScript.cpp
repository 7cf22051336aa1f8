/*
 * Plays a JSON list of editing steps against the running level editor. The shape of the steps is
 * checked by Validate as the script is built, while names that only the editor can judge are met
 * during play. Play lets one frame pass so the scene exists, then gives the steps in order to
 * Designer, which waits for the board to rest, acts through injected keys, finger moves or the
 * editor's controller, and usually lets frames pass. A frame callback that returns false ends the
 * play quietly; a step that cannot be carried out throws Error with its index.
 */
#include "app/EditScript.h"

#include <sstream>

#include "app/ScriptFinger.h"
#include "core/BoardSim.h"
#include "editor/BoardEditor.h"
#include "editor/LevelEditorController.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Backend.h"
#include "engine/sdl/KeyNames.h"

namespace tarvex::app {

using nlohmann::json;

namespace {

// Longest a step waits for the board's tiles and ball to come to rest.
constexpr float kSettleLimit = 10;
constexpr float kSlideSeconds = 0.2f;

// During play the index counts from 0, so the first step is "step 0". As this never returns,
// callers may use the checked value straight after it.
[[noreturn]] void Fail(std::size_t index, const std::string& why) {
  throw EditScript::Error("edit script step " + std::to_string(index) + ": " + why);
}

// Only the shape counts: [-1, 7] passes, since the board's size is not known here. The size test
// comes first so that v[0] and v[1] exist.
bool IsCell(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer();
}

int KeyOf(const json& name, std::size_t i) {
  if (!name.is_string()) Fail(i, "a key is a key name such as \"S\" or \"F5\"");
  std::optional<int> key = engine::KeyNames::KeyFromName(name.get<std::string>());
  if (!key) Fail(i, "no key is called " + name.dump());
  return *key;
}

// The first known field decides the kind of step, and `only` then refuses extras:
// {"key":"S","wait":1} is taken as a key step and fails for having two fields.
void Validate(const json& s, std::size_t i) {
  if (!s.is_object() || s.empty()) Fail(i, "must be an object");
  auto only = [&](const char* key) { return s.size() == 1 && s.contains(key); };
  if (s.contains("command")) {
    if (!only("command") || !s["command"].is_string()) Fail(i, R"(command needs "command":"Name")");
  } else if (s.contains("key")) {
    if (!only("key")) Fail(i, R"(key needs "key":"K")");
    // Called only for its refusal of unknown names; Run looks the code up again.
    KeyOf(s["key"], i);
  } else if (s.contains("keys")) {
    if (!only("keys") || !s["keys"].is_array() || s["keys"].empty())
      Fail(i, R"(keys needs "keys":["K","L"])");
    for (const json& k : s["keys"]) KeyOf(k, i);
  } else if (s.contains("cell")) {
    if (!only("cell") || !IsCell(s["cell"])) Fail(i, R"(cell needs "cell":[x,y])");
  } else if (s.contains("slide")) {
    // contains("dir") must come before s["dir"], because reading a missing field of a const object
    // is undefined. A zero step from StepDirection is taken as an unknown direction.
    if (s.size() != 2 || !IsCell(s["slide"]) || !s.contains("dir") || !s["dir"].is_string() ||
        BoardSim::StepDirection(s["dir"].get<std::string>()) == CellPos{}) {
      Fail(i, R"(slide needs "slide":[x,y],"dir":"Up|Down|Left|Right")");
    }
  } else if (s.contains("palette")) {
    if (!only("palette") || !s["palette"].is_number_integer())
      Fail(i, R"(palette needs "palette":i)");
  } else if (s.contains("set")) {
    if (!only("set") || !s["set"].is_object()) Fail(i, R"(set needs "set":{"boardSize":5,...})");
  } else if (s.contains("wait")) {
    if (!only("wait") || !s["wait"].is_number() || s["wait"].get<double>() < 0)
      Fail(i, R"(wait needs "wait":seconds)");
  } else if (s.contains("screenshot")) {
    if (!only("screenshot") || !s["screenshot"].is_string()) Fail(i, "screenshot needs a file");
  } else {
    Fail(i, "unknown step " + s.dump());
  }
}

// Lets a script write 5 or "5" for the same input: a string is taken without the quotes that dump
// would add.
std::string Text(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Holds references to Play's arguments, so it must not outlive that call.
class Designer {
 public:
  Designer(engine::App& app, engine::Backend& backend, const std::function<bool()>& frame)
      : app_(app), backend_(backend), frame_(frame), finger_(app, frame) {}

  // Expects a step that passed Validate, since fields are read without checking again. False means
  // the frame callback asked to stop, and Play then ends.
  bool Run(const json& s, std::size_t i) {
    // The step before may have set tiles moving; a tap or slide aimed at them now could miss.
    if (!Settle()) return false;
    if (s.contains("command")) {
      const std::string name = s["command"].get<std::string>();
      // An unknown command is logged and passed over, so the script goes on, while an unknown
      // input name in Set stops it.
      if (!LevelEditorController::RunCommand(name))
        engine::Log::Warning("Unknown command {}, skipped", name);
      return frame_();
    }
    if (s.contains("key") || s.contains("keys")) {
      // A single key is wrapped in an array so one loop serves both forms. All keys of a step are
      // injected before any frame runs, so they arrive together.
      for (const json& k : s.contains("key") ? json::array({s["key"]}) : s["keys"])
        app_.InjectKey(KeyOf(k, i));
      // The keys arrive in the next frame and the shortcuts run in its update.
      return frame_() && frame_();
    }
    if (s.contains("cell")) return Tap(CellCentre(s["cell"], i));
    if (s.contains("slide")) return Slide(s, i);
    if (s.contains("palette")) {
      Board(i)->OnTileSelected(s["palette"].get<int>());
      return frame_();
    }
    if (s.contains("set")) return Set(s["set"], i);
    if (s.contains("wait")) return Frames(s["wait"].get<float>());
    // Validate leaves only the screenshot here. No frame is run for it, so it adds no time to the
    // play.
    std::string error;
    if (!backend_.SaveScreenshot(s["screenshot"].get<std::string>(), error))
      Fail(i, "cannot write the screenshot: " + error);
    return true;
  }

  // True when there is no board, when it is at rest, or when the limit has passed, so a board that
  // stays busy does not hang the script. The wait is counted in frame time, not by the wall clock.
  bool Settle() {
    for (float waited = 0; waited < kSettleLimit; waited += engine::App::kFrameTime) {
      BoardEditor* board = BoardEditor::instance;
      if (!board || !board->Busy()) return true;
      if (!frame_()) return false;
    }
    return true;
  }

 private:
  BoardEditor* Board(std::size_t i) const {
    if (!BoardEditor::instance) Fail(i, "the editor is not open");
    return BoardEditor::instance;
  }

  engine::Vec2 CellCentre(const json& cell, std::size_t i) const {
    BoardEditor* board = Board(i);
    float w = board->tileWidth();
    // Half a cell is added to reach the centre: with tiles 100 wide, cell [2,0] gives the local
    // point (250, 50).
    return board->LocalToWorld(
        {(cell[0].get<float>() + 0.5f) * w, (cell[1].get<float>() + 0.5f) * w});
  }

  bool Frames(float seconds) { return finger_.Frames(seconds); }
  bool Tap(engine::Vec2 at) { return finger_.Tap(at); }

  bool Slide(const json& s, std::size_t i) {
    BoardEditor* board = Board(i);
    engine::Vec2 from = CellCentre(s["slide"], i);
    CellPos d = BoardSim::StepDirection(s["dir"].get<std::string>());
    // The width of a cell in world units. Taking the difference of two converted points cancels
    // the board's offset: with a scale of 2 and an offset of 30, a tile of 100 gives 230 - 30 =
    // 200.
    float edge = board->LocalToWorld({board->tileWidth(), 0}).x - board->LocalToWorld({0, 0}).x;
    return finger_.Slide(from, from + engine::Vec2{d.x, d.y} * edge, kSlideSeconds);
  }

  // Writes all the plain inputs first and tells the editor once per group afterwards, so the
  // handlers see the new values together instead of a half-changed form.
  bool Set(const json& values, std::size_t i) {
    LevelEditorController* c = LevelEditorController::instance;
    if (!c) Fail(i, "the editor is not open");
    bool inputs = false, generate = false;
    // The object is walked in alphabetical order, not in the file's order.
    for (const auto& [name, value] : values.items()) {
      if (name == "world") {
        c->worldInput = Text(value);
      } else if (name == "level") {
        c->levelInput = Text(value);
      } else if (name == "boardSize") {
        c->boardsizeInput = Text(value);
      } else if (name == "targetMove") {
        c->targetMoveInput = Text(value);
      } else if (name == "mode") {
        std::optional<Level::LevelMode> mode = Level::ParseMode(Text(value));
        if (!mode) Fail(i, "no level mode is called " + value.dump());
        c->modeDropdown = static_cast<int>(*mode);
        // The mode's handler runs at once: boardSize and level are already written by then,
        // targetMove and world are not.
        c->OnModeValueChanged();
        continue;
      } else if (name == "moveCount") {
        c->generate().inputFieldMoveCount = Text(value);
      } else if (name == "emptyRate") {
        c->generate().inputFieldEmptyRate = Text(value);
      } else if (name == "fixRate") {
        c->generate().inputFieldFixRate = Text(value);
      } else if (name == "nonePathRate") {
        c->generate().inputFieldNonePathRate = Text(value);
      } else {
        // Found only during play, so inputs earlier in the walk have already been written when
        // this throws.
        Fail(i, "no input is called " + name);
      }
      // Generator fields and level fields have separate handlers; {"boardSize":5,"fixRate":2} sets
      // both flags and calls both.
      bool generator =
          name == "moveCount" || name == "emptyRate" || name == "fixRate" || name == "nonePathRate";
      generate |= generator;
      inputs |= !generator;
    }
    if (inputs) c->OnInputValueChanged();
    if (generate) c->generate().OnEndEdit();
    return frame_();
  }

  engine::App& app_;
  engine::Backend& backend_;
  const std::function<bool()>& frame_;
  ScriptFinger finger_;
};

}  // namespace

EditScript EditScript::Load(const std::filesystem::path& file) {
  return EditScript(Read(file, "edit script"));
}

EditScript::EditScript(json steps) : StepScript(std::move(steps), "edit script", Validate) {}

void EditScript::Play(engine::App& app, engine::Backend& backend,
                      const std::function<bool()>& frame) const {
  Designer designer(app, backend, frame);
  // The editor scene is built at the end of the first frame.
  if (!frame()) return;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (!designer.Run(steps_[i], i)) return;
  }
  // Lets the last step's movement finish before the caller takes its screenshot. The result does
  // not matter, as the play is over either way.
  designer.Settle();
}

}  // namespace tarvex::app
