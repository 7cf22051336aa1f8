#include "engine/base/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fmt/chrono.h>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace tarvex::engine {

namespace {

struct DefaultState {
  std::unique_ptr<PrefsStore> store;
};

std::unique_ptr<PrefsStore>& DefaultStore() {
  return GameContext::Current().Get<DefaultState>().store;
}

std::function<void(int)>& AfterCommit() {
  static std::function<void(int)> hook;
  return hook;
}

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

struct SqliteError : std::runtime_error {
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
  int code;
};

int Code(sqlite3* db) { return db ? sqlite3_errcode(db) : SQLITE_NOMEM; }

// Only a file that is not a database, or a damaged one, is replaced; a locked or unreadable
// store is an error, so a second running copy of the game can never wipe the first one's data.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace

struct PrefsStore::Db {
  sqlite3* handle = nullptr;
  ~Db() { Close(); }
  void Close() {
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }
  [[noreturn]] void Fail() const { throw SqliteError(Code(handle), Message(handle)); }
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string text = error ? error : Message(handle);
      sqlite3_free(error);
      throw SqliteError(Code(handle), text);
    }
  }
  // The first column of every row of a query that takes no parameters.
  std::vector<std::string> Column(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail();
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Fail();
    return rows;
  }
  // A file whose pages or table do not read as this store's is damage, found here rather than
  // by the first save that touches the broken page.
  void Check() {
    auto problems = Column("PRAGMA quick_check");
    if (problems.empty() || problems.front() != "ok") {
      throw SqliteError(SQLITE_CORRUPT,
                        "integrity check: " + (problems.empty() ? "no answer" : problems.front()));
    }
    auto columns = Column("SELECT name FROM pragma_table_info('prefs')");
    if (columns.empty()) return;
    for (const char* needed : {"key", "type", "value"}) {
      if (std::find(columns.begin(), columns.end(), needed) == columns.end()) {
        throw SqliteError(SQLITE_CORRUPT, fmt::format("the prefs table has no {} column", needed));
      }
    }
  }
  // Opens the file, checks it, makes sure the table exists and reads every row into `values`.
  void OpenAndLoad(const std::filesystem::path& file, std::map<std::string, Value>& values,
                   bool readOnly, bool check = true) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) Fail();
    sqlite3_busy_timeout(handle, 2000);
    if (!readOnly) {
      // SQLite falls back to reading a file it may not write; such a store cannot save.
      if (sqlite3_db_readonly(handle, "main") == 1) {
        throw SqliteError(SQLITE_READONLY, "the file is read-only");
      }
      Exec("PRAGMA journal_mode=WAL");
      // A commit reaches the operating system before Save returns, so it survives the game
      // crashing or being killed; waiting for the disk as well (FULL) cost up to 30 ms on the
      // main thread at every screen start. The WAL keeps the file whole across a power cut.
      Exec("PRAGMA synchronous=NORMAL");
    }
    if (check) Check();
    values.clear();
    if (Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").empty()) {
      if (!readOnly) {
        Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
      }
      return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
      Fail();
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(keyText ? keyText : "", sqlite3_column_bytes(stmt, 0));
      switch (static_cast<ValueType>(sqlite3_column_int(stmt, 1))) {
        case ValueType::Int:
          values[key] = static_cast<int>(sqlite3_column_int64(stmt, 2));
          break;
        case ValueType::Float:
          values[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
          break;
        case ValueType::String: {
          const void* blob = sqlite3_column_blob(stmt, 2);
          int size = sqlite3_column_bytes(stmt, 2);
          values[key] = std::string(static_cast<const char*>(blob), blob ? size : 0);
          break;
        }
        default:
          Log::Warning("Preferences {}: skipping key \"{}\" of unknown type", file.string(), key);
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Fail();
  }
};

PrefsStore::PrefsStore(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access), db_(new Db) {
  if (access_ == Access::ReadWrite) {
    Open();
    return;
  }
  try {
    db_->OpenAndLoad(file_, values_, true);
  } catch (const SqliteError& e) {
    if (IsDamage(e.code)) {
      throw Damaged(fmt::format("preferences file {} is damaged: {}", file_.string(), e.what()));
    }
    throw std::runtime_error(
        fmt::format("cannot read preferences file {}: {}", file_.string(), e.what()));
  }
  db_->Close();
}

void PrefsStore::Open() {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (!Lock()) {
    StopSaving(fmt::format("another copy of the game is using {}", file_.string()));
  } else {
    try {
      db_->OpenAndLoad(file_, values_, false);
      return;
    } catch (const SqliteError& e) {
      db_->Close();
      if (!IsDamage(e.code)) {
        StopSaving(e.what());
      } else if (Rebuild(e.what())) {
        return;
      }
    }
  }
  // Play on from memory with whatever can still be read.
  try {
    db_->OpenAndLoad(file_, values_, true);
  } catch (const std::exception&) {
    values_.clear();
  }
  db_->Close();
}

// A damaged file often still reads row by row (a broken index, a torn page): what it gives goes
// into the fresh file that replaces it.
bool PrefsStore::Rebuild(const std::string& why) {
  std::map<std::string, Value> rescued;
  try {
    db_->OpenAndLoad(file_, rescued, true, false);
  } catch (const std::exception&) {
    // Keep what was read before the damage stopped the reading.
  }
  try {
    SetAside(why);
    std::map<std::string, Value> none;
    db_->OpenAndLoad(file_, none, false);
  } catch (const std::exception& e) {
    db_->Close();
    StopSaving(fmt::format("{}; no fresh file: {}", why, e.what()));
    values_ = std::move(rescued);
    return false;
  }
  if (!rescued.empty()) {
    Log::Warning("Preferences {}: {} values read back from the damaged file", file_.string(),
                 rescued.size());
  }
  values_ = std::move(rescued);
  WriteEverything();
  return true;
}

void PrefsStore::WriteEverything() {
  clearAll_ = true;
  pending_.clear();
  for (const auto& [key, value] : values_) pending_[key] = value;
  try {
    Commit();
  } catch (const SqliteError& e) {
    StopSaving(e.what());
  }
}

// One writer per store file: a second copy of the game saving over the first would move the
// player's progress backwards.
bool PrefsStore::Lock() {
  auto lockFile = file_;
  lockFile += ".lock";
  lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot hold the lock cannot hold the store either; opening it says why.
  if (lockFd_ < 0) return true;
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  int error = errno;
  ::close(lockFd_);
  lockFd_ = -1;
  return error != EWOULDBLOCK;
}

void PrefsStore::SetAside(const std::string& why) {
  db_->Close();
  auto stamp =
      fmt::format("{:%Y%m%d-%H%M%S}",
                  std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  auto aside = file_;
  aside += ".corrupt-" + stamp;
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += fmt::format(".corrupt-{}-{}", stamp, n);
  }
  std::filesystem::rename(file_, aside);
  Log::Error("Preferences file {} is damaged ({}); moved it to {} and starting fresh",
             file_.string(), why, aside.string());
  // The write-ahead log and index belong to the damaged file; keep them beside it.
  for (const char* suffix : {"-wal", "-shm"}) {
    auto side = file_;
    side += suffix;
    std::error_code ec;
    if (std::filesystem::exists(side, ec)) {
      auto sideAside = aside;
      sideAside += suffix;
      std::filesystem::rename(side, sideAside, ec);
    }
  }
}

void PrefsStore::StopSaving(const std::string& why) {
  if (!problem_.empty()) return;
  problem_ = why;
  problemTold_ = false;
  Log::Error("Preferences {}: progress cannot be saved ({}); playing on from memory",
             file_.string(), why);
}

std::string PrefsStore::TakeSavingNotice() {
  if (problem_.empty() || problemTold_) return {};
  problemTold_ = true;
  return problem_;
}

PrefsStore::~PrefsStore() {
  db_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
}

PrefsStore& PrefsStore::Default() {
  auto& store = DefaultStore();
  if (!store) throw std::logic_error("no preferences store is open");
  return *store;
}

void PrefsStore::OpenDefault(const std::optional<std::filesystem::path>& file) {
  auto& store = DefaultStore();
  store.reset();
  if (file) store = std::make_unique<PrefsStore>(*file);
}

bool PrefsStore::HasDefault() { return DefaultStore() != nullptr; }

std::unique_ptr<PrefsStore> PrefsStore::TakeDefault() { return std::move(DefaultStore()); }

void PrefsStore::SetDefault(std::unique_ptr<PrefsStore> store) {
  DefaultStore() = std::move(store);
}

void PrefsStore::SetAfterCommit(std::function<void(int)> hook) { AfterCommit() = std::move(hook); }

void PrefsStore::Kept(int commit) {
  if (commit <= saved_) return;
  saved_ = commit;
  if (!problem_.empty()) {
    Log::Info("Preferences {}: saving works again", file_.string());
    problem_.clear();
  }
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PrefsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  pending_[key] = std::nullopt;
}

void PrefsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PrefsStore::Save() {
  if (access_ == Access::ReadOnly || !db_->handle) return;
  if (!clearAll_ && pending_.empty()) return;
  Trace::Span span("store save");
  try {
    Commit();
  } catch (const SqliteError& e) {
    if (!IsDamage(e.code)) {
      // A full or read-only disk may come back; the changes stay pending for the next Save().
      StopSaving(e.what());
      return;
    }
    // Memory holds every value, so the fresh file gets all of them.
    try {
      SetAside(e.what());
      std::map<std::string, Value> none;
      db_->OpenAndLoad(file_, none, false);
    } catch (const std::exception& fresh) {
      db_->Close();
      StopSaving(fmt::format("{}; no fresh file: {}", e.what(), fresh.what()));
      return;
    }
    WriteEverything();
  }
}

void PrefsStore::Commit() {
  sqlite3* db = db_->handle;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  try {
    db_->Exec("BEGIN IMMEDIATE");
    if (clearAll_) db_->Exec("DELETE FROM prefs");
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)",
                           -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr) !=
            SQLITE_OK) {
      db_->Fail();
    }
    for (const auto& [key, value] : pending_) {
      sqlite3_stmt* stmt = value ? upsert : remove;
      sqlite3_reset(stmt);
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (value) {
        sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
        if (const int* i = std::get_if<int>(&*value)) {
          sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
          sqlite3_bind_double(stmt, 3, *f);
        } else {
          const auto& s = std::get<std::string>(*value);
          // A blob keeps every byte, including NULs and invalid UTF-8.
          sqlite3_bind_blob(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) db_->Fail();
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    db_->Exec("COMMIT");
  } catch (const SqliteError&) {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  pending_.clear();
  clearAll_ = false;
  ++commits_;
  if (AfterCommit()) {
    AfterCommit()(commits_);
  } else {
    Kept(commits_);
  }
}

std::optional<PrefsStore::ValueType> PrefsStore::TypeOf(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<ValueType>(it->second.index());
}

std::optional<PrefsStore::Value> PrefsStore::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace tarvex::engine
