/*
 * Turns the JSON text of one inventory into two lists kept in step, the guns' state and their
 * looks, so that gun i and skin k mean the same thing in both. Loading reads the file and hands
 * its text to the parser, which goes through the guns and, inside each gun, its skins. A gun is
 * added to the result after its own fields and skins have passed their checks. A bad value is
 * reported through the content value it was read from, so the error can name the field, and no
 * half-filled inventory is returned.
 */
#include "arsenal/shipped_inventory.h"

#include <initializer_list>

#include "platform/content/content_reader.h"
#include "platform/storage/files.h"

using eng::ContentValue;

namespace {

// Every listed key is required and no other key is allowed, so that a misspelt key is an error
// instead of a silently ignored value.
void Fields(const ContentValue& v, std::initializer_list<std::string_view> keys) {
  // Missing keys are looked for before unknown ones: with "prise" written for "price", the absent
  // "price" is met first.
  for (auto k : keys) v.Need(k);
  v.Keys(keys);
}

std::string Name(const ContentValue& v) { return v.NonEmptyText(); }

// Zero passes, so an item may cost nothing.
std::int32_t Price(const ContentValue& v) {
  int p = v.Whole();
  if (p < 0) v.Fail("a price cannot be negative");
  return p;
}

// The -1 for any other character is what Colour tests before it joins two digits into a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
eng::Vec4 Colour(const ContentValue& v) {
  std::string s = v.Text();
  if (s.size() != 7 && s.size() != 9) v.Fail("expected a colour #rrggbb, found \"" + s + "\"");
  // Alpha starts at 1, so a six-digit colour is opaque: "#ff8000" gives 1, 128/255 (about 0.5), 0
  // and 1.
  float ch[4] = {1, 1, 1, 1};
  // The index i steps over digit pairs after the first character and c over the channels. The
  // length check above keeps s[i + 1] inside the string and c below 4.
  for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (s[0] != '#' || hi < 0 || lo < 0) v.Fail("expected a colour #rrggbb, found \"" + s + "\"");
    ch[c] = float(hi * 16 + lo) / 255.f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// The list must have been read from v in the same order, since index i of one names the entry of
// the other. The error points at the second entry in use; a list with none in use passes.
template <class List>
void AtMostOneUsed(const List& list, const ContentValue& v) {
  int used = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isUsed && ++used > 1)
      v.Doc().Fail(v.Items()[i].PathOf("isUsed"), "only one entry of the list may be in use");
}

void ReadSkin(const ContentValue& f, const std::string& gunName, GunModel model, WeaponsData::Weapons& gun,
              WeaponsTexture::Weapons& look) {
  Fields(f, {"name", "isUsed", "isLocked", "price", "pattern", "colors"});
  WeaponsData::Weapons::Skins skin;
  skin.name = Name(f.Need("name"));
  skin.isUsed = f.Need("isUsed").Bool();
  skin.isLocked = f.Need("isLocked").Bool();
  skin.price = Price(f.Need("price"));

  PatternTexture paint;
  paint.name = gunName + " " + skin.name;
  std::string pattern = f.Need("pattern").Text();
  if (!ParseSkinPattern(pattern, paint.pattern))
    f.Need("pattern").Fail("unknown pattern \"" + pattern + "\" (solid, stripes, camo, digital, tiger)");
  ContentValue colors = f.Need("colors");
  if (colors.Size() != 2) colors.Fail("expected [base colour, accent colour]");
  paint.baseColor = Colour(colors.Items()[0]);
  paint.accentColor = Colour(colors.Items()[1]);

  WeaponsTexture::Weapons::Skins pictures;
  pictures.name = skin.name;
  pictures.gunTexture = std::make_shared<PatternTexture>(paint);
  pictures.texture = std::make_shared<GunSprite>(GunSprite{paint.name, model, paint});
  gun.skins.push_back(std::move(skin));
  look.skins.push_back(std::move(pictures));
}

void ReadGun(const ContentValue& f, ShippedInventory& inv) {
  Fields(f, {"name", "isUsed", "isLocked", "price", "model", "color", "skins"});
  WeaponsData::Weapons gun;
  gun.name = Name(f.Need("name"));
  gun.isUsed = f.Need("isUsed").Bool();
  gun.isLocked = f.Need("isLocked").Bool();
  gun.price = Price(f.Need("price"));
  GunModel model;
  std::string modelName = f.Need("model").Text();
  if (!ParseGunModel(modelName, model))
    f.Need("model").Fail("unknown model \"" + modelName + "\" (sniper, rifle, shotgun, smg, pistol, lmg)");

  WeaponsTexture::Weapons look;
  look.name = gun.name;
  ContentValue skins = f.Need("skins");
  // The gun's material below takes its texture from one of the skins, so an empty list would leave
  // it nothing to index.
  if (skins.Size() == 0) skins.Fail("a gun needs at least one skin");
  for (auto& s : skins.Items()) ReadSkin(s, gun.name, model, gun, look);
  AtMostOneUsed(gun.skins, skins);

  auto material = std::make_shared<GunMaterial>();
  material->name = gun.name;
  material->color = Colour(f.Need("color"));
  // The material starts out in the selected skin. The index comes from the inventory side and fits
  // here because ReadSkin adds to both skin lists together.
  material->mainTexture = look.skins[std::size_t(gun.Selected_Skin())].gunTexture;
  look.material = std::move(material);

  // Moved last, because the steps above still read the gun's name and skins.
  inv.data.weaponData.push_back(std::move(gun));
  inv.textures.weapons.push_back(std::move(look));
}

}  // namespace

std::filesystem::path ArsenalContentFolder(const std::filesystem::path& contentFolder) {
  return contentFolder / "arsenal";
}

ShippedInventory ParseShippedInventory(std::string_view text, const std::string& file) {
  ShippedInventory inv;
  eng::ContentDoc doc(text, file);
  ContentValue top = doc.Root();
  // Tested before the keys are asked for, so a file holding a list or a bare number gets this
  // message.
  if (!top.IsObject()) doc.Fail("top level", "expected an object");
  Fields(top, {"weaponData", "reward_Achieved"});
  ContentValue guns = top.Need("weaponData");
  if (guns.Size() == 0) guns.Fail("an inventory needs at least one gun");
  for (auto& g : guns.Items()) ReadGun(g, inv);
  AtMostOneUsed(inv.data.weaponData, guns);
  inv.data.reward_Achieved = top.Need("reward_Achieved").Bool();
  // Both assets take the file name without folder and extension: "arsenal/other_guns.json" gives
  // "other_guns".
  std::string stem = std::filesystem::path(file).stem().string();
  inv.data.assetName = stem;
  inv.textures.assetName = stem;
  return inv;
}

ShippedInventory LoadShippedInventory(const std::filesystem::path& path) {
  return ParseShippedInventory(eng::ReadContentFile(path, path.string()), path.string());
}
