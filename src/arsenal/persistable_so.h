#pragma once
// Keeps data assets across restarts: loads them from the persistent data folder when enabled,
// saves them when disabled and on SaveDataBase(). File i of the list is
// DataFolder() + "/{persisterName}_{i}.pso", in the inventory-file format (inventory_file.h).
#include <filesystem>
#include <string>
#include <vector>

#include "arsenal/data_asset.h"
#include "platform/core/component.h"

class PersistableSO : public eng::Component {
  ENG_COMPONENT(PersistableSO)
 public:
  PersistableSO();

  std::string persisterName;
  // Owned elsewhere (assets live for the whole run); the position is part of the file name.
  std::vector<DataAsset*> objectsToPersist;

  void OnEnable() override;
  void OnDisable() override;
  // The app may be killed while paused, without a disable; keep what changed since the last save.
  void OnAppPause(bool paused) override;

  // Called right after a purchase or a prize changes an inventory.
  void SaveDataBase();

  // Index by index: a missing file leaves its asset as it is; the first file that cannot be read
  // stops the load (that asset and the later ones keep their values). A damaged file, a folder in
  // its place or a file too large to be an inventory is moved aside (renamed .corrupt-N), so the
  // next save writes a sound one. A file that may well be sound but cannot be read (no
  // permission, an I/O error) is left where it is and never written over: its inventory is played
  // from memory, and SaveStatus says so. Leftover temporaries of a save cut short are removed
  // first. Returns the number of files applied.
  int Load();
  // Index by index; the first failure stops the save (later files keep their old content).
  // Files that a stopped load never read are left as they are, so a damaged first file cannot
  // cost the player the progress kept in the later ones; such a file is not saved, and is not
  // counted as written. Returns the number of files written.
  int Save();

  // A file on disk holds inventory `index` but the last load did not read it: the values in
  // memory are not the player's, and must neither be saved over it nor bought into.
  bool Unread(int index) const;
  // The last Save() wrote inventory `index`.
  bool Saved(int index) const;

  std::filesystem::path FilePath(int index) const;

  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("persisterName", persisterName);
    v.Visit("objectsToPersist", objectsToPersist);
  }

 private:
  void RemoveStaleTemporaries() const;
  void ReportUnread();
  void ReportSaved(const std::string& failedFile);
  std::vector<bool> unread_;  // per index: a file on disk that the last load did not read
  std::vector<bool> saved_;   // per index: written by the last save
};
