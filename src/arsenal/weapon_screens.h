#pragma once
// What the menu asks of the weapon screens when it opens them: refresh the screen on the gun
// in use, and point both back controls at the level list of the mode being played.
class WeaponScreens {
 public:
  virtual ~WeaponScreens() = default;
  virtual void Sniper_Gun_Status() = 0;
  virtual void Other_Guns_Status() = 0;
  // `selectedMode`: the menu's Selected_Mode value.
  virtual void Set_BackBtn_Status(int selectedMode) = 0;
};
