/*
 * Guards a prize against a stop halfway through writing the inventory files. CommitPrize first
 * saves a JSON copy of each inventory in the preferences, then writes the files, then clears the
 * copies. A copy still there later means the files may be incomplete, and FinishPendingPrize
 * applies it and writes them again. Copies are matched by position, so the order of
 * objectsToPersist must stay the same between the two.
 */
#include "rewards/prize_commit.h"

#include <string>

#include "platform/content/asset_json.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"

namespace rewards {
namespace {

// Our own keys, one per inventory; empty when no prize is waiting for its files.
std::string PendingKey(std::size_t index) { return "Primeval_PendingInventory_" + std::to_string(index); }

void DropCopies(const PersistableSO& saver) {
  for (std::size_t i = 0; i < saver.objectsToPersist.size(); ++i)
    if (!eng::Prefs::GetString(PendingKey(i)).empty()) eng::Prefs::SetString(PendingKey(i), "");
}

}  // namespace

void CommitPrize(PersistableSO& saver) {
  for (std::size_t i = 0; i < saver.objectsToPersist.size(); ++i)
    if (const DataAsset* asset = saver.objectsToPersist[i])
      eng::Prefs::SetString(PendingKey(i), asset_json::Dump(asset->ToJson()));
  // Must come before the files are written, or a stop in between would leave nothing to recover
  // from.
  eng::Prefs::Save();
  saver.SaveDataBase();
  DropCopies(saver);
  eng::Prefs::Save();
}

bool FinishPendingPrize(PersistableSO& saver) {
  bool pending = false;
  for (std::size_t i = 0; i < saver.objectsToPersist.size(); ++i) {
    std::string text = eng::Prefs::GetString(PendingKey(i));
    DataAsset* asset = saver.objectsToPersist[i];
    if (text.empty() || !asset) continue;
    pending = true;
    try {
      asset->ApplyJson(asset_json::Parse(text));
    } catch (const std::exception& e) {
      // One unreadable copy does not stop the rest; it is logged and then cleared with the others
      // below.
      eng::Log::Error("pending inventory " + std::to_string(i) + " cannot be applied: " + e.what());
    }
  }
  if (!pending) return false;
  eng::Log::Warning("finishing a prize whose inventory files were not written");
  saver.SaveDataBase();
  DropCopies(saver);
  eng::Prefs::Save();
  return true;
}

}  // namespace rewards
