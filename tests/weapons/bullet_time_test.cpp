// The slow-motion bullet and its camera sequence: distance bands, clear-path checks, the hit
// applied once on arrival, the cameras of a creature with its own cart and rail, and the
// last flying creature hanging until the view returns.
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "scenes/bullet_time_setup.h"
#include "weapons/weapons_fixture.h"

namespace {

// A rail template that counts its copies.
struct CountingRail {
  int* copies;
  bool bullet;  // BulletPathController, else EnemyPathController
  eng::GameObject* operator()(eng::Engine& e) const {
    ++*copies;
    eng::GameObject* o = e.CreateObject(bullet ? "TestBulletRail" : "TestTargetRail");
    auto* path = o->AddComponent<eng::SmoothPath>();
    path->waypoints = {{1, 0, -2}, {1, 0, 0}, {1, 0, 2}};
    auto* box = o->AddComponent<eng::BoxCollider>();
    // Bullet rails: a box beside the flight; target rails: a box round the creature.
    box->center = bullet ? eng::Vec3(1, 0, 0) : eng::Vec3(0);
    box->size = bullet ? eng::Vec3(1) : eng::Vec3(6);
    box->SetEnabled(false);
    PathController* pc = nullptr;
    if (bullet) {
      auto* b = o->AddComponent<BulletPathController>();
      b->mask = 1 << weapons::kCreatureLayer;
      pc = b;
    } else {
      auto* t = o->AddComponent<EnemyPathController>();
      t->excludedMasks = {eng::kDefaultLayer};
      pc = t;
    }
    pc->path = path;
    pc->boxCollider = box;
    return o;
  }
};

class BulletTime : public WeaponsTest {
 protected:
  // Campaign, the next kill completes the objective, the creature 40 m ahead.
  void SetUpScene(Mode m = Mode::Campaign, const CreatureOptions& o = {}) {
    Level(m, 1);
    MakePlayer();
    creature = MakeCreature({0, 0, 40}, o);
    Frames(2);
    gun->damage = 100;  // lethal: the last shot
    AimAt(creature.body->transform().position());
    Frames(1);
  }
  // Replaces the scene's setups with one bullet band and one target camera.
  void OneBand(float minD, float maxD) {
    btc->bulletTackingSetup.clear();
    BulletTrackingSetup s;
    s.avaliableTrack = CountingRail{&bulletRails, true};
    s.avaliableDolly = bullet_time::BulletCart();
    s.minDistance = minD;
    s.maxDistance = maxD;
    btc->bulletTackingSetup.push_back(s);
    btc->enemyTrackingSetup.clear();
    TargetTrackingSetup t;
    t.avaliableTrack = CountingRail{&targetRails, false};
    t.avaliableDolly = bullet_time::TargetCart();
    btc->enemyTrackingSetup.push_back(t);
  }
  bool SequenceRunning() const { return btc->cameraBrain->gameObject()->activeSelf(); }

  Creature creature;
  int bulletRails = 0, targetRails = 0;
};

TEST_F(BulletTime, TheFullSequenceHidesTheControlsSlowsTimeAndRestoresTheView) {
  SetUpScene();
  gun->Shoot();
  Bullet* b = FlyingBullet();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(SequenceRunning());
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(look->lockRotation);
  ASSERT_TRUE(btc->trackInstance);
  EXPECT_TRUE(btc->trackInstance->transform().IsChildOf(b->transform()));
  EXPECT_EQ(E().time().timeScale, 1);
  // The cart covers its rail while the bullet covers the flight.
  float flight = eng::Distance(b->transform().position(), b->hitPoint);
  EXPECT_NEAR(btc->dollyInstance->cart->speed, b->shootingForce * btc->trackInstance->PathLength() / flight,
              1e-3);
  bool slowed = false;
  for (int f = 0; f < 600 && !creature.health->die; ++f) {
    Frames(1);
    slowed = slowed || E().time().timeScale < 1;
  }
  EXPECT_TRUE(slowed);
  EXPECT_TRUE(btc->isLastCameraActive);
  EXPECT_TRUE(creature.health->die);
  EXPECT_TRUE(SequenceRunning());
  RunFor(bullet_time::kFinishingCameraDuration + 0.1);
  EXPECT_FALSE(SequenceRunning());
  EXPECT_TRUE(player->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_EQ(FlyingBullet(), nullptr);
  EXPECT_FALSE(btc->activeBullet);
  EXPECT_TRUE(look->lockRotation);  // the level is over: the look stays locked
}

struct BandCase {
  float minD, maxD;
  bool chosen;
};
std::ostream& operator<<(std::ostream& o, const BandCase& k) {
  return o << "band d" << std::showpos << k.minD << " .. d" << k.maxD;
}

class Bands : public BulletTime, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, BothBoundsAreExclusive) {
  SetUpScene();
  // The flight of this shot, from the muzzle to the body's front face.
  eng::Vec3 muzzle = gun->bulletSpawnTransform->transform().position();
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast(cam->transform().position(), cam->transform().forward(), hit, 300));
  float d = eng::Distance(muzzle, hit.point);
  const BandCase& k = GetParam();
  OneBand(d + k.minD, d + k.maxD);
  gun->Shoot();
  EXPECT_EQ(SequenceRunning(), k.chosen);
  EXPECT_EQ(bulletRails, k.chosen ? 2 : 0);  // the probe, then the rail on the bullet
}

INSTANTIATE_TEST_SUITE_P(Table, Bands,
                         ::testing::Values(BandCase{-1, 1, true}, BandCase{0, 5, false},
                                           BandCase{-5, 0, false}, BandCase{-0.01f, 0.01f, true},
                                           BandCase{1, 5, false}));

TEST_F(BulletTime, ThePreparedBandsLeaveNoGapBetweenThem) {
  std::vector<BulletTrackingSetup> setups = bullet_time::BulletCameraSetups();
  for (float d = 3.5f; d < 1999; d += 0.25f) {
    bool any = false;
    for (auto& s : setups) any = any || (s.minDistance < d && d < s.maxDistance);
    EXPECT_TRUE(any) << d;
  }
  for (const auto& b : bullet_time::kBands) {
    int n = 0;
    for (auto& s : setups) n += s.minDistance == b.minDistance && s.maxDistance == b.maxDistance;
    EXPECT_EQ(n, 3);  // right, left and high rails in every band
  }
}

TEST_F(BulletTime, WithNoClearBulletCameraTheControlsStayAndTheBulletStillKills) {
  SetUpScene();
  OneBand(1, 500);
  // A wall beside the flight, where the rail's box sweeps.
  eng::GameObject* wall = E().CreateObject("Wall");
  wall->transform().SetPosition({1, 1.5f, 20});
  wall->AddComponent<eng::BoxCollider>()->size = {0.5f, 3, 30};
  Frames(1);
  gun->Shoot();
  ASSERT_NE(FlyingBullet(), nullptr);
  EXPECT_FALSE(SequenceRunning());
  EXPECT_TRUE(player->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  RunFor(1.5);
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_TRUE(creature.health->die);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
  bool logged = false;
  for (auto& l : eng::Log::Last(0)) logged = logged || l.text == "Wall";
  EXPECT_TRUE(logged);  // the blocker's name goes to the error log
}

TEST_F(BulletTime, WithNoClearTargetCameraTimeStaysAndTheViewReturnsOnTime) {
  SetUpScene();
  OneBand(1, 500);
  // Scenery round the creature, inside the target camera's box and clear of the bullet's (whose
  // box ends at x = 1.5 and, swept to the hit, at z = 39.5).
  eng::GameObject* rock = E().CreateObject("Rock");
  rock->transform().SetPosition({2.2f, 1.5f, 40});
  rock->AddComponent<eng::BoxCollider>()->size = eng::Vec3(1);
  Frames(1);
  gun->Shoot();
  ASSERT_TRUE(SequenceRunning());
  double changedAt = -1;
  for (int f = 0; f < 600 && changedAt < 0; ++f) {
    Frames(1);
    if (btc->isLastCameraActive) changedAt = E().time().unscaledTime;
  }
  ASSERT_GT(changedAt, 0);
  Frames(1);
  EXPECT_FALSE(btc->trackInstance);  // the bullet camera is gone
  EXPECT_FALSE(btc->dollyInstance);
  EXPECT_EQ(targetRails, 1);  // only the probe
  EXPECT_EQ(E().time().timeScale, 1);
  RunFor(bullet_time::kFinishingCameraDuration - 0.1);
  EXPECT_TRUE(SequenceRunning());
  RunFor(0.2);
  EXPECT_FALSE(SequenceRunning());
  EXPECT_TRUE(creature.health->die);
}

TEST_F(BulletTime, TheHitIsAppliedOnceOnArrival) {
  SetUpScene();
  creature.health->hitPoints = 300;  // 200 leaves 100; the shot was lethal, so it dies anyway
  gun->damage = 300;
  OneBand(1, 500);
  gun->Shoot();
  Bullet* b = FlyingBullet();
  ASSERT_NE(b, nullptr);
  int frames = 0;
  while (!b->isEnemyShot && frames < 2000) {
    EXPECT_FLOAT_EQ(creature.health->hitPoints, 300);
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(b->isEnemyShot);
  EXPECT_LE(eng::Distance(b->transform().position(), b->hitPoint), Bullet::kArrivalDistance);
  EXPECT_FLOAT_EQ(creature.health->hitPoints, 100);
  EXPECT_TRUE(creature.health->die);
  Frames(30);  // the bullet flies on past the point
  EXPECT_FLOAT_EQ(creature.health->hitPoints, 100);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
}

TEST_F(BulletTime, ATrophyHuntShotOnAWeakZoneStillKillsOnArrival) {
  // Multiplied by 10 the gun's 60 is lethal on a 0.6 zone; the bullet's 200 alone is not.
  SetUpScene(Mode::TrophyHunt, CreatureOptions{.hitPoints = 200});
  creature.bodyZone->damageMultiplier = 0.6f;
  gun->damage = 60;
  OneBand(1, 500);
  gun->Shoot();
  ASSERT_NE(FlyingBullet(), nullptr);
  RunFor(3);
  EXPECT_TRUE(creature.health->die);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
  RunFor(bullet_time::kFinishingCameraDuration + 0.1);
  EXPECT_FALSE(SequenceRunning());
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
}

TEST_F(BulletTime, TwoSlowBulletsAtOneCreatureCountOneKill) {
  SetUpScene(Mode::TrophyHunt, CreatureOptions{.hitPoints = 200});
  creature.bodyZone->damageMultiplier = 0.6f;
  gun->damage = 60;
  btc->bulletTackingSetup.clear();  // no camera: the controls stay and a second shot follows
  gun->Shoot();
  gun->Shoot();  // the first bullet is still in the air
  RunFor(3);
  EXPECT_TRUE(creature.health->die);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
}

TEST_F(BulletTime, AControllerWithoutChildrenIsStillHidden) {
  SetUpScene();
  eng::GameObject* bare = nullptr;
  {
    eng::Engine::BuildScope scope(E());
    bare = E().CreateObject("BareController");
  }
  btc->shootingController = bare;
  gun->Shoot();
  ASSERT_NE(FlyingBullet(), nullptr);
  EXPECT_FALSE(bare->activeSelf());
  EXPECT_FALSE(hud->activeSelf());
  ASSERT_TRUE(btc->dollyInstance);
  EXPECT_GT(btc->dollyInstance->cart->speed, 0);
  RunFor(3 + bullet_time::kFinishingCameraDuration);
  EXPECT_TRUE(bare->activeSelf());
  EXPECT_TRUE(creature.health->die);
}

TEST_F(BulletTime, AFastBulletAtFullTimeDoesNotJumpOverTheHitPoint) {
  SetUpScene();
  btc->bulletTackingSetup.clear();  // no camera: time is never slowed
  gun->shootingForce = 900;         // 15 m per frame
  gun->Shoot();
  RunFor(0.5);
  EXPECT_TRUE(creature.health->die);
}

TEST_F(BulletTime, ABulletNoSequenceFollowsIsRemovedAfterItsHit) {
  SetUpScene();
  btc->bulletTackingSetup.clear();
  gun->Shoot();
  ASSERT_NE(FlyingBullet(), nullptr);
  RunFor(2);
  EXPECT_NE(FlyingBullet(), nullptr);
  RunFor(Bullet::kStrayLifetime);
  EXPECT_EQ(FlyingBullet(), nullptr);
}

TEST_F(BulletTime, ACreatureWithItsOwnCartAlwaysGetsItAndItsRailOnlyForTheTargetCamera) {
  SetUpScene();
  OneBand(1, 500);
  int ownCarts = 0, ownRails = 0;
  creature.ai->DollyCart = [&](eng::Engine& e) {
    ++ownCarts;
    eng::GameObject* o = bullet_time::TargetCart()(e);
    o->name = "OwnCart";
    return o;
  };
  creature.ai->DollyTrack = [&](eng::Engine& e) {
    ++ownRails;
    eng::GameObject* o = CountingRail{&targetRails, false}(e);
    o->name = "OwnRail";
    return o;
  };
  gun->Shoot();
  ASSERT_TRUE(SequenceRunning());
  EXPECT_EQ(ownCarts, 1);
  EXPECT_EQ(ownRails, 0);
  EXPECT_EQ(btc->dollyInstance->gameObject()->name, "OwnCart");
  EXPECT_EQ(btc->trackInstance->gameObject()->name, "TestBulletRail");
  for (int f = 0; f < 600 && !btc->isLastCameraActive; ++f) Frames(1);
  ASSERT_TRUE(btc->isLastCameraActive);
  EXPECT_EQ(ownCarts, 2);
  EXPECT_EQ(ownRails, 1);
  EXPECT_EQ(btc->trackInstance->gameObject()->name, "OwnRail");
  EXPECT_LT(E().time().timeScale, 1);
}

TEST_F(BulletTime, TheCreaturesOwnRailIsNotUsedWhenNoTargetSetupIsClear) {
  SetUpScene();
  OneBand(1, 500);
  int ownRails = 0;
  creature.ai->DollyTrack = [&](eng::Engine& e) {
    ++ownRails;
    return CountingRail{&targetRails, false}(e);
  };
  // A stone at the creature's feet: out of the shot's way, inside the target camera's box.
  eng::GameObject* rock = E().CreateObject("Rock");
  rock->transform().SetPosition({0.5f, 0.5f, 40});
  rock->AddComponent<eng::BoxCollider>()->size = eng::Vec3(0.3f);
  gun->Shoot();
  for (int f = 0; f < 600 && !btc->isLastCameraActive; ++f) Frames(1);
  Frames(1);
  EXPECT_EQ(ownRails, 0);
  EXPECT_EQ(E().time().timeScale, 1);
}

// ---------------------------------------------------------------- the flying creature

class Flyer : public BulletTime {
 protected:
  void SetUpFlyer(int thiscount, bool lowEnd) {
    Level(Mode::Campaign, thiscount, lowEnd);
    MakePlayer();
    CreatureOptions o;
    o.tag = "Pteranodon";
    o.dinoAI = false;
    o.walker = false;
    o.pathTween = true;
    creature = MakeCreature({0, 10, 45}, o);
    Frames(2);
    gun->damage = 100;
    AimAt(creature.body->transform().position());
    Frames(1);
  }
};

TEST_F(Flyer, TheLastOneHangsUntilTheSequenceEnds) {
  SetUpFlyer(1, false);
  gun->Shoot();
  ASSERT_TRUE(SequenceRunning());
  for (int f = 0; f < 600 && !creature.health->die; ++f) Frames(1);
  ASSERT_TRUE(creature.health->die);
  EXPECT_EQ(gm->lastPetradon.get(), creature.root);
  EXPECT_EQ(creature.root->GetComponent<eng::Rigidbody>(), nullptr);
  float y = creature.root->transform().position().y;
  RunFor(1);
  EXPECT_FLOAT_EQ(creature.root->transform().position().y, y);
  RunFor(bullet_time::kFinishingCameraDuration);
  ASSERT_FALSE(SequenceRunning());
  auto* body = creature.root->GetComponent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass, 500);
  RunFor(0.5);
  EXPECT_LT(creature.root->transform().position().y, y - 0.5f);
}

TEST_F(Flyer, TheLastOneKilledWithoutABulletTimeViewFallsAtOnce) {
  SetUpFlyer(1, false);
  gun->minDistanceToPlayAnimation = 1000;  // too close for bullet time: killed at once
  gun->Shoot();
  ASSERT_TRUE(creature.health->die);
  EXPECT_FALSE(SequenceRunning());
  EXPECT_FALSE(gm->lastPetradon);
  ASSERT_NE(creature.root->GetComponent<eng::Rigidbody>(), nullptr);
}

TEST_F(Flyer, OnALowEndDeviceItFallsAtOnce) {
  SetUpFlyer(1, true);
  gun->damage = 100;
  gun->Shoot();  // no bullet time on low-end devices: killed at once
  ASSERT_TRUE(creature.health->die);
  EXPECT_FALSE(gm->lastPetradon);
  ASSERT_NE(creature.root->GetComponent<eng::Rigidbody>(), nullptr);
}

TEST_F(Flyer, OneThatIsNotTheLastFallsAtOnce) {
  SetUpFlyer(3, false);
  gun->damage = 100;
  gun->Shoot();
  ASSERT_TRUE(creature.health->die);
  EXPECT_FALSE(gm->lastPetradon);
  EXPECT_NE(creature.root->GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_TRUE(creature.root->GetComponent<eng::PathTween>()->isKilled());
}

}  // namespace
