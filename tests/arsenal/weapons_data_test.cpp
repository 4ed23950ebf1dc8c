/*
 * Tests a weapon inventory, its skins and its JSON form. Most tests start from Factory(), change
 * the inventory through its methods, then check both the answers and the raw fields. Gun calls
 * take a gun number, while skin calls work on the gun in use, so an earlier Used or UnUsed decides
 * which gun they touch. Tests of refused input take a copy first and compare with SameValues.
 */
#include "arsenal/weapons_data.h"

#include <gtest/gtest.h>

namespace {

using Gun = WeaponsData::Weapons;
using Skin = WeaponsData::Weapons::Skins;

// Six guns in the factory layout; gun g has g + 2 skins, skin 0 unlocked and in use.
WeaponsData Factory() {
  WeaponsData d;
  for (int g = 0; g < 6; ++g) {
    Gun gun;
    gun.name = "gun" + std::to_string(g);
    gun.isUsed = g == 0;
    gun.isLocked = g != 0;
    gun.price = kFactoryGunPrices[g];
    // Skin s costs 100 * s, so gun 2 has four skins at 0, 100, 200 and 300, and a price read back
    // tells which skin it came from.
    for (int s = 0; s < g + 2; ++s)
      gun.skins.push_back({"skin" + std::to_string(s), s == 0, s != 0, 100 * s});
    d.weaponData.push_back(gun);
  }
  return d;
}

TEST(WeaponsDataGuns, UsedMakesOneGunInUse) {
  WeaponsData d = Factory();
  d.Used(3);
  EXPECT_EQ(d.Selected_Gun(), 3);
  for (int g = 0; g < 6; ++g) EXPECT_EQ(d.isUsed(g), g == 3) << g;
  // Selected_Gun answers 0 both for gun 0 and for no gun at all, so the isUsed(0) check is what
  // proves that the flag is gone.
  d.UnUsed();
  EXPECT_EQ(d.Selected_Gun(), 0);
  EXPECT_FALSE(d.isUsed(0));
}

TEST(WeaponsDataGuns, NumbersOutsideTheListNeverFail) {
  // With six guns the valid numbers are 0 to 5: -1 lies just below them and 6 just above. Each
  // number gets a new inventory because Used(a) clears the gun in use.
  for (int a : {-1, 6, 7, 1000}) {
    WeaponsData d = Factory();
    EXPECT_FALSE(d.isUsed(a)) << a;
    EXPECT_FALSE(d.IsLocked(a)) << a;
    EXPECT_EQ(d.GetPrice(a), 0) << a;
    d.SetLockedUnlocked(a);
    EXPECT_TRUE(d.Is_Gun_Available());
    // Used outside the list leaves no gun in use; the gun in use then counts as gun 0.
    d.Used(a);
    for (int g = 0; g < 6; ++g) EXPECT_FALSE(d.weaponData[std::size_t(g)].isUsed) << a << " gun " << g;
    EXPECT_EQ(d.Selected_Gun(), 0) << a;
  }
}

TEST(WeaponsDataGuns, AvailableGun) {
  WeaponsData d = Factory();
  EXPECT_TRUE(d.Is_Gun_Available());
  // An available gun is one still locked, and the lowest number wins: guns 1 to 5 are locked here,
  // so the answer is 1.
  EXPECT_EQ(d.Get_Available_Gun(), 1);
  d.SetLockedUnlocked(1);
  d.SetLockedUnlocked(2);
  EXPECT_EQ(d.Get_Available_Gun(), 3);
  // Guns 0 to 2 are already unlocked, so this also shows that SetLockedUnlocked unlocks and does
  // not toggle; a toggle would lock them again and leave a gun available.
  for (int g = 0; g < 6; ++g) d.SetLockedUnlocked(g);
  // Everything owned answers 0 like "gun 0 is the first locked"; Is_Gun_Available tells them apart.
  EXPECT_EQ(d.Get_Available_Gun(), 0);
  EXPECT_FALSE(d.Is_Gun_Available());
  d.weaponData[0].isLocked = true;
  EXPECT_EQ(d.Get_Available_Gun(), 0);
  EXPECT_TRUE(d.Is_Gun_Available());
}

TEST(WeaponsDataGuns, MaintenanceWritesTheFactoryLayout) {
  WeaponsData d = Factory();
  // Every field gets a value that differs from the factory one for at least some guns, so a
  // maintenance call that writes nothing is noticed.
  for (auto& g : d.weaponData) {
    g.price = 7;
    g.isUsed = true;
    g.isLocked = false;
  }
  d.Set_Prices();
  d.Set_Used();
  d.Set_Locked();
  EXPECT_EQ(d.weaponData[0].price, 7);  // gun 0 keeps its shipped price
  for (int g = 1; g < 6; ++g) EXPECT_EQ(d.GetPrice(g), kFactoryGunPrices[g]);
  // The loop above compares with the same table that Factory() uses; this plain number also pins a
  // value in the table itself.
  EXPECT_EQ(d.GetPrice(5), 20000);
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(d.isUsed(g), g == 0);
    EXPECT_EQ(d.IsLocked(g), g != 0);
  }
}

TEST(WeaponsDataGuns, MaintenanceStopsAtTheFirstMissingGun) {
  WeaponsData d = Factory();
  // Guns 0 to 2 remain. The maintenance calls must write those three and neither append the
  // missing ones nor reach past the end.
  d.weaponData.resize(3);
  for (auto& g : d.weaponData) g.price = 1;
  d.Set_Prices();
  d.Set_Locked();
  d.Set_Used();
  ASSERT_EQ(d.weaponData.size(), 3u);
  EXPECT_EQ(d.GetPrice(2), 5000);
  EXPECT_TRUE(d.IsLocked(2));

  // Here the first missing gun is gun 0, so the calls have nothing to write.
  WeaponsData empty;
  empty.Set_Prices();
  empty.Set_Used();
  empty.Set_Locked();
  EXPECT_TRUE(empty.weaponData.empty());
}

TEST(WeaponsDataSkins, WorkOnTheGunInUse) {
  WeaponsData d = Factory();
  d.Used(2);  // four skins
  EXPECT_EQ(d.Selected_Skin(), 0);
  EXPECT_TRUE(d.IsSkinLocked(3));
  EXPECT_EQ(d.Get_Skin_Price(3), 300);
  // Unlocking a skin also puts it in use and takes the former one, skin 0, out of use.
  d.Set_Unlocked_Skin(2);
  EXPECT_FALSE(d.IsSkinLocked(2));
  EXPECT_EQ(d.Selected_Skin(), 2);
  EXPECT_FALSE(d.weaponData[2].Is_Skin_Used(0));
  EXPECT_TRUE(d.weaponData[2].Is_Skin_Used(2));
  // Other guns' skins are untouched.
  EXPECT_TRUE(d.weaponData[0].Is_Skin_Used(0));
  EXPECT_TRUE(d.weaponData[0].Is_Skin_Locked(1));

  d.Use_Skin(1);  // still locked: in use all the same (previewing is the screens' business)
  EXPECT_EQ(d.Selected_Skin(), 1);
  EXPECT_TRUE(d.IsSkinLocked(1));
  // Skin 2 was unlocked above, which leaves 1 and 3 locked, and the lower number is given. Being
  // in use does not make skin 1 count as owned.
  EXPECT_EQ(d.Get_Available_Skin(), 1);
  d.Set_Unlocked_Skin(1);
  d.Set_Unlocked_Skin(3);
  EXPECT_FALSE(d.Is_Skin_Available());
  // As with guns, 0 also stands for nothing left to unlock, so Is_Skin_Available has to be asked
  // first.
  EXPECT_EQ(d.Get_Available_Skin(), 0);

  d.weaponData[2].UnUsed_Skins();
  EXPECT_EQ(d.Selected_Skin(), 0);
  EXPECT_FALSE(d.weaponData[2].Is_Skin_Used(0));
}

TEST(WeaponsDataSkins, NumbersOutsideTheListDoNothing) {
  // Gun 0 has skins 0 and 1, so 2 is the first number past the end.
  for (int i : {-1, 2, 9}) {
    WeaponsData d = Factory();  // gun 0 in use, two skins
    WeaponsData before = d;
    EXPECT_FALSE(d.IsSkinLocked(i)) << i;
    EXPECT_EQ(d.Get_Skin_Price(i), 0) << i;
    EXPECT_FALSE(d.weaponData[0].Is_Skin_Used(i)) << i;
    // Unlike Used with a bad gun number, a bad skin number leaves the present skin in use.
    d.Use_Skin(i);
    d.Set_Unlocked_Skin(i);
    EXPECT_TRUE(d.SameValues(before)) << i;
  }
}

TEST(WeaponsDataSkins, AnEmptyInventoryHasNoSkins) {
  WeaponsData d;
  EXPECT_EQ(d.Selected_Gun(), 0);
  EXPECT_EQ(d.Selected_Skin(), 0);
  EXPECT_FALSE(d.IsSkinLocked(0));
  EXPECT_EQ(d.Get_Skin_Price(0), 0);
  EXPECT_FALSE(d.Is_Skin_Available());
  EXPECT_EQ(d.Get_Available_Skin(), 0);
  // There is no gun to write to, so these calls only have to return without touching an element.
  d.Use_Skin(0);
  d.Set_Unlocked_Skin(0);
  d.Used(0);
  EXPECT_FALSE(d.Is_Gun_Available());
}

TEST(WeaponsDataSkins, NoGunInUseMeansGunZero) {
  WeaponsData d = Factory();
  d.UnUsed();
  // With no gun flagged, writes as well as reads go to gun 0: its skin 1 is unlocked and put in
  // use.
  d.Set_Unlocked_Skin(1);
  EXPECT_FALSE(d.weaponData[0].Is_Skin_Locked(1));
  EXPECT_EQ(d.Selected_Skin(), 1);
}

// ---------------------------------------------------------------- JSON form

TEST(WeaponsDataJson, CompactTextInFieldOrder) {
  WeaponsData d;
  d.weaponData.push_back(
      {"M24", true, false, 0, {{"Standard", true, false, 0}, {"经典款", false, true, 800}}});
  d.reward_Achieved = true;
  // The text is compared byte for byte, so key order, the lack of spaces and the unescaped Chinese
  // characters all belong to the format.
  EXPECT_EQ(asset_json::Dump(d.ToJson()),
            R"({"weaponData":[{"name":"M24","isUsed":true,"isLocked":false,"price":0,"skins":[)"
            R"({"name":"Standard","isUsed":true,"isLocked":false,"price":0},)"
            R"({"name":"经典款","isUsed":false,"isLocked":true,"price":800}]}],"reward_Achieved":true})");
}

TEST(WeaponsDataJson, FloatsPrintShort) {
  // Widened to double, 0.1f is about 0.10000000149; ShortFloat keeps just the digits needed to
  // name the float, hence 0.1 and 0.33333334.
  asset_json::Json j{{"a", asset_json::ShortFloat(0.1f)},
                     {"b", asset_json::ShortFloat(2.5f)},
                     {"c", asset_json::ShortFloat(1.0f / 3.0f)}};
  EXPECT_EQ(asset_json::Dump(j), R"({"a":0.1,"b":2.5,"c":0.33333334})");
}

TEST(WeaponsDataJson, ApplyReplacesPresentKeysAndKeepsAbsentOnes) {
  WeaponsData d = Factory();
  d.reward_Achieved = true;
  // Two guns saved, the first without a price and without skins, the second with one skin.
  d.ApplyJson(asset_json::Parse(
      R"({"weaponData":[{"name":"A","isUsed":false,"isLocked":true},{"price":42,"skins":[{"isUsed":true}]}],"extra":1})"));
  ASSERT_EQ(d.weaponData.size(), 2u);  // the list takes the saved length
  EXPECT_EQ(d.weaponData[0].name, "A");
  EXPECT_TRUE(d.weaponData[0].isLocked);
  // The first entry names neither price nor skins, so gun 0 keeps its factory price of 0 and its
  // two skins.
  EXPECT_EQ(d.weaponData[0].price, 0);
  EXPECT_EQ(d.weaponData[0].skins.size(), 2u);
  EXPECT_EQ(d.weaponData[1].name, "gun1");
  EXPECT_EQ(d.weaponData[1].price, 42);
  // A list that is present sets the length, so three skins become one, yet that one is merged by
  // position and keeps its old name.
  ASSERT_EQ(d.weaponData[1].skins.size(), 1u);
  EXPECT_EQ(d.weaponData[1].skins[0].name, "skin0");
  EXPECT_TRUE(d.reward_Achieved);  // absent: unchanged

  // Entries past the old length start empty.
  d.ApplyJson(asset_json::Parse(R"({"weaponData":[{},{},{"name":"new"}],"reward_Achieved":false})"));
  ASSERT_EQ(d.weaponData.size(), 3u);
  // The former third gun was dropped by the first ApplyJson, so none of its values come back when
  // the list grows again.
  EXPECT_EQ(d.weaponData[2], (Gun{"new", false, false, 0, {}}));
  EXPECT_FALSE(d.reward_Achieved);
}

TEST(WeaponsDataJson, AWrongValueChangesNothing) {
  // Each row pairs a text with the path of the value it must be refused for. 2147483648 is one
  // more than a 32-bit int holds. The rows with a valid name or an empty gun list before the bad
  // value show that nothing is kept from the part already read.
  const char* cases[][2] = {
      {R"([1,2])", "top level"},
      {R"({"weaponData":{}})", "weaponData"},
      {R"({"weaponData":[{"price":"100"}]})", "weaponData[0].price"},
      {R"({"weaponData":[{"price":1.5}]})", "weaponData[0].price"},
      {R"({"weaponData":[{"price":2147483648}]})", "weaponData[0].price"},
      {R"({"weaponData":[{"name":"x"},{"skins":[{"isLocked":1}]}]})", "weaponData[1].skins[0].isLocked"},
      {R"({"weaponData":[{"name":null}]})", "weaponData[0].name"},
      {R"({"weaponData":[],"reward_Achieved":"yes"})", "reward_Achieved"},
  };
  for (auto& [text, field] : cases) {
    WeaponsData d = Factory();
    WeaponsData before = d;
    try {
      d.ApplyJson(asset_json::Parse(text));
      ADD_FAILURE() << text << " was accepted";
    } catch (const asset_json::FieldError& e) {
      // An error in the document as a whole has no path, so its field is empty; the table writes
      // "top level" for it.
      EXPECT_EQ(e.field(), field == std::string("top level") ? "" : field) << text;
    }
    EXPECT_TRUE(d.SameValues(before)) << text;
  }
  // Whole-numbered and negative prices are fine.
  WeaponsData d = Factory();
  d.ApplyJson(asset_json::Parse(R"({"weaponData":[{"price":-2147483648},{"price":3.0}]})"));
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit an int
  // before the minus sign is applied.
  EXPECT_EQ(d.GetPrice(0), -2147483647 - 1);
  EXPECT_EQ(d.GetPrice(1), 3);
}

}  // namespace
