#include "arsenal/persistable_so.h"

#include "arsenal/coin_purchase.h"
#include "arsenal/inventory_file.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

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

int PersistableSO::Load() {
  int applied = 0;
  unread_.assign(objectsToPersist.size(), false);
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    fs::path path = FilePath(int(i));
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    DataAsset* asset = objectsToPersist[i];
    std::string error;
    if (!asset) {
      error = "no asset at this position of objectsToPersist";
    } else if (auto bytes = eng::ReadFileBytes(path); !bytes) {
      error = "cannot be read";
    } else if (!inventory_file::ApplyFile(*bytes, *asset, &error)) {
      // The next save replaces the file; keep the damaged bytes for whoever looks into it.
      fs::path kept = path;
      kept += ".corrupt";
      fs::copy_file(path, kept, fs::copy_options::overwrite_existing, ec);
    }
    if (!error.empty()) {
      eng::Log::Error("inventory file " + path.string() + ": " + error +
                      "; load stopped, assets from index " + std::to_string(i) + " keep their values");
      for (std::size_t j = i + 1; j < objectsToPersist.size(); ++j)
        unread_[j] = fs::exists(FilePath(int(j)), ec);
      return applied;
    }
    ++applied;
  }
  return applied;
}

int PersistableSO::Save() {
  int written = 0;
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    fs::path path = FilePath(int(i));
    if (i < unread_.size() && unread_[i]) {
      eng::Log::Warning("inventory file " + path.string() + " was not loaded; left as it is");
      ++written;
      continue;
    }
    const DataAsset* asset = objectsToPersist[i];
    bool ok = asset && eng::WriteFileAtomic(path, inventory_file::EncodeAsset(*asset));
    if (!ok) {
      eng::Log::Error("inventory file " + path.string() + ": " +
                      (asset ? "cannot be written" : "no asset at this position of objectsToPersist") +
                      "; save stopped, later files keep their old content");
      return written;
    }
    ++written;
  }
  return written;
}
