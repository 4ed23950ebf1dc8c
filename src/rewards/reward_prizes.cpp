#include "rewards/reward_prizes.h"

#include "platform/core/errors.h"
#include "platform/core/object.h"
#include "state/progress_store.h"

namespace rewards {

void PayPrize(const Prize& prize, WeaponsData* sniper) {
  // Check first, so that a missing inventory pays nothing rather than half a prize.
  if (prize.NeedsInventory()) eng::Need(sniper, "sniper inventory");
  if (prize.coins) store::Add(keys::Coins, prize.coins);
  if (prize.rifle >= 0) {
    if (prize.unlockRifle) sniper->SetLockedUnlocked(prize.rifle);
    sniper->Used(prize.rifle);
  }
  if (prize.skin >= 0) GiveSniperSkin(*sniper, prize.skin);
}

void GiveSniperSkin(WeaponsData& sniper, int skin) { sniper.Set_Unlocked_Skin(skin); }

void ShowSkinsWon(WeaponCustomizeHandler* skinScreen) {
  if (skinScreen) eng::CatchAll([&] { skinScreen->Sniper_Skin_Status(); });
}

}  // namespace rewards
