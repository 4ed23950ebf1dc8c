#include "arsenal/coin_purchase.h"

#include <charconv>

#include "arsenal/persistable_so.h"
#include "arsenal/weapons_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/progress_store.h"

namespace {

// Null for an index out of range, including the -1 of an inventory the saver does not hold, and
// for an object that is not a WeaponsData.
WeaponsData* InventoryOf(PersistableSO& saver, int index) {
  if (index < 0 || std::size_t(index) >= saver.objectsToPersist.size()) return nullptr;
  return dynamic_cast<WeaponsData*>(saver.objectsToPersist[std::size_t(index)]);
}

// Nullptr when the item does not exist; otherwise whether it is still locked.
const bool* LockOf(WeaponsData& inv, const PurchaseItem& item) {
  WeaponsData::Weapons* gun = inv.Gun(item.gun);
  if (!gun) return nullptr;
  if (item.skin < 0) return &gun->isLocked;
  if (std::size_t(item.skin) >= gun->skins.size()) return nullptr;
  return &gun->skins[std::size_t(item.skin)].isLocked;
}

// Unlocks the item and puts it in use. Running it twice gives the same inventory.
void Unlock(WeaponsData& inv, const PurchaseItem& item) {
  if (item.skin < 0) {
    inv.SetLockedUnlocked(item.gun);
    inv.Used(item.gun);
  } else {
    // Gun is used without a null test here: both callers have already had a non-null answer from
    // LockOf for this item.
    inv.Gun(item.gun)->Set_Unlocked_Skin(item.skin);
  }
}

// The note can go once the file of the item's inventory is written; the other files do not
// hold it.
bool SavedItem(PersistableSO& saver, const PurchaseItem& item) {
  saver.Save();
  return saver.Saved(item.inventory);
}

PurchaseResult Refuse(std::string* why, const std::string& text, const PurchaseItem& item) {
  eng::Log::Error("purchase of " + item.Text() + " refused: " + text);
  if (why) *why = text;
  return PurchaseResult::Failed;
}

eng::PrefStore& Prefs() { return eng::Engine::Current().Service<eng::PrefsSystem>().store(); }

}  // namespace

std::string PurchaseItem::Text() const {
  return std::to_string(inventory) + ":" + std::to_string(gun) + ":" + std::to_string(skin);
}

// For "0:3:-1" the loop reads 0, skips a colon, reads 3, skips a colon, reads -1 and must then be
// at the end. A missing part, a number too large for int or trailing text gives nullopt.
std::optional<PurchaseItem> PurchaseItem::Parse(const std::string& text) {
  PurchaseItem item;
  int* parts[3] = {&item.inventory, &item.gun, &item.skin};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int k = 0; k < 3; ++k) {
    auto [next, ec] = std::from_chars(p, end, *parts[k]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
    if (k < 2) {
      if (p == end || *p != ':') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return item;
}

PurchaseResult BuyWithCoins(PersistableSO& saver, WeaponsData& inventory, int gun, int skin, int price,
                            std::string* why) {
  PurchaseItem item{-1, gun, skin};
  for (std::size_t k = 0; k < saver.objectsToPersist.size(); ++k)
    if (saver.objectsToPersist[k] == &inventory) item.inventory = int(k);
  WeaponsData* inv = InventoryOf(saver, item.inventory);
  const bool* locked = inv ? LockOf(*inv, item) : nullptr;
  if (!locked || !*locked) return PurchaseResult::Failed;
  int coins = store::Get(keys::Coins, 0);
  if (coins < price) return PurchaseResult::NotEnoughCoins;
  if (saver.Unread(item.inventory))
    return Refuse(why, "Not bought: your guns could not be read from disk this time", item);
  // One note at a time: a second one would overwrite the first, paid but not yet saved.
  FinishPendingPurchase(saver);
  if (!store::Get(keys::PendingPurchase, "").empty())
    return Refuse(why, "Not bought: the last purchase is not saved yet", item);

  // Paid and noted in one transaction: from here on the item is the player's.
  store::Set(keys::Coins, coins - price);
  store::Set(keys::PendingPurchase, item.Text());
  if (!Prefs().CommitAll()) {
    store::Set(keys::Coins, coins);
    store::Set(keys::PendingPurchase, "");
    return Refuse(why, "Not bought: progress cannot be saved right now", item);
  }
  Unlock(*inv, item);
  // Files not written keep the note, and the next load tries again.
  if (SavedItem(saver, item)) {
    store::Set(keys::PendingPurchase, "");
    Prefs().Commit();
  }
  return PurchaseResult::Bought;
}

bool FinishPendingPurchase(PersistableSO& saver) {
  std::string note = store::Get(keys::PendingPurchase, "");
  if (note.empty()) return false;
  std::optional<PurchaseItem> item = PurchaseItem::Parse(note);
  WeaponsData* inv = item ? InventoryOf(saver, item->inventory) : nullptr;
  if (!inv || !LockOf(*inv, *item)) {
    eng::Log::Error("pending purchase \"" + note + "\" names nothing in the inventories; dropped");
    store::Set(keys::PendingPurchase, "");
    Prefs().Commit();
    return false;
  }
  Unlock(*inv, *item);
  if (SavedItem(saver, *item)) {
    store::Set(keys::PendingPurchase, "");
    Prefs().Commit();
  }
  eng::Log::Warning("finished the purchase of " + note + " that was paid before the game stopped");
  return true;
}
