// Purchases and inventories when the files cannot be used: nothing paid for is lost, and an
// inventory file that could not be read is never written over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app_run.h"
#include "arsenal/arsenal_assets.h"
#include "arsenal/coin_purchase.h"
#include "arsenal/inventory_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/save_status.h"
#include "state/progress_store.h"

namespace {

namespace fs = std::filesystem;

// Root reads any file whatever its mode: drop that override from this thread while alive.
class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
    less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = syscall(SYS_capset, &header_, less) == 0;
  }
  ~WithoutFileOverride() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

// A run that quits at the end of its scope: the scene goes, the saver saves, the store commits.
struct QuittingRun : AppRun {
  using AppRun::AppRun;
  ~QuittingRun() {
    for (auto* root : engine.Roots()) engine.Destroy(root);
    engine.Frame(1.0 / 60);
  }
  WeaponsData& sniper() { return assets->sniperGunsData; }
  WeaponsData& other() { return assets->otherGunsData; }
};

struct PurchaseSavesTest : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    folder =
        fs::path(::testing::TempDir()) /
        ("purchase_saves_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::SetDataFolder(folder);
    eng::Log::Clear();
    eng::Log::SetEcho(false, false);
  }
  void TearDown() override {
    std::error_code ec;
    for (auto& entry : fs::recursive_directory_iterator(folder, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
    eng::Log::SetEcho(true, false);
  }
  fs::path File(int i) const { return folder / ("inventory_" + std::to_string(i) + ".pso"); }

  // A first run that owns gun `gun` of the sniper rifles, with `coins` left.
  void OwnSniper(int gun, int coins) {
    QuittingRun run(folder);
    run.sniper().SetLockedUnlocked(gun);
    store::Set(keys::Coins, coins);
    ASSERT_EQ(run.saver->Save(), 2);
  }
};

// chmod 000 on an inventory that owns a gun: the game plays the shipped values from memory, says
// so, refuses to sell into it, and never writes over the file.
TEST_F(PurchaseSavesTest, AnUnreadableInventoryIsPlayedFromMemoryAndNeverWrittenOver) {
  OwnSniper(1, 20000);
  std::string owned = eng::ReadFileBytes(File(0)).value();
  fs::permissions(File(0), fs::perms::none);
  {
    WithoutFileOverride plainUser;
    if (int fd = ::open(File(0).c_str(), O_RDONLY); fd >= 0) {
      ::close(fd);
      GTEST_SKIP() << "this user reads a file with no read permission; cannot test an unreadable file";
    }
    {
      QuittingRun run(folder);
      EXPECT_TRUE(run.sniper().IsLocked(1)) << "the shipped values, from memory";
      EXPECT_TRUE(run.saver->Unread(0));
      EXPECT_NE(run.engine.Service<eng::SaveStatus>().Problem().find("inventory_0.pso"), std::string::npos);
      std::string why;
      EXPECT_EQ(BuyWithCoins(*run.saver, run.sniper(), 1, -1, 1000, &why), PurchaseResult::Failed);
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(store::Get(keys::Coins), 20000);
      run.sniper().SetLockedUnlocked(4);
      EXPECT_EQ(run.saver->Save(), 0) << "file 0 is not written, and file 1 was never read";
      EXPECT_FALSE(run.saver->Saved(0));
    }  // the quit saves once more
  }
  fs::permissions(File(0), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(eng::ReadFileBytes(File(0)).value(), owned);
  QuittingRun relaunch(folder);
  EXPECT_FALSE(relaunch.sniper().IsLocked(1));
  EXPECT_TRUE(relaunch.engine.Service<eng::SaveStatus>().Problem().empty());
}

// A damaged first file at start: file 1 was not read, so it shows shipped values. Buying into it
// is refused (the file may own the gun already); buying into file 0 is saved, and kept.
TEST_F(PurchaseSavesTest, ADamagedFirstFileRefusesPurchasesIntoTheUnreadOne) {
  {
    QuittingRun run(folder);
    run.other().SetLockedUnlocked(3);
    store::Set(keys::Coins, 20000);
  }
  std::ofstream(File(0), std::ios::trunc) << "damaged";
  {
    QuittingRun run(folder);
    ASSERT_TRUE(run.saver->Unread(1));
    EXPECT_TRUE(run.other().IsLocked(3));
    std::string why;
    EXPECT_EQ(BuyWithCoins(*run.saver, run.other(), 3, -1, 15000, &why), PurchaseResult::Failed);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(BuyWithCoins(*run.saver, run.sniper(), 2, -1, 5000, &why), PurchaseResult::Bought);
    EXPECT_EQ(store::Get(keys::PendingPurchase, ""), "") << "file 0 holds the purchase";
  }
  QuittingRun relaunch(folder);
  EXPECT_EQ(store::Get(keys::Coins), 15000);
  EXPECT_FALSE(relaunch.sniper().IsLocked(2));
  EXPECT_FALSE(relaunch.other().IsLocked(3)) << "file 1 kept what it owned";
}

// Inventory saves keep failing (a folder where the temporary goes): the first purchase is paid
// and noted; a second one is refused rather than overwrite that note.
TEST_F(PurchaseSavesTest, ASecondPurchaseWaitsWhileTheFirstIsNotSaved) {
  {
    QuittingRun run(folder);
    store::Set(keys::Coins, 15000);
  }
  fs::create_directories(File(0) += ".tmp");
  {
    QuittingRun run(folder);
    std::string why;
    EXPECT_EQ(BuyWithCoins(*run.saver, run.sniper(), 2, -1, 5000, &why), PurchaseResult::Bought);
    EXPECT_NE(store::Get(keys::PendingPurchase, ""), "");
    EXPECT_EQ(BuyWithCoins(*run.saver, run.sniper(), 3, -1, 10000, &why), PurchaseResult::Failed);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(store::Get(keys::Coins), 10000);
    EXPECT_NE(run.engine.Service<eng::SaveStatus>().Problem().find("inventory_0.pso cannot be written"),
              std::string::npos);
  }
  fs::remove(File(0) += ".tmp");
  QuittingRun relaunch(folder);
  EXPECT_EQ(store::Get(keys::Coins), 10000);
  EXPECT_FALSE(relaunch.sniper().IsLocked(2));
  EXPECT_TRUE(relaunch.sniper().IsLocked(3));
  EXPECT_EQ(store::Get(keys::PendingPurchase, ""), "");
}

// A store that cannot write the payment: nothing is bought, and the player is told why.
TEST_F(PurchaseSavesTest, APaymentThatCannotBeWrittenIsRefusedWithAReason) {
  std::ofstream(folder / "plainfile") << "x";
  eng::Engine engine;
  engine.SetService(std::make_unique<eng::PrefsSystem>(folder / "plainfile" / "prefs.sqlite"));
  auto& assets =
      engine.SetService(std::make_unique<ArsenalAssets>(fs::path(PRIMEVAL_SOURCE_DIR) / "content"));
  PersistableSO* saver = nullptr;
  {
    eng::Engine::BuildScope scope(engine);
    saver = engine.CreateObject("GameController")->AddComponent<PersistableSO>();
    assets.ConfigureSaver(*saver);
  }
  store::Set(keys::Coins, 5000);
  std::string why;
  EXPECT_EQ(BuyWithCoins(*saver, assets.sniperGunsData, 2, -1, 5000, &why), PurchaseResult::Failed);
  EXPECT_NE(why.find("cannot be saved"), std::string::npos) << why;
  EXPECT_EQ(store::Get(keys::Coins), 5000);
  EXPECT_TRUE(assets.sniperGunsData.IsLocked(2));
}

}  // namespace
