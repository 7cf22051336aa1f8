#pragma once
// A scripted player: a JSON array of steps (taps on named nodes, on shown texts or canvas points,
// slides and taps on board cells, the back key, waits, screenshots, node tree dumps, quit) played
// on the game's own frames through the same input path a finger would take.
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/StepScript.h"

namespace tarvex::app {

class PlayScript : public StepScript {
 public:
  // Throws Error for a file that is not a valid script.
  static PlayScript Load(const std::filesystem::path& file);
  explicit PlayScript(nlohmann::json steps);

  // Plays every step; `frame` runs one frame and returns false once the run has to stop (the
  // window closed, the time is up). Throws Error for a step that cannot be played.
  void Play(engine::App& app, engine::Backend& backend, const std::function<bool()>& frame) const;
};

}  // namespace tarvex::app
