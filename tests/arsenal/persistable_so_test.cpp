#include "arsenal/persistable_so.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "arsenal/arsenal_assets.h"
#include "arsenal/inventory_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) { return eng::ReadFileBytes(p).value_or(""); }

void WriteRaw(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool LogHas(const std::string& needle) {
  for (auto& line : eng::Log::Last(0))
    if (line.level == eng::LogLevel::Error && line.text.find(needle) != std::string::npos) return true;
  return false;
}

// A fresh data folder and the shipped inventories, with a saver on its own object.
struct PersistTest : ::testing::Test {
  fs::path folder;
  eng::Engine engine;
  ArsenalAssets* assets = nullptr;
  WeaponsData shippedSniper, shippedOther;

  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("arsenal_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::SetDataFolder(folder);
    eng::Log::Clear();
    eng::Log::SetEcho(false, false);
    assets = &engine.SetService(std::make_unique<ArsenalAssets>(fs::path(PRIMEVAL_SOURCE_DIR) / "content"));
    shippedSniper = assets->sniperGunsData;
    shippedOther = assets->otherGunsData;
  }
  void TearDown() override { eng::Log::SetEcho(true, false); }

  fs::path File(int i) const { return folder / ("inventory_" + std::to_string(i) + ".pso"); }

  // Builds the saver the way a scene does; its enable (the load) runs when the build closes.
  PersistableSO* MakeSaver() {
    eng::Engine::BuildScope scope(engine);
    auto* saver = engine.CreateObject("GameController")->AddComponent<PersistableSO>();
    assets->ConfigureSaver(*saver);
    return saver;
  }
};

TEST_F(PersistTest, FirstStartKeepsTheShippedValues) {
  PersistableSO* saver = MakeSaver();
  EXPECT_FALSE(fs::exists(File(0)));
  EXPECT_TRUE(assets->sniperGunsData.SameValues(shippedSniper));
  EXPECT_TRUE(assets->otherGunsData.SameValues(shippedOther));
  EXPECT_EQ(saver->Load(), 0);
  for (WeaponsData* d : {&assets->sniperGunsData, &assets->otherGunsData}) {
    EXPECT_EQ(d->Selected_Gun(), 0);
    EXPECT_FALSE(d->IsLocked(0));
    for (int g = 1; g < 6; ++g) {
      EXPECT_TRUE(d->IsLocked(g));
      EXPECT_EQ(d->GetPrice(g), kFactoryGunPrices[g]);
    }
  }
}

TEST_F(PersistTest, SavesOnDisableAndLoadsOnEnable) {
  PersistableSO* saver = MakeSaver();
  EXPECT_EQ(saver->FilePath(1), fs::path(folder.string() + "/inventory_1.pso"));
  assets->sniperGunsData.SetLockedUnlocked(3);
  assets->sniperGunsData.Used(3);
  assets->sniperGunsData.Set_Unlocked_Skin(2);
  assets->otherGunsData.reward_Achieved = true;
  saver->SetEnabled(false);  // save
  ASSERT_TRUE(fs::exists(File(0)));
  ASSERT_TRUE(fs::exists(File(1)));
  EXPECT_FALSE(fs::exists(File(0).string() + ".tmp"));

  std::string file0 = ReadAll(File(0));
  EXPECT_EQ(file0.substr(0, 17),
            std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17));
  EXPECT_EQ(file0.substr(17, 5), std::string("\x06\x01\x00\x00\x00", 5));
  EXPECT_EQ(file0.back(), '\x0B');
  EXPECT_EQ(inventory_file::DecodeStringRecord(file0, nullptr),
            asset_json::Dump(assets->sniperGunsData.ToJson()));

  // A restart: the shipped values come back in memory, then the load replaces them.
  WeaponsData saved = assets->sniperGunsData;
  assets->sniperGunsData = shippedSniper;
  assets->otherGunsData = shippedOther;
  saver->SetEnabled(true);
  EXPECT_TRUE(assets->sniperGunsData.SameValues(saved));
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 3);
  EXPECT_EQ(assets->sniperGunsData.Selected_Skin(), 2);
  EXPECT_TRUE(assets->otherGunsData.reward_Achieved);
}

TEST_F(PersistTest, SaveDataBaseWritesAtOnceAndByName) {
  PersistableSO* saver = MakeSaver();
  assets->otherGunsData.SetLockedUnlocked(5);
  ASSERT_TRUE(saver->CallMethod("SaveDataBase"));
  WeaponsData back = shippedOther;
  ASSERT_TRUE(inventory_file::ApplyFile(ReadAll(File(1)), back, nullptr));
  EXPECT_FALSE(back.IsLocked(5));
}

TEST_F(PersistTest, TheSceneGoingAwaySaves) {
  MakeSaver();
  assets->sniperGunsData.SetLockedUnlocked(1);
  for (auto* root : engine.Roots()) engine.Destroy(root);
  engine.Frame(1.0 / 60);
  WeaponsData back = shippedSniper;
  ASSERT_TRUE(inventory_file::ApplyFile(ReadAll(File(0)), back, nullptr));
  EXPECT_FALSE(back.IsLocked(1));
}

TEST_F(PersistTest, AFileWithoutRewardAchievedKeepsTheFlag) {
  assets->sniperGunsData.reward_Achieved = true;
  WriteRaw(File(0),
           inventory_file::EncodeStringRecord(
               R"({"weaponData":[{"name":"M24","isUsed":false,"isLocked":false,"price":0,"skins":[]},)"
               R"({"name":"CheyTac","isUsed":true,"isLocked":false,"price":1000,"skins":[]}]})"));
  MakeSaver();
  EXPECT_TRUE(assets->sniperGunsData.reward_Achieved);
  ASSERT_EQ(assets->sniperGunsData.weaponData.size(), 2u);
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 1);
  EXPECT_FALSE(assets->sniperGunsData.IsLocked(1));
}

TEST_F(PersistTest, AMissingFileIsSkipped) {
  WeaponsData other = shippedOther;
  other.SetLockedUnlocked(2);
  WriteRaw(File(1), inventory_file::EncodeAsset(other));
  MakeSaver();
  EXPECT_TRUE(assets->sniperGunsData.SameValues(shippedSniper));
  EXPECT_FALSE(assets->otherGunsData.IsLocked(2));
}

TEST_F(PersistTest, ACorruptFirstFileStopsTheLoad) {
  WeaponsData other = shippedOther;
  other.SetLockedUnlocked(2);
  WriteRaw(File(1), inventory_file::EncodeAsset(other));
  const std::string corrupt[] = {
      inventory_file::EncodeAsset(shippedSniper).substr(0, 40),               // truncated
      inventory_file::EncodeStringRecord(R"({"weaponData":[{"name":"M24")"),  // not JSON
      std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17) +
          std::string("\x06\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x07", 10) + "{}\x0B",  // huge length
      std::string("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17) +
          std::string("\x08\x01\x00\x00\x00\x08", 6) + "\x0B",  // a primitive record, not a string
      "",
  };
  for (const std::string& bytes : corrupt) {
    eng::Log::Clear();
    assets->sniperGunsData = shippedSniper;
    assets->otherGunsData = shippedOther;
    WriteRaw(File(0), bytes);
    PersistableSO* saver = MakeSaver();
    EXPECT_TRUE(assets->sniperGunsData.SameValues(shippedSniper));
    EXPECT_TRUE(assets->otherGunsData.SameValues(shippedOther)) << "index 1 must keep its shipped values";
    EXPECT_TRUE(LogHas(File(0).string())) << "the error names the file";
    EXPECT_EQ(ReadAll(File(0) += ".corrupt"), bytes);
    EXPECT_EQ(saver->Load(), 0);
    engine.Destroy(saver->gameObject());
    engine.Frame(1.0 / 60);
    // The save on the way out rewrites the damaged file but keeps the progress in file 1.
    EXPECT_EQ(ReadAll(File(1)), inventory_file::EncodeAsset(other));
    EXPECT_NE(ReadAll(File(0)), bytes);
  }
}

TEST_F(PersistTest, AFailedSaveStopsAtThatFile) {
  PersistableSO* saver = MakeSaver();
  ASSERT_EQ(saver->Save(), 2);
  std::string oldOther = ReadAll(File(1));
  // A directory where file 0 should go: it cannot be replaced, so file 1 is not written either.
  fs::remove(File(0));
  fs::create_directories(File(0) / "blocker");
  assets->sniperGunsData.SetLockedUnlocked(1);
  assets->otherGunsData.SetLockedUnlocked(1);
  EXPECT_EQ(saver->Save(), 0);
  EXPECT_EQ(ReadAll(File(1)), oldOther);
  EXPECT_TRUE(LogHas("save stopped"));
  fs::remove_all(File(0));
}

TEST_F(PersistTest, AMissingAssetStopsLoadAndSave) {
  PersistableSO* saver = MakeSaver();
  saver->objectsToPersist = {nullptr, &assets->otherGunsData};
  EXPECT_EQ(saver->Save(), 0);
  EXPECT_FALSE(fs::exists(File(1)));
  WriteRaw(File(0), inventory_file::EncodeAsset(shippedSniper));
  WriteRaw(File(1), inventory_file::EncodeAsset(shippedOther));
  EXPECT_EQ(saver->Load(), 0);
  saver->objectsToPersist.clear();
}

}  // namespace
