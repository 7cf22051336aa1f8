/*
 * Reads a script file as JSON and checks its steps on construction, so a bad step is reported
 * before any step is played. Both stages report failure as Error.
 */
#include "app/StepScript.h"

#include "engine/base/Files.h"

namespace tarvex::app {

StepScript::StepScript(nlohmann::json steps, const std::string& what, const Check& check)
    : steps_(std::move(steps)) {
  // Tests the member because the parameter has already been moved from.
  if (!steps_.is_array()) throw Error(what + ": must be a JSON array of steps");
  // Indexes count from 0, and the first step whose check throws ends construction.
  for (std::size_t i = 0; i < steps_.size(); ++i) check(steps_[i], i);
}

nlohmann::json StepScript::Read(const std::filesystem::path& file, const std::string& what) {
  std::optional<std::string> text = engine::Files::ReadText(file);
  if (!text) throw Error(what + " " + file.string() + ": cannot read");
  try {
    return nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    throw Error(what + " " + file.string() + ": " + e.what());
  }
}

}  // namespace tarvex::app
