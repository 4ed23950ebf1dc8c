// The gun: fire rate and the empty-magazine reload, scope toggling and the reload lock, the
// damage rules per mode, and which shots start bullet time.
#include <gtest/gtest.h>

#include "weapons/weapons_fixture.h"

namespace {

// Drives a gun frame by frame through simulated input and checks what each step leaves behind:
// ammunition, the reload flag, the scope, creature health and effect counts. Tests with a full
// scene begin with SetUpScene, which builds the level before the player and then lets the gun fill
// up, so fields such as damage, reloadTime and currentAmmo are changed after it. Buttons are set
// first and take effect in the frames that follow. A parameterised table covers the start of
// bullet time, and later tests turn to the weapon holder and the look.
class Gun : public WeaponsTest {
 protected:
  void SetUpScene(Mode m = Mode::Campaign, int thiscount = 3, bool lowEnd = false) {
    Level(m, thiscount, lowEnd);
    MakePlayer();
    Frames(2);  // scene start: the holder selects the gun, the gun fills its magazine
  }
};

TEST_F(Gun, HoldingFireShootsAtTheFireRateThenReloadsOnce) {
  SetUpScene();
  // One second outlasts the rest of the loop. The tenth shot comes at most 45 frames after the
  // first and the reload at most 5 later, so it is still running when the 60 frames end and the
  // magazine can be checked at 0.
  gun->reloadTime = 1;
  ASSERT_EQ(gun->currentAmmo, 10);
  In().SetButton("Fire1", true);
  std::vector<long> shotFrames;
  int reloads = 0;
  bool wasReloading = false;
  long reloadStart = -1;
  for (int f = 0; f < 60; ++f) {
    int before = gun->currentAmmo;
    Frames(1);
    // Only a drop counts as a shot; a refill would raise the count and is not mistaken for one.
    if (gun->currentAmmo < before) shotFrames.push_back(E().frameCount());
    // Counts the change from not reloading to reloading, so one long reload adds one and not one
    // per frame.
    if (gun->isReloading && !wasReloading) {
      ++reloads;
      reloadStart = E().frameCount();
    }
    wasReloading = gun->isReloading;
  }
  // Ten shots, never two within 1/15 s (4 frames at 60 per second), then the next attempt
  // starts the reload instead of firing; holding on starts no second one.
  ASSERT_EQ(shotFrames.size(), 10u);
  for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 4);
  // Ten shots have nine gaps. At 4 or 5 frames each they span 36 to 45 frames, so a gun that fires
  // too slowly fails here.
  EXPECT_LE(shotFrames.back() - shotFrames.front(), 9 * 5);
  EXPECT_EQ(reloads, 1);
  EXPECT_LE(reloadStart - shotFrames.back(), 5);
  EXPECT_EQ(gun->currentAmmo, 0);
  // The button is released before the reload ends; held down, it would fire from the fresh
  // magazine and the count would no longer be 10.
  In().SetButton("Fire1", false);
  RunFor(1);
  EXPECT_FALSE(gun->isReloading);
  EXPECT_EQ(gun->currentAmmo, 10);
}

TEST_F(Gun, EmptyMagazineStaysEmptyForTheWholeReload) {
  SetUpScene();
  gun->currentAmmo = 0;
  gun->reloadTime = 1;
  In().SetButton("Fire1", true);
  Frames(1);
  ASSERT_TRUE(gun->isReloading);
  In().SetButton("Fire1", false);
  // 0.9 s is just short of the one-second reload and the next 0.15 s carries it past the end, so
  // the two checks show the magazine filling in one go at the end and not round by round.
  RunFor(0.9);
  EXPECT_TRUE(gun->isReloading);
  EXPECT_EQ(gun->currentAmmo, 0);
  RunFor(0.15);
  EXPECT_FALSE(gun->isReloading);
  EXPECT_EQ(gun->currentAmmo, gun->maxAmmo);
}

TEST_F(Gun, AReloadShorterThanAQuarterSecondStillTakesAQuarter) {
  SetUpScene();
  gun->currentAmmo = 0;
  gun->reloadTime = 0.1f;
  In().SetButton("Fire1", true);
  Frames(1);
  In().SetButton("Fire1", false);
  RunFor(0.2);
  // The 0.1 s asked for has long passed at 0.2 s, so an empty magazine here shows the
  // quarter-second minimum at work. At 0.3 s the minimum is over and the magazine is full.
  EXPECT_EQ(gun->currentAmmo, 0);
  RunFor(0.1);
  EXPECT_EQ(gun->currentAmmo, gun->maxAmmo);
}

TEST_F(Gun, PuttingTheGunAwayStopsItsReload) {
  SetUpScene();
  gun->currentAmmo = 0;
  gun->reloadTime = 1;
  In().SetButton("Fire1", true);
  Frames(1);
  In().SetButton("Fire1", false);
  ASSERT_TRUE(gun->isReloading);
  // Switching the object off in mid-reload has to clear the reloading flag as well as stop the
  // wait. A flag left set would keep the gun locked once it is taken out again.
  gun->gameObject()->SetActive(false);
  RunFor(0.5);
  gun->gameObject()->SetActive(true);
  EXPECT_FALSE(gun->isReloading);
  // One more second is as long as the whole reload, so one that had merely been paused, or had
  // started over, would have filled the magazine by now.
  RunFor(1);
  EXPECT_EQ(gun->currentAmmo, 0);  // the stopped reload never fills the magazine
}

// With the time scale at 0 no game time passes, yet the gun still reads the button. The shot goes
// out in the same frame that sets the scale back to 1, which the count of 9 shows.
TEST_F(Gun, FiringFromAFrozenClockStartsItAgain) {
  SetUpScene();
  E().time().timeScale = 0;
  In().SetButton("Fire1", true);
  Frames(1);
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_EQ(gun->currentAmmo, 9);
}

TEST_F(Gun, ScopeTogglesOverlayGunCameraTopBarAndFieldOfView) {
  SetUpScene();
  In().PressButton("Fire2");
  Frames(1);
  EXPECT_TRUE(gun->zoom);
  EXPECT_TRUE(crossHairZoom->activeSelf());
  EXPECT_FALSE(crossHair->activeSelf());
  EXPECT_FALSE(gunCam->enabled());
  EXPECT_FALSE(switcher->topBar->activeSelf());
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
  // The slider zooms further while scoped.
  slider->SetValue(12);
  // No frame runs between the slider's change and this check, so the slider has to reach the
  // camera directly and not through the gun's next step.
  EXPECT_FLOAT_EQ(cam->fieldOfView, 12);
  Frames(2);
  In().PressButton("Fire2");
  Frames(1);
  EXPECT_FALSE(gun->zoom);
  EXPECT_FALSE(crossHairZoom->activeSelf());
  EXPECT_TRUE(crossHair->activeSelf());
  EXPECT_TRUE(gunCam->enabled());
  EXPECT_TRUE(switcher->topBar->activeSelf());
  // Unscoping resets the slider to 30 for the next scope, and the unscoped view is 60
  // whether or not the slider had been moved.
  EXPECT_FLOAT_EQ(slider->value(), 30);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
  Frames(2);
  In().PressButton("Fire2");
  Frames(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 30);  // the next scope starts at 30
  Frames(1);
  In().PressButton("Fire2");
  Frames(1);
  // This time the slider was not touched while scoped, which covers the second way back to 60. A
  // reset that relied on the slider's value changing from 12 to 30 would have nothing to react to
  // here.
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST_F(Gun, DuringAReloadNeitherTheScopeNorTheAimHintReacts) {
  SetUpScene();
  gun->showLocateTutorial = true;
  gm->tapToFire = hud->AddComponent<eng::Canvas>();
  // The hint's canvas and button start hidden, so finding them hidden during the reload means the
  // hint left them alone, and finding them shown afterwards means the hint itself turned them on.
  gm->tapToFire->SetEnabled(false);
  gm->btnFire = E().CreateObject("btnFire", hud);
  gm->btnFire->SetActive(false);
  Creature c = MakeCreature({0, 0, 40});
  // The crosshair rests on the creature from before the reload to the end of the test, so the
  // reload alone holds the hint back.
  AimAt(c.body->transform().position());
  gun->currentAmmo = 0;
  gun->reloadTime = 2;
  In().SetButton("Fire1", true);
  Frames(1);
  In().SetButton("Fire1", false);
  ASSERT_TRUE(gun->isReloading);
  In().PressButton("Fire2");
  // These few frames lie well inside the two-second reload. The scope press falls in them and is
  // dropped, not kept for later.
  Frames(3);
  EXPECT_FALSE(gun->zoom);
  EXPECT_FALSE(gm->tapToFire->enabled());
  EXPECT_FALSE(gun->activatedOnce);
  // Together with the frames already run, this passes the two seconds of the reload.
  RunFor(2.1);
  ASSERT_FALSE(gun->isReloading);
  Frames(1);
  EXPECT_TRUE(gun->activatedOnce);  // after the reload the hint sees the creature
  EXPECT_TRUE(gm->tapToFire->enabled());
  EXPECT_TRUE(gm->btnFire->activeSelf());
}

TEST_F(Gun, AimHintFollowsTheCrosshairOnAndOffFlesh) {
  SetUpScene();
  gun->showLocateTutorial = true;
  gm->tapToFire = hud->AddComponent<eng::Canvas>();
  gm->btnFire = E().CreateObject("btnFire", hud);
  Creature c = MakeCreature({0, 0, 40});
  AimAt(c.body->transform().position());
  Frames(2);
  EXPECT_TRUE(gun->activatedOnce);
  EXPECT_TRUE(gm->tapToFire->enabled());
  // The creature stands straight ahead, so a point 30 to the side takes the crosshair off it. The
  // hint has to undo its own work: clear activatedOnce, which lets it react to the next creature,
  // and hide both the canvas and the button.
  AimAt({30, 1.7f, 40});  // empty sky
  Frames(2);
  EXPECT_FALSE(gun->activatedOnce);
  EXPECT_FALSE(gm->tapToFire->enabled());
  EXPECT_FALSE(gm->btnFire->activeSelf());
}

// ---------------------------------------------------------------- hits and damage rules

TEST_F(Gun, ModeFlagsDecideTheSingleShotRuleAndSafari) {
  // The two flags are independent: Safari sets only the second, and Adventure, Trophy Hunt and
  // Animal Hunt only the first. Safari Escape sets neither, although its creatures share other
  // Safari rules.
  struct Case {
    Mode mode;
    bool singleShot, safari;
  };
  for (Case c : {Case{Mode::Campaign, false, false}, Case{Mode::Safari, false, true},
                 Case{Mode::SafariEscape, false, false}, Case{Mode::DailyMission, false, false},
                 Case{Mode::DailyMissionMenu, false, false}, Case{Mode::Adventure, true, false},
                 Case{Mode::TrophyHunt, true, false}, Case{Mode::AnimalHunt, true, false}}) {
    // The flags have to be in place before the component is added and its first frame runs,
    // because the gun takes singleShot and safariMode from them while it starts.
    WriteModeFlags(c.mode);
    // A gun on a bare object is enough here; the two flags need neither a level nor a player.
    Gun1* g = E().CreateObject("probe")->AddComponent<Gun1>();
    Frames(1);
    EXPECT_EQ(g->singleShot, c.singleShot) << Info(c.mode).name;
    EXPECT_EQ(g->safariMode, c.safari) << Info(c.mode).name;
  }
}

TEST_F(Gun, AnOrdinaryHitDamagesTheZoneStartlesTheCreatureAndBleeds) {
  // Three kills are needed and none has been made, so this creature is not the last one and the
  // hit takes the ordinary path.
  SetUpScene(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 40});
  AimAt(c.head->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(c.health->hitPoints, 80);  // 10 x the head's 2
  EXPECT_EQ(c.ai->playAnims, 1);
  EXPECT_EQ(bloodSpawned, 1);
  EXPECT_EQ(FlyingBullet(), nullptr);
}

// One kill needed, 40 away and 100 damage are the figures that start bullet time in the table
// below. Here the gun cannot ask how many kills are missing, so it must do without bullet time and
// apply the damage directly.
TEST_F(Gun, WithoutTheObjectivesTrackerShotsStillLand) {
  SetUpScene(Mode::Campaign, 1);
  lm->dinoCountScript = nullptr;  // the level's set-up stopped before it
  Creature c = MakeCreature({0, 0, 40});
  gun->damage = 100;
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_TRUE(c.health->die);
  EXPECT_EQ(FlyingBullet(), nullptr);  // not known to be the last: no bullet time
  EXPECT_EQ(bloodSpawned, 1);
}

TEST_F(Gun, ADeadCreatureTakesNoDamageButStillBleeds) {
  SetUpScene(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 40});
  // This kill leaves the hit points at 100, so damage that still got through to the dead body
  // would show up as 90.
  c.health->ApplyDamage_SingleShot();
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(c.health->hitPoints, 100);
  EXPECT_EQ(c.ai->playAnims, 0);
  EXPECT_EQ(bloodSpawned, 1);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);  // the death is not counted again
}

TEST_F(Gun, AHitOnSceneryLeavesAnImpact) {
  SetUpScene();
  eng::GameObject* rock = E().CreateObject("Rock");
  // The shot is fired without aiming first, so the rock stands in the path of the starting view,
  // at eye height 1.7 and 30 ahead.
  rock->transform().SetPosition({0, 1.7f, 30});
  rock->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2);
  Frames(1);
  ShootOnce();
  EXPECT_EQ(impactsSpawned, 1);
  EXPECT_EQ(bloodSpawned, 0);
  EXPECT_EQ(gun->currentAmmo, 9);
}

TEST_F(Gun, SingleShotRuleKillsAtOnceLeavingHitPointsAndBar) {
  SetUpScene(Mode::Adventure, 3);
  Creature c = MakeCreature({0, 0, 40});
  // A half-full bar tells the two ways of dying apart: a death through damage would take the fill
  // to 0, while the single-shot rule leaves it as it is.
  c.bar->fillAmount = 0.5f;
  AimAt(c.body->transform().position());
  Frames(1);
  // The gun's ordinary damage of 10 would leave 90 of 100 hit points, so the death can only come
  // from the rule.
  ShootOnce();
  EXPECT_TRUE(c.health->die);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 100);
  EXPECT_FLOAT_EQ(c.bar->fillAmount, 0.5f);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
}

// The factor goes into the gun's own damage field, so it adds up from shot to shot: 10, 100, 1000,
// 10000. What counts is that 2 needed less 1 made leaves 1 missing; the creature that is hit may
// already be dead.
TEST_F(Gun, TrophyHuntMultipliesDamageByTenOnEveryShotWhileOneKillIsMissing) {
  SetUpScene(Mode::TrophyHunt, 2);
  Creature c = MakeCreature({0, 0, 40});
  c.health->ApplyDamage_SingleShot();  // one kill made, one missing; the body stays to be shot at
  ASSERT_EQ(DinoCountScript::dinoCount, 1);
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(gun->damage, 100);
  ShootOnce();
  EXPECT_FLOAT_EQ(gun->damage, 1000);
  ShootOnce();
  EXPECT_FLOAT_EQ(gun->damage, 10000);
  EXPECT_EQ(FlyingBullet(), nullptr);  // a dead creature gets no bullet time
}

TEST_F(Gun, TrophyHuntDamageStaysWhenMoreThanOneKillIsMissingOrInOtherModes) {
  SetUpScene(Mode::TrophyHunt, 3);
  Creature c = MakeCreature({0, 0, 40});
  c.health->ApplyDamage_SingleShot();  // 2 missing
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(gun->damage, 10);
  // The mode changes under a gun that was set up in Trophy Hunt. A rule that remembered the mode
  // from the start would multiply here, as one kill is now missing.
  WriteModeFlags(Mode::Campaign);
  tracker->thiscount = 2;  // 1 missing, but not Trophy Hunt
  ShootOnce();
  EXPECT_FLOAT_EQ(gun->damage, 10);
  AimAt({40, 1.7f, 0});
  // Trophy Hunt is back and one kill is still missing, so both conditions hold and only the target
  // differs: the view is turned a quarter away from the creature.
  WriteModeFlags(Mode::TrophyHunt);
  ShootOnce();  // a miss or scenery does not multiply
  EXPECT_FLOAT_EQ(gun->damage, 10);
}

// ---------------------------------------------------------------- bullet time start

struct StartCase {
  const char* what;
  Mode mode;
  bool lowEnd;
  float distance;  // creature's distance from the player
  int thiscount;   // with no kills yet: 1 means this is the last needed
  float damage;    // against 100 hit points on the body (multiplier 1)
  bool starts;
};
// GoogleTest prints a parameter through this operator; without it a failing row would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const StartCase& k) { return o << k.what; }

// Joins the scene set-up of Gun with GetParam, which TEST_P needs to reach the current row.
class BulletTimeStart : public Gun, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BulletTimeStart, OnlyWhenEveryConditionHolds) {
  const StartCase& k = GetParam();
  SetUpScene(k.mode, k.thiscount, k.lowEnd);
  gun->damage = k.damage;
  // Fixed here so that the distances in the table have a known limit to fall on either side of.
  gun->minDistanceToPlayAnimation = 20;
  Creature c = MakeCreature({0, 0, k.distance});
  AimAt(c.body->transform().position());
  In().PressButton("Fire2");  // scoped: bullet time turns the scope off
  Frames(2);
  // If the scope were not on by now, finding it off after the shot would prove nothing.
  ASSERT_TRUE(gun->zoom);
  ShootOnce();
  Bullet* b = FlyingBullet();
  EXPECT_EQ(b != nullptr, k.starts) << k.what;
  if (k.starts) {
    // When bullet time starts, the hit is handed to the flying bullet. The creature is held still
    // with its bar hidden and keeps its 100 hit points, and blood waits until the bullet arrives.
    EXPECT_FLOAT_EQ(c.health->hitPoints, 100) << "no damage until the bullet lands";
    EXPECT_FALSE(c.health->die);
    EXPECT_EQ(bloodSpawned, 0);
    EXPECT_TRUE(c.ai->frozen);
    EXPECT_FALSE(c.canvas->enabled());
    EXPECT_FALSE(gun->zoom);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    EXPECT_EQ(b->hitTransform.get(), c.body);
    EXPECT_EQ(btc->activeBullet.get(), b);
  } else {
    // In the rows that do not start, the creature is still hit in the ordinary way, so it bleeds
    // at once and the scope stays on.
    EXPECT_EQ(bloodSpawned, 1);
    EXPECT_TRUE(gun->zoom);
  }
}

// The first row meets all conditions, and the rows after it break or vary them. Safari also gets
// 500 damage: its creatures start at 200 hit points, and a weaker shot would be refused for not
// being lethal and not because of the mode.
INSTANTIATE_TEST_SUITE_P(
    Table, BulletTimeStart,
    ::testing::Values(
        StartCase{"campaign, last kill, far, lethal", Mode::Campaign, false, 40, 1, 100, true},
        StartCase{"just past the minimum distance", Mode::Campaign, false, 22.5f, 1, 100, true},
        StartCase{"too close", Mode::Campaign, false, 15, 1, 100, false},
        StartCase{"not the last kill", Mode::Campaign, false, 40, 2, 100, false},
        StartCase{"shot would not kill", Mode::Campaign, false, 40, 1, 99, false},
        StartCase{"low-end device", Mode::Campaign, true, 40, 1, 100, false},
        StartCase{"safari", Mode::Safari, false, 40, 1, 500, false},
        StartCase{"daily mission", Mode::DailyMission, false, 40, 1, 100, false},
        StartCase{"daily mission of the timed reward", Mode::DailyMissionMenu, false, 40, 1, 100, false},
        StartCase{"single-shot rule, lethal damage", Mode::Adventure, false, 40, 1, 100, true},
        StartCase{"single-shot rule, damage below hit points", Mode::Adventure, false, 40, 1, 50, false}));

// Bullet time compares damage with hit points even under the single-shot rule, and 50 against 100
// is refused. The shot then falls back to the immediate hit, where the rule kills whatever the
// damage.
TEST_F(Gun, UnderTheSingleShotRuleALastShotThatWouldNotKillStillKillsAtOnce) {
  SetUpScene(Mode::AnimalHunt, 1);
  gun->damage = 50;
  Creature c = MakeCreature({0, 0, 40});
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_EQ(FlyingBullet(), nullptr);
  EXPECT_TRUE(c.health->die);
}

TEST_F(Gun, InSafariTheLastCreatureIsShotLikeAnyOther) {
  SetUpScene(Mode::Safari, 1);
  gun->damage = 150;
  Creature c = MakeCreature({0, 0, 60});  // 200 hit points in Safari
  Frames(1);
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(c.health->hitPoints, 50);
  // 150 against the remaining 50 is lethal, on the last creature and from 60 away. Safari alone
  // keeps bullet time from starting.
  ShootOnce();
  EXPECT_TRUE(c.health->die);
  EXPECT_EQ(FlyingBullet(), nullptr);
}

TEST_F(Gun, EmptyMagazineCountsDownOnMisses) {
  SetUpScene();
  AimAt({0, 50, 10});  // nothing there
  Frames(1);
  for (int i = 0; i < 3; ++i) ShootOnce();
  EXPECT_EQ(gun->currentAmmo, 7);
  EXPECT_EQ(impactsSpawned + bloodSpawned, 0);
}

// ---------------------------------------------------------------- holder, look, walking

TEST_F(Gun, ScrollingWrapsAroundTheHolder) {
  Level(Mode::Campaign);
  eng::GameObject* holder = E().CreateObject("Holder");
  for (int i = 0; i < 14; ++i) E().CreateObject("Gun_" + std::to_string(i), holder);
  auto* ws = holder->AddComponent<WeaponSwitching>();
  ws->btnZoom = E().CreateObject("btnZoom");
  ws->selectedWeapons = 13;
  Frames(2);
  EXPECT_TRUE(holder->transform().GetChild(13).gameObject()->activeSelf());
  // The children are numbered 0 to 13, so one step up from 13 has to land on 0; an index of 14
  // would have no child to show.
  In().AddAxisDelta("Mouse ScrollWheel", 1);
  Frames(1);
  EXPECT_EQ(ws->selectedWeapons, 0);
  EXPECT_TRUE(holder->transform().GetChild(0).gameObject()->activeSelf());
  EXPECT_FALSE(holder->transform().GetChild(13).gameObject()->activeSelf());
  EXPECT_FALSE(ws->btnZoom->activeSelf());
  In().AddAxisDelta("Mouse ScrollWheel", -1);
  Frames(1);
  EXPECT_EQ(ws->selectedWeapons, 13);
  ws->selectedWeapons = 7;
  // Writing the index alone changes nothing on screen; SelectWeapons applies it and refreshes the
  // scope button, without waiting for a frame.
  ws->SelectWeapons();
  EXPECT_TRUE(ws->btnZoom->activeSelf());
}

TEST_F(Gun, TheScopeButtonStaysHiddenDuringTheTutorial) {
  Level(Mode::Campaign);
  gm->showTutorial = true;
  auto* ws = E().CreateObject("Holder")->AddComponent<WeaponSwitching>();
  ws->btnZoom = E().CreateObject("btnZoom");
  // Numbers 6 and 11 are tried again after the tutorial and then get the button, so the tutorial
  // flag alone hides it here.
  for (int n : {6, 9, 11}) {
    ws->IsSniper(n);
    EXPECT_FALSE(ws->btnZoom->activeSelf()) << n;
  }
  gm->showTutorial = false;
  for (int n : {5, 12, 13}) {
    ws->IsSniper(n);
    EXPECT_FALSE(ws->btnZoom->activeSelf()) << n;
  }
  for (int n : {6, 11}) {
    ws->IsSniper(n);
    EXPECT_TRUE(ws->btnZoom->activeSelf()) << n;
  }
}

TEST_F(Gun, PitchNeverLeavesNinetyDegrees) {
  SetUpScene();
  In().SetAxis("Mouse Y", 1);  // 100 x 0.02 = 2 degrees up per frame
  // 80 frames at 2 degrees would reach 160, but the pitch stops at 90 after 45 of them. Looking up
  // is the negative direction.
  Frames(80);
  EXPECT_FLOAT_EQ(look->xRotation, -90);
  In().SetAxis("Mouse Y", -1);
  // The way from -90 to 90 takes 90 frames at 2 degrees, so 200 frames press well against the
  // lower stop.
  Frames(200);
  EXPECT_FLOAT_EQ(look->xRotation, 90);
}

TEST_F(Gun, MouseXTurnsTheBodyAndLimitedYawStaysInItsRange) {
  SetUpScene();
  In().SetAxis("Mouse X", 0.5f);
  // Half the axis gives 1 degree per frame, so ten frames turn the body by 10.
  Frames(10);
  EXPECT_NEAR(player->transform().eulerAngles().y, 10, 1e-3);
  In().SetAxis("Mouse X", 0);
  look->limitYRotation = true;
  look->yRotation = 5;
  In().SetAxis("Mouse X", -1);
  // From 5, ten frames at 2 degrees would end at -15; the limit stops the yaw at 0.
  Frames(10);
  EXPECT_FLOAT_EQ(look->yRotation, 0);
  look->lockRotation = true;
  Frames(1);
  EXPECT_FLOAT_EQ(look->xRotation, 0);
  EXPECT_FLOAT_EQ(look->yRotation, 0);
}

TEST_F(Gun, AimAtPointsTheViewAtTheTarget) {
  SetUpScene();
  eng::Vec3 target{25, 8, 40};
  look->AimAt(target);
  Frames(1);  // the look's own step keeps the angles
  eng::Vec3 want = glm::normalize(target - cam->transform().position());
  // A dot product above 0.9999 allows an error of about 0.8 degrees between the view and the
  // target.
  EXPECT_GT(glm::dot(cam->transform().forward(), want), 0.9999f);
}

TEST_F(Gun, AShotFromInsideTheWalkingBodyLeavesIt) {
  SetUpScene();
  player->layer = eng::kDefaultLayer;  // even when the body is not on the player's layer
  auto* cc = player->AddComponent<eng::CharacterController>();
  // Height 1.8 around a centre at 0.9 spans 0 to 1.8, so an eye at 1.7 lies inside the body. The
  // shot must pass through its own shooter's collider to reach the creature.
  cc->height = 1.8f;
  cc->radius = 0.4f;
  cc->center = {0, 0.9f, 0};
  Creature c = MakeCreature({0, 0, 40});
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  EXPECT_FLOAT_EQ(c.health->hitPoints, 90);
}

}  // namespace
