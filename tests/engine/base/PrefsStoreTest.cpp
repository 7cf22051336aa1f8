/*
 * Checks a key and value store that keeps its changes in memory until Save commits them to an
 * SQLite file. Most tests write through one store, close it, and open the same path again to see
 * what really reached the file. Others prepare the path first, with damaged bytes, an obstacle, a
 * file size limit or a second open store, and check whether the store starts afresh, recovers its
 * values or plays on from memory. SavingProblem tells the present state, TakeSavingNotice hands a
 * message over once, and the commit numbers tell what was written and what is known to last.
 */
#include "engine/base/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/TempDir.h"

namespace tarvex::engine {
namespace {

using testing::TempDir;

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  // Closes the default store before the temporary folder is removed, as the fixture's members are
  // destroyed after TearDown.
  void TearDown() override { PrefsStore::OpenDefault(std::nullopt); }
  std::filesystem::path File() const { return dir_.Path() / "prefs.db"; }
  // Finds the damaged databases that were moved aside. Their -wal and -shm companions are skipped,
  // so one damaged store counts as one file.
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
  // The length of 5 keeps the zero byte and what follows it; the last two bytes are not valid
  // UTF-8, so the store must not treat strings as checked text.
  const std::string binary("a\0b\xff\xfe", 5);
  {
    PrefsStore store(File());
    // Written as a subtraction because 2147483648 does not fit in an int, so its negation could
    // not be written as an int literal.
    store.SetInt("int", -2147483647 - 1);
    store.SetInt("big", 2147483647);
    store.SetFloat("float", 0.1f);
    // The smallest normal float. The comparisons after reopening are exact, so rounding on the way
    // through the file would show.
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
  // A stored empty string is a value, so the default must not take its place.
  EXPECT_EQ(reopened.GetString("empty", "default"), "");
  EXPECT_EQ(reopened.GetString("binary"), binary);
  // Keys come back sorted by name, not in the order they were set.
  EXPECT_EQ(reopened.Keys(),
            (std::vector<std::string>{"big", "binary", "empty", "float", "int", "text", "tiny"}));
}

TEST_F(PrefsStoreTest, UnsavedValuesAreLostOnReopen) {
  {
    PrefsStore store(File());
    store.SetInt("saved", 1);
    store.Save();
    // Closing the store does not save, so this newer value goes and the 1 from the last Save
    // stays.
    store.SetInt("saved", 2);
    store.SetInt("unsaved", 3);
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.GetInt("saved"), 1);
  EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PrefsStoreTest, KilledProcessKeepsExactlyTheSavedValues) {
  // A separate process is needed because the kill leaves no chance for destructors or a closing
  // step to write anything.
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
    // Keeps the child from running on into the parent's part of the test, should the signal not
    // end it.
    _exit(0);
  }
  int status = 0;
  // Waiting also makes sure the child has let go of the file before the parent opens it.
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
  // No getter converts: the text "7" is not read as the number 7, and the int above is not widened
  // to a float.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_EQ(store.TypeOf("f"), PrefsStore::ValueType::Float);
  EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
  // A key changes type when set with another setter.
  store.SetString("i", "now text");
  store.Save();
  PrefsStore reopened(File());
  // The new type replaced the old entry in the file too, so the int is not found beside the text.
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
    // Save must apply the clearing before the later changes, or this key would be wiped with the
    // older ones.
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

// An array and not a pointer, so that sizeof gives the full length despite the zero byte inside;
// the case below takes one off for the closing zero.
constexpr char kRandomBytes[] = "\x13\x99 not a database at all, just some bytes \x00\x01\x02\xff";

// The bytes are the file's content, except for the word "truncated", which tells the test to build
// a real database and damage that.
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
      // 200 values of 50 characters make at least 10,000 bytes, so the database is larger than a
      // single page of 4096.
      for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(50, 'x'));
      store.Save();
    }
    // Fold the log into the main file, then cut it in half.
    std::filesystem::remove(File().string() + "-wal");
    // The side files must be gone as well, since SQLite would take newer pages from a leftover log
    // in place of the damaged ones.
    std::filesystem::remove(File().string() + "-shm");
    std::ifstream in(File(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // With more than 4096 bytes, at least 2048 are left after halving, so overwriting bytes 100 to
    // 299 stays inside the buffer.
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
  // The listener is in place just while the store opens, which is when damage is found and logged.
  // It refers to a local vector, so it is taken away again below.
  Log::SetListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  PrefsStore store(File());
  Log::SetListener({});
  EXPECT_TRUE(store.Keys().empty());
  auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  // The file set aside holds the same bytes as before, so nothing was repaired or cut on the way.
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

// A store that cannot be written plays on from memory and says why; what blocks it is left alone.
struct BlockedCase {
  const char* name;
  // Puts something at the store's path that keeps a database file from being opened or made there.
  std::function<void(const std::filesystem::path&)> block;
};

class PrefsStoreBlockedTest : public PrefsStoreTest,
                              public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(PrefsStoreBlockedTest, PlaysOnFromMemoryAndSaysWhy) {
  GetParam().block(File());
  PrefsStore store(File());
  EXPECT_FALSE(store.SavingProblem().empty());
  store.SetInt("level", 15);
  store.Save();
  EXPECT_EQ(store.GetInt("level"), 15);
  EXPECT_FALSE(store.TakeSavingNotice().empty());
  // The notice is handed over once, though the store still cannot save.
  EXPECT_TRUE(store.TakeSavingNotice().empty()) << "told once";
  EXPECT_TRUE(AsideFiles().empty());
  // This follows links, so for the dangling link it also shows that no database was made at the
  // far end.
  EXPECT_FALSE(std::filesystem::is_regular_file(File()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreBlockedTest,
    ::testing::Values(BlockedCase{"Directory",
                                  [](const auto& file) {
                                    // The folder has something in it, so it could not be removed
                                    // as an empty one.
                                    std::filesystem::create_directories(file / "inside");
                                  }},
                      BlockedCase{"DanglingLink",
                                  [](const auto& file) {
                                    // The folder "gone" does not exist, so opening the link cannot
                                    // create the file it points to.
                                    std::filesystem::create_symlink(
                                        file.parent_path() / "gone" / "prefs.db", file);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes past `bytes` in any file fail as they do on a full disk.
class FullDisk {
 public:
  // Lowers the soft limit on file size for the whole process. The signal is ignored first, because
  // by default SIGXFSZ would end the process instead of letting the write fail. The hard limit is
  // untouched, so the old soft limit can be put back.
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal does, so no write can meet the low limit with the deadly
  // default in force.
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit old_{};
};

TEST_F(PrefsStoreTest, FullDiskKeepsTheChangesAndSavesThemOnceThereIsRoom) {
  {
    PrefsStore store(File());
    store.SetInt("passed", 14);
    store.Save();
  }
  PrefsStore store(File());
  store.SetInt("passed", 15);
  {
    FullDisk full(1);
    store.Save();
    EXPECT_FALSE(store.SavingProblem().empty());
    // A change made after a failed save joins the 15 already waiting; both must reach the file
    // later.
    store.SetInt("gems", 50);
    store.Save();
  }
  EXPECT_FALSE(store.TakeSavingNotice().empty());
  // Two saves failed, but they count as one problem and give one notice.
  EXPECT_TRUE(store.TakeSavingNotice().empty()) << "told once";
  // Nothing is set again here: the store itself still holds what the failed saves could not write.
  store.Save();
  EXPECT_TRUE(store.SavingProblem().empty());
  // A second, read-only store looks at the file itself, while the first one is still open and
  // could answer from memory.
  EXPECT_EQ(PrefsStore(File(), PrefsStore::Access::ReadOnly).GetInt("passed"), 15);
  EXPECT_EQ(PrefsStore(File(), PrefsStore::Access::ReadOnly).GetInt("gems"), 50);
}

// The browser build copies the file into IndexedDB after each commit: the hook must run once per
// commit that reached the file, never for a save with nothing to write or one that failed; the
// commit counts as saved, and a problem reported from under the file goes, only once the hook
// answers that the copy is kept.
TEST_F(PrefsStoreTest, AfterCommitHookRunsOncePerCommitThatReachedTheFile) {
  std::vector<int> commits;
  PrefsStore::SetAfterCommit([&commits](int commit) { commits.push_back(commit); });
  {
    PrefsStore store(File());
    store.Save();
    EXPECT_TRUE(commits.empty()) << "nothing to write";
    store.SetInt("passed", 1);
    // The hook gets the commit's number, but the commit counts as saved after Kept is called with
    // that number. Until then LastCommit is 1 and SavedCommit 0.
    store.Save();
    ASSERT_EQ(commits, std::vector<int>{1});
    EXPECT_EQ(store.LastCommit(), 1);
    EXPECT_EQ(store.SavedCommit(), 0) << "in the file, not yet lasting";
    store.Kept(1);
    EXPECT_EQ(store.SavedCommit(), 1);
    store.ReportSavingProblem("the browser keeps no data");
    EXPECT_EQ(store.TakeSavingNotice(), "the browser keeps no data");
    store.SetInt("passed", 2);
    {
      FullDisk full(1);
      // The failed save uses up no number, so the next commit that works is 2 and not 3.
      store.Save();
    }
    EXPECT_EQ(commits.size(), 1u) << "a failed save reached nothing";
    store.Save();
    ASSERT_EQ(commits, (std::vector<int>{1, 2}));
    // Reaching the file is not enough to clear the reported problem while a hook is set; that
    // waits for Kept(2).
    EXPECT_FALSE(store.SavingProblem().empty()) << "the copy is not kept yet";
    EXPECT_EQ(store.SavedCommit(), 1);
    store.Kept(2);
    EXPECT_TRUE(store.SavingProblem().empty());
    EXPECT_EQ(store.SavedCommit(), 2);
    // The saved number does not go back: after Kept(2), an answer for 1 leaves it at 2.
    store.Kept(1);
    EXPECT_EQ(store.SavedCommit(), 2) << "a late answer for an older copy";
  }
  // The hook refers to the local vector and would outlive it, so it is removed before the test
  // ends.
  PrefsStore::SetAfterCommit({});
  EXPECT_EQ(PrefsStore(File(), PrefsStore::Access::ReadOnly).GetInt("passed"), 2);
  PrefsStore store(File());
  store.SetInt("passed", 3);
  store.Save();
  EXPECT_EQ(store.SavedCommit(), store.LastCommit()) << "with no hook the file is lasting";
  // Numbers start again with each store, so this is 1 although the file has had two commits
  // before.
  EXPECT_EQ(store.SavedCommit(), 1);
}

TEST_F(PrefsStoreTest, FullDiskAtStartPlaysOnFromMemory) {
  // Set up before the store, so even creating the database fails; being destroyed after it, the
  // limit also covers the closing.
  FullDisk full(1);
  PrefsStore store(File());
  EXPECT_FALSE(store.SavingProblem().empty());
  store.SetInt("passed", 1);
  store.Save();
  EXPECT_EQ(store.GetInt("passed"), 1);
}

// Sets a few stored levels, closes the store (folding its log into the file) and overwrites
// `bytes` of the given page.
void DamagePage(const std::filesystem::path& file, int page, int bytes) {
  {
    PrefsStore store(file);
    for (int i = 1; i <= 14; ++i) store.SetInt("level." + std::to_string(i), 3);
    store.Save();
  }
  // Pages still in a log would be read in place of the damaged one, and the damage would go
  // unseen.
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  // Pages are counted from 1 and are 4096 bytes long, so page 3 starts at byte 8192.
  io.seekp(static_cast<std::streamoff>(page - 1) * 4096);
  io.write(std::string(static_cast<std::size_t>(bytes), '\xAB').data(), bytes);
}

TEST_F(PrefsStoreTest, DamagedKeyIndexIsFoundAtOpenAndTheValuesMoveToAFreshFile) {
  // With page 3 damaged the rows themselves can still be read, so the 14 levels are carried over
  // instead of lost.
  DamagePage(File(), 3, 200);
  {
    PrefsStore store(File());
    // Checked before the first read or save, as the damage must be found on opening and not at
    // some later write.
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_TRUE(store.SavingProblem().empty());
    EXPECT_EQ(store.Keys().size(), 14u);
    store.SetInt("level.15", 3);
    store.Save();
    EXPECT_TRUE(store.SavingProblem().empty());
  }
  PrefsStore reopened(File());
  EXPECT_EQ(reopened.Keys().size(), 15u);
  EXPECT_EQ(reopened.GetInt("level.15"), 3);
  // Still one file: the replacement opened without being taken for damaged.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(PrefsStoreTest, TableOfTheWrongShapeIsSetAside) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // A sound database that SQLite opens without complaint, but its table has no column for a
    // value, so the store cannot use it.
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
  }
  PrefsStore store(File());
  EXPECT_EQ(AsideFiles().size(), 1u);
  EXPECT_TRUE(store.SavingProblem().empty());
  store.SetInt("fresh", 1);
  store.Save();
  EXPECT_EQ(PrefsStore(File(), PrefsStore::Access::ReadOnly).GetInt("fresh"), 1);
}

TEST_F(PrefsStoreTest, SecondCopyReadsButNeverWritesAndSaysSo) {
  PrefsStore first(File());
  first.SetInt("passed", 17);
  first.Save();
  {
    PrefsStore second(File());
    // The first store is still open and holds the right to write; the second finds that out on
    // opening and says so.
    EXPECT_NE(second.SavingProblem().find("another copy"), std::string::npos);
    EXPECT_EQ(second.GetInt("passed"), 17);
    second.SetInt("passed", 15);
    // This save must leave the file alone, or it would put 15 over the 17 of the first store.
    second.Save();
  }
  EXPECT_EQ(PrefsStore(File(), PrefsStore::Access::ReadOnly).GetInt("passed"), 17);
  first.SetInt("passed", 18);
  first.Save();
  EXPECT_TRUE(first.SavingProblem().empty());
}

TEST_F(PrefsStoreTest, ReadOnlyAccessReportsDamageAndChangesNothing) {
  std::string bytes(5000, 'z');
  {
    std::ofstream out(File(), std::ios::binary);
    out << bytes;
  }
  // Read-only access may not move the file or start a new one, so damage is thrown to the caller.
  // The checks below show the bytes are unchanged and nothing was set aside.
  EXPECT_THROW(PrefsStore(File(), PrefsStore::Access::ReadOnly), PrefsStore::Damaged);
  EXPECT_TRUE(AsideFiles().empty());
  std::ifstream in(File(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(PrefsStoreTest, DefaultStoreOpensReplacesAndCloses) {
  EXPECT_FALSE(PrefsStore::HasDefault());
  EXPECT_THROW(PrefsStore::Default(), std::logic_error);
  PrefsStore::OpenDefault(File());
  ASSERT_TRUE(PrefsStore::HasDefault());
  PrefsStore::Default().SetInt("x", 4);
  // Opening another default closes this one without saving, so the value has to be saved first to
  // be found again below.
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
