/*
 * Rewrites the guns' price lines from the inventory on every update; the lock is tested first, so
 * a locked gun shows its price whatever its use state.
 */
#include "frontend/store_gun_cards.h"

#include <cstddef>

#include "platform/core/errors.h"

StoreGunCards::Label StoreGunCards::LabelOf(const WeaponsData& data, int k) {
  if (data.IsLocked(k)) return {std::to_string(data.GetPrice(k)) + " COINS  金币", true, false};
  if (data.isUsed(k)) return {"IN USE  使用中", false, true};
  return {"OWNED  已拥有", false, false};
}

void StoreGunCards::Refresh() {
  eng::CatchAll([&] {
    if (!data) return;
    for (std::size_t k = 0; k < prices.size(); ++k) {
      eng::Text* t = prices[k].get();
      // Empty entries keep their place because the index is the gun number.
      if (!t) continue;
      Label l = LabelOf(*data, int(k));
      if (t->text != l.text) t->text = l.text;
      t->color = l.locked ? lockedColor : l.inUse ? inUseColor : ownedColor;
    }
  });
}
