/*
 * Plays a JSON script on a real board by feeding pointer events to its tiles and buttons, and
 * returns the board's state as lines of JSON. Run checks the script, opens the preference store
 * and sets the mode before it builds a Runner, whose constructor reads that mode back. The Runner
 * carries out the steps in order and moves the app on by fixed frames, then keeps stepping until
 * the controller says the run is over or the time limit passes. Bad files, scripts and modes are
 * reported as InputError.
 */
#include "core/BoardSim.h"

#include <stdlib.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/Ball.h"
#include "core/BallProvider.h"
#include "core/Board.h"
#include "core/BoardButton.h"
#include "core/BoardSimController.h"
#include "core/GuideMove.h"
#include "core/Tile.h"
#include "core/level/DataSerialize.h"
#include "core/level/LevelCheck.h"
#include "core/level/MoveList.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/TempDir.h"
#include "engine/runtime/App.h"
#include "persistence/Prefs.h"

namespace tarvex {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr float kBoardWidth = 1000;
// Longest a step waits for running tile animations before it goes ahead anyway.
constexpr float kAnimationWaitLimit = 10;

// Indexed by the numeric value of LevelMode, so the order here must follow that enum. Run also
// accepts these names, spelled exactly so, as the mode option.
constexpr std::array<const char*, 6> kModeNames = {"Classic", "Star",  "Rotation",
                                                   "Moving",  "Daily", "Challenge"};
// Used both ways: a name's index is cast to a Path, and a Path is cast to an index. The order must
// match the enum.
constexpr std::array<const char*, 4> kPathNames = {"Up", "Down", "Left", "Right"};
constexpr std::array<const char*, 3> kStatusNames = {"Playing", "Completed", "Failed"};

std::string ModeName(Level::LevelMode mode) { return kModeNames[static_cast<std::size_t>(mode)]; }

// Directories are refused first because on some platforms opening one succeeds and reading it then
// yields nothing useful. The error_code overload keeps a failed query from throwing, so a missing
// file falls through to the "cannot read" message.
std::string ReadFile(const std::filesystem::path& file, const char* what) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    throw BoardSim::InputError(std::string(what) + " " + file.string() + ": is a directory");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BoardSim::InputError(std::string(what) + " " + file.string() + ": cannot read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

[[noreturn]] void BadStep(std::size_t index, const std::string& why) {
  throw BoardSim::InputError("script step " + std::to_string(index) + ": " + why);
}

// Integers are required, so [2,3] passes and [2.0,3] does not. CellOf relies on this check and
// makes none of its own.
bool IsCell(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer();
}

// Game seconds that a step may run for; larger counts of frames would not fit a counter.
bool IsWait(const json& v) {
  if (!v.is_number()) return false;
  const double t = v.get<double>();
  return std::isfinite(t) && t >= 0 && t <= BoardSim::kMaxWaitSeconds;
}

bool IsPair(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

CellPos CellOf(const json& v) {
  return {static_cast<float>(v[0].get<int>()), static_cast<float>(v[1].get<int>())};
}

// The zero offset returned for an unknown name doubles as the error mark: ValidateStep refuses a
// slide whose direction comes out as zero.
CellPos DirectionOf(const std::string& name) {
  for (std::size_t i = 0; i < kPathNames.size(); ++i) {
    if (name == kPathNames[i]) return TileDefs::Offset(static_cast<TileDefs::Path>(i));
  }
  return {};
}

// Opens the process-wide store for the run and closes it afterwards.
class StoreScope {
 public:
  explicit StoreScope(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    engine::PrefsStore::OpenDefault(dir / "prefs.db");
  }
  // Saves first, because the next call replaces the default store that holds this run's records.
  ~StoreScope() {
    engine::PrefsStore::Default().Save();
    engine::PrefsStore::OpenDefault(std::nullopt);
  }
  // A copy would save and close the process-wide store a second time.
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;
};

class Runner {
 public:
  // The options are kept by reference and must outlive the Runner. The listener, the challenge
  // list and the guide are put in place before LoadLevel and StartScene, so they are already there
  // when the level starts.
  Runner(const BoardSim::Options& options) : options_(options) {
    root_ = &app_.SceneRoot();
    root_->Create<BallProvider>();
    board_ = root_->Create<Board>(kBoardWidth);
    board_->SetLocalPosition({40, 400});
    controller_ = std::make_unique<BoardSimController>(*board_);
    board_->SetListener(controller_.get());
    // Several levels make a challenge run whatever the mode. One level in Challenge mode becomes a
    // chain of one, which counts as its own last level, so reaching its goal ends the run.
    bool run = options.levels.size() > 1 || Prefs::GetCurrentMode() == Level::LevelMode::Challenge;
    if (run) board_->SetChallengeLevels(options.levels);
    if (options.guide) {
      board_->Guide();
      board_->GuideLayer()->Create<GuideMove>(true);
    }
    board_->LoadLevel(options.levels.front(), false);
    board_->StartScene();
  }

  // A script of N steps gives N+1 lines. A step's line shows the state as soon as the step
  // returns, so animations it started may still be running.
  std::vector<std::string> Play() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < options_.script.size(); ++i) {
      RunStep(options_.script[i]);
      ordered_json line;
      line["step"] = i;
      Describe(line);
      lines.push_back(line.dump());
    }
    // The limit counts from the end of the script, not from the start of the level, so long waits
    // in the script do not use it up.
    float until = app_.Time() + BoardSim::kRunOnSeconds;
    while (!controller_->RunOver() && app_.Time() < until) Frame();
    lines.push_back(Final().dump());
    return lines;
  }

 private:
  void Frame() { app_.Step(engine::App::kFrameTime); }

  void RunFor(float seconds) {
    // Waits are rounded to whole frames: 1.6 frames run as two, and 0.4 of a frame as none.
    int frames = static_cast<int>(std::lround(seconds / engine::App::kFrameTime));
    for (int i = 0; i < frames; ++i) Frame();
  }

  void WaitForTiles() {
    float until = app_.Time() + kAnimationWaitLimit;
    // The board's tiles are read afresh on each check, because a challenge hand-over can replace
    // them while the frames run.
    auto busy = [this] {
      for (const auto& [position, tile] : board_->tiles()) {
        if (tile->IsAnimActive()) return true;
      }
      return false;
    };
    while (busy() && app_.Time() < until) Frame();
  }

  // Until the ball leaves its tile for the next one (or the level ends).
  void WaitForBallStep() {
    // This pointer is compared but not followed, so it does not matter if the tile is destroyed
    // meanwhile. If the level is no longer being played, the step returns without running a frame.
    const Tile* from = board_->currentTile();
    const float until = app_.Time() + BoardSim::kMaxWaitSeconds;
    while (board_->currentTile() == from && board_->levelStatus() == Board::LevelStatus::Playing &&
           !controller_->RunOver() && app_.Time() < until) {
      Frame();
    }
  }

  // The delta is measured from lastPointer_, so callers update that after sending an event, not
  // before. Moving from x 100 to x 130 gives a delta of 30. The local position is worked out at
  // call time because the tile may have moved under the pointer.
  engine::PointerEvent At(Tile& tile, engine::Vec2 canvas, engine::Vec2 press) const {
    engine::PointerEvent e;
    e.position = canvas;
    e.pressPosition = press;
    e.delta = canvas - lastPointer_;
    e.localPosition = tile.WorldToLocal(canvas);
    return e;
  }

  // Canvas units per tile width.
  float TileEdge(const Tile& tile) const {
    // Subtracting two mapped points cancels the tile's position and leaves its scaled width.
    return tile.LocalToWorld({tile.width(), 0}).x - tile.LocalToWorld({0, 0}).x;
  }

  // Plays a whole press, drag and release. `by` is in tile widths: with a tile edge of 200 canvas
  // units, {1, 0} ends 200 units to the right. Start and end are fixed before the first event, so
  // the path does not shift as the tile follows the pointer. `frames` must be at least 1; with 4
  // frames the first move covers a quarter of the way.
  void Drag(Tile& tile, engine::Vec2 by, int frames) {
    engine::Vec2 start = tile.WorldPosition();
    lastPointer_ = start;
    engine::NodeRef<Tile> ref(&tile);
    tile.OnPointerDown(At(tile, start, start));
    tile.OnBeginDrag(At(tile, start, start));
    engine::Vec2 end = start + by * TileEdge(tile);
    for (int i = 1; i <= frames; ++i) {
      Frame();
      // Running a frame can destroy the tile, for instance when a hand-over clears the old level,
      // so the reference is tested again after it.
      if (!ref) return;
      engine::Vec2 p = start + (end - start) * (static_cast<float>(i) / static_cast<float>(frames));
      ref->OnDrag(At(*ref, p, start));
      lastPointer_ = p;
    }
    // The end point is held for one more frame before the release. The pointer is already there,
    // so the release events carry a delta of about zero.
    Frame();
    if (!ref) return;
    ref->OnEndDrag(At(*ref, end, start));
    ref->OnPointerUp(At(*ref, end, start));
  }

  // Expects a step that passed ValidateStep. A step aimed at an empty cell, or made while input is
  // off, is dropped without an error, and Play still writes its line.
  void RunStep(const json& step) {
    if (step.contains("slide")) {
      WaitForTiles();
      // Looked up after the wait, because tiles can change cells or be replaced while it runs.
      Tile* tile = board_->GetTile(CellOf(step["slide"]));
      CellPos d = DirectionOf(step["dir"].get<std::string>());
      // A slide is a drag of one tile width made in a single frame.
      if (tile && controller_->InputEnabled()) Drag(*tile, {d.x, d.y}, 1);
    } else if (step.contains("drag")) {
      WaitForTiles();
      Tile* tile = board_->GetTile(CellOf(step["drag"]));
      engine::Vec2 by{step["by"][0].get<float>(), step["by"][1].get<float>()};
      // A drag of zero seconds still gets one frame, since Drag divides by the count.
      int frames = std::max(
          1, static_cast<int>(std::lround(step["seconds"].get<float>() / engine::App::kFrameTime)));
      if (tile && controller_->InputEnabled()) Drag(*tile, by, frames);
    } else if (step.contains("tap")) {
      WaitForTiles();
      Tile* tile = board_->GetTile(CellOf(step["tap"]));
      if (tile && controller_->InputEnabled()) {
        engine::Vec2 p = tile->WorldPosition();
        lastPointer_ = p;
        // Press, release and click come at one point with no frame between them and no drag
        // events.
        tile->OnPointerDown(At(*tile, p, p));
        tile->OnPointerUp(At(*tile, p, p));
        tile->OnPointerClick(At(*tile, p, p));
      }
    } else if (step.contains("wait")) {
      RunFor(step["wait"].get<float>());
    } else if (step.contains("ballStep")) {
      WaitForBallStep();
    } else if (step.contains("accelerate")) {
      // The press is held across the following steps until an accelerate step with false releases
      // it.
      BoardButton* acce = board_->acceButton();
      engine::PointerEvent e;
      if (step["accelerate"].get<bool>()) {
        acce->OnPointerDown(e);
      } else {
        acce->OnPointerUp(e);
      }
    } else if (step.contains("undo")) {
      WaitForTiles();
      // The click is invoked directly, not through pointer events, so whether the button can be
      // used has to be tested here.
      if (board_->undoButton()->InteractableInHierarchy()) board_->undoButton()->onClick.Invoke();
    } else if (step.contains("redo")) {
      WaitForTiles();
      if (board_->redoButton()->InteractableInHierarchy()) board_->redoButton()->onClick.Invoke();
    }
  }

  // Adds to the keys already in the line, and ordered_json keeps them in insertion order, so
  // "step" or "final" comes first. A missing tile or exit is written as null, which keeps the set
  // of keys the same from line to line.
  void Describe(ordered_json& line) const {
    line["levelStatus"] = kStatusNames[static_cast<std::size_t>(board_->levelStatus())];
    line["levelScore"] = static_cast<int>(board_->GetLevelScore());
    line["currentMove"] = board_->currentMove();
    line["targetMove"] = board_->targetMove();
    line["remainMove"] = board_->remainMove();
    line["bestMove"] = board_->bestMove();
    if (Tile* t = board_->currentTile()) {
      line["ballTile"] = {static_cast<int>(t->position().x), static_cast<int>(t->position().y)};
    } else {
      line["ballTile"] = nullptr;
    }
    if (auto out = board_->currentOutPath()) {
      line["ballOutPath"] = kPathNames[static_cast<std::size_t>(*out)];
    } else {
      line["ballOutPath"] = nullptr;
    }
    line["starCollected"] = board_->starCollected();
    line["currentStarCollected"] = board_->currentStarCollected();
    line["challengeLevelIndex"] = board_->challengeLevelIndex();
    line["challengeScore"] = board_->challengeScore();
    // Game time to the microsecond: the clock is a float, and its last digits are noise.
    line["time"] = std::round(app_.TimePrecise() * 1e6) / 1e6;
  }

  ordered_json Final() const {
    ordered_json line;
    line["final"] = true;
    Describe(line);
    const BoardSimController::Calls& calls = controller_->calls();
    Ball* ball = board_->ball();
    // The callback count covers the whole run, so in a chain an earlier level may already have
    // raised it. The other conditions tie the answer to the level now on the board.
    line["ballAtGoal"] = ball && !ball->IsMoving() && board_->currentTile() &&
                         board_->currentTile() == board_->goalTile() &&
                         board_->levelStatus() == Board::LevelStatus::Completed &&
                         calls.onBallToGoal > 0;
    // A ball that is gone counts as destroyed even if no callback reported it.
    line["ballDestroyed"] = !ball || calls.onBallDestroy > 0;
    line["calls"] = {{"OnComplete", calls.onComplete},
                     {"OnBallToGoal", calls.onBallToGoal},
                     {"OnFailed", calls.onFailed},
                     {"OnBallDestroy", calls.onBallDestroy}};
    int world = Prefs::currentWorld();
    int level = Prefs::currentLevel();
    // Read back from the preferences, not from the board, so these show what the run recorded for
    // the current world and level.
    line["storedNumStar"] = Prefs::GetNumStar(world, level);
    line["storedCurrentNumStar"] = Prefs::GetCurrentNumStar(world, level);
    line["storedBestMove"] = Prefs::bestMove();
    return line;
  }

  const BoardSim::Options& options_;
  // The stand-in outlives the app, whose tree goes first.
  std::unique_ptr<BoardSimController> controller_;
  engine::App app_;
  engine::Node* root_ = nullptr;
  Board* board_ = nullptr;
  engine::Vec2 lastPointer_;
};

}  // namespace

Level BoardSim::LoadLevelFile(const std::filesystem::path& file) {
  std::string text = ReadFile(file, "level file");
  Level level;
  try {
    level = DataSerialize::Deserialize<Level>(text);
  } catch (const std::exception& e) {
    throw InputError("level file " + file.string() + ": " + e.what());
  }
  std::string problem = CheckLevel(level);
  if (!problem.empty()) throw InputError("level file " + file.string() + ": " + problem);
  return level;
}

// The general record check runs first, then the rules for start and goal. The first problem found
// is the one returned.
std::string BoardSim::CheckLevel(const Level& level) {
  if (auto problem = LevelCheck::Problem(level)) return *problem;
  if (!level.maps) return "no maps";
  int starts = 0, goals = 0;
  for (const TileP& p : *level.maps) {
    // A cell without a path list counts as having no sides, so a start or goal of that kind is
    // refused below.
    std::size_t sides = p.paths ? p.paths->size() : 0;
    if (p.type == TileDefs::Type::Start) ++starts;
    if (p.type == TileDefs::Type::Goal) ++goals;
    if ((p.type == TileDefs::Type::Start || p.type == TileDefs::Type::Goal) && sides != 1) {
      return "a start or goal cell needs exactly one side";
    }
  }
  if (starts != 1 || goals != 1) return "needs exactly one start and one goal cell";
  return {};
}

json BoardSim::LoadScriptFile(const std::filesystem::path& file) {
  std::string text = ReadFile(file, "script");
  json script;
  try {
    script = json::parse(text);
  } catch (const std::exception& e) {
    throw InputError("script " + file.string() + ": " + e.what());
  }
  std::optional<std::vector<AMove>> moves;
  try {
    // An empty result means the JSON is not a move list and is taken as a script of steps. Either
    // way the steps are validated before they are returned.
    moves = MoveList::Read(script);
  } catch (const MoveList::Error& e) {
    throw InputError("script " + file.string() + ": " + e.what());
  }
  if (moves) script = StepsForMoves(*moves);
  ValidateScript(script);
  return script;
}

json BoardSim::StepsForMoves(const std::vector<AMove>& moves) {
  json steps = json::array();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const AMove& m = moves[i];
    if (m.moveBall) {
      steps.push_back({{"ballStep", true}});
      continue;
    }
    const CellPos from = m.fromPosition;
    // The offset decides the step: (2,3) to (3,3) gives (1,0), a slide to the right; (2,3) to
    // (2,3) gives zero, a tap; (2,3) to (3,4) adds up to 2 and is refused.
    const CellPos d = m.toPosition - m.fromPosition;
    // Guards the casts to int below. NaN fails the comparison with its floor, and infinities fail
    // the size bound, which also keeps values where a float holds whole numbers exactly.
    const bool whole = from.x == std::floor(from.x) && from.y == std::floor(from.y) &&
                       std::fabs(from.x) < 1e6f && std::fabs(from.y) < 1e6f;
    const bool oneStep = std::fabs(d.x) + std::fabs(d.y) == 1 && d.z == 0;
    if (!whole || !(oneStep || d == CellPos{})) {
      throw InputError("move " + std::to_string(i) + ": not a slide to a neighbour cell or a turn");
    }
    const json cell = {static_cast<int>(from.x), static_cast<int>(from.y)};
    if (d == CellPos{}) {
      steps.push_back({{"tap", cell}});
    } else {
      steps.push_back({{"slide", cell},
                       {"dir", kPathNames[static_cast<std::size_t>(TileDefs::PathFromOffset(d))]}});
    }
  }
  return steps;
}

CellPos BoardSim::StepDirection(const std::string& name) { return DirectionOf(name); }

void BoardSim::ValidateScript(const json& script) {
  if (!script.is_array()) throw InputError("script: must be a JSON array of steps");
  for (std::size_t i = 0; i < script.size(); ++i) ValidateStep(script[i], i);
}

// The first known key picks the form, and the size test then refuses extra keys, so a step cannot
// mix two forms. BadStep throws, which is why no branch needs a return.
void BoardSim::ValidateStep(const json& s, std::size_t i) {
  if (!s.is_object() || s.empty()) BadStep(i, "must be an object");
  if (s.contains("slide")) {
    // The order of the tests matters: reading a missing key of a const JSON object is undefined,
    // so contains comes before each optional read.
    if (s.size() != 2 || !IsCell(s["slide"]) || !s.contains("dir") || !s["dir"].is_string() ||
        DirectionOf(s["dir"].get<std::string>()) == CellPos{}) {
      BadStep(i, R"(slide needs "slide":[x,y] and "dir":"Up|Down|Left|Right")");
    }
  } else if (s.contains("drag")) {
    if (s.size() != 3 || !IsCell(s["drag"]) || !s.contains("by") || !IsPair(s["by"]) ||
        !s.contains("seconds") || !IsWait(s["seconds"])) {
      BadStep(i, R"(drag needs "drag":[x,y], "by":[dx,dy] and "seconds":t from 0 to 86400)");
    }
  } else if (s.contains("tap")) {
    if (s.size() != 1 || !IsCell(s["tap"])) BadStep(i, R"(tap needs "tap":[x,y])");
  } else if (s.contains("wait")) {
    if (s.size() != 1 || !IsWait(s["wait"])) BadStep(i, R"(wait needs "wait":t from 0 to 86400)");
  } else if (s.contains("accelerate")) {
    if (s.size() != 1 || !s["accelerate"].is_boolean()) {
      BadStep(i, R"(accelerate needs true or false)");
    }
  } else if (s.contains("undo") || s.contains("redo") || s.contains("ballStep")) {
    const char* key = s.contains("undo") ? "undo" : s.contains("redo") ? "redo" : "ballStep";
    if (s.size() != 1 || s[key] != true) BadStep(i, std::string(key) + " must be true");
  } else {
    BadStep(i, "unknown step " + s.dump());
  }
}

std::vector<std::string> BoardSim::Run(const Options& options) {
  if (options.levels.empty()) throw InputError("no level to play");
  // Checked again here because options can be filled in without LoadScriptFile, and RunStep reads
  // the steps without checks.
  ValidateScript(options.script);
  std::string mode = options.mode ? *options.mode : ModeName(options.levels.front().mode);
  bool known = false;
  for (const char* name : kModeNames) known |= mode == name;
  if (!known) throw InputError("unknown mode " + mode);

  // The order of these locals matters, as they are destroyed in reverse: the Runner and its app go
  // first, then the store is saved and closed, and last the temporary directory goes, once its
  // file is no longer in use.
  std::optional<engine::TempDir> temp;
  if (!options.dataDir) temp.emplace("tarvex-sim-");
  StoreScope store(options.dataDir ? *options.dataDir : temp->path());
  Prefs::setCurrentMode(mode);
  Runner runner(options);
  return runner.Play();
}

}  // namespace tarvex
