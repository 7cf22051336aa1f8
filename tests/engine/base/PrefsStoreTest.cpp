#include "engine/base/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/TempDir.h"

namespace tarvex::engine {
namespace {

using testing::TempDir;

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { PrefsStore::OpenDefault(std::nullopt); }
  std::filesystem::path File() const { return dir_.Path() / "prefs.db"; }
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      if (entry.path().filename().string().find("prefs.db.corrupt-") == 0 &&
          entry.path().filename().string().find("-wal") == std::string::npos &&
          entry.path().filename().string().find("-shm") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  TempDir dir_;
};

TEST_F(PrefsStoreTest, ValuesSurviveReopenWithExactTypesAndBytes) {
  const std::string binary("a\0b\xff\xfe", 5);
  {
    PrefsStore store(File());
    store.SetInt("int", -2147483647 - 1);
    store.SetInt("big", 2147483647);
    store.SetFloat("float", 0.1f);
    store.SetFloat("tiny", 1.17549435e-38f);
    store.SetString("text", "gr\xc3\xbc\xc3\x9f dich");
    store.SetString("empty", "");
    store.SetString("binary", binary);
    store.Save();
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("int"), -2147483647 - 1);
  EXPECT_EQ(reopened.GetInt("big"), 2147483647);
  EXPECT_EQ(reopened.GetFloat("float"), 0.1f);
  EXPECT_EQ(reopened.GetFloat("tiny"), 1.17549435e-38f);
  EXPECT_EQ(reopened.GetString("text"), "gr\xc3\xbc\xc3\x9f dich");
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "default"), "");
  EXPECT_EQ(reopened.GetString("binary"), binary);
  EXPECT_EQ(reopened.Keys(),
            (std::vector<std::string>{"big", "binary", "empty", "float", "int", "text", "tiny"}));
}

TEST_F(PrefsStoreTest, UnsavedValuesAreLostOnReopen) {
  {
    PrefsStore store(File());
    store.SetInt("saved", 1);
    store.Save();
    store.SetInt("saved", 2);
    store.SetInt("unsaved", 3);
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("saved"), 1);
  EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PrefsStoreTest, KilledProcessKeepsExactlyTheSavedValues) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store(File());
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.Save();
    store.SetInt("a", 100);
    store.SetInt("c", 3);
    store.DeleteKey("b");
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(reopened.GetInt("a"), 1);
  EXPECT_EQ(reopened.GetString("b"), "two");
}

TEST_F(PrefsStoreTest, WrongGetterGivesTheDefault) {
  PrefsStore store(File());
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "7");
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "none"), "none");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "none"), "none");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_EQ(store.TypeOf("f"), PrefsStore::ValueType::Float);
  EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
  // A key changes type when set with another setter.
  store.SetString("i", "now text");
  store.Save();
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("i", -1), -1);
  EXPECT_EQ(reopened.GetString("i"), "now text");
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllTakeEffectOnSave) {
  {
    PrefsStore store(File());
    store.SetInt("keep", 1);
    store.SetInt("drop", 2);
    store.Save();
    store.DeleteKey("drop");
    EXPECT_FALSE(store.HasKey("drop"));
    store.Save();
  }
  {
    PrefsStore store(File());
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"keep"});
    store.DeleteAll();
    store.SetInt("after", 3);  // set after DeleteAll survives it
    store.Save();
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefsStoreTest, DeleteAllWithoutSaveIsLost) {
  {
    PrefsStore store(File());
    store.SetInt("keep", 1);
    store.Save();
    store.DeleteAll();
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("keep"), 1);
}

constexpr char kRandomBytes[] = "\x13\x99 not a database at all, just some bytes \x00\x01\x02\xff";

struct DamageCase {
  const char* name;
  std::string bytes;
};

class PrefsStoreDamageTest : public PrefsStoreTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamageTest, DamagedFileIsMovedAsideAndReplaced) {
  std::string bytes = GetParam().bytes;
  if (bytes == "truncated") {
    {
      PrefsStore store(File());
      for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(50, 'x'));
      store.Save();
    }
    // Fold the log into the main file, then cut it in half.
    std::filesystem::remove(File().string() + "-wal");
    std::filesystem::remove(File().string() + "-shm");
    std::ifstream in(File(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(bytes.size(), 4096u);
    bytes.resize(bytes.size() / 2);
    // Keep the header but clobber the first page so the schema cannot be read.
    std::memset(bytes.data() + 100, 0xAB, 200);
  }
  {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::vector<std::string> lines;
  Log::SetListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  PrefsStore store(File());
  Log::SetListener({});
  EXPECT_TRUE(store.Keys().empty());
  auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, bytes);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
  // The fresh store works.
  store.SetInt("fresh", 1);
  store.Save();
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamageTest,
    ::testing::Values(DamageCase{"RandomBytes", std::string(kRandomBytes, sizeof kRandomBytes - 1)},
                      DamageCase{"TextFile", std::string(5000, 'z')},
                      DamageCase{"Truncated", "truncated"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, UnopenableFileIsAnErrorAndIsNotMovedAside) {
  std::filesystem::create_directories(File() / "inside");
  EXPECT_THROW(PrefsStore store(File()), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(File() / "inside"));
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsStoreTest, DefaultStoreOpensReplacesAndCloses) {
  EXPECT_FALSE(PrefsStore::HasDefault());
  EXPECT_THROW(PrefsStore::Default(), std::logic_error);
  PrefsStore::OpenDefault(File());
  ASSERT_TRUE(PrefsStore::HasDefault());
  PrefsStore::Default().SetInt("x", 4);
  PrefsStore::Default().Save();
  PrefsStore::OpenDefault(dir_.Path() / "other.db");
  EXPECT_FALSE(PrefsStore::Default().HasKey("x"));
  PrefsStore::OpenDefault(File());
  EXPECT_EQ(PrefsStore::Default().GetInt("x"), 4);
  PrefsStore::OpenDefault(std::nullopt);
  EXPECT_FALSE(PrefsStore::HasDefault());
}

}  // namespace
}  // namespace tarvex::engine
