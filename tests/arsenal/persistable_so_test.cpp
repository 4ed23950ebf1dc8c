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
    EXPECT_EQ(ReadAll(File(0) += ".corrupt-1"), bytes);  // kept, by a rename
    EXPECT_FALSE(fs::exists(File(0)));
    fs::remove(File(0) += ".corrupt-1");
    EXPECT_EQ(saver->Load(), 1);  // with the damaged file out of the way, file 1 loads
    engine.Destroy(saver->gameObject());
    engine.Frame(1.0 / 60);
    // The save on the way out writes a sound file 0 but keeps the progress in file 1.
    EXPECT_EQ(ReadAll(File(1)), inventory_file::EncodeAsset(other));
    EXPECT_EQ(ReadAll(File(0)), inventory_file::EncodeAsset(shippedSniper));
  }
}

TEST_F(PersistTest, AFailedSaveStopsAtThatFile) {
  PersistableSO* saver = MakeSaver();
  ASSERT_EQ(saver->Save(), 2);
  std::string oldOther = ReadAll(File(1));
  // A folder where file 0's temporary goes: file 0 cannot be written, so file 1 is not either.
  fs::create_directories(File(0) += ".tmp");
  assets->sniperGunsData.SetLockedUnlocked(1);
  assets->otherGunsData.SetLockedUnlocked(1);
  EXPECT_EQ(saver->Save(), 0);
  EXPECT_EQ(ReadAll(File(1)), oldOther);
  EXPECT_TRUE(LogHas("save stopped"));
  fs::remove_all(File(0) += ".tmp");
}

// A folder in place of an inventory file is named for what it is and moved aside, at the load
// or at a save, so that the files after it are saved again.
TEST_F(PersistTest, AFolderInPlaceOfAFileIsMovedAside) {
  WeaponsData other = shippedOther;
  other.SetLockedUnlocked(2);
  WriteRaw(File(1), inventory_file::EncodeAsset(other));
  fs::create_directories(File(0));
  WriteRaw(File(0) / "inside.txt", "kept");
  PersistableSO* saver = MakeSaver();
  EXPECT_TRUE(LogHas(File(0).string() + ": is a folder"));
  EXPECT_EQ(ReadAll(File(0) += ".corrupt-1/inside.txt"), "kept");
  EXPECT_TRUE(assets->otherGunsData.SameValues(shippedOther));  // the load stopped at index 0
  EXPECT_EQ(saver->Save(), 1) << "file 1 was not read: not written, and not counted as written";
  EXPECT_FALSE(saver->Saved(1));
  EXPECT_EQ(ReadAll(File(0)), inventory_file::EncodeAsset(shippedSniper));
  EXPECT_EQ(ReadAll(File(1)), inventory_file::EncodeAsset(other));  // not loaded, so left as it was
  ASSERT_EQ(saver->Load(), 2);
  EXPECT_FALSE(assets->otherGunsData.IsLocked(2));

  // The same folder appearing between a load and a save.
  fs::remove(File(0));
  fs::create_directories(File(0) / "sub");
  assets->otherGunsData.SetLockedUnlocked(3);
  eng::Log::Clear();
  EXPECT_EQ(saver->Save(), 2);
  EXPECT_TRUE(LogHas(File(0).string() + " is a folder"));
  EXPECT_TRUE(fs::is_directory(File(0) += ".corrupt-2/sub"));
  WeaponsData back = shippedOther;
  ASSERT_TRUE(inventory_file::ApplyFile(ReadAll(File(1)), back, nullptr));
  EXPECT_FALSE(back.IsLocked(3));
}

// A file far larger than an inventory is refused by its size, before a byte is read, and moved
// aside by a rename rather than copied.
TEST_F(PersistTest, AnOversizedFileIsRefusedUnreadAndRenamed) {
  const std::uintmax_t sizes[] = {inventory_file::kMaxFileBytes + 1, std::uintmax_t(2) << 30};
  for (std::uintmax_t size : sizes) {
    SCOPED_TRACE(size);
    eng::Log::Clear();
    assets->sniperGunsData = shippedSniper;
    WriteRaw(File(0), inventory_file::EncodeAsset(shippedSniper));
    fs::resize_file(File(0), size);  // sparse: costs no disk
    PersistableSO* saver = MakeSaver();
    EXPECT_TRUE(LogHas(File(0).string() + ": is " + std::to_string(size) + " bytes"));
    EXPECT_EQ(fs::file_size(File(0) += ".corrupt-1"), size);
    EXPECT_FALSE(fs::exists(File(0)));
    EXPECT_TRUE(assets->sniperGunsData.SameValues(shippedSniper));
    saver->Save();
    EXPECT_TRUE(saver->Saved(0));
    EXPECT_EQ(ReadAll(File(0)), inventory_file::EncodeAsset(shippedSniper));
    fs::remove(File(0) += ".corrupt-1");
    engine.Destroy(saver->gameObject());
    engine.Frame(1.0 / 60);
  }
}

// Temporaries left by a save killed before its rename are cleared at the next start; the real
// files they would have replaced still load.
TEST_F(PersistTest, TemporariesOfACutShortSaveAreRemovedAtStart) {
  WeaponsData other = shippedOther;
  other.SetLockedUnlocked(4);
  WriteRaw(File(1), inventory_file::EncodeAsset(other));
  WriteRaw(File(1) += ".tmp", "half a sa");
  WriteRaw(folder / "inventory_7.pso.tmp", "x");
  const fs::path unrelated[] = {folder / "inventory_x.pso.tmp", folder / "other_0.pso.tmp",
                                folder / "inventory_1.pso.tmp2"};
  for (const fs::path& p : unrelated) WriteRaw(p, "keep");
  MakeSaver();
  EXPECT_FALSE(fs::exists(File(1) += ".tmp"));
  EXPECT_FALSE(fs::exists(folder / "inventory_7.pso.tmp"));
  for (const fs::path& p : unrelated) EXPECT_EQ(ReadAll(p), "keep") << p;
  EXPECT_FALSE(assets->otherGunsData.IsLocked(4));
  int warnings = 0;
  for (auto& line : eng::Log::Last(0))
    warnings += line.level == eng::LogLevel::Warning && line.text.find("cut short") != std::string::npos;
  EXPECT_EQ(warnings, 2);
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
