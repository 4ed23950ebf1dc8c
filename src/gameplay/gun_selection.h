#pragma once
// What the gameplay controller needs of a player controller's gun holder, which lives in the
// weapons module above this one (WeaponSwitching implements it).

class GunSelection {
 public:
  virtual ~GunSelection() = default;
  // The gun the holder shows.
  virtual void Set_selectedWeapons(int gun) = 0;
};
