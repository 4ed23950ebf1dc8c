// The store on a disk that is full or nearly full (a small filesystem the test mounts), and on a
// damaged file whose readable rows are carried over.
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/storage/prefs.h"
#include "prefs_test_util.h"

namespace {

using eng::LogLevel;
using eng::PrefStore;
namespace fs = std::filesystem;

// A 2 MiB tmpfs over the scratch folder; skipped where mounting is not allowed.
struct SmallDiskTest : prefs_test::ScratchDir {
  bool mounted = false;
  void SetUp() override {
    ScratchDir::SetUp();
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=2m") != 0)
      GTEST_SKIP() << "cannot mount a small filesystem here (" << std::strerror(errno)
                   << "); the full-disk cases need to run as root";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    ScratchDir::TearDown();
  }
  std::uintmax_t Free() const {
    struct statvfs st {};
    ::statvfs(dir.c_str(), &st);
    return std::uintmax_t(st.f_bavail) * st.f_frsize;
  }
  // Takes the free space down to about `leave` bytes with a filler file.
  void Fill(std::uintmax_t leave) {
    std::ofstream out(dir / "filler", std::ios::binary | std::ios::app);
    const std::string block(4096, 'f');
    while (Free() > leave && out.write(block.data(), block.size())) out.flush();
  }
  void Unfill() { fs::remove(dir / "filler"); }
};

// With no byte free the store cannot even make its WAL index; the player's values still load,
// read-only, and nothing of the file is touched.
TEST_F(SmallDiskTest, AFullDiskStillShowsTheSavedProgress) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    s.SetInt("Coins", 520);
    s.SetString("PlayDate", "5249049000000000000");
  }
  Fill(0);
  ASSERT_LT(Free(), 4096u);
  {
    PrefStore s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_TRUE(s.loadedReadOnly());
    EXPECT_EQ(s.GetInt("Coins"), 520);
    EXPECT_EQ(s.GetString("PlayDate"), "5249049000000000000");
    EXPECT_FALSE(s.memoryOnlyReason().empty());
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
  }
  Unfill();
  PrefStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetInt("Coins"), 520);
}

// Room for a few pages but not for one large value: the numbers still reach the disk, the large
// value waits, and it lands once there is room.
TEST_F(SmallDiskTest, ALargeValueThatDoesNotFitDoesNotBlockTheSmallOnes) {
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  s.SetInt("Coins", 1);
  ASSERT_TRUE(s.Commit());
  Fill(96 * 1024);
  s.SetInt("Coins", 520);
  s.SetInt("Campaign_Level", 4);
  s.SetString("Note", "short");
  s.SetString("Big", std::string(600 * 1024, 'b'));
  EXPECT_FALSE(s.Commit());
  EXPECT_TRUE(s.failing());
  EXPECT_TRUE(s.dirty());
  {
    PrefStore other;  // another connection reads what is on disk
    other.Open(file);
    EXPECT_EQ(other.GetInt("Coins"), 520);
    EXPECT_EQ(other.GetInt("Campaign_Level"), 4);
    EXPECT_EQ(other.GetString("Note"), "short");
    EXPECT_FALSE(other.HasKey("Big"));
  }
  Unfill();
  EXPECT_TRUE(s.Commit());
  EXPECT_FALSE(s.failing());
  s.Close();
  PrefStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetString("Big").size(), 600u * 1024);
}

// A store with one page of its table damaged: it is moved aside, and the rows on either side of
// the bad page are carried into the fresh store, which the log lists.
using DamagedStoreTest = prefs_test::ScratchDir;

TEST_F(DamagedStoreTest, ADamagedStoreCarriesOverTheRowsItCanStillRead) {
  constexpr int kKeys = 3000;
  auto key = [](int i) {
    char name[16];
    std::snprintf(name, sizeof name, "key%04d", i);
    return std::string(name);
  };
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    for (int i = 0; i < kKeys; ++i) s.SetString(key(i), std::string(50, char('a' + i % 26)));
  }
  {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(fs::file_size(file) / 2 / 4096 * 4096));
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), junk.size());
  }
  PrefStore s;
  EXPECT_TRUE(s.Open(file));
  ASSERT_TRUE(fs::exists(file.string() + ".corrupt-1"));
  EXPECT_GT(s.size(), std::size_t(kKeys / 2)) << "most rows are readable";
  EXPECT_LT(s.size(), std::size_t(kKeys));
  for (int i : {0, kKeys - 1}) EXPECT_EQ(s.GetString(key(i)), std::string(50, char('a' + i % 26)));
  EXPECT_EQ(CountLog(LogLevel::Warning, {"carried over", key(0)}), 1);
  s.Close();
  PrefStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.size(), s.size()) << "the carried rows are in the fresh file";
}

}  // namespace
