// `tarvex` itself carries the tool commands without SDL and hands `play` to the game beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

// The shared objects a command line loads, as the dynamic loader reports them.
std::string LoadedBy(const std::string& args) {
  // The loader reports on stderr; what the command prints goes away.
  return testing::RunCommand("{ LD_DEBUG=libs " + std::string(TARVEX_EXE) + " " + args +
                             " 2>&1 >/dev/null; }")
      .output;
}

TEST(Launcher, ToolCommandsLoadNoSdlAndPlayDoes) {
  const fs::path data = fs::temp_directory_path() / ("tarvex_launcher_" + std::to_string(getpid()));
  struct Case {
    std::string args;
    bool sdl;
  };
  const Case cases[] = {
      {"--help", false},
      {"gen --seed 1", false},
      {"prefs dump --data-dir " + data.string(), false},
      {"play --headless --seconds 0.05 --data-dir " + data.string(), true},
  };
  for (const Case& c : cases) {
    const std::string loaded = LoadedBy(c.args);
    EXPECT_NE(loaded.find("libc.so"), std::string::npos) << c.args << ": no loader report";
    EXPECT_EQ(loaded.find("libSDL2") != std::string::npos, c.sdl) << c.args;
  }
  fs::remove_all(data);
}

TEST(Launcher, PlayWithoutTheGameBesideItIsAClearError) {
  const fs::path dir = fs::temp_directory_path() / ("tarvex_alone_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(TARVEX_EXE, dir / "tarvex");
  const testing::CommandResult result =
      testing::RunCommand((dir / "tarvex").string() + " play --headless --seconds 1");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("cannot start the game"), std::string::npos) << result.output;
  // The tools still work there.
  EXPECT_EQ(testing::RunCommand((dir / "tarvex").string() + " gen --seed 1", true).exitCode, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvex
