#include "engine/base/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fmt/chrono.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace tarvex::engine {

namespace {

std::unique_ptr<PrefsStore>& DefaultStore() {
  static std::unique_ptr<PrefsStore> store;
  return store;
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
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string text = error ? error : Message(handle);
      sqlite3_free(error);
      throw SqliteError(Code(handle), text);
    }
  }
  // Opens the file, makes sure the table exists and reads every row into `values`.
  void OpenAndLoad(const std::filesystem::path& file, std::map<std::string, Value>& values) {
    if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      throw SqliteError(Code(handle), Message(handle));
    }
    sqlite3_busy_timeout(handle, 2000);
    Exec("PRAGMA journal_mode=WAL");
    // A commit reaches the operating system before Save returns, so it survives the game
    // crashing or being killed; waiting for the disk as well (FULL) cost up to 30 ms on the
    // main thread at every screen start. The WAL keeps the file whole across a power cut.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
      throw SqliteError(Code(handle), Message(handle));
    }
    int rc;
    values.clear();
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
    if (rc != SQLITE_DONE) throw SqliteError(Code(handle), Message(handle));
  }
};

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)), db_(new Db) {
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
  try {
    db_->OpenAndLoad(file_, values_);
    return;
  } catch (const SqliteError& e) {
    db_->Close();
    if (!IsDamage(e.code)) {
      throw std::runtime_error(
          fmt::format("cannot open preferences file {}: {}", file_.string(), e.what()));
    }
    auto stamp =
        fmt::format("{:%Y%m%d-%H%M%S}",
                    std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    auto aside = file_;
    aside += ".corrupt-" + stamp;
    for (int n = 2; std::filesystem::exists(aside); ++n) {
      aside = file_;
      aside += fmt::format(".corrupt-{}-{}", stamp, n);
    }
    Log::Error("Preferences file {} is damaged ({}); moved it to {} and starting fresh",
               file_.string(), e.what(), aside.string());
    std::filesystem::rename(file_, aside);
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
  db_->OpenAndLoad(file_, values_);
}

PrefsStore::~PrefsStore() = default;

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
  if (!clearAll_ && pending_.empty()) return;
  Trace::Span span("store save");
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
      throw std::runtime_error(Message(db));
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
      if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(Message(db));
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    db_->Exec("COMMIT");
    pending_.clear();
    clearAll_ = false;
  } catch (const std::exception& e) {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The changes stay pending, so the next Save() tries them again.
    Log::Error("Preferences {}: saving failed: {}", file_.string(), e.what());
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
