#include "arsenal/persistable_so.h"

#include "arsenal/coin_purchase.h"
#include "arsenal/inventory_file.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/save_status.h"

namespace fs = std::filesystem;

PersistableSO::PersistableSO() {
  Expose("SaveDataBase", [this] { SaveDataBase(); });
}

void PersistableSO::OnEnable() {
  Load();
  // A purchase paid just before the game was killed is owned now.
  eng::CatchAll([&] { FinishPendingPurchase(*this); });
}
void PersistableSO::OnDisable() { Save(); }

void PersistableSO::OnAppPause(bool paused) {
  if (paused) Save();
}

void PersistableSO::SaveDataBase() { Save(); }

fs::path PersistableSO::FilePath(int index) const {
  return fs::path(eng::DataFolder().string() + "/" + persisterName + "_" + std::to_string(index) + ".pso");
}

namespace {

// What is wrong with the entry at `path` before any byte of it is read; "" when it can be read.
std::string UnreadableEntry(const fs::path& path) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_directory(st)) return "is a folder, not an inventory file";
  if (!fs::is_regular_file(st)) return "is not a regular file";
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return "cannot be read (" + ec.message() + ")";
  if (size > inventory_file::kMaxFileBytes)
    return "is " + std::to_string(size) + " bytes, more than an inventory file can be (" +
           std::to_string(inventory_file::kMaxFileBytes) + ")";
  return {};
}

}  // namespace

// A save killed between writing its temporary file and the rename leaves the temporary behind;
// the real file still holds the last complete save, so the leftover is only clutter.
void PersistableSO::RemoveStaleTemporaries() const {
  std::error_code ec;
  const std::string prefix = persisterName + "_";
  for (const auto& entry : fs::directory_iterator(eng::DataFolder(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0 ||
        !name.ends_with(".pso.tmp"))
      continue;
    std::string index = name.substr(prefix.size(), name.size() - prefix.size() - 8);
    if (index.find_first_not_of("0123456789") != std::string::npos || !entry.is_regular_file(ec)) continue;
    if (fs::remove(entry.path(), ec))
      eng::Log::Warning("inventory file " + entry.path().string() + ": removed a save that was cut short");
  }
}

int PersistableSO::Load() {
  int applied = 0;
  unread_.assign(objectsToPersist.size(), false);
  RemoveStaleTemporaries();
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    fs::path path = FilePath(int(i));
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    DataAsset* asset = objectsToPersist[i];
    std::string error;
    bool damaged = false;  // the entry itself is at fault: move it out of the way
    if (!asset) {
      error = "no asset at this position of objectsToPersist";
    } else if (error = UnreadableEntry(path); !error.empty()) {
      damaged = fs::is_directory(path, ec) || fs::is_regular_file(path, ec);
    } else if (auto bytes = eng::ReadFileBytes(path, inventory_file::kMaxFileBytes); !bytes) {
      error = "cannot be read";
    } else {
      damaged = !inventory_file::ApplyFile(*bytes, *asset, &error);
    }
    if (!error.empty()) {
      std::string kept;
      if (damaged) {
        // Kept for whoever looks into it, by a rename: a huge file costs nothing to keep.
        fs::path aside = eng::MoveAside(path);
        kept = aside.empty() ? "; could not move it aside" : "; moved it to " + aside.string();
      } else {
        // Most likely intact (a permission, a passing I/O error): the player's guns are in it.
        kept = "; left as it is and not written over this run";
      }
      eng::Log::Error("inventory file " + path.string() + ": " + error + kept +
                      "; load stopped, assets from index " + std::to_string(i) + " keep their values");
      for (std::size_t j = i; j < objectsToPersist.size(); ++j) unread_[j] = fs::exists(FilePath(int(j)), ec);
      ReportUnread();
      return applied;
    }
    ++applied;
  }
  ReportUnread();
  return applied;
}

bool PersistableSO::Unread(int index) const {
  return index >= 0 && std::size_t(index) < unread_.size() && unread_[std::size_t(index)];
}

bool PersistableSO::Saved(int index) const {
  return index >= 0 && std::size_t(index) < saved_.size() && saved_[std::size_t(index)];
}

// As the store does when it cannot use its file: play on, and tell the player.
void PersistableSO::ReportUnread() {
  std::string text;
  for (std::size_t i = 0; i < unread_.size() && text.empty(); ++i)
    if (unread_[i])
      text = "Guns cannot be saved: " + FilePath(int(i)).filename().string() + " cannot be read";
  engine().Service<eng::SaveStatus>().SetProblem("inventory:" + persisterName, text);
}

int PersistableSO::Save() {
  int written = 0;
  saved_.assign(objectsToPersist.size(), false);
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    fs::path path = FilePath(int(i));
    if (Unread(int(i))) {
      eng::Log::Warning("inventory file " + path.string() + " was not loaded; left as it is, not saved");
      continue;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      // A folder where the file belongs cannot be replaced; move it, or at least let the other
      // files be saved.
      fs::path aside = eng::MoveAside(path);
      if (aside.empty()) {
        eng::Log::Error("inventory file " + path.string() +
                        " is a folder, not an inventory file, and could not be moved aside; not saved");
        continue;
      }
      eng::Log::Error("inventory file " + path.string() +
                      " is a folder, not an inventory file; moved it to " + aside.string());
    }
    const DataAsset* asset = objectsToPersist[i];
    bool ok = asset && eng::WriteFileAtomic(path, inventory_file::EncodeAsset(*asset));
    if (!ok) {
      eng::Log::Error("inventory file " + path.string() + ": " +
                      (asset ? "cannot be written" : "no asset at this position of objectsToPersist") +
                      "; save stopped, later files keep their old content");
      ReportSaved(path.filename().string());
      return written;
    }
    saved_[i] = true;
    ++written;
  }
  ReportSaved("");
  return written;
}

// A disk that takes no more writes: the player sees that their guns are not being kept.
void PersistableSO::ReportSaved(const std::string& failedFile) {
  std::string text =
      failedFile.empty() ? "" : "Guns are not being saved: " + failedFile + " cannot be written";
  engine().Service<eng::SaveStatus>().SetProblem("inventory-save:" + persisterName, text);
}
