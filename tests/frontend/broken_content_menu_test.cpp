// The menu with a broken copy of the content: the broken file is named over the main menu once a
// run, its level is marked unavailable and explains itself instead of being chosen, and the rest
// of the menu plays.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "platform/storage/files.h"
#include "scenes/level_content.h"

namespace {

namespace fs = std::filesystem;

class BrokenContentMenu : public MenuFixture {
 protected:
  BrokenContentMenu() : shipped_(eng::ContentFolder()) {
    store::Set(keys::OnBoarded, 1);
    store::Set(keys::LevelCompletedCampaign, 30);
    store::Set(keys::LevelCampaign, 2);
  }
  ~BrokenContentMenu() override {
    eng::SetContentFolder(shipped_);
    content::ReloadLevels();
  }
  // A copy of the shipped content with Campaign level 3's first creature of an unknown kind.
  void UseBrokenCopy() {
    fs::path copy = folder / "content";
    fs::copy(shipped_, copy, fs::copy_options::recursive);
    std::string text = *eng::ReadFileBytes(copy / "levels" / "campaign.json");
    const std::string kind = "\"kind\": \"Ankylosaurus\"";  // first in level 3
    text.replace(text.find(kind), kind.size(), "\"kind\": \"Ankylo\"");
    ASSERT_TRUE(eng::WriteFileAtomic(copy / "levels" / "campaign.json", text));
    eng::SetContentFolder(copy);
    content::ReloadLevels();
  }
  std::string Body(const std::string& popup) {
    return Obj(popup)->transform().GetChild(0).GetChild(2).gameObject()->GetComponent<eng::Text>()->text;
  }
  bool Marked(const std::string& button) {
    auto* b = Obj(button);
    for (int k = 0; k < b->transform().childCount(); ++k)
      if (b->transform().GetChild(k).gameObject()->name == "unavailable") return true;
    return false;
  }
  fs::path shipped_;
};

TEST_F(BrokenContentMenu, TheBrokenFileIsNamedAndItsLevelExplainsItselfInsteadOfStarting) {
  UseBrokenCopy();
  Load();
  ASSERT_TRUE(Active("brokenContent"));
  EXPECT_NE(Body("brokenContent").find("levels/campaign.json"), std::string::npos) << Body("brokenContent");
  Click("brokenContentOk");
  EXPECT_FALSE(Active("brokenContent"));
  CloseAllPopups();  // the new modes' greetings
  Click("btnPlay");
  Click("btnCampaign");
  EXPECT_TRUE(Marked("campaignLevels_2"));
  EXPECT_FALSE(Marked("campaignLevels_1"));
  EXPECT_FALSE(Marked("campaignLevels_3"));
  Click("campaignLevels_2");
  ASSERT_TRUE(Active("levelUnavailable"));
  std::string why = Body("levelUnavailable");
  EXPECT_NE(why.find("Campaign level 3 cannot be played"), std::string::npos) << why;
  EXPECT_NE(why.find("levels/campaign.json: level 3: creatures[0].kind"), std::string::npos) << why;
  EXPECT_EQ(Pref(keys::LevelCampaign), 2) << "the broken level is not chosen";
  EXPECT_EQ(Outlines(), 1);
  EXPECT_TRUE(HasOutline("campaignLevels_1"));
  // Esc closes the notice like any popup; the level beside it plays.
  Menu().Back();
  EXPECT_FALSE(Active("levelUnavailable"));
  Click("campaignLevels_3");
  EXPECT_EQ(Pref(keys::LevelCampaign), 4);

  // Once a run: the menu after a hunt does not bring the notice back.
  Load();
  EXPECT_FALSE(Active("brokenContent"));
}

TEST_F(BrokenContentMenu, GoodContentShowsNoNoticeAndNoMark) {
  Load();
  EXPECT_TRUE(E().FindAllNamed("brokenContent").empty());
  EXPECT_TRUE(E().FindAllNamed("unavailable").empty());
  EXPECT_FALSE(Active("levelUnavailable"));
}

}  // namespace
