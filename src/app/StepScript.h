#pragma once
// A script of steps played on the app's own frames: a JSON array, each step checked when the
// script is made. PlayScript (the game) and EditScript (the editor) say which steps there are
// and how they play.
#include <cstddef>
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

class StepScript {
 public:
  // A script that cannot be read or played; the message names the step.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  std::size_t size() const { return steps_.size(); }

 protected:
  using Check = std::function<void(const nlohmann::json& step, std::size_t index)>;
  // `what` names the script in messages ("script", "edit script"); `check` throws Error for a
  // step it cannot play.
  StepScript(nlohmann::json steps, const std::string& what, const Check& check);
  // The JSON of a script file; throws Error when it cannot be read or parsed.
  static nlohmann::json Read(const std::filesystem::path& file, const std::string& what);

  nlohmann::json steps_;
};

}  // namespace tarvex::app
