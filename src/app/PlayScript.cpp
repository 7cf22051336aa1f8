/*
 * Plays a JSON list of steps on the running game. ValidateStep defines the accepted shapes, and
 * Play gives the steps in order to one Player, which finds a node, a label or a board cell and
 * touches it through its ScriptFinger. Game time advances through the `frame` callback; once that
 * returns false, the false travels up through the helpers and ends Play. A step that can't be
 * carried out throws PlayScript::Error with its index.
 */
#include "app/PlayScript.h"

#include <fstream>
#include <vector>

#include "app/ScriptFinger.h"
#include "core/Board.h"
#include "core/BoardSim.h"
#include "core/Tile.h"
#include "engine/base/MemoryUse.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Backend.h"
#include "engine/ui/ScreenQuery.h"
#include "scene/MainController.h"

namespace tarvex::app {

using nlohmann::json;

namespace {

// Longest a board step waits for running tile animations before it goes ahead anyway.
constexpr float kAnimationWaitLimit = 10;
constexpr float kSlideSeconds = 0.2f;
// How long a recorded ball step of a moving level is waited for.
constexpr float kBallStepSeconds = 1.0f;

// The index counts from 0, so the third step is reported as "script step 2". Callers rely on this
// never returning: they use the pointer they have just tested without a further branch.
[[noreturn]] void Fail(std::size_t index, const std::string& why) {
  throw PlayScript::Error("script step " + std::to_string(index) + ": " + why);
}

bool IsPoint(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

engine::Vec2 PointOf(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// Run reads values without testing them again, so each shape it relies on must be enforced here. A
// const json must not be indexed with a missing key, hence `contains` or `only` comes before each
// lookup.
void ValidateStep(const json& s, std::size_t i) {
  if (!s.is_object() || s.empty()) Fail(i, "must be an object");
  // Refuses extra keys: {"back":true,"wait":1} fails, because one step does one thing.
  auto only = [&](const char* key) { return s.size() == 1 && s.contains(key); };
  // The value's type decides what a tap means: {"tap":"Menu/Play"} is a node path and is handled
  // here, while {"tap":[1,2]} is a board cell and falls through to the BoardSim branch.
  if (s.contains("tap") && s["tap"].is_string()) {
    if (!only("tap") || s["tap"].get<std::string>().empty())
      Fail(i, R"(tap needs "tap":"Node/Path")");
  } else if (s.contains("tapIfShown")) {
    if (!only("tapIfShown") || !s["tapIfShown"].is_string() ||
        s["tapIfShown"].get<std::string>().empty()) {
      Fail(i, R"(tapIfShown needs "tapIfShown":"Node/Path")");
    }
  } else if (s.contains("solve")) {
    if (!only("solve") || s["solve"] != true) Fail(i, "solve must be true");
  } else if (s.contains("tapText")) {
    if (!only("tapText") || !s["tapText"].is_string() || s["tapText"].get<std::string>().empty())
      Fail(i, R"(tapText needs "tapText":"Label")");
  } else if (s.contains("dumpTree")) {
    if (!only("dumpTree") || !s["dumpTree"].is_string() ||
        s["dumpTree"].get<std::string>().empty()) {
      Fail(i, R"(dumpTree needs "dumpTree":"file.json")");
    }
  } else if (s.contains("memory")) {
    if (!only("memory") || !s["memory"].is_string() || s["memory"].get<std::string>().empty())
      Fail(i, R"(memory needs "memory":"file.jsonl")");
  } else if (s.contains("tapAt")) {
    if (!only("tapAt") || !IsPoint(s["tapAt"])) Fail(i, R"(tapAt needs "tapAt":[x,y])");
  } else if (s.contains("back")) {
    if (!only("back") || s["back"] != true) Fail(i, "back must be true");
  } else if (s.contains("quit")) {
    if (!only("quit") || s["quit"] != true) Fail(i, "quit must be true");
  } else if (s.contains("screenshot")) {
    if (!only("screenshot") || !s["screenshot"].is_string() ||
        s["screenshot"].get<std::string>().empty()) {
      Fail(i, R"(screenshot needs "screenshot":"file.png")");
    }
  } else if (s.contains("slide") || s.contains("tap") || s.contains("wait")) {
    try {
      // Board steps follow BoardSim's own rules. Its error is rethrown as PlayScript::Error, so a
      // caller has one type to catch.
      BoardSim::ValidateStep(s, i);
    } catch (const BoardSim::InputError& e) {
      throw PlayScript::Error(e.what());
    }
  } else {
    Fail(i, "unknown step " + s.dump());
  }
}

// Keeps references to the app, the backend and the frame callback, so it must not outlive the Play
// call that made it.
class Player {
 public:
  Player(engine::App& app, engine::Backend& backend, const std::function<bool()>& frame)
      : app_(app), backend_(backend), frame_(frame), finger_(app, frame) {}

  // False once the run has stopped.
  bool Run(const json& s, std::size_t i) {
    // Whatever matches none of these branches is a slide or a tap on a cell and goes to BoardStep.
    if (s.contains("wait")) return Frames(s["wait"].get<float>());
    if (s.contains("tap") && s["tap"].is_string()) {
      const std::string path = s["tap"].get<std::string>();
      engine::Node* node = Find(path);
      if (!node) Fail(i, "no active node \"" + path + "\"");
      // The touch lands in the middle of the node: a rectangle with x 100 and width 40 is tapped
      // at x 120.
      engine::Rect r = node->WorldRect();
      return Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
    if (s.contains("tapIfShown")) {
      engine::Node* node = Find(s["tapIfShown"].get<std::string>());
      // Unlike `tap`, a missing or inactive node is no error here; the script moves on without
      // running a frame.
      if (!node) return true;
      engine::Rect r = node->WorldRect();
      return Tap({r.x + r.w / 2, r.y + r.h / 2});
    }
    if (s.contains("solve")) return Solve(i);
    if (s.contains("tapText")) return TapText(s["tapText"].get<std::string>(), i);
    if (s.contains("dumpTree")) {
      DumpTree(s["dumpTree"].get<std::string>(), i);
      return true;
    }
    if (s.contains("memory")) {
      WriteMemory(s["memory"].get<std::string>(), i);
      return true;
    }
    if (s.contains("tapAt")) return Tap(PointOf(s["tapAt"]));
    if (s.contains("back")) {
      app_.InjectBack();
      // One frame runs after the Back, before the next step looks at the screen.
      return frame_();
    }
    if (s.contains("quit")) {
      app_.Quit();
      // Ends Play at once, so steps after a quit are not played.
      return false;
    }
    if (s.contains("screenshot")) {
      std::string error;
      if (!backend_.SaveScreenshot(s["screenshot"].get<std::string>(), error))
        Fail(i, "cannot write the screenshot: " + error);
      return true;
    }
    return BoardStep(s, i);
  }

 private:
  bool Frames(float seconds) { return finger_.Frames(seconds); }

  // The scene is searched before the persistent nodes. The activity test applies to the first
  // match only: an inactive node in the scene hides an active persistent one with the same path.
  engine::Node* Find(const std::string& path) const {
    engine::Node* node = app_.SceneRoot().Find(path);
    if (!node) node = app_.PersistentRoot().Find(path);
    return node && node->ActiveInHierarchy() ? node : nullptr;
  }

  engine::ScreenQuery Query() const {
    return engine::ScreenQuery(app_.Root(), {&app_.SceneRoot(), &app_.PersistentRoot()});
  }

  // The label must match exactly one touchable element. With several, the error lists their paths,
  // from which the script can pick one for a `tap`.
  bool TapText(const std::string& label, std::size_t i) {
    engine::ScreenQuery query = Query();
    std::vector<engine::Node*> found = query.TouchableWithText(label);
    if (found.empty()) Fail(i, "nothing to tap shows \"" + label + "\"");
    if (found.size() > 1) {
      std::string paths;
      for (engine::Node* n : found) paths += (paths.empty() ? "" : ", ") + query.PathOf(*n);
      Fail(i, "more than one element shows \"" + label + "\": " + paths);
    }
    return Tap(engine::ScreenQuery::TapPoint(*found.front()));
  }

  void DumpTree(const std::string& file, std::size_t i) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Query().Dump().dump(1) << "\n";
    // Flushing first brings out write errors still held in the buffer. A failed open leaves the
    // stream in the failed state as well, so this one test covers both.
    if (!out.flush()) Fail(i, "cannot write the node tree to " + file);
  }

  void WriteMemory(const std::string& file, std::size_t i) const {
    const engine::MemoryUse use = engine::MemoryUse::Now();
    // Opened for appending, unlike the node tree: several memory steps can gather their lines in
    // one file.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << json{{"heapBytes", use.heapBytes}, {"residentBytes", use.residentBytes}}.dump() << "\n";
    if (!out.flush()) Fail(i, "cannot write the memory use to " + file);
  }

  bool Tap(engine::Vec2 at) { return finger_.Tap(at); }

  // Looked up afresh on each call, since any frame in between may have changed the scene and with
  // it the board.
  Board* CurrentBoard(std::size_t i) const {
    Board* board = MainController::instance ? MainController::instance->board() : nullptr;
    if (!board) Fail(i, "no game screen is open");
    return board;
  }

  // The board's cells take no new move while a tile is still sliding into place.
  bool WaitForTiles(std::size_t i) {
    // The limit counts game time, one kFrameTime per frame, not real time. False means the run has
    // stopped; reaching the limit returns true.
    for (float waited = 0; waited < kAnimationWaitLimit; waited += engine::App::kFrameTime) {
      bool busy = false;
      for (const auto& [position, tile] : CurrentBoard(i)->tiles()) busy |= tile->IsAnimActive();
      if (!busy) return true;
      if (!frame_()) return false;
    }
    return true;
  }

  Tile* CellTile(const json& cell, std::size_t i) {
    CellPos pos(static_cast<float>(cell[0].get<int>()), static_cast<float>(cell[1].get<int>()));
    Tile* tile = CurrentBoard(i)->GetTile(pos);
    if (!tile) Fail(i, "no tile at cell " + cell.dump());
    return tile;
  }

  // The open level's recorded solution, move by move as a player's fingers would make it;
  // nothing when no level is open (a Back or a dialog may have led elsewhere).
  bool Solve(std::size_t i) {
    // Running one frame here lets a script that repeats `solve` keep the game moving while no
    // board is open.
    if (!MainController::instance || !MainController::instance->board()) return frame_();
    // This is a copy, so the list stays valid if a frame below replaces the board. A level without
    // recorded moves gives an empty list, and the step ends at once.
    const std::vector<AMove> moves = CurrentBoard(i)->level().moves.value_or(std::vector<AMove>{});
    // A level that has just been loaded lays its tiles out over the next frames.
    for (float waited = 0; !moves.empty() && !moves.front().moveBall &&
                           !CurrentBoard(i)->GetTile(moves.front().fromPosition);
         waited += engine::App::kFrameTime) {
      // If the first move's tile never appears, the solution is given up without an error and the
      // script continues.
      if (waited >= kAnimationWaitLimit) return true;
      if (!frame_()) return false;
    }
    for (const AMove& m : moves) {
      // The ball moves without a touch, so this move is only waited out.
      if (m.moveBall) {
        if (!Frames(kBallStepSeconds)) return false;
        continue;
      }
      const json cell = {static_cast<int>(m.fromPosition.x), static_cast<int>(m.fromPosition.y)};
      // Equal start and end cells mean a tap on the tile; different ones replace it with a slide.
      json step = {{"tap", cell}};
      if (m.fromPosition != m.toPosition) {
        const CellPos offset{m.toPosition.x - m.fromPosition.x, m.toPosition.y - m.fromPosition.y};
        // The order must match the numeric values of what PathFromOffset returns, since that value
        // is the index: 0 picks "Up", 3 picks "Right".
        const char* names[] = {"Up", "Down", "Left", "Right"};
        step = {{"slide", cell},
                {"dir", names[static_cast<int>(TileDefs::PathFromOffset(offset))]}};
      }
      // `i` is the index of the `solve` step, so a move that fails is reported under that step.
      if (!BoardStep(step, i)) return false;
    }
    return true;
  }

  bool BoardStep(const json& s, std::size_t i) {
    // Waiting comes before the tile lookup: a tile still in motion would give a position it is
    // about to leave.
    if (!WaitForTiles(i)) return false;
    const bool slide = s.contains("slide");
    Tile* tile = CellTile(slide ? s["slide"] : s["tap"], i);
    engine::Vec2 from = tile->WorldPosition();
    if (!slide) return Tap(from);
    CellPos d = BoardSim::StepDirection(s["dir"].get<std::string>());
    // Subtracting two mapped points cancels the tile's position and leaves its width in world
    // units. If they map to x 300 and x 210, the edge is 90, and a direction of (1, 0) ends the
    // slide 90 to the right of its start.
    float edge = tile->LocalToWorld({tile->width(), 0}).x - tile->LocalToWorld({0, 0}).x;
    return finger_.Slide(from, from + engine::Vec2{d.x, d.y} * edge, kSlideSeconds);
  }

  engine::App& app_;
  engine::Backend& backend_;
  // A reference, not a copy: the function passed to Play has to stay alive while the steps run.
  const std::function<bool()>& frame_;
  ScriptFinger finger_;
};

}  // namespace

PlayScript PlayScript::Load(const std::filesystem::path& file) {
  return PlayScript(Read(file, "script"));
}

// Passes ValidateStep to the base class, which pairs the shared step list with this script's own
// rules.
PlayScript::PlayScript(json steps) : StepScript(std::move(steps), "script", ValidateStep) {}

void PlayScript::Play(engine::App& app, engine::Backend& backend,
                      const std::function<bool()>& frame) const {
  Player player(app, backend, frame);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    // A stopped run is a normal end, so the remaining steps are dropped without an error. An Error
    // thrown by a step passes through to the caller, with the earlier steps already played.
    if (!player.Run(steps_[i], i)) return;
  }
}

}  // namespace tarvex::app
