// The sound switches, the store's tabs and the paged scroll view.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "frontend/player_settings_panel.h"
#include "frontend/scroll_snap_rect2.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "rewards/daily_reward.h"
#include "rewards/sw_manager.h"
#include "scenes/creature_templates.h"
#include "scenes/flow_ui.h"
#include "scenes/game_complete_scene.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/gun_templates.h"

namespace {

class SettingsTest : public MenuFixture {
 protected:
  // Looks the handler up afresh on every call, so it stays right after a second Load. It
  // dereferences the result unchecked, so call it after Load.
  SettingsHandler& S() { return *E().FindObjectOfType<SettingsHandler>(); }
};

TEST_F(SettingsTest, FreshInstallTurnsEverythingOnAndSwitchesApplyToTheSources) {
  Load();
  for (keys::IntKey k : {keys::Sound, keys::Music, keys::Vibration}) EXPECT_EQ(Pref(k), 1) << k.name;
  Click("btnSettings");
  EXPECT_TRUE(Active("btnSoundOn"));
  EXPECT_FALSE(Active("btnSoundOff"));
  // Entry 0 of audioSource is the music, the entries after it are effects. The sound switch mutes
  // effects and leaves the music's mute alone, while the music switch stops and restarts playback.
  auto& music = *S().audioSource[0];
  auto& click = *S().audioSource[1];
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(click.mute);
  // The button on show names the present state, so pressing btnSoundOn turns the sound off and
  // brings btnSoundOff up in its place. The music and vibration buttons work the same way round.
  Click("btnSoundOn");
  EXPECT_EQ(Pref(keys::Sound), 0);
  EXPECT_TRUE(click.mute);
  EXPECT_FALSE(music.mute) << "the music source is not an effect";
  EXPECT_TRUE(Active("btnSoundOff"));
  Click("btnMusicOn");
  EXPECT_FALSE(music.isPlaying());
  Click("btnMusicOff");
  EXPECT_TRUE(music.isPlaying());
  // Counted before both presses: switching vibration off must not buzz, and switching it back on
  // buzzes exactly once.
  int before = eng::Device::State().vibrations;
  Click("btnVibrationOn");
  EXPECT_EQ(Pref(keys::Vibration), 0);
  EXPECT_EQ(eng::Device::State().vibrations, before);
  Click("btnVibrationOff");
  EXPECT_EQ(Pref(keys::Vibration), 1);
  EXPECT_EQ(eng::Device::State().vibrations, before + 1);
  // Stored switches hold on the next load, for every effect of the menu (the rewards' sounds
  // too); a hidden effect source stays muted.
  Load();
  // Read through S() again, because music and click above refer to the sources of the menu before
  // this Load.
  EXPECT_TRUE(S().audioSource[1]->mute);
  EXPECT_TRUE(E().FindObjectOfType<DailyReward>()->rewardsound->mute);
  EXPECT_TRUE(E().FindObjectOfType<SWManager>(true)->rewardsound->mute);
  auto* hidden = E().CreateObject("hiddenEffects");
  auto* fx = hidden->AddComponent<eng::AudioSource>();
  hidden->SetActive(false);
  // Muted by hand first, so that a SoundOff reaching hidden objects would show up as a change to
  // false.
  fx->mute = true;
  S().audioSource.push_back(fx);
  // SoundOff is what the Off button stands for: the stored switch is 0 here, so the call turns the
  // effects back on.
  S().SoundOff();
  EXPECT_FALSE(S().audioSource[1]->mute);
  EXPECT_TRUE(fx->mute) << "a source on a hidden object stays as it was";
}

TEST_F(SettingsTest, OwnSettingsWriteTheirKeysAndShowThem) {
  Load();
  Click("btnSettings");
  auto* own = E().FindObjectOfType<PlayerSettingsPanel>();
  EXPECT_EQ(TextOf("invertY"), "OFF 关");
  Click("btninvertY");
  EXPECT_EQ(Pref(keys::InvertY), 1);
  EXPECT_EQ(TextOf("invertY"), "ON 开");
  // Four presses go once round the caps, 30, 60, 120 and back to 0, so the wrap at the end is
  // covered too.
  for (int want : {30, 60, 120, 0}) {
    Click("btnframeRateCap");
    EXPECT_EQ(Pref(keys::FrameRateCap), want);
  }
  // 9 is above the range: the setter stores kMaxSensitivity instead, and the label shows the
  // clamped value, not the one asked for.
  own->SetLookSensitivity(9);
  EXPECT_FLOAT_EQ(store::Get(keys::LookSensitivity, 0.0f), PlayerSettingsPanel::kMaxSensitivity);
  EXPECT_EQ(TextOf("lookSensitivityValue"), "3.0x");
  // Goes through the slider rather than the setter, to show that moving it writes the key as well.
  own->lookSensitivity->SetValue(0.5f);
  EXPECT_FLOAT_EQ(store::Get(keys::LookSensitivity, 0.0f), 0.5f);
  for (const char* b : {"btnleftHanded", "btnfullscreen", "btntouchControls"}) Click(b);
  EXPECT_EQ(Pref(keys::LeftHanded), 1);
  EXPECT_EQ(Pref(keys::Fullscreen), 1);
  EXPECT_EQ(Pref(keys::TouchControls), 1);
}

// The display page's graphics button steps from the level in use (medium before the first start measured one)
// and stores the level's name, which the window reads every frame.
TEST_F(SettingsTest, GraphicsQualityStepsThroughTheLevelsAndShowsTheOneInUse) {
  Load();
  Click("btnSettings");
  Click("btnDisplay");
  EXPECT_EQ(TextOf("graphicsQuality"), "MEDIUM 中");
  // From medium the steps are high, then round to low, then medium again. The key holds the
  // lower-case name, while the label has its own wording.
  for (const char* want : {"high", "low", "medium"}) {
    Click("btngraphicsQuality");
    EXPECT_EQ(store::Get(keys::GraphicsQuality, std::string()), want);
  }
  store::Set(keys::GraphicsQuality, std::string("bogus"));
  Click("btngraphicsQuality");
  EXPECT_EQ(store::Get(keys::GraphicsQuality, std::string()), "high") << "an unknown level counts as medium";
  EXPECT_EQ(TextOf("graphicsQuality"), "HIGH 高");
}

TEST_F(SettingsTest, StoreTabsShowTheirPanelAndAnUnknownTabHidesAll) {
  Load();
  Click("btnStore");
  auto& store = *E().FindObjectOfType<StoreHandler>();
  EXPECT_TRUE(Active("watchVideoPanel"));
  Click("tabSniperRifles");
  EXPECT_EQ(store.tabs, StoreHandler::Tabs::SniperRifles);
  EXPECT_TRUE(Active("sniperRiflesPanel"));
  EXPECT_FALSE(Active("watchVideoPanel"));
  // An unknown name hides the panels but leaves tabs at the last valid choice, so tabs alone does
  // not tell whether a panel is up.
  store.OpenPanel("Nonsense");
  EXPECT_FALSE(Active("sniperRiflesPanel"));
  EXPECT_FALSE(Active("watchVideoPanel"));
  EXPECT_EQ(store.tabs, StoreHandler::Tabs::SniperRifles);
}

// WATCH never sits there doing nothing: a device that is never sent a video has none, and a tap
// that cannot play one (offline here) says so.
TEST_F(SettingsTest, StoreWatchIsHiddenWithoutVideosAndSaysWhyItCannotPlay) {
  // Memory is set ahead of Load, here and again below, so that the menu is built for the device
  // being tested.
  eng::Device::State().systemMemoryMB = 1024;
  Load();
  Click("btnStore");
  EXPECT_FALSE(Active("btnWatchVideo")) << "a low-end device";
  std::string body =
      Obj("watchVideoPanel")->transform().Find("body")->gameObject()->GetComponent<eng::Text>()->text;
  // With no video to offer, the panel's text has to point to another way to earn.
  EXPECT_NE(body.find("win hunts"), std::string::npos) << body;

  eng::Device::State().systemMemoryMB = 8192;
  eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
  Load();
  Click("btnStore");
  ASSERT_TRUE(Active("btnWatchVideo"));
  Click("btnWatchVideo");
  EXPECT_FALSE(E().FindAllNamed("NoVideoNotice").empty()) << "offline";
}

// The tab of the panel that is up stands out, however the panel was opened; none with no panel.
TEST_F(SettingsTest, TheOpenTabIsHighlighted) {
  Load();
  Click("btnStore");
  // The highlight is read a frame after each change, here and below, not straight after the press.
  Frames(1);
  const char* tabs[] = {"tabWatchVideo", "tabSniperRifles", "tabOtherGuns"};
  // Names the lit tabs, each followed by a space, so two tabs lit at once would fail the
  // comparison instead of passing as one. A tab counts when both its background and its caption
  // (child 1) have the highlight colours.
  auto lit = [&] {
    std::string out;
    for (const char* t : tabs)
      // A lighter tab with an amber caption.
      if (Obj(t)->GetComponent<eng::Image>()->color.y > 0.25f &&
          Obj(t)->transform().GetChild(1).gameObject()->GetComponent<eng::Text>()->color.z < 0.5f)
        out += std::string(t) + " ";
    return out;
  };
  EXPECT_EQ(lit(), "tabWatchVideo ") << "the store opens on the video";
  Click("tabOtherGuns");
  Frames(1);
  EXPECT_EQ(lit(), "tabOtherGuns ");
  E().FindObjectOfType<StoreHandler>()->OpenPanel("SniperRifles");
  Frames(1);
  EXPECT_EQ(lit(), "tabSniperRifles ");
  E().FindObjectOfType<StoreHandler>()->OpenPanel("Nonsense");
  Frames(1);
  EXPECT_EQ(lit(), "");
}

class PagerTest : public MenuFixture {
 protected:
  // The rifle pager of the store: six pages 900 units wide.
  ScrollSnapRect2& Pager() {
    // This loads the menu anew, so call it once per test and keep the reference; a second call
    // would leave the first one pointing into the old menu.
    Load();
    Click("btnStore");
    Click("tabSniperRifles");
    Frames(1);
    return *Obj("sniperRiflesPanelPager")->GetComponent<ScrollSnapRect2>();
  }
  // Moves the pointer in equal steps, one per frame at 60 frames a second: 0.2 s is 12 moves, 0.5
  // s is 30. At least two moves are made however short the time. A negative dx drags left, towards
  // later pages.
  void Drag(float dx, double seconds) {
    auto& es = eng::EventSystem::current();
    eng::Vec2 at{1000, 560};
    es.PointerDown(at);
    int steps = std::max(2, int(seconds * 60));
    for (int i = 1; i <= steps; ++i) {
      es.PointerMove(at + eng::Vec2(dx * float(i) / float(steps), 0));
      Frames(1);
    }
    es.PointerUp(at + eng::Vec2(dx, 0));
  }
  void Settle() { Frames(120); }
};

TEST_F(PagerTest, FlicksTurnOnePageSlowDragsSettleOnTheNearest) {
  auto& p = Pager();
  ASSERT_EQ(p._pageCount, 6);
  // The flick limit equals the page width, which is why the 950 drag below is too long to count as
  // a flick.
  EXPECT_EQ(p._fastSwipeThresholdMaxLimit, 900);
  Drag(-150, 0.2);  // quick and short: one page on
  Settle();
  EXPECT_EQ(p._currentPage, 1);
  EXPECT_FALSE(p._lerp);
  EXPECT_EQ(p._container->anchoredPosition, p._pagePositions[1]) << "ends exactly on the page";
  // 150 of 900 units is far less than half a page, so page 1 is still the nearest.
  Drag(-150, 0.5);  // too slow: back to the nearest
  Settle();
  EXPECT_EQ(p._currentPage, 1);
  // 950 / 900 is about 1.06 pages, so from page 1 the view is let go near 2.06 and settles on page
  // 2.
  Drag(-950, 0.2);  // farther than a page: nearest, not a flick
  Settle();
  EXPECT_EQ(p._currentPage, 2);
  Click("sniperRiflesPanelPrev");
  Settle();
  EXPECT_EQ(p._currentPage, 1);
  EXPECT_EQ(p._previousPageSelectionIndex, 1) << "the icons follow";
  // Eight presses with no frames between them would lead from page 1 to 9; the last index is 5.
  for (int i = 0; i < 8; ++i) Click("sniperRiflesPanelNext");
  Settle();
  EXPECT_EQ(p._currentPage, 5) << "clamped at the last page";
}

TEST_F(PagerTest, StartingPageIsClampedAndIconCountsMustMatch) {
  auto& p = Pager();
  p.SetPage(9);
  EXPECT_EQ(p._currentPage, 5);
  // Cleared first, so the warning found below can only come from the InitPageSelection call.
  eng::Log::Clear();
  // Taking one icon out of the row leaves five for six pages. The pager has already started, so
  // the count is checked again by hand.
  p.pageSelectionIcons->transform().GetChild(0).gameObject()->transform().SetParent(nullptr);
  p.InitPageSelection();
  EXPECT_FALSE(p._showPageSelection);
  bool warned = false;
  for (auto& l : eng::Log::Last(20))
    warned |= l.text.find("Different count of pages and selection icons") != std::string::npos;
  EXPECT_TRUE(warned);
}

// A bare pager of 400x300 pages, built for the case at hand.
class PagerSetupTest : public GameTest {
 protected:
  // icons < 0: no icon sprites, so no icon row at all.
  ScrollSnapRect2& Build(int pages, bool horizontal, bool vertical, int startingPage, int icons) {
    // Builds canvas, view, content and pages, then the pager with its icon row. Calls within one
    // test add to the same scene, so earlier pagers are still there when a later one is built.
    auto* canvas = flow_ui::MakeCanvas(E(), "Canvas", 0);
    auto* view = E().CreateObject("view", canvas);
    eng::RectOf(view).Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* content = E().CreateObject("Content", view);
    eng::RectOf(content).Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    // The pages are all placed on the same spot; spreading them out is the pager's own work, which
    // the position checks rely on.
    for (int k = 0; k < pages; ++k)
      eng::RectOf(E().CreateObject("page_" + std::to_string(k), content))
          .Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = &eng::RectOf(content);
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    auto* pager = view->AddComponent<ScrollSnapRect2>();
    pager->startingPage = startingPage;
    if (icons >= 0) {
      pager->unselectedPage = "dot_small";
      pager->selectedPage = "dot_large";
      auto* row = E().CreateObject("pageSelectionIcons", canvas);
      for (int k = 0; k < icons; ++k)
        E().CreateObject("dot_" + std::to_string(k), row)->AddComponent<eng::Image>();
      pager->pageSelectionIcons = row;
    }
    // The pager sets itself up during the frames that follow, so its fields must be filled in
    // before this point. Clearing here limits Logged to what has been written since this build.
    eng::Log::Clear();
    Frames(2);
    return *pager;
  }
  // Gives a count rather than a yes or no, so a warning logged twice fails a test that expects
  // one.
  int Logged(const std::string& text) {
    int n = 0;
    for (auto& l : eng::Log::Last(0)) n += l.text.find(text) != std::string::npos;
    return n;
  }
  // The page whose icon shows the selected sprite, -1 for none.
  int SelectedIcon(ScrollSnapRect2& p) {
    // Should several icons show the selected sprite, the last of them is returned.
    int at = -1;
    for (std::size_t k = 0; k < p._pageSelectionImages.size(); ++k)
      if (p._pageSelectionImages[k]->sprite == p.selectedPage) at = int(k);
    return at;
  }
};

TEST_F(PagerSetupTest, DirectionStartingPageAndIcons) {
  auto& both = Build(3, true, true, 0, -1);
  EXPECT_TRUE(both._horizontal);
  EXPECT_EQ(Logged("Confusing setting of horizontal/vertical direction. Default set to horizontal."), 1);
  // Pages side by side, each position centring its page.
  ASSERT_EQ(both._pagePositions.size(), 3u);
  // Three pages of 400 have their centres at -400, 0 and 400. The content moves the opposite way
  // to centre one, so page 0 needs +400 and page 2 needs -400.
  EXPECT_EQ(both._pagePositions[0], eng::Vec2(400, 0));
  EXPECT_EQ(both._pagePositions[2], eng::Vec2(-400, 0));

  auto& vertical = Build(3, false, true, 0, -1);
  EXPECT_FALSE(vertical._horizontal);
  EXPECT_EQ(Logged("Confusing setting"), 0);

  // Started past the end: the last page, with its icon the selected one.
  auto& late = Build(3, true, false, 5, 3);
  // Start 5 is clamped to index 2, and the content is already there after the build's two frames,
  // with no slide to wait for.
  EXPECT_EQ(late._currentPage, 2);
  EXPECT_EQ(late._container->anchoredPosition, late._pagePositions[2]);
  EXPECT_TRUE(late._showPageSelection);
  EXPECT_EQ(SelectedIcon(late), 2);
  EXPECT_EQ(late._previousPageSelectionIndex, 2);

  auto& mismatched = Build(4, true, false, 0, 3);
  EXPECT_FALSE(mismatched._showPageSelection);
  EXPECT_EQ(Logged("Different count of pages and selection icons - will not show page selection"), 1);
}

TEST_F(PagerSetupTest, AViewWithoutPagesStaysPut) {
  auto& p = Build(0, true, false, 0, -1);
  EXPECT_EQ(p._pageCount, 0);
  // Taken after the pager has started, so the comparison at the end covers just the three calls
  // and the frames after them.
  const eng::Vec2 at = p._container->anchoredPosition;
  p.NextScreen();
  p.PreviousScreen();
  // With no pages there is no valid index to clamp to, so the request must be dropped: no slide
  // begins and the current page stays 0.
  p.SetPage(1);
  EXPECT_FALSE(p._lerp);
  EXPECT_EQ(p._currentPage, 0);
  Frames(3);
  EXPECT_EQ(p._container->anchoredPosition, at);
}

}  // namespace

namespace {

// The switches set in the menu hold in the result screen and in the hunts.
class SwitchesEverywhereTest : public GameTest {};

TEST_F(SwitchesEverywhereTest, ResultAndGameplayScenesApplyTheStoredSwitches) {
  // Stored before the scenes load, since the point is that a scene picks the switches up by itself
  // with nobody pressing a button.
  store::Set(keys::Sound, 0);
  store::Set(keys::Music, 0);
  E().scenes().Add(scenes::kGameComplete, game::BuildGameCompleteScene);
  RegisterGameplayScenes(E().scenes());
  for (const char* scene : {scenes::kGameComplete, scenes::kJungleDay}) {
    SCOPED_TRACE(scene);
    E().LoadScene(scene);
    Frames(2);
    auto* s = E().FindObjectOfType<SettingsHandler>();
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->audioSource.size(), 1u);
    // Starts at 1 because entry 0 is the music, which is judged by whether it plays. Empty entries
    // are passed over.
    for (std::size_t i = 1; i < s->audioSource.size(); ++i)
      if (s->audioSource[i]) {
        EXPECT_TRUE(s->audioSource[i]->mute) << s->audioSource[i]->gameObject()->Path();
      }
    if (s->audioSource[0]) {
      EXPECT_FALSE(s->audioSource[0]->isPlaying()) << "music off";
    }
    // activeSelf reads the button's own flag, so this holds even while the panel around it is
    // hidden.
    EXPECT_TRUE(s->btnSoundOff->activeSelf());
  }
  // Creatures and bullets made during the hunt follow the switch from the start, and a press
  // reaches them as well.
  auto source = [](eng::GameObject* o) { return o->GetComponent<eng::AudioSource>(); };
  // Made in the last scene of the loop, the jungle hunt, after its handler has started, so they
  // cannot have been in the scene when it loaded.
  eng::GameObject* dino =
      creature_templates::BuildCreature(E(), creature_templates::DinoType::Tyrannosaurus_Rex);
  eng::GameObject* bullet = E().Instantiate(guns::BulletTemplate());
  EXPECT_TRUE(source(dino)->mute);
  EXPECT_TRUE(source(bullet)->mute);
  // Sound is stored as 0, so this press turns it on. The creature already made must be unmuted by
  // it, and a bullet made afterwards must start unmuted.
  E().FindObjectOfType<SettingsHandler>()->btnSoundOff->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(store::Get(keys::Sound), 1);
  EXPECT_FALSE(source(dino)->mute);
  EXPECT_FALSE(source(E().Instantiate(guns::BulletTemplate()))->mute);
}

}  // namespace
