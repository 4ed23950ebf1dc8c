#include "arsenal/shipped_inventory.h"

#include <initializer_list>

#include "platform/storage/files.h"

using asset_json::Element;
using asset_json::Json;
using asset_json::Member;

namespace {

// Reads one content object strictly: every listed key is required and no other key is allowed,
// so that a misspelt key is an error instead of a silently ignored value.
class Fields {
 public:
  Fields(const Json& j, std::string path, std::initializer_list<const char*> keys)
      : j_(asset_json::ReadObject(j, path)), path_(std::move(path)) {
    for (const char* k : keys)
      if (!j_.contains(k)) throw asset_json::FieldError(Member(path_, k), "missing");
    for (auto& [k, v] : j_.items()) {
      bool known = false;
      for (const char* key : keys) known = known || k == key;
      if (!known) throw asset_json::FieldError(Member(path_, k), "unknown key");
    }
  }
  const Json& operator[](const char* key) const { return j_.at(key); }
  std::string Path(const char* key) const { return Member(path_, key); }
  bool Bool(const char* key) const { return asset_json::ReadBool(j_.at(key), Path(key)); }
  std::string Name(const char* key) const {
    std::string s = asset_json::ReadString(j_.at(key), Path(key));
    if (s.empty()) throw asset_json::FieldError(Path(key), "must not be empty");
    return s;
  }
  std::int32_t Price(const char* key) const {
    std::int32_t p = asset_json::ReadInt32(j_.at(key), Path(key));
    if (p < 0) throw asset_json::FieldError(Path(key), "a price cannot be negative");
    return p;
  }

 private:
  const Json& j_;
  std::string path_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
eng::Vec4 Colour(const Json& j, const std::string& path) {
  std::string s = asset_json::ReadString(j, path);
  if (s.size() != 7 && s.size() != 9)
    throw asset_json::FieldError(path, "expected a colour #rrggbb, found \"" + s + "\"");
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (s[0] != '#' || hi < 0 || lo < 0)
      throw asset_json::FieldError(path, "expected a colour #rrggbb, found \"" + s + "\"");
    ch[c] = float(hi * 16 + lo) / 255.f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

template <class List>
void AtMostOneUsed(const List& list, const std::string& path) {
  int used = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isUsed && ++used > 1)
      throw asset_json::FieldError(Element(path, i) + ".isUsed", "only one entry of the list may be in use");
}

void ReadSkin(const Json& j, const std::string& path, const std::string& gunName, GunModel model,
              WeaponsData::Weapons& gun, WeaponsTexture::Weapons& look) {
  Fields f(j, path, {"name", "isUsed", "isLocked", "price", "pattern", "colors"});
  WeaponsData::Weapons::Skins skin;
  skin.name = f.Name("name");
  skin.isUsed = f.Bool("isUsed");
  skin.isLocked = f.Bool("isLocked");
  skin.price = f.Price("price");

  PatternTexture paint;
  paint.name = gunName + " " + skin.name;
  std::string pattern = asset_json::ReadString(f["pattern"], f.Path("pattern"));
  if (!ParseSkinPattern(pattern, paint.pattern))
    throw asset_json::FieldError(
        f.Path("pattern"), "unknown pattern \"" + pattern + "\" (solid, stripes, camo, digital, tiger)");
  const Json& colors = asset_json::ReadArray(f["colors"], f.Path("colors"));
  if (colors.size() != 2)
    throw asset_json::FieldError(f.Path("colors"), "expected [base colour, accent colour]");
  paint.baseColor = Colour(colors[0], Element(f.Path("colors"), 0));
  paint.accentColor = Colour(colors[1], Element(f.Path("colors"), 1));

  WeaponsTexture::Weapons::Skins pictures;
  pictures.name = skin.name;
  pictures.gunTexture = std::make_shared<PatternTexture>(paint);
  pictures.texture = std::make_shared<GunSprite>(GunSprite{paint.name, model, paint});
  gun.skins.push_back(std::move(skin));
  look.skins.push_back(std::move(pictures));
}

void ReadGun(const Json& j, const std::string& path, ShippedInventory& inv) {
  Fields f(j, path, {"name", "isUsed", "isLocked", "price", "model", "color", "skins"});
  WeaponsData::Weapons gun;
  gun.name = f.Name("name");
  gun.isUsed = f.Bool("isUsed");
  gun.isLocked = f.Bool("isLocked");
  gun.price = f.Price("price");
  GunModel model;
  std::string modelName = asset_json::ReadString(f["model"], f.Path("model"));
  if (!ParseGunModel(modelName, model))
    throw asset_json::FieldError(
        f.Path("model"), "unknown model \"" + modelName + "\" (sniper, rifle, shotgun, smg, pistol, lmg)");

  WeaponsTexture::Weapons look;
  look.name = gun.name;
  const Json& skins = asset_json::ReadArray(f["skins"], f.Path("skins"));
  if (skins.empty()) throw asset_json::FieldError(f.Path("skins"), "a gun needs at least one skin");
  for (std::size_t i = 0; i < skins.size(); ++i)
    ReadSkin(skins[i], Element(f.Path("skins"), i), gun.name, model, gun, look);
  AtMostOneUsed(gun.skins, f.Path("skins"));

  auto material = std::make_shared<GunMaterial>();
  material->name = gun.name;
  material->color = Colour(f["color"], f.Path("color"));
  material->mainTexture = look.skins[std::size_t(gun.Selected_Skin())].gunTexture;
  look.material = std::move(material);

  inv.data.weaponData.push_back(std::move(gun));
  inv.textures.weapons.push_back(std::move(look));
}

}  // namespace

ContentError::ContentError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + problem),
      file_(std::move(file)),
      field_(std::move(field)) {}

std::filesystem::path ArsenalContentFolder(const std::filesystem::path& contentFolder) {
  return contentFolder / "arsenal";
}

ShippedInventory ParseShippedInventory(std::string_view text, const std::string& file) {
  ShippedInventory inv;
  try {
    Json j = asset_json::Parse(text, /*allowComments=*/true);
    Fields top(j, "", {"weaponData", "reward_Achieved"});
    const Json& guns = asset_json::ReadArray(top["weaponData"], "weaponData");
    if (guns.empty()) throw asset_json::FieldError("weaponData", "an inventory needs at least one gun");
    for (std::size_t i = 0; i < guns.size(); ++i) ReadGun(guns[i], Element("weaponData", i), inv);
    AtMostOneUsed(inv.data.weaponData, "weaponData");
    inv.data.reward_Achieved = top.Bool("reward_Achieved");
  } catch (const asset_json::FieldError& e) {
    throw ContentError(file, e.field().empty() ? "top level" : e.field(), e.problem());
  } catch (const asset_json::SyntaxError& e) {
    throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
  }
  std::string stem = std::filesystem::path(file).stem().string();
  inv.data.assetName = stem;
  inv.textures.assetName = stem;
  return inv;
}

ShippedInventory LoadShippedInventory(const std::filesystem::path& path) {
  auto bytes = eng::ReadFileBytes(path);
  if (!bytes) throw ContentError(path.string(), "", "cannot be read");
  return ParseShippedInventory(*bytes, path.string());
}
