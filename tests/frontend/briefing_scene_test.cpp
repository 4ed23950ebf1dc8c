// The briefing as the gameplay scenes build it: how each mode opens, the start with its
// vegetation and offers, the rewarded gun and skin, the daily missions' objects, the Safari
// Escape flight and the ride around it (tiles, chaser, the clearing at the win), each in the
// real scene builder, driven for real frames.
#include <gtest/gtest.h>

#include <set>

#include "arsenal/arsenal_assets.h"
#include "creatures/dino_cut_scene_follow.h"
#include "creatures/enviro_reposition.h"
#include "frontend/briefing_start.h"
#include "frontend/cs_cam_lerp.h"
#include "frontend/cut_scene_dinos.h"
#include "frontend/cut_scene_manager.h"
#include "frontend/type_writer_effect.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "gameplay/timer.h"
#include "platform/animation/tween_path.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/vegetation_group.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/level_content.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/progress_store.h"
#include "weapons/damage_manager.h"

namespace {

using eng::GameObject;

// Loads gameplay scenes through their real builders with the stored mode and level as input. Each
// Open builds a new scene and finds csm again, so object pointers taken before an Open must not be
// used after it.
class Briefing : public GameTest {
 protected:
  Briefing() {
    RegisterGameplayScenes(E().scenes());
    // The menu scenes get empty builders where none is registered, so their names can be found
    // without building a whole menu.
    for (const char* s : {scenes::kMenu, scenes::kMenu1GB})
      if (!E().scenes().Find(s)) E().scenes().Add(s, [](eng::Engine&) {});
    // The count is static and outlives a scene, so creatures counted by an earlier test would
    // otherwise carry over into this one.
    DinoCountScript::dinoCount = 0;
  }
  // The mode flags, the level and the first-run flag go into the store before the load, because
  // the scene reads them while it opens. The log is cleared at the same point, so Errors covers
  // the load and what follows. The ASSERT leaves just this helper; the calling test runs on.
  void Open(Mode m, int level, bool onBoarded = true) {
    WriteModeFlags(m);
    SetCurrentLevel(m, level);
    store::Set(keys::OnBoarded, onBoarded ? 1 : 0);
    eng::Log::Clear();
    E().LoadScene(SceneForLevel(m, level));
    Frames(1);
    csm = E().FindObjectOfType<Cut_Scene_Manager>();
    ASSERT_NE(csm, nullptr);
  }
  // Gives the first object of that name, or null when there is none. Inactive objects are found
  // too, which the checks on hidden vegetation and rocks depend on.
  GameObject* Named(const char* name) {
    auto all = E().FindAllNamed(name);
    return all.empty() ? nullptr : all.front();
  }
  // False both for a hidden object and for a name that doesn't exist, so a misspelt name would
  // satisfy an EXPECT_FALSE.
  bool Shown(const char* name) {
    GameObject* o = Named(name);
    return o && o->activeInHierarchy();
  }
  // The popups and the bottom bar are judged by their canvas being enabled, not by the object
  // being active. A null object counts as off; any other must carry a Canvas.
  bool CanvasOn(GameObject* o) { return o && o->GetComponent<eng::Canvas>()->enabled(); }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Last(0))
      if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
  }
  // Steps at 60 frames to the second and asks before each frame, then once more after the last. A
  // condition that already holds costs no frame, and a limit of 30 seconds means at most 1800
  // frames.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int f = 0; f < int(seconds * 60); ++f) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  Cut_Scene_Manager* csm = nullptr;
};

// ---------------------------------------------------------------- opening

struct Opening {
  Mode mode;
  int level;
  // The numbered contents count from 0, so Campaign level 3 shows static_Levels_2. The Safari and
  // Safari Escape levels share one content without a number, which is why two Safari levels expect
  // the same name.
  const char* content;  // the cut-scene content shown
};

TEST_F(Briefing, CutSceneModesOpenOnTheLevelsContentWithTheGameplayHidden) {
  for (Opening o :
       {Opening{Mode::Campaign, 3, "static_Levels_2"}, Opening{Mode::Adventure, 5, "non_static_Levels_4"},
        Opening{Mode::AnimalHunt, 4, "animalHunt_Levels_3"}, Opening{Mode::Safari, 2, "safari_Levels"},
        Opening{Mode::Safari, 4, "safari_Levels"}, Opening{Mode::SafariEscape, 1, "safariE_Levels"}}) {
    SCOPED_TRACE(Info(o.mode).name);
    Open(o.mode, o.level);
    EXPECT_TRUE(csm->cut_Scene_Object->activeSelf());
    EXPECT_FALSE(csm->all_GamePlay_Objects->activeSelf());
    EXPECT_TRUE(Shown(o.content));
    EXPECT_EQ(TypeWriterEffect::Instance->fullText, content::Levels().Find(o.mode, o.level)->briefing);
    // The creatures are placed by their own scripts, which get one more frame before they are
    // counted.
    Frames(1);
    // The cut scene's creatures are placed, of the kinds the level's objective names (the
    // Safari cut scene, shared by every level, too).
    std::set<std::string> hunted;
    for (auto& [kind, count] : content::Levels().Find(o.mode, o.level)->objective) hunted.insert(kind);
    int placed = 0;
    for (auto* d : E().FindObjectsOfType<Cut_Scene_Dinos>())
      if (d->dino) {
        ++placed;
        // Safari Escape is left out of the kind and count checks because its creatures appear
        // during the flight, well after this second frame.
        if (o.mode != Mode::SafariEscape) {
          EXPECT_TRUE(hunted.count(Cut_Scene_Dinos::KindName(d->dinoType)))
              << Cut_Scene_Dinos::KindName(d->dinoType);
        }
      }
    if (o.mode != Mode::SafariEscape) {
      EXPECT_GT(placed, 0);  // Safari Escape shows them on the flight
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // Nothing of the level runs yet: no set-up, no countdown.
    EXPECT_FALSE(E().FindObjectOfType<LevelManager>(true)->started());
  }
}

TEST_F(Briefing, TheFirstLevelEverEnteredEndsTheFirstRunFunnelOnce) {
  Open(Mode::Campaign, 1);
  EXPECT_EQ(store::Get(keys::OneTimeMainMenuFlow), 1);
  auto count = [&] {
    auto& ev = Analytics().Events();
    return std::count(ev.begin(), ev.end(), "Objective_Panel");
  };
  EXPECT_EQ(count(), 1);
  // The second load is another mode and level but keeps the same store, where OneTimeMainMenuFlow
  // is now 1. That stored flag, not the scene, is what holds the event back.
  Open(Mode::Adventure, 2);
  EXPECT_EQ(count(), 1);
}

TEST_F(Briefing, TypingEndsOnTheStartButtonOrOnAFirstRunTheHint) {
  for (bool onBoarded : {true, false}) {
    SCOPED_TRACE(onBoarded);
    Open(Mode::Campaign, 7, onBoarded);
    auto* tw = TypeWriterEffect::Instance.get();
    ASSERT_TRUE(tw);
    // Pins the typing speed from both sides: after one second the text is still incomplete and the
    // button hidden, and 0.6 seconds later this briefing must be complete.
    RunFor(1.0);
    EXPECT_LT(tw->currentText.size(), tw->fullText.size());
    EXPECT_FALSE(tw->btnStart->activeSelf());
    RunFor(0.6);
    EXPECT_EQ(tw->Text->text, "在一定时间内追捕3只霸王龙。");
    EXPECT_EQ(tw->btnStart->activeSelf(), onBoarded);
    EXPECT_EQ(tw->onboardingElement->activeSelf(), !onBoarded);
    // Either button starts the level.
    auto* press = Named(onBoarded ? "btnStart" : "btnStartHint")->GetComponent<eng::Button>();
    press->Press();
    // The level's objects have been inactive until the press. These frames let them switch on and
    // let the level manager start and set its dinoCountScript, which is checked next.
    Frames(3);
    EXPECT_FALSE(csm->cut_Scene_Object->activeSelf());
    EXPECT_TRUE(csm->all_GamePlay_Objects->activeSelf());
    auto* lm = E().FindObjectOfType<LevelManager>();
    ASSERT_TRUE(lm && lm->dinoCountScript);
    // Three is the number the briefing above asks for, so the text and the count of the hunt
    // agree.
    EXPECT_EQ(store::Get(keys::DinoCount), 3);
  }
}

TEST_F(Briefing, TrophyHuntPlaysAtOnce) {
  Open(Mode::TrophyHunt, 4);
  EXPECT_FALSE(csm->cut_Scene_Object->activeSelf());
  EXPECT_TRUE(csm->all_GamePlay_Objects->activeSelf());
  Frames(2);
  EXPECT_TRUE(E().FindObjectOfType<LevelManager>()->dinoCountScript);
  // Level 4 is outside the vegetation table: the scene's groups as built.
  for (const char* g : kVegetationGroups) EXPECT_TRUE(Named(g)->activeSelf()) << g;
}

struct VegetationCase {
  Mode mode;
  int level;
  // One value for each group in the order of kVegetationGroups: 1 on, 0 off.
  VegetationRow want;  // -1: as built (active)
};

TEST_F(Briefing, StartSetsTheLevelsVegetation) {
  for (VegetationCase c : {VegetationCase{Mode::Campaign, 1, {-1, 0, 0, 0, 0, 0}},
                           VegetationCase{Mode::Campaign, 20, {0, 1, 1, 0, 1, 0}},
                           VegetationCase{Mode::Adventure, 19, {1, 0, 1, 1, 0, 1}},
                           VegetationCase{Mode::Safari, 6, {1, 0, 0, 1, 1, 0}},
                           VegetationCase{Mode::AnimalHunt, 2, {0, 0, 0, 1, 1, 1}},
                           VegetationCase{Mode::AnimalHunt, 3, {-1, -1, -1, -1, -1, -1}}}) {
    SCOPED_TRACE(std::string(Info(c.mode).name) + " " + std::to_string(c.level));
    Open(c.mode, c.level);
    // Drops the offer before the start, so no popup opens over the level and just the vegetation
    // is under test.
    csm->popUps = Cut_Scene_Manager::PopUps::nothing;
    PressStart(E(), 1);
    // Both 1 and -1 expect an active group, since the groups are built active. Campaign 1 with
    // {-1, 0, 0, 0, 0, 0} therefore expects the first group on and the other five off.
    for (std::size_t g = 0; g < 6; ++g)
      EXPECT_EQ(Named(kVegetationGroups[g])->activeSelf(), c.want[g] != 0) << g;
  }
}

TEST_F(Briefing, DailyMissionsToneEveryTreeAndTheOtherModesKeepThePlantsOwnSkins) {
  struct TreeCase {
    Mode mode;
    bool toned;
  };
  for (TreeCase c : {TreeCase{Mode::Campaign, false}, TreeCase{Mode::TrophyHunt, false},
                     TreeCase{Mode::DailyMission, true}, TreeCase{Mode::DailyMissionMenu, true}}) {
    SCOPED_TRACE(Info(c.mode).name);
    Open(c.mode, 2);
    ASSERT_EQ(csm->TreeMat.size(), 2u);
    const auto& want = c.toned ? csm->TreeTextureTonish : csm->TreeTextureNormal;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(csm->TreeMat[i]->texture, want[i]) << i;
    // The untoned modes leave the material without a texture, so the plants show their own skins;
    // the daily missions must put one on it.
    EXPECT_NE(csm->TreeMat[0]->texture.empty(), c.toned);
    // Every vegetation group draws with one of the two materials.
    for (const char* g : kVegetationGroups) {
      // The groups must share the very material objects whose textures were just checked. A group
      // drawing with its own copy would miss the tone, even if the copy looked the same.
      auto* veg = Named(g)->GetComponent<eng::VegetationGroup>();
      ASSERT_TRUE(veg) << g;
      EXPECT_TRUE(veg->material == csm->TreeMat[0] || veg->material == csm->TreeMat[1]) << g;
    }
  }
}

TEST_F(Briefing, SafariPicksOneOfItsThreeCamerasOnEveryLoad) {
  std::set<int> picked;
  // The pick differs from load to load, so one load proves little. If each of the three cameras is
  // equally likely, twelve loads all pick the same one about once in 177,000 runs.
  for (int load = 0; load < 12; ++load) {
    Open(Mode::Safari, 1);
    int on = -1, count = 0;
    for (int i = 0; i < int(csm->safariCameras.size()); ++i)
      if (csm->safariCameras[std::size_t(i)]->activeSelf()) on = i, ++count;
    EXPECT_EQ(count, 1);
    picked.insert(on);
  }
  EXPECT_GT(picked.size(), 1u);
}

// ---------------------------------------------------------------- offers

TEST_F(Briefing, OffersFollowTheModeTheDeviceAndWhatIsLeftToWin) {
  // The inventory is a service that lives on across scene loads, so all five cases work on the
  // same locks and each must set them anew.
  auto& sniper = E().Service<ArsenalAssets>().sniperGunsData;
  struct Case {
    Mode mode;
    int level;
    bool lowEnd;
    bool everyGunWon;
    bool offered;
  };
  for (Case c :
       {Case{Mode::Campaign, 2, false, false, false}, Case{Mode::Adventure, 2, false, false, true},
        Case{Mode::Adventure, 2, true, false, false}, Case{Mode::Adventure, 2, false, true, false},
        Case{Mode::Safari, 2, false, false, false}}) {  // Safari hands the jeep's gun: a rifle is no offer
    SCOPED_TRACE(std::string(Info(c.mode).name) + (c.lowEnd ? " low-end" : "") +
                 (c.everyGunWon ? " all won" : ""));
    store::Set(keys::LowEndDevice, c.lowEnd ? 1 : 0);
    // Rifle 0 is left as it is. The others are locked again by hand because the fourth case
    // unlocks them all; without that, the Safari case would get no offer merely because nothing
    // was left to win, and would prove nothing about the mode.
    for (int g = 1; g < 6; ++g)
      if (c.everyGunWon)
        sniper.SetLockedUnlocked(g);
      else
        sniper.weaponData[std::size_t(g)].isLocked = true;
    Open(c.mode, c.level);
    PressStart(E());
    // The offer and the bottom bar take turns: exactly one of the two canvases is on after the
    // start.
    EXPECT_EQ(CanvasOn(csm->rewarded_Video_Gun.get()), c.offered);
    EXPECT_EQ(CanvasOn(csm->bottomBar.get()), !c.offered);
    // The level runs behind the offer, or at once without one.
    EXPECT_TRUE(csm->all_GamePlay_Objects->activeSelf());
    EXPECT_FALSE(csm->cut_Scene_Object->activeSelf());
    if (c.offered) {
      csm->ClosePopup();
      EXPECT_FALSE(CanvasOn(csm->rewarded_Video_Gun.get()));
      EXPECT_TRUE(CanvasOn(csm->bottomBar.get())) << "the bottom bar comes back with the level";
      EXPECT_EQ(csm->popUps, Cut_Scene_Manager::PopUps::nothing);
    }
  }
}

TEST_F(Briefing, WinningTheGunOfferEquipsItAtOnceAndSavesTheInventory) {
  eng::SpriteImages::Clear();  // the scene registers the pictures it shows
  // Starts with a gun that isn't a rifle, so the switch to the won rifle and to the sniper control
  // is visible.
  store::Set(keys::Gun, 0);
  Open(Mode::Adventure, 2);
  PressStart(E());
  ASSERT_TRUE(CanvasOn(csm->rewarded_Video_Gun.get()));
  auto& sniper = E().Service<ArsenalAssets>().sniperGunsData;
  // Asked before the reward is taken, because the won rifle is unlocked afterwards and no longer
  // counts as available.
  const int won = sniper.Get_Available_Gun();
  // Removes any inventory saved earlier, so that the file found below must have been written by
  // the reward itself.
  std::filesystem::remove(eng::DataFolder() / "inventory_0.pso");
  csm->Get_Reward_Gun();
  EXPECT_EQ(sniper.Selected_Gun(), won);
  EXPECT_FALSE(sniper.IsLocked(won));
  EXPECT_TRUE(sniper.reward_Achieved);
  // The store numbers the rifles after six other guns: rifle 0 is gun 6, rifle 1 is gun 7.
  EXPECT_EQ(store::Get(keys::Gun), won + 6);
  auto* gm = GameManagerScript::Instance.get();
  EXPECT_EQ(gm->playerControl, GameManagerScript::Control::sniper);
  EXPECT_TRUE(gm->Sniper_Controller->activeInHierarchy());
  EXPECT_TRUE(std::filesystem::exists(eng::DataFolder() / "inventory_0.pso"));
  EXPECT_FALSE(CanvasOn(csm->rewarded_Video_Gun.get()));
  ASSERT_TRUE(CanvasOn(csm->rewardAchieved.get()));
  // The picture is reached by position, the fourth child of the popup's second child, so
  // reordering the popup's children breaks this lookup.
  auto& picture =
      *csm->rewardAchieved->transform().GetChild(1).GetChild(3).gameObject()->GetComponent<eng::Image>();
  EXPECT_EQ(picture.sprite, E().Service<ArsenalAssets>().sniperTextures.GetTexture(won, 0)->name);
  // The gun's own picture, not a plain box with its name.
  EXPECT_NE(eng::SpriteImages::Find(picture.sprite), nullptr);
  EXPECT_EQ(picture.color, eng::Color(1, 1, 1, 1));
  csm->CloseRewardAchieved();
  EXPECT_TRUE(CanvasOn(csm->bottomBar.get()));
}

TEST_F(Briefing, WinningTheSkinOfferPutsItOnTheRifle) {
  Open(Mode::AnimalHunt, 2);  // Animal Hunt offers a skin
  PressStart(E());
  ASSERT_TRUE(CanvasOn(csm->rewarded_Video_Skin.get()));
  auto& sniper = E().Service<ArsenalAssets>().sniperGunsData;
  // Read before the reward, as with the gun: once won, the skin is unlocked and another would be
  // named.
  const int skin = sniper.Get_Available_Skin();
  csm->Get_Reward_Skin();
  EXPECT_EQ(sniper.Selected_Skin(), skin);
  EXPECT_FALSE(sniper.IsSkinLocked(skin));
  auto& textures = E().Service<ArsenalAssets>().sniperTextures;
  // The reward must also change the rifle's material, not just the inventory, since Selected_Skin
  // alone puts nothing on the model.
  EXPECT_EQ(textures.weapons[std::size_t(sniper.Selected_Gun())].material->mainTexture,
            textures.weapons[std::size_t(sniper.Selected_Gun())].skins[std::size_t(skin)].gunTexture);
  EXPECT_TRUE(CanvasOn(csm->rewardAchieved.get()));
}

TEST_F(Briefing, TheHeldRifleWearsTheSkinInUseAndThenTheSkinJustWon) {
  auto& arsenal = E().Service<ArsenalAssets>();
  auto& sniper = arsenal.sniperGunsData;
  // Rifle 1 is unlocked and put in use first, because Set_Unlocked_Skin names a skin but no rifle.
  sniper.SetLockedUnlocked(1);
  sniper.Used(1);
  sniper.Set_Unlocked_Skin(2);
  // A skin previewed in the menu but not bought is on the material until the level dresses it.
  arsenal.sniperTextures.SetMaterial(1, 4);
  // Gun 7 is rifle 1, which is why the model is looked up under Gun_7 while its textures are at
  // index 1.
  store::Set(keys::Gun, 7);
  Open(Mode::AnimalHunt, 2);  // Animal Hunt offers a skin
  PressStart(E());
  auto* model =
      GameManagerScript::Instance->Sniper_Controller->transform().Find("FPSCamera/GunHolder/Gun_7/Model");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->gameObject()->activeInHierarchy());
  auto& renderer = *model->gameObject()->GetComponent<eng::ModelRenderer>();
  auto worn = [&](int skin) {
    return GunSkinTexture(*arsenal.sniperTextures.weapons[1].skins[std::size_t(skin)].gunTexture);
  };
  // Skin 2 is the one in use. Finding skin 4 here would mean that the preview left on the material
  // had leaked into the level.
  EXPECT_EQ(renderer.skin, worn(2));

  ASSERT_TRUE(CanvasOn(csm->rewarded_Video_Skin.get()));
  const int won = sniper.Get_Available_Skin();
  // If the offer named the skin already worn, the last check would pass without the reward
  // changing anything.
  ASSERT_NE(won, 2);
  csm->Get_Reward_Skin();
  // Gives the held model a frame to take up the new skin.
  Frames(1);
  EXPECT_EQ(renderer.skin, worn(won));
}

// ---------------------------------------------------------------- daily missions

TEST_F(Briefing, DailyMissionsShowTheirObjectUntilTheyStart) {
  for (Mode m : {Mode::DailyMission, Mode::DailyMissionMenu}) {
    SCOPED_TRACE(Info(m).name);
    Open(m, 3);
    EXPECT_TRUE(Shown("DailyMissionLevels_2"));
    // No cut scene: the mission runs behind its card from the start.
    EXPECT_FALSE(csm->cut_Scene_Object->activeSelf());
    EXPECT_TRUE(csm->all_GamePlay_Objects->activeSelf());
    Named("DailyMissionLevels_2")
        ->transform()
        .Find("missionCanvas/missionPanel/btnStartMission")
        ->gameObject()
        ->GetComponent<eng::Button>()
        ->Press();
    // Lets the press close the card and the level's scripts start, so that the creature count is
    // running when it is checked.
    Frames(3);
    EXPECT_FALSE(Shown("DailyMissionLevels_2"));
    EXPECT_TRUE(csm->all_GamePlay_Objects->activeSelf());
    EXPECT_TRUE(E().FindObjectOfType<LevelManager>()->dinoCountScript->started());
  }
}

// ---------------------------------------------------------------- Safari Escape

TEST_F(Briefing, TheFlightShowsTheCreaturesThenStartsTheJeepAndTheBriefing) {
  Open(Mode::SafariEscape, 2);
  auto* lerp = E().FindObjectOfType<CSCamLerp>();
  ASSERT_TRUE(lerp);
  auto* tw = TypeWriterEffect::Instance.get();
  EXPECT_TRUE(tw->dontStartDesc);
  // The creature groups count from 0, so level 2 owns entry 1 and entry 0 must stay hidden.
  auto* dinos = lerp->levelDinos[1].get();
  auto* motion = lerp->dummyMotionRef.get();
  // First stage of the flight: the creatures are on show while the jeep stands still and no text
  // has been typed.
  ASSERT_TRUE(RunUntil([&] { return lerp->nodeNo >= lerp->dinoInstNode; }, 30));
  EXPECT_TRUE(dinos->activeSelf());
  EXPECT_FALSE(lerp->levelDinos[0]->activeSelf());
  EXPECT_FALSE(motion->enabled());
  EXPECT_EQ(tw->Text->text, "");
  // Second stage, two nodes later: the jeep's motion is switched on and the briefing is released.
  // The position taken below is the jeep's starting point for the distance check.
  ASSERT_TRUE(RunUntil([&] { return lerp->nodeNo >= lerp->dinoInstNode + 2; }, 30));
  EXPECT_TRUE(motion->enabled());
  EXPECT_FALSE(tw->dontStartDesc);
  auto* jeepPath = motion->gameObject()->GetComponent<eng::PathTween>();
  const eng::Vec3 from = motion->transform().position();
  ASSERT_TRUE(RunUntil([&] { return lerp->stop; }, 30));
  // The jeep's path may end before the flight does, so a finished path is as good as a running
  // one.
  EXPECT_TRUE(jeepPath->isPlaying() || jeepPath->isComplete());
  EXPECT_GT(glm::distance(motion->transform().position(), from), 1.0f);  // the cut scene's jeep drives off
  EXPECT_EQ(tw->Text->text, content::Levels().Find(Mode::SafariEscape, 2)->briefing);
  EXPECT_FALSE(tw->btnSkip->activeSelf());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(Briefing, TheStartButtonClearsTheRidesCutSceneProps) {
  Open(Mode::SafariEscape, 1);
  // The ride is still hidden behind the cut scene, so the search has to include inactive objects.
  auto* tiles = E().FindObjectOfType<EnviroReposition>(true);
  ASSERT_NE(tiles, nullptr);
  // With an empty list the two loops below would check nothing and the test would pass.
  ASSERT_FALSE(tiles->cutSceneProps.empty());
  for (auto& prop : tiles->cutSceneProps) EXPECT_TRUE(prop->activeSelf());
  eng::GameObject& start = *TypeWriterEffect::Instance->btnStart;
  start.SetActive(true);  // as when the briefing has been typed
  eng::Need(start.GetComponent<eng::Button>(), "start").Press();
  Frames(2);
  for (auto& prop : tiles->cutSceneProps) EXPECT_FALSE(prop->activeSelf()) << prop->name;
  EXPECT_FALSE(csm->cut_Scene_Object->activeSelf());
}

TEST_F(Briefing, AFlightPastItsLastStopNodeReadsNoFurther) {
  Open(Mode::SafariEscape, 1);
  auto* lerp = E().FindObjectOfType<CSCamLerp>();
  lerp->stopingNodes.clear();  // data that leaves no entry for the nodes the flight reaches
  ASSERT_TRUE(RunUntil([&] { return lerp->stop; }, 40));
  // With no stop nodes listed there is no entry to move past, so the index stays at 0 while the
  // flight still runs to its end and shows the creatures.
  EXPECT_EQ(lerp->stopNodeNo, 0);
  EXPECT_TRUE(lerp->levelDinos[0]->activeSelf());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Starts the Safari Escape ride and keeps it going long enough to watch the tiles and the chaser.
class Ride : public Briefing {
 protected:
  void Ride1() {
    Open(Mode::SafariEscape, 1);
    PressStart(E());
    lm = E().FindObjectOfType<LevelManager>();
    ASSERT_TRUE(lm && lm->jeep);
  }
  // Keeps the run going (no countdown loss, no bites) while the jeep drives.
  void Drive(double seconds, const std::function<void()>& each = {}) {
    for (int f = 0; f < int(seconds * 60); ++f) {
      // The countdown and the health are topped up before every frame, not once, so neither can
      // run out however long the drive is. The objects are looked up each time because they may
      // appear during the ride.
      if (auto* t = E().FindObjectOfType<Timer>()) t->minutes = 5;
      for (auto* p : E().FindObjectsOfType<DamageManager>(true)) p->hp = 200;
      Frames(1);
      // Runs after the frame, so the callback sees the new positions. Without a callback the
      // function is empty and is skipped.
      if (each) each();
    }
  }
  LevelManager* lm = nullptr;
};

TEST_F(Ride, TheRoadsideTilesMoveOnAsTheJeepDrives) {
  Ride1();
  auto* tiles = E().FindObjectOfType<EnviroReposition>();
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->propNo, 0);
  // The scene uses either the snow tiles or the day tiles, and propNo counts within the set in
  // use.
  const auto& set = tiles->isSnow ? tiles->snowEnviroProps : tiles->dayEnviroProps;
  // Tile 0 ends 40 m after the start: leaving it moves the window on.
  Drive(30);
  // Confirms first that the jeep really got far enough; otherwise a standing jeep would look like
  // a fault in the tiles.
  EXPECT_GT(lm->jeep->transform().position().z, -55);
  EXPECT_GE(tiles->propNo, 2);
  EXPECT_FALSE(set[0]->activeSelf());
  EXPECT_TRUE(set[std::size_t(tiles->propNo)]->activeSelf());
}

TEST_F(Ride, AChaserRunsAfterTheJeepAndKeepsItsDistance) {
  Ride1();
  auto* chaser = E().FindObjectOfType<DinoCutSceneFollow>();
  ASSERT_TRUE(chaser);
  auto gap = [&] { return glm::distance(chaser->transform().position(), lm->jeep->transform().position()); };
  // It runs after its place beside or behind the jeep, which rides with the jeep.
  auto* mark = chaser->jeepPos.get();
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->name, "chaserMark");
  auto behind = [&] { return glm::distance(chaser->transform().position(), mark->transform().position()); };
  // The smallest gap is tracked on every frame, since the chaser could touch the jeep and fall
  // back again between two checks.
  float closest = gap();
  const eng::Vec3 start = chaser->transform().position();
  // These 210 frames end before the start delay does, so the chaser must not have moved at all and
  // its position can be compared exactly.
  Drive(3.5, [&] { closest = std::min(closest, gap()); });
  EXPECT_FALSE(chaser->isSafariEscape);  // it waits its start delay
  EXPECT_EQ(chaser->transform().position(), start);
  Drive(20, [&] { closest = std::min(closest, gap()); });
  EXPECT_TRUE(chaser->isSafariEscape);
  EXPECT_GT(glm::distance(chaser->transform().position(), start), 20) << "it runs with the jeep";
  // Two distances with opposite limits: at the end within 12 of its own mark, and at no frame
  // nearer than 9.5 to the jeep itself.
  EXPECT_LT(behind(), 12) << "and keeps up with its place";
  EXPECT_GE(closest, 9.5f) << "it never runs into the jeep";
}

TEST_F(Ride, TheWinShowsTheClearingTurningEvenPausedWithoutTheChaser) {
  Ride1();
  auto* gm = GameManagerScript::Instance.get();
  GameObject* view = gm->clearCutSceneObjs[0].get();
  // Taken before the win, because the win switches the chaser off and a plain search would then no
  // longer find it.
  GameObject* chaser = E().FindObjectOfType<DinoCutSceneFollow>()->gameObject();
  gm->LevelCompleteFunc();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_FALSE(chaser->activeSelf());
  // With the time scale at 0, scaled time stands still, so the view can turn just by unscaled
  // time. Thirty frames must move it by more than 0.5.
  E().time().timeScale = 0;
  const eng::Vec3 at = view->transform().position();
  Frames(30);
  EXPECT_GT(glm::distance(view->transform().position(), at), 0.5f);
}

TEST_F(Briefing, CutSceneCamerasTurnAndTheStreamDrifts) {
  for (bool lowEnd : {false, true}) {
    store::Set(keys::LowEndDevice, lowEnd ? 1 : 0);
    Open(Mode::Campaign, 3);
    GameObject* cam = Named("static_Levels_2")->transform().Find("cutSceneCamera")->gameObject();
    const eng::Vec3 at = cam->transform().position();
    auto& water = Named("stream")->GetComponent<eng::ModelRenderer>()->GetMaterial();
    Frames(60);
    // One line checks both devices: the camera must move by more than 0.1 normally and must not on
    // a low-end device. The water below drifts on both.
    EXPECT_EQ(glm::distance(cam->transform().position(), at) > 0.1f, !lowEnd);
    EXPECT_GT(glm::length(water.textureOffset), 0.0f);
    // A low-end device hides its environment parts.
    EXPECT_EQ(Named("rocks")->activeSelf(), !lowEnd);
  }
}

}  // namespace
