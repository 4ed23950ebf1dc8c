// What answers a shot: the report the gun keeps, the hit marker per outcome, the magazine and
// reload on the HUD, the empty click, the kick and its recovery, impact marks and the flinch.
#include "weapons/shot_feedback.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/visual/impact_marks.h"
#include "platform/visual/point_light.h"
#include "weapons/flinch.h"
#include "weapons/shot_hud.h"
#include "weapons/weapons_fixture.h"

namespace {

// The tests fire a gun in a small built scene and check what the player then sees and hears. Each
// fixture test calls SetUpScene first, fires through ShootOnce or the "Fire1" button, and steps
// frames so that the components can react. Results are read from the HUD, light, marks and camera
// state, and from the recording audio backend, which counts plays by the clip name given here. The
// Kick test needs no scene, since it calls the kick curve directly.
eng::AudioClipPtr Clip(const char* name) {
  return std::make_shared<const eng::AudioClip>(name, 1000, 1, std::vector<float>(50, 0.5f));
}

class ShotAnswer : public WeaponsTest {
 protected:
  // Not a gtest hook, so each test must call it itself before anything else. Level comes before
  // MakePlayer because the gun copies the level manager pointer, and MakePlayer comes before the
  // rest because the gun and the HUD canvas are used as parents.
  void SetUpScene() {
    Level(Mode::Campaign, 3);
    MakePlayer();
    eng::Engine::BuildScope scope(E());
    gun->playSound = gun->gameObject()->AddComponent<eng::AudioSource>();
    gun->playSound->playOnAwake = false;
    gunModel = E().CreateObject("Model", gun->gameObject());
    light = gun->bulletSpawnTransform->AddComponent<eng::PointLight>();
    marks = E().CreateObject("ImpactMarks")->AddComponent<eng::ImpactMarks>();
    eng::GameObject* h = E().CreateObject("ShotHud", hud);
    shotHud = h->AddComponent<ShotHud>();
    shotHud->magazine = E().CreateObject("magazine", h);
    shotHud->roundsText = E().CreateObject("rounds", shotHud->magazine.get())->AddComponent<eng::Text>();
    shotHud->reloadRing = E().CreateObject("reloadRing", shotHud->magazine.get())->AddComponent<eng::Image>();
    // Looping over the addresses of the three fields lets one body create every marker and assign
    // it. They start hidden, so a marker on show in a test must come from a shot.
    for (auto* m : {&shotHud->bodyMarker, &shotHud->weakSpotMarker, &shotHud->killMarker}) {
      *m = E().CreateObject("marker", h);
      (*m)->AddComponent<eng::Image>();
      (*m)->SetActive(false);
    }
    feedback = gun->gameObject()->AddComponent<ShotFeedback>();
    feedback->gun = gun;
    feedback->gunModel = gunModel;
    feedback->flashLight = light;
    feedback->marks = marks;
    feedback->hud = shotHud;
    // The names are the keys that Plays looks up, so a renamed clip needs its expectations changed
    // too.
    feedback->echoSound = Clip("echo");
    feedback->impactSound = Clip("thud");
    feedback->killSound = Clip("kill");
    feedback->emptySound = Clip("empty");
    feedback->reloadDoneSound = Clip("bolt");
    Frames(2);
  }
  eng::RecordingAudioBackend& Audio() { return *E().Service<eng::AudioSystem>().recording(); }
  std::size_t Plays(const char* clip) { return Audio().PlaysOf(clip).size(); }
  // A burst slot with a negative birth time is not in use, so only the others count.
  int ActiveBursts() {
    int n = 0;
    for (const auto& b : marks->bursts()) n += b.born >= 0;
    return n;
  }

  // Null until SetUpScene fills them in.
  eng::GameObject* gunModel = nullptr;
  eng::PointLight* light = nullptr;
  eng::ImpactMarks* marks = nullptr;
  ShotHud* shotHud = nullptr;
  ShotFeedback* feedback = nullptr;
};

TEST_F(ShotAnswer, EachOutcomeGetsItsMarkerSoundAndMarks) {
  SetUpScene();
  // The cases share this creature, so their order matters. The body shot (10 x 1) and the head
  // shot (10 x 2) together take 30 of its 100 hit points, which leaves it alive for the last case,
  // where 500 damage kills it.
  Creature c = MakeCreature({0, 0, 40}, {.hitPoints = 100});
  eng::GameObject* rock = E().CreateObject("Rock");
  // The centre is at the camera's height of 1.7, so the shot is level, and 30 units to the left
  // keeps the rock out of the line to the creature.
  rock->transform().SetPosition({-30, 1.7f, 30});
  rock->AddComponent<eng::BoxCollider>()->size = eng::Vec3(2);
  struct Case {
    const char* what;
    eng::Vec3 aim;
    float damage;
    ShotOutcome outcome;
    eng::GameObject* marker;
    const char* sound;  // besides the echo
  } cases[] = {
      {"sky", {0, 60, 40}, 10, ShotOutcome::Miss, nullptr, nullptr},
      {"rock", {-30, 1.7f, 30}, 10, ShotOutcome::Scenery, nullptr, nullptr},
      {"body", c.body->transform().position(), 10, ShotOutcome::Body, shotHud->bodyMarker.get(), "thud"},
      {"head", c.head->transform().position(), 10, ShotOutcome::WeakSpot, shotHud->weakSpotMarker.get(),
       "thud"},
      {"kill", c.body->transform().position(), 500, ShotOutcome::Kill, shotHud->killMarker.get(), "kill"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RunFor(1);  // the last marker is gone
    // Plays are counted per case, so those of the previous shot must go.
    Audio().ClearRecord();
    int burstsBefore = ActiveBursts();
    gun->damage = k.damage;
    AimAt(k.aim);
    Frames(1);
    ShootOnce();
    Frames(1);
    EXPECT_EQ(gun->lastShot.outcome, k.outcome);
    EXPECT_EQ(shotHud->shownMarker(), k.marker);
    EXPECT_EQ(Plays("echo"), 1u);
    if (k.sound) {
      EXPECT_EQ(Plays(k.sound), 1u);
    }
    // Hit sounds exclude each other: a kill must not thud as well, and a miss or a scenery hit
    // plays neither.
    EXPECT_EQ(Plays("thud") + Plays("kill"), k.sound ? 1u : 0u);
    // The count takes in every kind of burst, muzzle smoke too, so the miss case also relies on
    // the default smokeSize giving no puff.
    EXPECT_EQ(ActiveBursts() > burstsBefore, k.outcome != ShotOutcome::Miss) << "a miss leaves no mark";
    EXPECT_GT(light->CurrentIntensity(), 0);
  }
  // A kill's marker outlasts a body hit's, and both go away.
  RunFor(ShotHud::kMarkerSeconds + 0.05f);
  EXPECT_EQ(shotHud->shownMarker(), shotHud->killMarker.get());
  RunFor(ShotHud::kKillMarkerSeconds);
  EXPECT_EQ(shotHud->shownMarker(), nullptr);
}

TEST_F(ShotAnswer, MagazineCountsDownReloadFillsAndEmptyTriggerClicks) {
  SetUpScene();
  gun->maxAmmo = 2;
  gun->currentAmmo = 2;
  gun->reloadTime = 1;
  Frames(1);
  EXPECT_EQ(shotHud->roundsShown(), "2 / 2");
  // Holding the button, instead of calling ShootOnce, makes the gun's own frame step fire both
  // rounds and start the reload.
  In().SetButton("Fire1", true);
  while (!gun->isReloading) Frames(1);
  Frames(1);
  EXPECT_EQ(shotHud->roundsShown(), "0 / 2");
  EXPECT_EQ(Plays("empty"), 1u) << "the trigger on an empty magazine clicks";
  ASSERT_TRUE(shotHud->reloadRing->gameObject()->activeSelf());
  // The reload has already run for a moment, so the ring is compared with its present fill. With a
  // reload time of 1 second, half a second adds 0.5.
  float early = shotHud->reloadRing->fillAmount;
  RunFor(0.5f);
  EXPECT_NEAR(shotHud->reloadRing->fillAmount, early + 0.5f, 0.05f);
  // Each press while it reloads clicks again; the magazine fills on time as before.
  In().SetButton("Fire1", false);
  // A frame with the button up is needed for the next one to count as a new press.
  Frames(1);
  In().SetButton("Fire1", true);
  Frames(1);
  In().SetButton("Fire1", false);
  // One click from the first empty trigger and one from this press. The half second of holding in
  // between added none.
  EXPECT_EQ(Plays("empty"), 2u);
  // With the 0.5 seconds already run this passes the 1 second reload, and the released button
  // keeps the full magazine from being fired.
  RunFor(0.6f);
  EXPECT_FALSE(gun->isReloading);
  EXPECT_EQ(gun->currentAmmo, 2);
  EXPECT_EQ(Plays("bolt"), 1u);
  EXPECT_FALSE(shotHud->reloadRing->gameObject()->activeSelf());
  EXPECT_EQ(shotHud->roundsShown(), "2 / 2");
}

// The puff at the muzzle: from the hip only, never through the scope, and not for a gun
// that makes none (a bow).
TEST_F(ShotAnswer, HipShotsSmokeAtTheMuzzleScopeAndBowsDoNot) {
  SetUpScene();
  AimAt({0, 60, 40});  // the sky: the shot itself leaves no burst
  struct Case {
    const char* what;
    float smoke;
    bool scoped;
    bool puff;
  } cases[] = {{"hip", 1.2f, false, true}, {"scoped", 1.2f, true, false}, {"bow", 0, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RunFor(marks->burstLife + 0.1f);  // the last puff is gone
    feedback->smokeSize = k.smoke;
    gun->zoom = k.scoped;
    ShootOnce();
    Frames(1);
    const eng::ImpactMarks::Burst* puff = nullptr;
    for (const auto& b : marks->bursts())
      if (b.born >= 0 && b.kind == eng::BurstKind::Smoke && E().time().time - b.born < 0.1) puff = &b;
    ASSERT_EQ(puff != nullptr, k.puff);
    if (!puff) continue;
    const eng::Transform& muzzle = gun->bulletSpawnTransform->transform();
    EXPECT_NEAR(glm::distance(puff->position, muzzle.position()), 0, 1e-4);
    EXPECT_NEAR(glm::dot(puff->normal, muzzle.forward()), 1, 1e-4) << "it rolls out along the barrel";
    EXPECT_FLOAT_EQ(puff->size, k.smoke);
  }
}

TEST_F(ShotAnswer, KickTurnsOnlyTheDrawnViewAndRecoversInAFewFrames) {
  SetUpScene();
  eng::Vec3 forward = cam->transform().forward();
  eng::Vec3 modelAt = gunModel->transform().localPosition;
  ShootOnce();
  Frames(1);
  float kicked = glm::degrees(glm::angle(cam->viewKick));
  EXPECT_GT(kicked, 0.3f);
  // The shot is a frame old and the kick may have eased already, so only a range can be checked.
  EXPECT_LE(kicked, feedback->kickDegrees + 1e-3f);
  EXPECT_LT(gunModel->transform().localPosition.z, modelAt.z) << "the gun comes back at the player";
  EXPECT_NEAR(glm::distance(cam->transform().forward(), forward), 0, 1e-5) << "aim is untouched";
  RunFor(ShotFeedback::kKickRecovery + 0.02f);
  EXPECT_NEAR(glm::angle(cam->viewKick), 0, 1e-4);
  EXPECT_NEAR(glm::distance(gunModel->transform().localPosition, modelAt), 0, 1e-5);
  // Putting the gun away mid-kick leaves nothing turned.
  ShootOnce();
  Frames(1);
  gun->gameObject()->SetActive(false);
  // No frame runs after the gun is switched off, so the view must be reset by the deactivation
  // itself and not by a later update.
  EXPECT_NEAR(glm::angle(cam->viewKick), 0, 1e-4);
}

// KickAt maps seconds since the shot to a share of the full kick: 0 before the shot, 1 at the
// shot, 0 again at kKickRecovery. The sample at 0.1 must be above 0, so the recovery time has to
// stay longer than that.
TEST(Kick, SnapsUpThenEasesBackToRest) {
  EXPECT_EQ(ShotFeedback::KickAt(-0.01f), 0);
  EXPECT_EQ(ShotFeedback::KickAt(0), 1);
  EXPECT_GT(ShotFeedback::KickAt(0.05f), ShotFeedback::KickAt(0.1f));
  EXPECT_GT(ShotFeedback::KickAt(0.1f), 0);
  EXPECT_EQ(ShotFeedback::KickAt(ShotFeedback::kKickRecovery), 0);
}

TEST_F(ShotAnswer, AHitCreatureFlinchesAwayAndSettlesBack) {
  SetUpScene();
  Creature c = MakeCreature({0, 0, 40});
  // The model is a child beside the hit zones, so it can lean while the root and the zones stay
  // put.
  eng::GameObject* model = E().CreateObject("Model", c.root);
  auto* flinch = c.root->AddComponent<Flinch>();
  flinch->model = model;
  AimAt(c.body->transform().position());
  Frames(1);
  ShootOnce();
  Frames(3);
  ASSERT_TRUE(flinch->flinching());
  // The model's top leans along the shot (+Z), away from the shooter.
  eng::Vec3 up = model->transform().rotation() * eng::Vec3(0, 1, 0);
  // An upright model gives 0 here. The value is the sine of a forward lean, so 0.02 asks for a
  // little over 1 degree.
  EXPECT_GT(up.z, 0.02f);
  EXPECT_NEAR(c.root->transform().position().z, 40, 1e-5) << "the creature itself does not move";
  RunFor(flinch->duration + 0.05f);
  EXPECT_FALSE(flinch->flinching());
  EXPECT_NEAR(glm::angle(model->transform().localRotation), 0, 1e-4);
}

}  // namespace
