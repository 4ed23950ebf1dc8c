// An installed copy of the game, run from a folder outside the source and build trees, finds
// its content beside itself and plays a level; without content it says where it looked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e/run_game.h"

namespace {
namespace fs = std::filesystem;

// Installs the built game into a temporary prefix and runs that copy from an unrelated folder, so
// it has to find its content from its own location. The fixture repeats the install for each test,
// which lets one test move the content away without disturbing the other. Play starts the copy,
// and Errors then reads what it wrote to stderr. A run without usable content is expected to end
// with status 2, a played level with 0.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  // A missing file gives an empty string, not an exception, so failure messages can call this at
  // any time.
  s << in.rdbuf();
  return s.str();
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so two tests running at once do not install over
    // each other.
    dir = e2e::TempDir("install-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    prefix = dir / "prefix";
    std::string cmd = std::string(PRIMEVAL_CMAKE) + " --install '" + PRIMEVAL_BUILD_DIR + "' --prefix '" +
                      prefix.string() + "' >'" + (dir / "install.log").string() + "' 2>&1";
    // A fatal failure in SetUp keeps the test body from running on an incomplete prefix, and the
    // captured log becomes the message.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "install.log");
    fs::create_directories(dir / "elsewhere");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The installed binary, started in a folder of its own with nothing pointing it at content.
  e2e::Run Play(const std::string& args, const std::string& commands) {
    // `env -u` drops an inherited PRIMEVAL_CONTENT for this run, which could otherwise hide a
    // failed search. The `&&` keeps the binary from starting in the wrong folder if the cd fails.
    std::string binary = "cd '" + (dir / "elsewhere").string() + "' && env -u PRIMEVAL_CONTENT '" +
                         (prefix / "bin" / "primeval").string() + "'";
    return e2e::RunGame(args, commands, dir, binary);
  }
  std::string Errors() { return ReadAll(dir / "stderr.txt"); }

  fs::path dir, prefix;
};

// Nine commands, hence the nine replies expected: index 3 answers the load and index 7 the state
// request.
const char* kLevel1 =
    "pref set CampaignMode int 1\n"
    "pref set LevelCampaign int 1\n"
    "pref set OnBoarded int 1\n"
    "load jungle day\n"
    "wait 1.2\n"
    "click #btnStart\n"
    "step 30\n"
    "state\n"
    "quit\n";

TEST_F(Installed, PlaysALevelFromThePrefixWithTheDesktopEntryAndIcon) {
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/primeval.desktop"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/primeval.svg"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/128x128/apps/primeval.png"));
  ASSERT_TRUE(fs::is_directory(prefix / "share/primeval/content/levels"));

  auto run = Play(e2e::DriverArgs(dir / "data", 7), kLevel1);
  ASSERT_EQ(run.status, 0) << Errors();
  ASSERT_EQ(run.lines.size(), 9u) << Errors();
  EXPECT_EQ(run.Reply(3)["scene"], "jungle day");
  auto state = run.Reply(7);
  EXPECT_EQ(state["scene"], "jungle day");
  EXPECT_EQ(state["target"], 1);
  ASSERT_GE(state["creatures"].size(), 1u);
  EXPECT_EQ(state["creatures"][0]["kind"], "Tyrannosaurus_Rex");
}

TEST_F(Installed, ContentMovedAwayIsNamedOrFoundWithContentOption) {
  fs::path moved = dir / "moved-content";
  // The content stays whole under another path, so the last run can play from it through
  // --content.
  fs::rename(prefix / "share/primeval/content", moved);

  auto lost = Play("--headless --frames 1", "");
  EXPECT_EQ(lost.status, 2);
  EXPECT_NE(Errors().find((prefix / "share/primeval/content").string()), std::string::npos) << Errors();
  EXPECT_NE(Errors().find("--content"), std::string::npos) << Errors();

  struct Case {
    fs::path folder;
    const char* reason;
  };
  // `nowhere` is never created, while `elsewhere` exists from SetUp but is empty, so the two cases
  // reach different messages.
  for (const Case& c :
       {Case{dir / "nowhere", "no such folder"}, Case{dir / "elsewhere", "holds no game content"}}) {
    auto bad = Play("--headless --frames 1 --content '" + c.folder.string() + "'", "");
    EXPECT_EQ(bad.status, 2) << c.folder;
    EXPECT_NE(Errors().find(c.folder.string()), std::string::npos) << Errors();
    EXPECT_NE(Errors().find(c.reason), std::string::npos) << Errors();
  }

  auto found = Play(e2e::DriverArgs(dir / "data", 7) + " --content '" + moved.string() + "'", kLevel1);
  ASSERT_EQ(found.status, 0) << Errors();
  ASSERT_EQ(found.lines.size(), 9u) << Errors();
  EXPECT_EQ(found.Reply(7)["creatures"][0]["kind"], "Tyrannosaurus_Rex");
}

}  // namespace
