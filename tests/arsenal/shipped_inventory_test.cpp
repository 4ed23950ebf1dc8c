/*
 * Checks the shipped inventories, the parser that refuses damaged ones, and the textures built
 * from them. The first test loads the real content and compares it with the layout that the
 * WeaponsData setters produce. The parser tests then feed in broken text and look at the file and
 * field carried by ContentError. Another test holds the encoded form against stored seed bytes.
 * The texture fixture loads the rifle file anew for each test, so a material changed in one test
 * does not reach the next.
 */
#include "arsenal/shipped_inventory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "arsenal/arsenal_assets.h"
#include "arsenal/inventory_file.h"
#include "arsenal/weapons_texture.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace {

// Built from a source path fixed at compile time, so the tests do not depend on the directory they
// are started from.
const fs::path kArsenal = ArsenalContentFolder(fs::path(PRIMEVAL_SOURCE_DIR) / "content");

TEST(ShippedInventory, BothFilesLoadInTheFactoryLayout) {
  ArsenalAssets assets(fs::path(PRIMEVAL_SOURCE_DIR) / "content");
  for (WeaponsData* d : {&assets.sniperGunsData, &assets.otherGunsData}) {
    SCOPED_TRACE(d->assetName);
    ASSERT_EQ(d->weaponData.size(), 6u);
    // The setters run on a copy, so the loaded data stays as read. Whatever they leave alone
    // compares equal to itself, which means only the values they write are really tested here.
    WeaponsData factory = *d;
    factory.Set_Prices();
    factory.Set_Used();
    factory.Set_Locked();
    EXPECT_TRUE(d->SameValues(factory)) << "shipped guns differ from the factory layout";
    EXPECT_FALSE(d->reward_Achieved);
    // A set drops duplicates, so six guns give six names only when no two are alike.
    std::set<std::string> names;
    for (auto& g : d->weaponData) {
      names.insert(g.name);
      EXPECT_GE(g.skins.size(), 3u) << g.name;
      // Skin 0 being in use is what lets the material check further down compare against skins[0]
      // for each gun.
      EXPECT_EQ(g.Selected_Skin(), 0) << g.name;
      EXPECT_FALSE(g.Is_Skin_Locked(0)) << g.name;
      EXPECT_TRUE(g.Is_Skin_Available()) << g.name;
    }
    EXPECT_EQ(names.size(), 6u) << "gun names are unique";
  }
  // The daily calendar hands out skin 4 of rifle 0 and skin 2 of rifles 3 to 5; the wheel skin 1 of rifle 0.
  EXPECT_GE(assets.sniperGunsData.weaponData[0].skins.size(), 5u);
  // Guns are addressed by position, as the reward numbers above show, so these two names guard the
  // order of the file.
  EXPECT_EQ(assets.sniperGunsData.weaponData[0].name, "M24");
  EXPECT_EQ(assets.sniperGunsData.weaponData[4].name, "M1-10");

  // Pictures in step with the inventory; each gun's material wears its skin in use.
  for (auto [data, look] : {std::pair{&assets.sniperGunsData, &assets.sniperTextures},
                            std::pair{&assets.otherGunsData, &assets.otherGunTextures}}) {
    // This has to stop the test on a mismatch, because the loop indexes the pictures with the
    // inventory's gun numbers and could read past the end.
    ASSERT_EQ(look->weapons.size(), data->weaponData.size());
    for (std::size_t g = 0; g < data->weaponData.size(); ++g) {
      auto& w = look->weapons[g];
      EXPECT_EQ(w.name, data->weaponData[g].name);
      ASSERT_EQ(w.skins.size(), data->weaponData[g].skins.size());
      ASSERT_TRUE(w.material);
      EXPECT_EQ(w.material->mainTexture, w.skins[0].gunTexture);
      for (auto& s : w.skins) {
        EXPECT_TRUE(s.texture && s.gunTexture);
      }
    }
  }
  EXPECT_EQ(assets.sniperTextures.weapons[0].skins[0].texture->model, GunModel::Sniper);
}

TEST(ShippedInventory, BrokenFilesNameFileAndField) {
  // Stops inside the open skins list, so a case can add no skin, one or two and then close with
  // "]}".
  const std::string gun =
      R"({"name":"G","isUsed":true,"isLocked":false,"price":0,"model":"rifle","color":"#102030","skins":[)";
  const std::string skin =
      R"({"name":"S","isUsed":true,"isLocked":false,"price":0,"pattern":"camo","colors":["#000000","#ffffff"]})";
  auto file = [](const std::string& guns) {
    return R"({"weaponData":[)" + guns + R"(],"reward_Achieved":false})";
  };
  // Changes only the first match, in a copy. The text must contain the searched part, since
  // string::replace throws when find returns npos. The neighbouring key picks the target: price
  // followed by model is the gun's, price followed by pattern is the skin's.
  auto replace = [](std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string text;
    std::string field;
    std::string problem;
  };
  const std::string good = gun + skin + "]}";
  // Each case has one expected complaint. With two guns both in use, the second is blamed, hence
  // weaponData[1].isUsed. The misspelt isLoked must be reported as the missing isLocked, not as an
  // unknown key, and ahead of the second gun also being in use.
  const Case cases[] = {
      {file(replace(good, R"("price":0,"model")", R"("price":"cheap","model")")), "weaponData[0].price",
       "whole number"},
      {file(good + "," +
            replace(good, R"("isLocked":false,"price":0,"pattern")",
                    R"("isLoked":false,"price":0,"pattern")")),
       "weaponData[1].skins[0].isLocked", "missing"},
      {file(replace(good, R"("model":"rifle")", R"("model":"rifle","extra":1)")), "weaponData[0].extra",
       "unknown key"},
      {file(replace(good, "camo", "zebra")), "weaponData[0].skins[0].pattern", "unknown pattern"},
      {file(replace(good, "\"rifle\"", "\"bow\"")), "weaponData[0].model", "unknown model"},
      {file(replace(good, "#ffffff", "white")), "weaponData[0].skins[0].colors[1]", "colour"},
      {file(replace(good, "#102030", "#10203g")), "weaponData[0].color", "colour"},
      {file(good + "," + good), "weaponData[1].isUsed", "only one"},
      {file(gun + skin + "," + skin + "]}"), "weaponData[0].skins[1].isUsed", "only one"},
      {file(replace(good, R"("price":0,"pattern")", R"("price":-5,"pattern")")),
       "weaponData[0].skins[0].price", "negative"},
      {file(gun + "]}"), "weaponData[0].skins", "at least one skin"},
      {file(""), "weaponData", "at least one gun"},
      {R"({"weaponData":[]})", "reward_Achieved", "missing"},
      {"[]", "top level", "an object"},
  };
  for (auto& c : cases) {
    try {
      ParseShippedInventory(c.text, "content/arsenal/test.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file, "content/arsenal/test.json");
      EXPECT_EQ(e.field, c.field) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with file and field, as in "content/arsenal/test.json: weaponData[0].price: ".
      EXPECT_EQ(std::string(e.what()).rfind("content/arsenal/test.json: " + c.field + ": ", 0), 0u)
          << e.what();
    }
  }
  // The undamaged text must pass, or the cases above could be failing on a mistake in the
  // template.
  EXPECT_NO_THROW(ParseShippedInventory(file(good), "ok.json"));
}

TEST(ShippedInventory, SyntaxErrorsAndMissingFilesNameTheFile) {
  try {
    ParseShippedInventory("{\n  \"weaponData\": [\n    {\"name\": \"x\",,}\n", "a.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("a.json: not valid JSON: line 3 column"), std::string::npos)
        << e.what();
  }
  fs::path missing = kArsenal / "no_such_file.json";
  try {
    LoadShippedInventory(missing);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, missing.string());
  }
  // The constructor itself throws, so no half-loaded object can come out of it.
  EXPECT_THROW(ArsenalAssets(fs::path(PRIMEVAL_SOURCE_DIR) / "no_content_here"), ContentError);
}

TEST(ShippedInventory, TheEngineServiceLoadsTheContentFolder) {
  eng::Engine engine;
  // This engine was given no ArsenalAssets, so the request has to create one, and the second
  // request must return that same object.
  auto& assets = engine.Service<ArsenalAssets>();
  EXPECT_EQ(assets.sniperGunsData.weaponData.size(), 6u);
  EXPECT_EQ(&engine.Service<ArsenalAssets>(), &assets);
}

// The fuzz seeds are written by a separate script from the same content; both writers agreeing byte
// for byte checks the saved form independently of this code.
TEST(ShippedInventory, SavedFormMatchesAnIndependentWriter) {
  for (auto [file, seed] :
       {std::pair{kSniperRiflesFile, "sniper_rifles"}, std::pair{kOtherGunsFile, "other_guns"}}) {
    ShippedInventory inv = LoadShippedInventory(kArsenal / file);
    auto expected = eng::ReadFileBytes(fs::path(PRIMEVAL_SOURCE_DIR) / "fuzz/corpus/inventory" / seed);
    // Stops before a missing seed is dereferenced. Changing the shipped content or the saved form
    // means the seeds have to be written again too.
    ASSERT_TRUE(expected) << seed;
    EXPECT_EQ(inventory_file::EncodeAsset(inv.data), *expected) << seed;
  }
}

// ---------------------------------------------------------------- WeaponsTexture

struct TextureTest : ::testing::Test {
  ShippedInventory sniper = LoadShippedInventory(kArsenal / kSniperRiflesFile);
};

TEST_F(TextureTest, GetTextureOutsideAListThrows) {
  auto& t = sniper.textures;
  EXPECT_EQ(t.GetTexture(0, 4), t.weapons[0].skins[4].texture);
  // With six guns, -1 and 6 lie just outside the range on either side; the other two pairs use a
  // valid gun with a bad skin number.
  for (auto [g, s] : {std::pair{-1, 0}, std::pair{6, 0}, std::pair{0, -1}, std::pair{1, 99}})
    EXPECT_THROW(t.GetTexture(g, s), eng::IndexOutOfRange) << g << "," << s;
}

TEST_F(TextureTest, SetMaterialPutsTheSkinOnTheGunAndIgnoresBadNumbers) {
  auto& t = sniper.textures;
  // Taken before the call, so the check shows that the gun's existing material is changed, not
  // swapped for another.
  auto material = t.weapons[3].material;
  t.SetMaterial(3, 2);
  EXPECT_EQ(material->mainTexture, t.weapons[3].skins[2].gunTexture);
  // The last pair is out of range only while gun 3 has three skins; a fourth skin in the content
  // would make it a valid choice.
  for (auto [g, s] : {std::pair{-1, 0}, std::pair{6, 0}, std::pair{3, -1}, std::pair{3, 3}})
    t.SetMaterial(g, s);
  EXPECT_EQ(material->mainTexture, t.weapons[3].skins[2].gunTexture);
  EXPECT_EQ(t.weapons[0].material->mainTexture, t.weapons[0].skins[0].gunTexture);  // other guns untouched
}

TEST_F(TextureTest, PicturesBecomePixels) {
  // Solid must use the first colour alone: red 1.0 becomes byte 255, and the blue second colour
  // may not show. At four bytes a pixel, 4 by 2 gives 32 bytes.
  PatternTexture solid{"s", SkinPattern::Solid, {1, 0, 0, 1}, {0, 0, 1, 1}};
  auto px = solid.Pixels(4, 2);
  ASSERT_EQ(px.size(), 4u * 2 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4)
    EXPECT_EQ((std::array{px[i], px[i + 1], px[i + 2], px[i + 3]}),
              (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  // Every other pattern shows both colours, and the same description always gives the same pixels.
  for (auto p : {SkinPattern::Stripes, SkinPattern::Camo, SkinPattern::Digital, SkinPattern::Tiger}) {
    PatternTexture t{"Tiger", p, {1, 1, 1, 1}, {0, 0, 0, 1}};
    auto a = t.Pixels(64, 64);
    std::size_t dark = 0;
    // The colours are white and black, so a red byte of 0 marks a black pixel. Of 4096 pixels,
    // more than 204 and fewer than 3891 must be black, roughly 5 to 95 percent.
    for (std::size_t i = 0; i < a.size(); i += 4) dark += a[i] == 0;
    EXPECT_GT(dark, 64u * 64 / 20) << SkinPatternName(p);
    EXPECT_LT(dark, 64u * 64 * 19 / 20) << SkinPatternName(p);
    EXPECT_EQ(a, t.Pixels(64, 64));
  }
  // A gun picture is opaque on the gun and clear around it.
  for (auto m : {GunModel::Sniper, GunModel::Rifle, GunModel::Shotgun, GunModel::Smg, GunModel::Pistol,
                 GunModel::Lmg}) {
    GunSprite sprite{"g", m, solid};
    auto pix = sprite.Pixels(128, 64);
    std::size_t opaque = 0;
    // Starting at 3 in steps of four visits the alpha bytes only. Of 8192 pixels, more than 819
    // and fewer than 4096 must be opaque, and pix[3], the first pixel's alpha, must be 0.
    for (std::size_t i = 3; i < pix.size(); i += 4) opaque += pix[i] == 255;
    EXPECT_EQ(pix[3], 0) << GunModelName(m);
    EXPECT_GT(opaque, 128u * 64 / 10) << GunModelName(m);
    EXPECT_LT(opaque, 128u * 64 / 2) << GunModelName(m);
  }
}

}  // namespace
