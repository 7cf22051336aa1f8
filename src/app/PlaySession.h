#pragma once
// One run of the game: content and data directories, the store, the backend, audio, the scenes,
// and the frame loop — windowed, or headless on a virtual clock.
#include <filesystem>
#include <optional>
#include <string>

#include "services/device/SystemLanguageEx.h"

namespace tarvex::app {

struct PlayOptions {
  bool headless = false;
  std::optional<float> seconds;  // stop after this much game time
  std::string screenshot;        // PNG of the last frame
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> content;
  std::optional<unsigned long long> seed;
  std::optional<std::filesystem::path> script;  // steps to play; the run ends with them
  std::optional<std::filesystem::path> events;  // JSON lines of what happened
  std::optional<std::filesystem::path> level;   // a level record to open the game screen on
  std::optional<std::string> ads;  // "fill=0.5,delay=2": how the test ad network behaves
  // The interface language, stored as the player's choice before start-up chooses one.
  std::optional<SystemLanguageEx> language;
  bool testMode = false;  // the developer overlays and commands
  int windowWidth = 540;
  int windowHeight = 960;
};

// Parses "WxH"; false when the text is not two positive integers joined by an x.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Runs the game; returns the process exit code (0 on a normal end).
int RunPlay(const PlayOptions& options, const std::filesystem::path& executable);

}  // namespace tarvex::app
