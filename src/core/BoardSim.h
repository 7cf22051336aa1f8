#pragma once
// Plays level records headless through the real board, tiles and ball, following a script of
// player steps, and reports the board's state as one JSON line per step. Used by `tarvex sim`
// and by the rule tests.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/level/AMove.h"
#include "core/level/Level.h"

namespace tarvex {

class BoardSim {
 public:
  // The longest wait or drag a script may ask for: a day of game time.
  static constexpr float kMaxWaitSeconds = 86400;

  // A level file or script that cannot be played; the message says what and where.
  class InputError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  struct Options {
    // One level, or the levels of one challenge run in order.
    std::vector<Level> levels;
    // The player's current mode; defaults to the first level's mode.
    std::optional<std::string> mode;
    bool guide = false;
    // Where the progress records are stored; a temporary directory when absent.
    std::optional<std::filesystem::path> dataDir;
    nlohmann::json script = nlohmann::json::array();
  };

  // Game time after the script during which the sim waits for the ball to stop.
  static constexpr float kRunOnSeconds = 120;

  static Level LoadLevelFile(const std::filesystem::path& file);
  // Why the game could not play this record; empty when it can.
  static std::string CheckLevel(const Level& level);
  // A script of steps, or a move list (a level record, solve's output or a bare list of moves)
  // played as the steps of StepsForMoves.
  static nlohmann::json LoadScriptFile(const std::filesystem::path& file);
  // The player's steps for a move list: a slide, a tap for a turn, and for a ball step a wait
  // until the ball has rolled onto its next tile ({"ballStep":true}).
  static nlohmann::json StepsForMoves(const std::vector<AMove>& moves);
  // Throws InputError for a step that is not one of the known forms.
  static void ValidateScript(const nlohmann::json& script);
  // One step of a script, `index` naming it in the message.
  static void ValidateStep(const nlohmann::json& step, std::size_t index);
  // The cell offset of a step's "dir" ("Up", "Down", "Left", "Right"); zero for another name.
  static CellPos StepDirection(const std::string& name);

  // The output lines, one JSON object each.
  static std::vector<std::string> Run(const Options& options);
};

}  // namespace tarvex
