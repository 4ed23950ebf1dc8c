#pragma once
// The preference store: a persistent map from a case-sensitive key to one 32-bit int, one float
// or one string. Reads come from memory; writes are visible at once and reach disk in one
// transaction per Commit(), so a killed process loses at most what was written since the last
// commit (the engine commits once per frame).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class Engine;

enum class PrefType { None, Int, Float, String };

// One store over one SQLite file (or memory only, when no file could be used). Not thread-safe:
// the engine reaches it from the main thread only.
class PrefStore {
 public:
  PrefStore();  // empty, memory only until Open
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Commits and closes any current file, then loads `file`. A file that opens but fails its
  // integrity check, or is not a store, is moved aside (kept under a new name) and a fresh store
  // starts in its place, holding every row that could still be read from the damaged one. A file that cannot
  // be opened (no permission, locked) is never touched: it is loaded read-only when it can be read at all,
  // and the store runs on memory. Returns true when changes reach the file; false means memory only (reason
  // in the log and in memoryOnlyReason()).
  bool Open(const std::filesystem::path& file);
  // Commits what is pending and closes the file; the values stay readable in memory.
  void Close();

  // Writes every value changed since the last commit in one transaction. When that fails (a disk
  // nearly full), writes what it can in smaller ones: the numbers first (coins, levels, every
  // milestone), then each text on its own, shortest first, so that one large value cannot keep
  // every small one off the disk. Returns false when anything is left unwritten; it stays pending
  // and the next commit tries again.
  bool Commit();
  // The same, but all in one transaction or nothing: for values that only make sense together
  // (a payment and the note of what it bought).
  bool CommitAll();
  bool dirty() const { return !pending_.empty(); }
  // The last commit left changes unwritten: the disk is full or failing.
  bool failing() const { return failing_; }
  bool onDisk() const { return db_ != nullptr; }
  // Why changes are not being saved, after an Open that could not use its file ("" otherwise).
  const std::string& memoryOnlyReason() const { return memoryOnly_; }
  // The last Open loaded the file's values without being able to write it.
  bool loadedReadOnly() const { return readOnly_; }

  // The next commit is synced all the way to the disk (synchronous=FULL) instead of only being
  // safe against a killed process: for milestones a power cut must not take back.
  void SyncNextCommit() { syncNext_ = true; }
  // Commits written with a full sync so far.
  std::uint64_t syncedCommitCount() const { return syncedCommits_; }
  const std::filesystem::path& file() const { return file_; }
  // Transactions written to disk so far.
  std::uint64_t commitCount() const { return commits_; }

  PrefType TypeOf(std::string_view key) const;
  bool HasKey(std::string_view key) const { return TypeOf(key) != PrefType::None; }
  std::size_t size() const { return values_.size(); }
  // Every key, sorted (for hashing the whole store and for tools).
  std::vector<std::string> Keys() const;

  // A key that is absent or holds another type reads as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, const std::string& fallback = {}) const;

  // A write of another type replaces both the value and its type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
  struct Db;  // the SQLite connection and its statements

  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  bool CommitPending(bool inPieces);
  bool CommitOnce(const std::vector<std::string>& keys, std::string* error, int* code);
  void CommitInPieces(std::string* error);
  void Recover(const std::string& why);
  void CarryOver(Map rescued);
  void LoadReadOnly(const std::string& why);
  void CloseDb();

  Map values_;
  std::unordered_set<std::string, Hash, std::equal_to<>> pending_;  // keys changed since commit
  std::filesystem::path file_;
  std::unique_ptr<Db> db_;
  std::uint64_t commits_ = 0;
  std::uint64_t syncedCommits_ = 0;
  bool failing_ = false;  // the last commit failed (logged once per run of failures)
  bool syncNext_ = false;
  bool readOnly_ = false;
  std::string memoryOnly_;
};

// Engine service that owns the game's store, `DataFolder() / "prefs.sqlite"`. Commits at the
// end of every frame that changed something, when a scene unloads, and at shutdown.
class PrefsSystem : public System {
 public:
  PrefsSystem();
  explicit PrefsSystem(Engine& engine);
  explicit PrefsSystem(const std::filesystem::path& file);
  ~PrefsSystem() override;

  PrefStore& store() { return store_; }

  void EndFrame() override;
  void SceneUnloading() override;
  void Shutdown() override;
  int Order() const override { return 1000; }  // after every other service has written

 private:
  PrefStore store_;
};

// The progress store as game code sees it: the current engine's PrefsSystem.
class Prefs {
 public:
  static int GetInt(const std::string& key);  // fallback 0
  static int GetInt(const std::string& key, int fallback);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key);  // fallback 0
  static float GetFloat(const std::string& key, float fallback);
  static std::string GetString(const std::string& key);  // fallback ""
  static std::string GetString(const std::string& key, const std::string& fallback);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // Writes pending changes to disk now.
  static void Save();
  // The next commit (at the latest, the end of this frame) is synced through to the disk.
  static void SyncNextCommit();

  // For the automation driver and tools only; the game never writes floats or asks for types.
  static void SetFloat(const std::string& key, float value);
  static PrefType TypeOf(const std::string& key);
};

}  // namespace eng
