#pragma once
// A scripted designer for the level editor: a JSON array of steps — {"command":"Name"} for a
// command of the table, {"key":"K"} (or {"keys":["K","L"]} in one frame) through the shortcut
// bindings, {"cell":[x,y]} and {"slide":[x,y],"dir":"Up"} on the board, {"palette":i},
// {"set":{...}} for the inputs, {"wait":t} and {"screenshot":"f.png"} — played on the editor's
// own frames through the same input path as the mouse and the keyboard.
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/StepScript.h"

namespace tarvex::app {

class EditScript : public StepScript {
 public:
  static EditScript Load(const std::filesystem::path& file);
  explicit EditScript(nlohmann::json steps);

  // `frame` runs one frame and returns false once the run has to stop.
  void Play(engine::App& app, engine::Backend& backend, const std::function<bool()>& frame) const;
};

}  // namespace tarvex::app
