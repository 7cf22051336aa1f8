/*
 * Checks which directory is chosen for the game's data and when it is created. Resolve works out
 * the path from the override and the environment, and Path also creates it. Both inputs are
 * process-wide, so the fixture saves the variables before each test and puts them back afterwards.
 */
#include "engine/base/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/TempDir.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

class DataDirTest : public ::testing::Test {
 protected:
  tarvex::testing::FreshGame game_;
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // nullopt marks a variable that was not set, as opposed to one set to empty, so TearDown
      // knows to unset it. The value is copied because a later setenv may invalidate the getenv
      // pointer.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  testing::TempDir dir_;
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
  const auto home = dir_.Path() / "home";
  const auto xdg = dir_.Path() / "xdg";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDir::Resolve(), home / ".local/share/tarvexball");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // ignored: not absolute
  EXPECT_EQ(DataDir::Resolve(), home / ".local/share/tarvexball");
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  EXPECT_EQ(DataDir::Resolve(), xdg / "tarvexball");
  DataDir::SetOverride(dir_.Path() / "mine");
  EXPECT_EQ(DataDir::Resolve(), dir_.Path() / "mine");
  // Clearing the override brings the environment back into play.
  DataDir::SetOverride(std::nullopt);
  EXPECT_EQ(DataDir::Resolve(), xdg / "tarvexball");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // With no source left, Resolve throws instead of falling back to some default.
  EXPECT_THROW(DataDir::Resolve(), std::runtime_error);
}

TEST_F(DataDirTest, PathIsCreatedOnFirstUse) {
  const auto target = dir_.Path() / "a" / "b";
  // Setting the override creates nothing; the first Path() call makes both missing levels, a and
  // b.
  DataDir::SetOverride(target);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(DataDir::Path(), target);
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

}  // namespace
}  // namespace tarvex::engine
