// `tarvex prefs dump` reads a data dir and never changes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/PrefsStore.h"
#include "engine/base/TempDir.h"
#include "support/RunCommand.h"

namespace tarvex {
namespace {

using testing::RunCommand;

// Both tests fill a temporary data dir, run the built executable on it through this command line,
// and check the exit code together with what was printed. The first also looks at the directory
// afterwards, while the second parses the output as JSON.
std::string Dump(const engine::testing::TempDir& dir) {
  return std::string(TARVEX_EXE) + " prefs dump --data-dir " + dir.Path().string();
}

TEST(PrefsDumpCommand, ADamagedStoreIsReportedAndLeftAsItWas) {
  engine::testing::TempDir dir;
  const std::string bytes(5000, 'z');
  std::ofstream(dir.Path() / "prefs.db", std::ios::binary) << bytes;
  auto r = RunCommand(Dump(dir));
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("damaged"), std::string::npos) << r.output;
  // The count catches a file added beside the store, and the byte comparison below catches a
  // rewrite of the store itself.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
  std::ifstream in(dir.Path() / "prefs.db", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST(PrefsDumpCommand, BytesThatAreNotUtf8AreEscaped) {
  engine::testing::TempDir dir;
  {
    // The inner scope destroys the store before the command opens the same file.
    engine::PrefsStore store(dir.Path() / "prefs.db");
    store.SetString("currentMode", std::string("Star\xff\xfe", 6));
    store.SetString(std::string("odd\xc0key", 7), "gr\xc3\xbc\xc3\x9f");
    store.SetInt("currentLevel", 4);
    store.Save();
  }
  auto r = RunCommand(Dump(dir), /*dropStderr=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto dump = nlohmann::json::parse(r.output);
  // Each invalid byte comes back as four plain characters, while valid UTF-8, as in the next
  // value, is left alone.
  EXPECT_EQ(dump["currentMode"]["raw"], "Star\\xFF\\xFE");
  EXPECT_EQ(dump["odd\\xC0key"]["raw"], "gr\xc3\xbc\xc3\x9f");
  EXPECT_EQ(dump["currentLevel"]["raw"], 4);
}

}  // namespace
}  // namespace tarvex
