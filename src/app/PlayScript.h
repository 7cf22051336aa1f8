#pragma once
// A scripted player: a JSON array of steps (taps on named nodes, on shown texts or canvas points,
// slides and taps on board cells, the back key, waits, screenshots, node tree dumps, quit) played
// on the game's own frames through the same input path a finger would take.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tarvex::engine {
class App;
class Backend;
}  // namespace tarvex::engine

namespace tarvex::app {

class PlayScript {
 public:
  // A script that cannot be read or played; the message names the step.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Throws Error for a file that is not a valid script.
  static PlayScript Load(const std::filesystem::path& file);
  explicit PlayScript(nlohmann::json steps);

  // Plays every step; `frame` runs one frame and returns false once the run has to stop (the
  // window closed, the time is up). Throws Error for a step that cannot be played.
  void Play(engine::App& app, engine::Backend& backend, const std::function<bool()>& frame) const;

  std::size_t size() const { return steps_.size(); }

 private:
  nlohmann::json steps_;
};

}  // namespace tarvex::app
