/*
 * Checks reading, writing and listing files against a real temporary folder. Text is written and
 * read back, including bytes that are not text, then the cases that must fail or give nothing are
 * tried. Several tests use List to look for temporary files that a write may have left.
 */
#include "engine/base/Files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/TempDir.h"

namespace tarvex::engine {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  testing::TempDir dir_;
};

TEST_F(FilesTest, WriteThenReadRoundTripsAndReplaces) {
  const auto file = dir_.Path() / "new" / "folder" / "level.json";
  // The length is given because the text holds a zero byte, where a plain literal would end. Ten
  // counts the 7 characters of the JSON, the newline, the zero and the 0xff.
  const std::string bytes("{\"a\":1}\n\0\xff", 10);
  ASSERT_TRUE(Files::WriteText(file, bytes));
  EXPECT_EQ(Files::ReadText(file), bytes);
  ASSERT_TRUE(Files::WriteText(file, "short"));
  EXPECT_EQ(Files::ReadText(file), "short");
  ASSERT_TRUE(Files::WriteText(file, ""));
  EXPECT_EQ(Files::ReadText(file), "");
  // No temporary file is left beside it.
  EXPECT_EQ(Files::List(file.parent_path()).size(), 1u);
}

TEST_F(FilesTest, FailedWriteLeavesNothingBehind) {
  const auto target = dir_.Path() / "is-a-folder";
  std::filesystem::create_directories(target / "child");
  EXPECT_FALSE(Files::WriteText(target, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(target / "child"));
  // List gives files and not folders, so the target itself does not count, but a leftover
  // temporary file would.
  EXPECT_TRUE(Files::List(dir_.Path()).empty());
}

TEST_F(FilesTest, ReadMissingOrFolderGivesNothing) {
  EXPECT_EQ(Files::ReadText(dir_.Path() / "missing.txt"), std::nullopt);
  EXPECT_EQ(Files::ReadText(dir_.Path()), std::nullopt);
}

// Scripts come from a shell's `<(...)` as often as from a file.
TEST_F(FilesTest, APipeIsReadLikeAFile) {
  const auto fifo = dir_.Path() / "script.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe blocks until the other end is open too, so the writer needs a thread of its
  // own.
  std::thread writer([&] { std::ofstream(fifo) << "[{\"wait\":1}]"; });
  EXPECT_EQ(Files::ReadText(fifo), "[{\"wait\":1}]");
  writer.join();
}

TEST_F(FilesTest, ListFiltersByExtensionAndSorts) {
  for (const char* name : {"b.json", "a.json", "c.txt", "json"}) {
    ASSERT_TRUE(Files::WriteText(dir_.Path() / name, name));
  }
  // A folder whose name has the wanted ending must stay out of both listings.
  std::filesystem::create_directories(dir_.Path() / "sub.json");
  auto names = [](const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
  };
  EXPECT_EQ(names(Files::List(dir_.Path(), ".json")),
            (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_EQ(names(Files::List(dir_.Path())),
            (std::vector<std::string>{"a.json", "b.json", "c.txt", "json"}));
  EXPECT_TRUE(Files::List(dir_.Path() / "nowhere").empty());
}

}  // namespace
}  // namespace tarvex::engine
