#pragma once
// Records what happens in a run as JSON lines: scenes loaded, dialogs opened and closed, toasts,
// level outcomes and gem balance changes.
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Event.h"

namespace tarvex::engine {
class App;
}

namespace tarvex::app {

class PlayEvents {
 public:
  // Throws std::runtime_error when the file cannot be written.
  PlayEvents(const std::filesystem::path& file, engine::App& app);
  PlayEvents(const PlayEvents&) = delete;
  PlayEvents& operator=(const PlayEvents&) = delete;

 private:
  void Write(const nlohmann::ordered_json& line);

  std::ofstream out_;
  std::optional<int> balance_;  // the last balance written
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tarvex::app
