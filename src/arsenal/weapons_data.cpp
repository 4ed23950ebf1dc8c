/*
 * Keeps the state of an arsenal: which guns and skins are locked, which are in use, what they
 * cost, and how all that becomes JSON and back. Lookups by number go through Entry, whose nullptr
 * for a bad index turns into the quiet 0 or false of the queries. Nothing stores the current
 * selection; it is found by scanning for the first record flagged as used. The inventory's own
 * skin calls find the gun in use that way and forward to it, so switching guns also switches the
 * skins they act on.
 */
#include "arsenal/weapons_data.h"

using asset_json::Element;
using asset_json::Json;
using asset_json::Member;

namespace {

// The sign is tested before the cast, because -1 as std::size_t would become a huge index. A const
// list yields a pointer to const, so one helper serves const and non-const callers.
template <class List>
auto* Entry(List& list, int i) {
  return (i >= 0 && std::size_t(i) < list.size()) ? &list[std::size_t(i)] : nullptr;
}

// An empty list also gives 0, so the result does not prove that entry 0 exists. The callers below
// pass it through Gun(), which checks.
template <class List>
int FirstUsed(const List& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isUsed) return int(i);
  return 0;
}

template <class List>
int FirstLocked(const List& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isLocked) return int(i);
  return 0;
}

template <class List>
bool AnyLocked(const List& list) {
  for (auto& e : list)
    if (e.isLocked) return true;
  return false;
}

// Overlays one JSON object on a record: present keys replace, absent keys keep.
template <class Record>
void ApplyCommon(Record& r, const Json& j, const std::string& path) {
  // Fields are overwritten one by one, so a bad value halfway would leave the record partly
  // updated. ApplyList therefore hands in copies.
  asset_json::ReadObject(j, path);
  if (auto it = j.find("name"); it != j.end()) r.name = asset_json::ReadString(*it, Member(path, "name"));
  if (auto it = j.find("isUsed"); it != j.end()) r.isUsed = asset_json::ReadBool(*it, Member(path, "isUsed"));
  if (auto it = j.find("isLocked"); it != j.end())
    r.isLocked = asset_json::ReadBool(*it, Member(path, "isLocked"));
  if (auto it = j.find("price"); it != j.end()) r.price = asset_json::ReadInt32(*it, Member(path, "price"));
}

// A list takes the saved number of entries; entries already there are overlaid, new ones start empty.
template <class Record, class ApplyOne>
std::vector<Record> ApplyList(const std::vector<Record>& current, const Json& j, const std::string& path,
                              ApplyOne applyOne) {
  asset_json::ReadArray(j, path);
  std::vector<Record> out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Records are matched by position, not by name. With 6 guns now and 8 saved, 0 to 5 start as
    // copies and 6 and 7 as blank records; with 4 saved, guns 4 and 5 are dropped.
    out.push_back(i < current.size() ? current[i] : Record{});
    applyOne(out.back(), j[i], Element(path, i));
  }
  return out;
}

void ApplySkin(WeaponsData::Weapons::Skins& s, const Json& j, const std::string& path) {
  ApplyCommon(s, j, path);
}

// The skins are laid over those the gun copy already has; without a "skins" key they stay as they
// are.
void ApplyGun(WeaponsData::Weapons& g, const Json& j, const std::string& path) {
  ApplyCommon(g, j, path);
  if (auto it = j.find("skins"); it != j.end())
    g.skins = ApplyList(g.skins, *it, Member(path, "skins"), ApplySkin);
}

}  // namespace

// ---------------------------------------------------------------- skins of one gun

int WeaponsData::Weapons::Selected_Skin() const { return FirstUsed(skins); }

bool WeaponsData::Weapons::Is_Skin_Locked(int a) const {
  auto* s = Entry(skins, a);
  return s && s->isLocked;
}

int WeaponsData::Weapons::Get_Skin_Price(int i) const {
  auto* s = Entry(skins, i);
  return s ? s->price : 0;
}

// The range check comes first because the loop alone would clear every flag for a bad index, as
// Used() does for guns.
void WeaponsData::Weapons::Use_Skin(int i) {
  if (!Entry(skins, i)) return;
  for (std::size_t k = 0; k < skins.size(); ++k) skins[k].isUsed = int(k) == i;
}

void WeaponsData::Weapons::Set_Unlocked_Skin(int i) {
  auto* s = Entry(skins, i);
  if (!s) return;
  s->isLocked = false;
  Use_Skin(i);
}

bool WeaponsData::Weapons::Is_Skin_Available() const { return AnyLocked(skins); }
int WeaponsData::Weapons::Get_Available_Skin() const { return FirstLocked(skins); }

void WeaponsData::Weapons::UnUsed_Skins() {
  for (auto& s : skins) s.isUsed = false;
}

bool WeaponsData::Weapons::Is_Skin_Used(int a) const {
  auto* s = Entry(skins, a);
  return s && s->isUsed;
}

// ---------------------------------------------------------------- guns

WeaponsData::Weapons* WeaponsData::Gun(int a) { return Entry(weaponData, a); }
const WeaponsData::Weapons* WeaponsData::Gun(int a) const { return Entry(weaponData, a); }

int WeaponsData::Selected_Gun() const { return FirstUsed(weaponData); }

// Rewrites every flag in one pass, so at most one gun is in use afterwards, even if several were
// flagged.
void WeaponsData::Used(int a) {
  for (std::size_t k = 0; k < weaponData.size(); ++k) weaponData[k].isUsed = int(k) == a;
}

void WeaponsData::UnUsed() {
  for (auto& g : weaponData) g.isUsed = false;
}

bool WeaponsData::isUsed(int a) const {
  auto* g = Gun(a);
  return g && g->isUsed;
}

bool WeaponsData::IsLocked(int a) const {
  auto* g = Gun(a);
  return g && g->isLocked;
}

void WeaponsData::SetLockedUnlocked(int a) {
  if (auto* g = Gun(a)) g->isLocked = false;
}

int WeaponsData::GetPrice(int weaponNo) const {
  auto* g = Gun(weaponNo);
  return g ? g->price : 0;
}

bool WeaponsData::Is_Gun_Available() const { return AnyLocked(weaponData); }
int WeaponsData::Get_Available_Gun() const { return FirstLocked(weaponData); }

// The loop starts at 1 to leave gun 0's price alone. With three guns in the list, guns 1 and 2 get
// 1000 and 5000, and the missing gun 3 ends it.
void WeaponsData::Set_Prices() {
  for (int k = 1; k < 6; ++k) {
    auto* g = Gun(k);
    if (!g) return;
    g->price = kFactoryGunPrices[k];
  }
}

// Flags gun 0 and clears guns 1 to 5; a gun numbered 6 or higher keeps whatever flag it had.
void WeaponsData::Set_Used() {
  for (int k = 0; k < 6; ++k) {
    auto* g = Gun(k);
    if (!g) return;
    g->isUsed = k == 0;
  }
}

// Gun 0, the one Set_Used puts in use, is unlocked and guns 1 to 5 are locked.
void WeaponsData::Set_Locked() {
  for (int k = 0; k < 6; ++k) {
    auto* g = Gun(k);
    if (!g) return;
    g->isLocked = k != 0;
  }
}

// ---------------------------------------------------------------- skins of the gun in use

int WeaponsData::Selected_Skin() const {
  // With no gun flagged, Selected_Gun() gives 0 and gun 0 answers. Only an empty inventory makes
  // the pointer null here.
  auto* g = Gun(Selected_Gun());
  return g ? g->Selected_Skin() : 0;
}

bool WeaponsData::IsSkinLocked(int a) const {
  auto* g = Gun(Selected_Gun());
  return g && g->Is_Skin_Locked(a);
}

int WeaponsData::Get_Skin_Price(int i) const {
  auto* g = Gun(Selected_Gun());
  return g ? g->Get_Skin_Price(i) : 0;
}

void WeaponsData::Use_Skin(int i) {
  if (auto* g = Gun(Selected_Gun())) g->Use_Skin(i);
}

void WeaponsData::Set_Unlocked_Skin(int i) {
  if (auto* g = Gun(Selected_Gun())) g->Set_Unlocked_Skin(i);
}

bool WeaponsData::Is_Skin_Available() const {
  auto* g = Gun(Selected_Gun());
  return g && g->Is_Skin_Available();
}

int WeaponsData::Get_Available_Skin() const {
  auto* g = Gun(Selected_Gun());
  return g ? g->Get_Available_Skin() : 0;
}

// ---------------------------------------------------------------- JSON form

Json WeaponsData::ToJson() const {
  // Starts as an array so that an inventory without guns is still written as a list. The keys must
  // match those looked up when loading, since an absent key is skipped there, not reported.
  Json guns = Json::array();
  for (auto& g : weaponData) {
    Json skins = Json::array();
    for (auto& s : g.skins)
      skins.push_back(
          Json{{"name", s.name}, {"isUsed", s.isUsed}, {"isLocked", s.isLocked}, {"price", s.price}});
    guns.push_back(Json{{"name", g.name},
                        {"isUsed", g.isUsed},
                        {"isLocked", g.isLocked},
                        {"price", g.price},
                        {"skins", std::move(skins)}});
  }
  return Json{{"weaponData", std::move(guns)}, {"reward_Achieved", reward_Achieved}};
}

void WeaponsData::ApplyJson(const Json& j) {
  asset_json::ReadObject(j, "");
  // Build the new values aside so that a bad value leaves the asset untouched.
  std::vector<Weapons> guns;
  // Tells an absent "weaponData" key from a saved empty list: the first keeps the guns, the second
  // empties the inventory.
  bool guns_present = false;
  bool reward = reward_Achieved;
  if (auto it = j.find("weaponData"); it != j.end()) {
    guns = ApplyList(weaponData, *it, "weaponData", ApplyGun);
    guns_present = true;
  }
  if (auto it = j.find("reward_Achieved"); it != j.end())
    reward = asset_json::ReadBool(*it, "reward_Achieved");
  // All reading is done by now, so both values change together. Pointers taken earlier from Gun()
  // no longer hold once the vector is replaced.
  if (guns_present) weaponData = std::move(guns);
  reward_Achieved = reward;
}
