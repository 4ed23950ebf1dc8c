// The gameplay scenes as built for the game: every authored level loads in every scene, and a
// level run ends in the result scene by a win or a time-out.
#include <gtest/gtest.h>

#include <chrono>

#include "frontend/briefing_start.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/game_status.h"
#include "gameplay/level_manager.h"
#include "gameplay/timer.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/storage/files.h"
#include "platform/ui/ui.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/level_content.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

namespace {

// Plays the authored levels in the gameplay scenes and checks what gets built, how a run ends and
// how the HUD is laid out. Play stores the mode and level, loads the scene and presses the
// briefing's start button, in that order, because the build reads the stored values. Tests then
// push the run along by writing the static kill counter or the Timer's fields, or just by letting
// time pass, and read the result from LevelManager, GameManagerScript, the log and the active
// scene. The content folder and the loaded levels are shared by the whole process, so a test that
// swaps them has to put them back and reload.
void Vec3Check(const eng::Vec3& p) {
  EXPECT_NEAR(p.x, -80, 0.5f);
  EXPECT_NEAR(p.z, -80, 0.5f);
}

class GameplayScene : public GameTest {
 protected:
  // The menus are only destinations here, so they get empty builders unless they are already
  // registered. The kill counter is static and would otherwise carry over from an earlier test.
  GameplayScene() {
    RegisterGameplayScenes(E().scenes());
    for (const char* s : {scenes::kMenu, scenes::kMenu1GB})
      if (!E().scenes().Find(s)) E().scenes().Add(s, [](eng::Engine&) {});
    DinoCountScript::dinoCount = 0;
  }
  void Play(Mode m, int level, const char* scene) {
    WriteModeFlags(m);
    SetCurrentLevel(m, level);
    // Cleared before the load so that Errors() reports on this level alone, including mistakes
    // made while it is built.
    eng::Log::Clear();
    E().LoadScene(scene);
    Frames(1);           // load: the briefing opens
    PressStart(E(), 2);  // set-up, the level's own start
  }
  // Returns the texts rather than a count, so that a failed comparison with an empty vector prints
  // the messages themselves.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Last(0))
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

TEST_F(GameplayScene, EveryAuthoredLevelLoadsInEveryScene) {
  const content::LevelSet& set = content::Levels();
  for (const char* scene : scenes::kGameplay) {
    for (auto& info : AllModes()) {
      for (int lv = 1; lv <= info.levelCount; ++lv) {
        const content::LevelDef* d = set.Find(info.mode, lv);
        // A mode's level count can exceed what is authored; the gaps are passed over.
        if (!d) continue;
        SCOPED_TRACE(std::string(scene) + " " + info.name + " " + std::to_string(lv));
        // Stored anew for each level because some modes overwrite it: after a Safari level the key
        // holds 12.
        store::Set(keys::Gun, 7);
        Play(info.mode, lv, scene);
        ASSERT_EQ(E().activeSceneName(), scene);
        auto* lm = E().FindObjectOfType<LevelManager>();
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(lm->dinoCountScript.get(), nullptr);
        EXPECT_EQ(lm->dinoCountScript->thiscount, d->thiscount);
        EXPECT_TRUE(lm->dinoCountScript->started());
        EXPECT_EQ(store::Get(keys::DinoCount), d->thiscount);
        EXPECT_FALSE(GameManagerScript::Instance->once);
        // The spawners of the start have made their creatures (flyers are placed, not listed).
        int atStart = 0;
        // Adds 1 for each creature of wave 0, so waves 0, 0 and 1 give 2. Later waves must not be
        // in the list yet.
        for (auto& c : d->creatures) atStart += c.wave == 0;
        EXPECT_EQ(int(lm->dinoList.size()), atStart);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
      }
    }
  }
}

TEST_F(GameplayScene, ObjectsAreNamedAfterTheirFields) {
  // Names that end in a number carry a zero-based index, so "Levels_29" is the last of 30 levels
  // and "dailymissionPos_6" the last of 7 positions.
  Play(Mode::Campaign, 2, scenes::kJungleSnow);
  for (const char* name : {"PausePanel",
                           "adBreak",
                           "compMssg",
                           "PainUI",
                           "gameplayCanvas",
                           "btnpause",
                           "healthBar",
                           "timerBar",
                           "btnFire",
                           "btnRun",
                           "btnJoyStick",
                           "dinoRemainingPanel",
                           "tapToFire",
                           "tapToRun",
                           "dragToMove",
                           "Walker_Controller",
                           "Sniper_Controller",
                           "music",
                           "jeep",
                           "totalDinos",
                           "Levels_29",
                           "Non_Static_Levels_19",
                           "dailymissionMenu_Levels_6",
                           "Pos_29",
                           "dailymissionPos_6",
                           "Jeep_Level_Waypoints_14",
                           "jeep_safariEscWaypoints_14"})
    EXPECT_FALSE(E().FindAllNamed(name).empty()) << name;
  auto* lm = E().FindObjectOfType<LevelManager>();
  EXPECT_EQ(lm->Levels.size(), 30u);
  EXPECT_EQ(lm->dailymissionPos.size(), 7u);
  EXPECT_GE(lm->timer.size(), 28u);
  // The gun holders: fourteen slots, child index = gun number.
  auto* sniper = E().FindAllNamed("Sniper_Controller").front();
  auto* holder = sniper->transform().Find("FPSCamera/GunHolder");
  ASSERT_NE(holder, nullptr);
  // Slots 12 and 13 must exist because Safari and the daily missions select them by number,
  // whatever gun the player owns.
  EXPECT_EQ(holder->childCount(), 14);
  EXPECT_EQ(holder->GetChild(7).gameObject()->name, "Gun_7");
  EXPECT_FALSE(sniper->activeSelf());  // "Gun" absent reads 0: the walking controller's gun
  EXPECT_TRUE(E().FindAllNamed("Walker_Controller").front()->activeSelf());
}

TEST_F(GameplayScene, CampaignWinReachesTheResultScene) {
  Play(Mode::Campaign, 1, scenes::kJungleDay);
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_NE(lm, nullptr);
  ASSERT_EQ(lm->dinoCountScript->thiscount, 1);
  EXPECT_EQ(Analytics().CountOf("Lvl_1_Ca_Str"), 1);
  // Stands in for the kill: the tracker compares this counter with the level's target, here 1.
  DinoCountScript::dinoCount = lm->dinoCountScript->thiscount;
  RunFor(2.1);  // the tracker's win delay
  auto* gm = GameManagerScript::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->once);
  EXPECT_EQ(store::Get(keys::LevelCompletedCampaign), 2);
  EXPECT_TRUE(gm->compMssg->activeSelf());
  // One second into the message's 1.5 s the level is still loaded; one more second covers the rest
  // and the load.
  RunFor(1.0);
  EXPECT_EQ(E().activeSceneName(), scenes::kJungleDay);
  RunFor(1.0);  // the message's 1.5 s, then the asynchronous load
  EXPECT_EQ(E().activeSceneName(), scenes::kGameComplete);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
  EXPECT_TRUE(GameManagerScript::ShowTutorialOfLastRun());
}

TEST_F(GameplayScene, TimeOutStopsTheClockAndLoadsTheResultAtOnce) {
  Play(Mode::Campaign, 2, scenes::kJungleDesert);
  auto* timer = E().FindObjectOfType<Timer>();
  ASSERT_NE(timer, nullptr);
  // Play has already run a few frames, so 2:10 has dropped slightly, but the whole minutes still
  // read 2.
  EXPECT_FLOAT_EQ(timer->minutes, 2);  // preset 1 is 2:10
  timer->minutes = 0;
  // At 60 frames a second a frame takes about 0.017 s, so 0.02 s survives the first frame and runs
  // out in the second.
  timer->seconds = 0.02f;
  Frames(2);
  EXPECT_TRUE(timer->timeOver);
  // The timer only marks the time as over; the loss takes effect on the next frame, and the scene
  // changes on the one after, although the clock is stopped.
  Frames(1);
  EXPECT_DOUBLE_EQ(E().time().timeScale, 0.0);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), scenes::kGameComplete);
}

TEST_F(GameplayScene, RaptorsEscapingThroughAnExitLoseCampaignSix) {
  Play(Mode::Campaign, 6, scenes::kJungleDay);
  // Steps frame by frame for at most 3600 frames, 60 s of play, and stops as soon as the scene
  // changes. Without the bound, a run that never ended would hang the test.
  for (int k = 0; k < 60 * 60 && E().activeSceneName() == scenes::kJungleDay; ++k) E().Frame(1.0 / 60);
  // The raptors run their routes into the exits; the shared budget tolerates no escape.
  EXPECT_EQ(E().activeSceneName(), scenes::kGameComplete);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  EXPECT_NE(E().time().time, 0.0);
}

TEST_F(GameplayScene, WavesBringInTheirCreatures) {
  Play(Mode::Campaign, 30, scenes::kJungleNight);
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_EQ(lm->dinoList.size(), 4u);  // and one Pteranodon in the air
  // Several levels can have a "flyers_1", so the right one is picked by its parent: campaign level
  // 30 is "Levels_29".
  eng::GameObject* lateFlyer = nullptr;
  for (auto* f : E().FindAllNamed("flyers_1"))
    if (f->transform().parent()->gameObject()->name == "Levels_29") lateFlyer = f;
  ASSERT_NE(lateFlyer, nullptr);
  EXPECT_FALSE(lateFlyer->activeSelf());
  // The four listed creatures and the flyer make 5, which clears the first wave. Only the counter
  // is written and no creature dies, so the list just grows: 4, then 8.
  DinoCountScript::dinoCount = 5;
  Frames(2);  // released after the frame's updates, spawned on the next frame
  EXPECT_EQ(lm->dinoList.size(), 8u);
  EXPECT_EQ(lm->dinoCountScript->interMission, DinoCountScript::InterMission::Second);
  // 5 from the first wave and 4 from the second. The third adds three to the list and switches on
  // the waiting flyer, which the list does not count.
  DinoCountScript::dinoCount = 9;
  Frames(2);
  EXPECT_EQ(lm->dinoList.size(), 11u);
  EXPECT_TRUE(lateFlyer->activeSelf());
}

TEST_F(GameplayScene, DailyMissionBringsHiddenCreaturesOut) {
  Play(Mode::DailyMission, 1, scenes::kJungleDay);
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_EQ(lm->dinoList.size(), 2u);
  auto* timer = E().FindObjectOfType<Timer>();
  EXPECT_FLOAT_EQ(timer->minutes, 2);  // the mission's 3:00, one frame in
  // The total already includes the creature that is still hidden, although only two are in the
  // list.
  EXPECT_EQ(lm->totalDinos->text, "/ 3");
  // Both visible creatures count as killed, which brings out the third.
  DinoCountScript::dinoCount = 2;
  Frames(2);
  EXPECT_EQ(lm->dinoList.size(), 3u);
}

// Offline, the pause hides the HUD at once; tapped in the frame the start button shows the level,
// it came before the set-up, which then could not find the countdown and never seated the player.
TEST_F(GameplayScene, PauseTappedBeforeTheFirstFrameStillSetsTheLevelUp) {
  SetOnline(false);
  WriteModeFlags(Mode::SafariEscape);
  SetCurrentLevel(Mode::SafariEscape, 9);
  eng::Log::Clear();
  E().LoadScene(scenes::kSafariEscape);
  Frames(1);
  // Zero frames after the press, so that Pause comes before the level's set-up has had a frame to
  // run in.
  PressStart(E(), 0);
  GameManagerScript::Instance->Pause();
  Frames(2);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  auto* jeep = E().Find("jeep");
  ASSERT_NE(jeep, nullptr);
  EXPECT_TRUE(jeep->activeSelf());
  EXPECT_EQ(GameManagerScript::Instance->Sniper_Controller->transform().parent(), &jeep->transform());
  // The pause has switched the HUD off, so these lookups must include inactive objects.
  Timer* timer = E().FindObjectOfType<Timer>(true);
  auto* lm = E().FindObjectOfType<LevelManager>(true);
  ASSERT_TRUE(timer && lm && !lm->timer.empty());
  // The clock is stopped, so the minutes still equal the preset exactly. A running countdown from
  // 3:00 would read 2 after one frame.
  EXPECT_EQ(timer->minutes, lm->timer[0].x);  // Safari Escape's preset 0
}

TEST_F(GameplayScene, SafariSeatsThePlayerOnTheJeep) {
  Play(Mode::Safari, 1, scenes::kJungleDesert);
  auto* gm = GameManagerScript::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(store::Get(keys::Gun), 12);
  auto* jeep = E().Find("jeep");
  ASSERT_NE(jeep, nullptr);
  EXPECT_EQ(gm->Sniper_Controller->transform().parent(), &jeep->transform());
  // Checked with a tolerance, since the jeep may have moved a little in the frames that Play runs.
  Vec3Check(jeep->transform().position());
  RunFor(3);
  EXPECT_GT(eng::Distance(jeep->transform().position(), {-80, 0, -80}), 3.0f);  // it drives off
}

TEST_F(GameplayScene, BrokenLevelFileStopsTheBuildWithItsError) {
  auto folder = this->folder / "content";
  std::filesystem::create_directories(folder / "levels");
  // The level's countdown refers to a preset, so the timers come along and the creature's kind is
  // left as the only mistake.
  std::filesystem::copy_file(eng::ContentFolder() / "timers.json", folder / "timers.json");
  ASSERT_TRUE(eng::WriteFileAtomic(folder / "levels" / "campaign.json",
                                   R"({"mode": "Campaign", "levels": [{"level": 4, "scene": "jungle snow",
                                   "countdown": {"preset": 3}, "thiscount": 1,
                                   "spawn": {"position": [0, 0, 0]}, "creatures": [{"kind": "Raptor",
                                   "position": [0, 0, 5]}]}]})"));
  auto old = eng::ContentFolder();
  eng::SetContentFolder(folder);
  // Levels are kept once loaded, so changing the folder has no effect on them until this call.
  content::ReloadLevels();
  eng::Log::Clear();
  // Play is not used here: it would press the briefing's start button, and a failed build has
  // none.
  WriteModeFlags(Mode::Campaign);
  SetCurrentLevel(Mode::Campaign, 4);
  E().LoadScene(scenes::kJungleNight);
  Frames(1);
  // Put back before the first assertion, because a failed ASSERT leaves the test at once and later
  // tests would then read the broken folder.
  eng::SetContentFolder(old);
  content::ReloadLevels();
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The message has to lead an author to the spot: file, level, and the field within the level.
  EXPECT_NE(errors[0].find("levels/campaign.json: level 4: creatures[0].kind"), std::string::npos)
      << errors[0];
  EXPECT_NE(E().lastBuildError().find("Campaign level 4 cannot be played"), std::string::npos);
  EXPECT_EQ(E().FindObjectOfType<LevelManager>(true), nullptr);  // nothing half built
  // Instead of a black scene: the mistake and the way back to the menu.
  ASSERT_NE(E().Find("MenuBtn"), nullptr);
}

TEST_F(GameplayScene, ABrokenLevelLeavesTheOthersPlayable) {
  auto folder = this->folder / "content";
  std::filesystem::create_directories(folder);
  std::filesystem::copy(eng::ContentFolder(), folder, std::filesystem::copy_options::recursive);
  std::string text = *eng::ReadFileBytes(folder / "levels" / "campaign.json");
  const std::string kind = "\"kind\": \"Ankylosaurus\"";  // first in level 3
  // Replaces only the first match, so the unknown kind spoils level 3 and no other.
  text.replace(text.find(kind), kind.size(), "\"kind\": \"Ankylo\"");
  ASSERT_TRUE(eng::WriteFileAtomic(folder / "levels" / "campaign.json", text));
  auto old = eng::ContentFolder();
  eng::SetContentFolder(folder);
  content::ReloadLevels();
  // The count leaves out the broken level, which is listed among the errors instead.
  EXPECT_EQ(content::Levels().AuthoredCount(), 128);
  ASSERT_EQ(content::LevelErrors().size(), 1u);
  EXPECT_EQ(content::LevelErrors()[0].level, 3);
  Play(Mode::Campaign, 4, scenes::kJungleSnow);
  EXPECT_TRUE(E().lastBuildError().empty()) << E().lastBuildError();
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->totalDinos->text, "/ 2");
  eng::SetContentFolder(old);
  content::ReloadLevels();
}

// The scope hides the top bar, not the time: the countdown goes on under it, against the
// rival of a daily mission as in every other mode; health and kills stay in sight.
TEST_F(GameplayScene, TheCountdownRunsOnWhileScopedWithHealthAndKillsInSight) {
  // The two modes cover both controllers: the daily mission swaps gun 7 for the walker's 13, while
  // Campaign keeps it and uses the sniper.
  for (Mode m : {Mode::DailyMissionMenu, Mode::Campaign}) {
    SCOPED_TRACE(Info(m).name);
    store::Set(keys::Gun, 7);
    Play(m, 2, SceneForLevel(m, 2).c_str());
    auto* timer = E().FindObjectOfType<Timer>();
    ASSERT_NE(timer, nullptr);
    // Total seconds, so that passing a full minute does not disturb the difference: 2:10 is 130.
    auto left = [&] { return timer->minutes * 60 + timer->seconds; };
    const float before = left();
    E().Service<eng::InputSystem>().PressButton("Fire2");
    Frames(1);
    auto* gm = GameManagerScript::Instance.get();
    auto* topBar = gm->gameplayCanvas->transform().Find("topBar");
    ASSERT_FALSE(topBar->gameObject()->activeInHierarchy()) << "scoped";
    RunFor(5);
    // `before` was read one frame before the scope opened, so slightly more than 5 s have passed;
    // the 0.1 s tolerance covers that.
    EXPECT_NEAR(before - left(), 5, 0.1f);
    // These three hang directly under the canvas and not in topBar, so hiding the bar leaves them
    // alone.
    EXPECT_TRUE(gm->timerBar->activeInHierarchy());
    EXPECT_TRUE(gm->healthBar->activeInHierarchy());
    EXPECT_TRUE(gm->dinoRemainingPanel->activeInHierarchy());
  }
}

// The heads-up display of every mode, walking (mirrored) and on a sniper post, at a wide and a
// 4:3 window: no panel, bar or control lies over another (the minimap keeps below the health bar).
TEST_F(GameplayScene, NoHudPanelOverlapsAnotherInAnyMode) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
    E().Service<eng::InputSystem>().SetScreenSize(w, h);
    for (auto& info : AllModes()) {
      for (int gun : {0, 7}) {
        // Has to be stored before Play, like the gun, because the HUD is arranged while the level
        // is set up.
        const bool leftHanded = gun == 0;  // the walking HUD mirrored, the sniper's as built
        SCOPED_TRACE(testing::Message() << info.name << " gun " << gun << (leftHanded ? " left-handed" : "")
                                        << " at " << w << "x" << h);
        store::Set(keys::Gun, gun);
        store::SetFlag(keys::LeftHanded, leftHanded);
        Play(info.mode, 2, SceneForLevel(info.mode, 2).c_str());  // level 1 of Campaign is the guided one
        eng::EventSystem::current().DrawList();                   // lays the UI out at this size
        auto* canvas = GameManagerScript::Instance->gameplayCanvas.get();
        ASSERT_NE(canvas, nullptr);
        std::vector<eng::GameObject*> parts;
        // The two bars are containers that hold several controls, so their children are compared
        // and not the bars themselves.
        for (const char* group : {"topBar", "bottomBar"})
          for (eng::GameObject* o : eng::Need(canvas->transform().Find(group), group).children())
            parts.push_back(o);
        for (const char* single :
             {"timerBar", "healthBar", "dinoRemainingPanel", "Minimap", "mainSlider", "crossHair"})
          parts.push_back(eng::Need(canvas->transform().Find(single), single).gameObject());
        std::vector<std::pair<std::string, eng::Rect>> shown;
        for (eng::GameObject* o : parts) {
          // An active object can still be invisible: a disabled Canvas on it or on any ancestor
          // stops the drawing without changing the active flag, so the whole parent chain is
          // walked.
          bool drawn = o->activeInHierarchy();
          for (eng::Transform* t = &o->transform(); drawn && t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<eng::Canvas>(); c && !c->enabled()) drawn = false;
          if (drawn) shown.emplace_back(o->name, eng::RectOf(o).ScreenRect(w, h));
        }
        // Guards against an empty pass: with few or no parts shown, the pair check below would
        // find nothing to complain about.
        EXPECT_GE(shown.size(), 5u);
        for (std::size_t i = 0; i < shown.size(); ++i)
          for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const eng::Rect &a = shown[i].second, &b = shown[j].second;
            // Two rectangles overlap only if they do so on both axes. Half a pixel is forgiven for
            // rounding: if one ends at x = 100, a neighbour starting at 99.6 passes and one
            // starting at 99 does not.
            EXPECT_FALSE(a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f &&
                         a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f)
                << shown[i].first << " and " << shown[j].first;
          }
      }
    }
  }
}

}  // namespace

namespace {

// Trophy Hunt opens with no briefing: a line says what to hunt for five seconds while play goes
// on; the modes with a briefing have said it there already.
TEST_F(GameplayScene, TrophyHuntOpensWithAnObjectiveLineThatDoesNotStopPlay) {
  store::Set(keys::Gun, 7);
  Play(Mode::TrophyHunt, 1, scenes::kJungleDay);
  auto* gm = GameManagerScript::Instance.get();
  eng::Transform* panel = gm->gameplayCanvas->transform().Find("objectiveLine/panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  auto* text = panel->Find("Text")->gameObject()->GetComponent<eng::Text>();
  EXPECT_EQ(text->text, "猎杀任意3只猎物 · HUNT ANY 3 CREATURES");
  EXPECT_EQ(E().time().timeScale, 1);
  eng::Rect line = eng::RectOf(panel->gameObject()).ScreenRect();
  // Probes the middle of the line. Neither the panel nor anything directly inside it may be hit,
  // or it would swallow touches meant for the game.
  for (eng::GameObject* hit : eng::EventSystem::current().RaycastAll(line.center()))
    EXPECT_NE(hit->transform().parent(), panel) << "the line takes no pointer";
  EXPECT_NE(eng::EventSystem::current().RaycastTop(line.center()), panel->gameObject());
  RunFor(5.2);
  EXPECT_FALSE(panel->gameObject()->activeInHierarchy());

  Play(Mode::Campaign, 2, scenes::kJungleDay);
  // Fetched again because the second Play loaded a new scene with a new controller; the old
  // pointer is no longer valid.
  gm = GameManagerScript::Instance.get();
  EXPECT_FALSE(
      gm->gameplayCanvas->transform().Find("objectiveLine/panel")->gameObject()->activeInHierarchy());
}

// "LEVEL COMPLETE" sits on a dark backing that covers it: white text on snow or sky reads.
TEST_F(GameplayScene, TheLevelCompleteMessageHasADarkBackingBehindIt) {
  Play(Mode::Campaign, 2, scenes::kJungleSnow);
  auto* msg = GameManagerScript::Instance->compMssg.get();
  // Shown directly, without winning the level, since only the look of the message matters here.
  msg->SetActive(true);
  std::vector<eng::UiDrawItem> items;
  // Keeps the drawing order but drops everything outside the message's own canvas, so the first
  // item is the one drawn underneath.
  for (auto& item : eng::EventSystem::current().DrawList())
    if (item.canvas == msg->GetComponent<eng::Canvas>()) items.push_back(item);
  ASSERT_EQ(items.size(), 2u);
  ASSERT_NE(items[0].image, nullptr) << "the backing first, drawn under the text";
  EXPECT_GE(items[0].color.a, 0.5f);
  // The sum of the three channels: a dark 0.1, 0.1, 0.1 gives 0.3 and passes, while a middle grey
  // gives 1.5 and fails.
  EXPECT_LT(items[0].color.r + items[0].color.g + items[0].color.b, 0.5f);
  ASSERT_NE(items[1].text, nullptr);
  EXPECT_EQ(items[1].text->text, "LEVEL COMPLETE");
  eng::Rect back = eng::RectOf(items[0].graphic->gameObject()).ScreenRect();
  eng::Rect text = eng::RectOf(items[1].graphic->gameObject()).ScreenRect();
  // An estimate that takes a character as 0.6 of the font size wide. The 14 characters come to 8.4
  // font sizes, so size 50 at scale 1 needs a backing wider than 420 pixels.
  float textWidth = float(items[1].text->text.size()) * 0.6f * items[1].text->fontSize * items[1].scale;
  EXPECT_GT(back.width, textWidth) << "wider than the words";
  EXPECT_TRUE(back.Contains(text.center()));
}

}  // namespace
