#pragma once
// A prize changes coins, preference keys and the inventory files together. They reach disk as
// one: the changed keys and a copy of every inventory go to the preference store in one
// transaction, then the inventory files are written and the copy dropped. A process killed
// after the transaction has its files finished from the copy on the next start
// (FinishPendingPrize); one killed before it has paid nothing at all.
#include "arsenal/persistable_so.h"

namespace rewards {

// Commits the keys changed so far together with the inventories of `saver`, then saves them.
void CommitPrize(PersistableSO& saver);
// Before the menu reads its inventories: a prize committed whose files were not written yet is
// applied over the inventories and saved. Returns whether there was one.
bool FinishPendingPrize(PersistableSO& saver);

}  // namespace rewards
