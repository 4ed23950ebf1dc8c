#include "platform/storage/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// How long a commit or the open waits for another process's lock (a second copy of the game).
constexpr int kBusyTimeoutMs = 250;

struct Problem {
  std::string reason;
  int code = SQLITE_OK;  // the SQLite result that stopped the open
  bool damaged = false;  // the file itself is at fault: move it aside and start afresh
};

int Primary(int rc) { return rc & 0xff; }

bool IsDamage(int rc) { return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB; }

std::string Reason(sqlite3* db, int rc) {
  std::string r = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return r.empty() ? sqlite3_errstr(rc) : r;
}

std::string Column(sqlite3_stmt* s, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return p ? std::string(p, std::size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// Moves the store and its WAL/journal sidecars aside together: a stale -wal left beside a new
// file of the same name would be replayed into it.
fs::path MoveStoreAside(const fs::path& file) {
  fs::path aside = MoveAside(file);
  if (aside.empty()) return aside;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file;
    side += suffix;
    std::error_code ec;
    if (!fs::exists(side, ec)) continue;
    fs::path to = aside;
    to += suffix;
    fs::rename(side, to, ec);
    if (ec) fs::remove(side, ec);
  }
  return aside;
}

}  // namespace

// How a connection opens its file.
enum class Access {
  ReadWrite,
  ReadOnly,   // nothing written, but the WAL and its index must be usable
  Immutable,  // a plain read of the main file, for a folder where not even the WAL index can be made
};

// The SQLite connection and the statements a commit needs, prepared once.
struct PrefStore::Db {
  sqlite3* conn = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* syncFull = nullptr;
  sqlite3_stmt* syncNormal = nullptr;

  ~Db() {
    for (sqlite3_stmt* s : {upsert, begin, commit, rollback, syncFull, syncNormal}) sqlite3_finalize(s);
    if (conn) sqlite3_close(conn);
  }

  // Opens, checks and loads `file`. On failure returns null with the problem filled in; `out`
  // then holds whatever could be read. A read-only connection is returned only to be closed.
  static std::unique_ptr<Db> Open(const fs::path& file, Access access, Map& out, Problem& p);

  // Runs a prepared statement that returns no rows.
  static int Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  }

 private:
  bool Fail(int rc, Problem& p, const std::string& what) {
    p.reason = what + ": " + Reason(conn, rc);
    p.code = rc;
    p.damaged = IsDamage(rc);
    return false;
  }
  bool Exec(const char* sql, Problem& p) {
    char* err = nullptr;
    int rc = sqlite3_exec(conn, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK || Fail(rc, p, sql);
  }
  bool Prepare(const char* sql, sqlite3_stmt** s, Problem& p) {
    int rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(rc, p, std::string("prepare ") + sql);
    // Our statements only fail to prepare on a database shaped differently from ours.
    if (Primary(rc) == SQLITE_ERROR) p.damaged = true;
    return false;
  }
  bool Check(Problem& p, bool& exists);
  bool Setup(const fs::path& file, bool exists, Problem& p);
  bool CheckSchema(bool& exists, Problem& p);
  bool Load(const fs::path& file, Map& out, Problem& p);
  static void ReadRow(sqlite3_stmt* s, const fs::path& file, Map& out);

 public:
  static Map Salvage(const fs::path& file);
};

std::unique_ptr<PrefStore::Db> PrefStore::Db::Open(const fs::path& file, Access access, Map& out,
                                                   Problem& p) {
  auto db = std::make_unique<Db>();
  std::string name = file.string();
  int flags = SQLITE_OPEN_EXRESCODE;
  if (access == Access::ReadWrite) {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    flags |= SQLITE_OPEN_READONLY;
  }
  if (access == Access::Immutable) {
    // A URI, with the path's own '%', '?' and '#' escaped so that they cannot read as URI syntax.
    name.clear();
    for (unsigned char ch : "file:" + file.string()) {
      if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", ch);
        name += hex;
      } else {
        name += char(ch);
      }
    }
    name += "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(name.c_str(), &db->conn, flags, nullptr);
  if (rc != SQLITE_OK) {
    db->Fail(rc, p, "open");
    // Only something that is not a file at all (a folder) is in the way; a file that cannot be
    // opened (no permission, too many open files) may hold the player's progress intact.
    std::error_code ec;
    if (Primary(rc) == SQLITE_CANTOPEN && fs::exists(file, ec) && !fs::is_regular_file(file, ec))
      p.damaged = true;
    return nullptr;
  }
  // Until the file has passed its checks, closing must not fold a -wal into it or delete it:
  // a damaged store is kept exactly as found.
  sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  bool exists = false;
  if (!db->Check(p, exists)) return nullptr;
  if (access != Access::ReadWrite) {
    if (exists && !db->Load(file, out, p)) return nullptr;
    return db;
  }
  if (!db->Setup(file, exists, p) || !db->Load(file, out, p)) return nullptr;
  if (sqlite3_db_readonly(db->conn, "main") == 1) {
    p.reason = "the file is read-only";
    return nullptr;
  }
  sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return db;
}

// Looks before changing anything: a file that turns out not to be ours is moved aside as found.
// The first read is where garbage fails, with NOTADB.
bool PrefStore::Db::Check(Problem& p, bool& exists) {
  sqlite3_busy_timeout(conn, kBusyTimeoutMs);
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, p, "quick_check");
  std::string verdict;
  int rows = 0;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (rows++ == 0) verdict = Column(s, 0);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Fail(rc, p, "quick_check");
  if (rows != 1 || verdict != "ok") {
    p.reason = "integrity check failed: " + verdict;
    p.damaged = true;
    return false;
  }
  return CheckSchema(exists, p);
}

bool PrefStore::Db::Setup(const fs::path& file, bool exists, Problem& p) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(conn, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  std::string mode = rc == SQLITE_ROW ? Column(s, 0) : std::string();
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) return Fail(rc, p, "journal_mode");
  if (mode != "wal") Log::Warning("prefs: " + file.string() + " runs in journal mode " + mode + ", not wal");
  if (!Exec("PRAGMA synchronous=NORMAL", p)) return false;
  // v has no declared type on purpose: no affinity, so each value keeps the type it was bound with.
  if (!exists && !Exec("CREATE TABLE prefs(k TEXT PRIMARY KEY NOT NULL, v) WITHOUT ROWID", p)) return false;

  return Prepare("INSERT INTO prefs(k,v) VALUES(?1,?2) ON CONFLICT(k) DO UPDATE SET v=excluded.v", &upsert,
                 p) &&
         Prepare("BEGIN IMMEDIATE", &begin, p) && Prepare("COMMIT", &commit, p) &&
         Prepare("ROLLBACK", &rollback, p) && Prepare("PRAGMA synchronous=FULL", &syncFull, p) &&
         Prepare("PRAGMA synchronous=NORMAL", &syncNormal, p);
}

// Is this our table, or an empty file to put it in? `exists` says whether the table is there.
bool PrefStore::Db::CheckSchema(bool& exists, Problem& p) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(conn, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1,
                              &s, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, p, "read schema");
  bool hasPrefs = false;
  std::string other;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string type = Column(s, 0), name = Column(s, 1);
    if (type == "table" && name == "prefs")
      hasPrefs = true;
    else if (other.empty())
      other = type + " " + name;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Fail(rc, p, "read schema");

  exists = hasPrefs;
  if (!hasPrefs) {
    if (other.empty()) return true;
    p.reason = "not a preference store (holds " + other + ", no prefs table)";
    p.damaged = true;
    return false;
  }

  // Same columns as we create, or the values would be converted or the upsert would not apply.
  rc = sqlite3_prepare_v2(conn, "PRAGMA table_info(prefs)", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, p, "read schema");
  int columns = 0;
  bool good = true;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::string name = Column(s, 1), type = Column(s, 2);
    int pk = sqlite3_column_int(s, 5);
    ++columns;
    if (name == "k")
      good = good && pk == 1 && sqlite3_stricmp(type.c_str(), "TEXT") == 0;
    else if (name == "v")
      good = good && pk == 0 && type.empty();
    else
      good = false;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return Fail(rc, p, "read schema");
  if (!good || columns != 2) {
    p.reason = "prefs table has an unexpected shape";
    p.damaged = true;
    return false;
  }
  return true;
}

bool PrefStore::Db::Load(const fs::path& file, Map& out, Problem& p) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(conn, "SELECT k, v FROM prefs", -1, &s, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, p, "load");
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) ReadRow(s, file, out);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE || Fail(rc, p, "load");
}

void PrefStore::Db::ReadRow(sqlite3_stmt* s, const fs::path& file, Map& out) {
  {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      Log::Warning("prefs: ignoring a key that is not text in " + file.string());
      return;
    }
    std::string key = Column(s, 0);
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        constexpr sqlite3_int64 lo = std::numeric_limits<std::int32_t>::min();
        constexpr sqlite3_int64 hi = std::numeric_limits<std::int32_t>::max();
        if (v < lo || v > hi) {
          Log::Warning("prefs: \"" + key + "\" holds " + std::to_string(v) +
                       ", beyond a 32-bit int; clamped");
          v = v < lo ? lo : hi;
        }
        out.insert_or_assign(std::move(key), std::int32_t(v));
        break;
      }
      case SQLITE_FLOAT:
        out.insert_or_assign(std::move(key), float(sqlite3_column_double(s, 1)));
        break;
      case SQLITE_TEXT:
        out.insert_or_assign(std::move(key), Column(s, 1));
        break;
      case SQLITE_NULL:
        // SQLite stores a NaN double as NULL, and a NaN float is the only thing we write that way.
        out.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        break;
      default:
        Log::Warning("prefs: ignoring \"" + key + "\" in " + file.string() + ": not an int, float or string");
        break;
    }
  }
}

// What rows a damaged store still gives, read without changing it: a scan in key order up to
// the first bad page, then one from the other end up to it.
PrefStore::Map PrefStore::Db::Salvage(const fs::path& file) {
  Map rows;
  sqlite3* c = nullptr;
  if (sqlite3_open_v2(file.c_str(), &c, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr) == SQLITE_OK) {
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const char* sql : {"SELECT k, v FROM prefs ORDER BY k", "SELECT k, v FROM prefs ORDER BY k DESC"}) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(c, sql, -1, &s, nullptr) != SQLITE_OK) break;
      while (sqlite3_step(s) == SQLITE_ROW) ReadRow(s, file, rows);
      sqlite3_finalize(s);
    }
  }
  sqlite3_close(c);
  return rows;
}

// ---------------------------------------------------------------- PrefStore

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() { Close(); }

bool PrefStore::Open(const fs::path& file) {
  Close();
  values_.clear();
  pending_.clear();
  failing_ = false;
  syncNext_ = false;
  readOnly_ = false;
  memoryOnly_.clear();
  file_ = file;

  std::error_code ec;
  fs::path wal = file;
  wal += "-wal";
  bool wasEmpty = fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 &&
                  !(fs::exists(wal, ec) && fs::file_size(wal, ec) > 0);
  Problem p;
  Map loaded;
  db_ = Db::Open(file, Access::ReadWrite, loaded, p);
  if (db_) {
    values_ = std::move(loaded);
    if (wasEmpty)
      Log::Warning("prefs: " + file.string() + " was empty (0 bytes); started a fresh store in it");
    return true;
  }
  if (p.damaged) {
    Recover(p.reason);
    return db_ != nullptr;
  }
  LoadReadOnly(p.reason);
  return false;
}

// The file may well be intact (no permission, a read-only folder, another copy of the game
// holding it): never move or change it, read what can be read, and run on memory. The next
// launch that can open it finds everything.
void PrefStore::LoadReadOnly(const std::string& why) {
  std::error_code ec;
  Problem p;
  Map loaded;
  bool read = false;
  if (fs::is_regular_file(file_, ec)) {
    read = Db::Open(file_, Access::ReadOnly, loaded, p) != nullptr;
    // Not even the WAL index can be made in a read-only folder, or on a disk with no room left:
    // read the main file as it stands.
    int why = Primary(p.code);
    if (!read &&
        (why == SQLITE_READONLY || why == SQLITE_CANTOPEN || why == SQLITE_IOERR || why == SQLITE_FULL)) {
      loaded.clear();
      p = {};
      read = Db::Open(file_, Access::Immutable, loaded, p) != nullptr;
    }
  }
  if (read) {
    values_ = std::move(loaded);
    readOnly_ = true;
    memoryOnly_ = "cannot write " + file_.string() + ": " + why;
    Log::Error("prefs: cannot write " + file_.string() + " (" + why + "); loaded it read-only (" +
               std::to_string(values_.size()) +
               " values), playing on memory only: changes will not be saved");
  } else {
    memoryOnly_ = "cannot open " + file_.string() + ": " + why;
    Log::Error("prefs: cannot open " + file_.string() + " (" + why +
               "); left it as it is, playing on memory only: changes will not be saved");
  }
}

void PrefStore::Recover(const std::string& why) {
  CloseDb();
  Map rescued = Db::Salvage(file_);
  fs::path aside = MoveStoreAside(file_);
  if (aside.empty()) {
    memoryOnly_ = file_.string() + " is damaged and could not be moved aside";
    Log::Error("prefs: " + file_.string() + " is damaged (" + why +
               ") and could not be moved aside; keeping preferences in memory only");
    return;
  }
  Log::Error("prefs: " + file_.string() + " is damaged (" + why + "); moved it to " + aside.string() +
             " and started a fresh store");
  Problem p;
  Map fresh;
  db_ = Db::Open(file_, Access::ReadWrite, fresh, p);
  if (!db_) {
    memoryOnly_ = "cannot start a fresh store at " + file_.string() + ": " + p.reason;
    Log::Error("prefs: cannot start a fresh store at " + file_.string() + " (" + p.reason +
               "); keeping preferences in memory only");
    return;
  }
  CarryOver(std::move(rescued));
  // Whatever the game holds now goes into the fresh file with the next commit.
  for (auto& [key, value] : values_) pending_.insert(key);
}

// Rows read from a damaged store; what the game already holds in memory is newer.
void PrefStore::CarryOver(Map rescued) {
  std::vector<std::string> kept;
  for (auto& [key, value] : rescued)
    if (values_.try_emplace(key, std::move(value)).second) kept.push_back(key);
  if (rescued.empty()) {
    Log::Warning("prefs: no row of the damaged store could be read");
    return;
  }
  std::sort(kept.begin(), kept.end());
  // The first few by name is enough to see what survived; a long list would flood the log.
  constexpr std::size_t kListed = 12;
  std::string list;
  for (std::size_t i = 0; i < kept.size() && i < kListed; ++i) list += (i ? ", " : "") + kept[i];
  if (kept.size() > kListed) list += " and " + std::to_string(kept.size() - kListed) + " more";
  Log::Warning("prefs: carried over " + std::to_string(kept.size()) + " values from the damaged store" +
               (list.empty() ? std::string() : ": " + list));
}

void PrefStore::CloseDb() { db_.reset(); }

void PrefStore::Close() {
  if (!db_) return;
  Commit();
  CloseDb();
}

bool PrefStore::Commit() { return CommitPending(true); }
bool PrefStore::CommitAll() { return CommitPending(false); }

bool PrefStore::CommitPending(bool inPieces) {
  if (pending_.empty()) {
    syncNext_ = false;  // the milestone wrote nothing new
    return true;
  }
  if (!db_) {
    pending_.clear();  // memory only: nowhere to write
    return false;
  }
  std::string error;
  int code = SQLITE_OK;
  std::vector<std::string> all(pending_.begin(), pending_.end());
  if (!CommitOnce(all, &error, &code) && IsDamage(code)) {
    Recover(error);
    if (db_) CommitOnce(std::vector<std::string>(pending_.begin(), pending_.end()), &error, &code);
  }
  // Smaller transactions help a disk short of room; a lock or a read-only file they would only
  // wait on again.
  bool shortOfRoom = Primary(code) == SQLITE_FULL || Primary(code) == SQLITE_IOERR;
  if (!pending_.empty() && db_ && inPieces && shortOfRoom) CommitInPieces(&error);
  if (!pending_.empty()) {
    if (!db_) {
      pending_.clear();
    } else if (!failing_) {
      Log::Error("prefs: cannot save to " + file_.string() + " (" + error + "); will retry");
      failing_ = true;
    }
    return false;
  }
  if (failing_) Log::Warning("prefs: saving to " + file_.string() + " works again");
  failing_ = false;
  return true;
}

// The numbers in one transaction (they are small, and every milestone is one), then each text on
// its own, shortest first.
void PrefStore::CommitInPieces(std::string* error) {
  std::vector<std::string> numbers;
  std::vector<std::pair<std::size_t, std::string>> texts;
  for (const std::string& key : pending_) {
    const Value& v = values_.find(key)->second;
    if (auto* str = std::get_if<std::string>(&v))
      texts.emplace_back(key.size() + str->size(), key);
    else
      numbers.push_back(key);
  }
  std::sort(texts.begin(), texts.end());
  int code = SQLITE_OK;
  std::string why;
  if (!numbers.empty() && !CommitOnce(numbers, &why, &code)) *error = why;
  for (auto& [size, key] : texts)
    if (!CommitOnce({key}, &why, &code)) *error = why;
}

bool PrefStore::CommitOnce(const std::vector<std::string>& keys, std::string* error, int* code) {
  sqlite3* c = db_->conn;
  // synchronous=FULL fsyncs the WAL at this commit; it cannot change inside a transaction.
  bool sync = syncNext_;
  if (sync && Db::Run(db_->syncFull) != SQLITE_DONE) sync = false;
  auto fail = [&](sqlite3_stmt* s, int rc, const char* what) {
    *error = std::string(what) + ": " + Reason(c, rc);
    *code = rc;
    sqlite3_reset(s);
    if (!sqlite3_get_autocommit(c)) Db::Run(db_->rollback);
    if (sync) Db::Run(db_->syncNormal);
    return false;
  };
  int rc = Db::Run(db_->begin);
  if (rc != SQLITE_DONE) return fail(db_->begin, rc, "begin");

  sqlite3_stmt* u = db_->upsert;
  for (const std::string& key : keys) {
    const Value& v = values_.find(key)->second;
    sqlite3_bind_text(u, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (auto* i = std::get_if<std::int32_t>(&v))
      sqlite3_bind_int64(u, 2, *i);
    else if (auto* f = std::get_if<float>(&v))
      sqlite3_bind_double(u, 2, double(*f));
    else {
      const auto& str = std::get<std::string>(v);
      sqlite3_bind_text(u, 2, str.data(), int(str.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(u);
    sqlite3_reset(u);
    if (rc != SQLITE_DONE) return fail(u, rc, "write");
  }
  sqlite3_clear_bindings(u);  // the bound texts point into our strings

  rc = Db::Run(db_->commit);
  if (rc != SQLITE_DONE) return fail(db_->commit, rc, "commit");
  if (sync) Db::Run(db_->syncNormal);
  for (const std::string& key : keys) pending_.erase(key);
  ++commits_;
  if (sync) {
    ++syncedCommits_;
    syncNext_ = false;
  }
  return true;
}

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (auto& [key, value] : values_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

PrefType PrefStore::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return PrefType::None;
  switch (v->index()) {
    case 0:
      return PrefType::Int;
    case 1:
      return PrefType::Float;
    default:
      return PrefType::String;
  }
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string PrefStore::GetString(std::string_view key, const std::string& fallback) const {
  const Value* v = Find(key);
  auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : fallback;
}

void PrefStore::SetInt(std::string_view key, int value) { Set(key, std::int32_t(value)); }
void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    // Rewriting the same value (many writers do, every launch) costs no disk write.
    const Value& old = it->second;
    bool same = old.index() == value.index();
    if (same) {
      if (auto* f = std::get_if<float>(&value))
        same = std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(old));
      else
        same = old == value;
    }
    if (same) return;
    it->second = std::move(value);
  }
  if (!pending_.contains(key)) pending_.insert(it->first);
}

// ---------------------------------------------------------------- PrefsSystem

PrefsSystem::PrefsSystem() { store_.Open(DataFolder() / "prefs.sqlite"); }
PrefsSystem::PrefsSystem(Engine&) : PrefsSystem() {}
PrefsSystem::PrefsSystem(const fs::path& file) { store_.Open(file); }
PrefsSystem::~PrefsSystem() { store_.Close(); }  // catches writes made after Shutdown (OnDestroy hooks)

void PrefsSystem::EndFrame() {
  if (store_.dirty()) store_.Commit();
}
void PrefsSystem::SceneUnloading() {
  if (store_.dirty()) store_.Commit();
}
void PrefsSystem::Shutdown() {
  if (store_.dirty()) store_.Commit();
}

// ---------------------------------------------------------------- Prefs

namespace {
PrefStore& Store() { return Engine::Current().Service<PrefsSystem>().store(); }
}  // namespace

int Prefs::GetInt(const std::string& key) { return Store().GetInt(key, 0); }
int Prefs::GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float Prefs::GetFloat(const std::string& key) { return Store().GetFloat(key, 0); }
float Prefs::GetFloat(const std::string& key, float fallback) { return Store().GetFloat(key, fallback); }
std::string Prefs::GetString(const std::string& key) { return Store().GetString(key); }
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  return Store().GetString(key, fallback);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void Prefs::Save() { Store().Commit(); }
void Prefs::SyncNextCommit() { Store().SyncNextCommit(); }
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
PrefType Prefs::TypeOf(const std::string& key) { return Store().TypeOf(key); }

}  // namespace eng
