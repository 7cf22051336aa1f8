/*
 * Checks finding, reading and listing game content by paths relative to a content root. The
 * fixture builds a small root in a temporary folder, with one file outside it, and sets that root
 * before each test. The tests then load directly and through Tasks, try paths that lead out of the
 * root, and let Init choose a root from a given folder, the executable's place or a fallback.
 */
#include "engine/base/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Tasks.h"
#include "engine/base/TempDir.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // As the first member it is made before the temporary folder and destroyed after it.
  tarvex::testing::FreshGame game_;
  void SetUp() override {
    Log::SetQuiet(true);
    root_ = dir_.Path() / "content";
    ASSERT_TRUE(Files::WriteText(root_ / "Levels" / "Star" / "1.json", "{\"id\":1}"));
    ASSERT_TRUE(Files::WriteText(root_ / "Config" / "settings.json", "{}"));
    // A real file just outside the root, so that a refused path cannot pass merely because nothing
    // is there.
    ASSERT_TRUE(Files::WriteText(dir_.Path() / "secret.txt", "outside"));
    Resources::SetContentRoot(root_);
  }
  testing::TempDir dir_;
  std::filesystem::path root_;
};

TEST_F(ResourcesTest, LoadsByResourcePath) {
  EXPECT_EQ(Resources::LoadText("Levels/Star/1.json"), "{\"id\":1}");
  EXPECT_TRUE(Resources::Exists("Levels/Star/1.json"));
  EXPECT_FALSE(Resources::Exists("Levels/Star"));  // a folder is not a resource
  EXPECT_FALSE(Resources::Exists("Levels/Star/2.json"));
  EXPECT_EQ(Resources::LoadText("Levels/Star/2.json"), std::nullopt);
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheContentRoot) {
  int errors = 0;
  // The comparison adds 1 for an error and 0 for other levels.
  Log::SetListener([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
  const std::string secret = (dir_.Path() / "secret.txt").string();
  for (const std::string& path :
       {secret, std::string("../secret.txt"), std::string("Levels/../../secret.txt"),
        std::string("Levels/..")}) {
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_FALSE(Resources::Exists(path)) << path;
  }
  Log::SetListener({});
  // Four paths, each tried with LoadText and Exists, log one error per call. The last path leads
  // to the root itself and is refused too.
  EXPECT_EQ(errors, 8);
  // Dots inside names are fine.
  ASSERT_TRUE(Files::WriteText(root_ / "a..b" / "c.txt", "ok"));
  EXPECT_EQ(Resources::LoadText("a..b/c.txt"), "ok");
}

TEST_F(ResourcesTest, ListsFilesUnderAFolderByEnding) {
  ASSERT_TRUE(Files::WriteText(root_ / "Levels" / "Classic" / "World_0" / "2.json", "{}"));
  ASSERT_TRUE(Files::WriteText(root_ / "Levels" / "notes.txt", "-"));
  // Subfolders are searched, and the results are sorted paths from the content root, in the form
  // LoadText takes.
  EXPECT_EQ(Resources::List("Levels", ".json"),
            (std::vector<std::string>{"Levels/Classic/World_0/2.json", "Levels/Star/1.json"}));
  EXPECT_TRUE(Resources::List("Levels", ".png").empty());
  EXPECT_TRUE(Resources::List("Nowhere", ".json").empty());
  Log::SetQuiet(true);
  // The file secret.txt lies there and has the right ending, so an empty list shows the folder was
  // refused.
  EXPECT_TRUE(Resources::List("../", ".txt").empty());  // never outside the content root
}

TEST_F(ResourcesTest, AsyncLoadCallsBackOnTheMainThreadDrain) {
  // The two loads may finish in either order.
  std::map<std::string, std::optional<std::string>> results;
  const auto mainId = std::this_thread::get_id();
  for (const char* path : {"Levels/Star/1.json", "missing.json"}) {
    // The path is copied because the callback runs after the loop has ended.
    Resources::LoadTextAsync(path, [&, path](auto text) {
      EXPECT_EQ(std::this_thread::get_id(), mainId);
      results[path] = text;
    });
  }
  Tasks::WaitIdle();
  // The reading is finished, but callbacks wait for the drain. They run on this thread, so the map
  // needs no lock.
  EXPECT_TRUE(results.empty());
  Tasks::DrainMainThread();
  // A missing file calls back too. The size is checked first because looking up an absent key
  // would add an empty entry, which equals nullopt.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results["Levels/Star/1.json"], "{\"id\":1}");
  EXPECT_EQ(results["missing.json"], std::nullopt);
}

TEST_F(ResourcesTest, InitFindsContentNearTheExecutable) {
  // The executable need not exist; its path is just where the search starts. From build/bin it
  // goes up two folders to the one that holds "content".
  const auto exeTwoUp = dir_.Path() / "build" / "bin" / "tarvex";
  ASSERT_TRUE(Resources::Init(std::nullopt, exeTwoUp));
  EXPECT_EQ(Resources::ContentRoot(), dir_.Path() / "content");

  // A "content" folder without the game's settings (a build folder, say) is passed over.
  const auto beside = dir_.Path() / "dist";
  std::filesystem::create_directories(beside / "content");
  ASSERT_TRUE(Resources::Init(std::nullopt, beside / "tarvex"));
  EXPECT_EQ(Resources::ContentRoot(), dir_.Path() / "content");
  // With its settings in place the nearer folder now counts, and it wins over the one further up.
  ASSERT_TRUE(Files::WriteText(beside / "content" / "Config" / "settings.json", "{}"));
  ASSERT_TRUE(Resources::Init(std::nullopt, beside / "tarvex"));
  EXPECT_EQ(Resources::ContentRoot(), beside / "content");

  // A folder given outright comes before the search, even with a usable one beside the executable.
  ASSERT_TRUE(Resources::Init(dir_.Path() / "content", beside / "tarvex"));
  EXPECT_EQ(Resources::ContentRoot(), dir_.Path() / "content");
  // A given folder that is missing makes Init fail; it does not fall back to the search, which
  // would have succeeded here.
  EXPECT_FALSE(Resources::Init(dir_.Path() / "nope", beside / "tarvex"));

  testing::TempDir elsewhere;
  const auto far = elsewhere.Path() / "a" / "b" / "c" / "tarvex";
  EXPECT_FALSE(Resources::Init(std::nullopt, far));
  // The last argument is used once the search up from the executable has found nothing.
  ASSERT_TRUE(Resources::Init(std::nullopt, far, root_));
  EXPECT_EQ(Resources::ContentRoot(), root_);
}

}  // namespace
}  // namespace tarvex::engine
