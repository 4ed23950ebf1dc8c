// The real creature components behind the interfaces the level, the gun and a creature's health
// reach them through: a death in a hunt sets the survivors going, a wounded Safari carnivore
// turns on the player, and the gun finds the creature from the zone it hit.
#include "creature_fixture.h"
#include "gameplay/level_manager.h"
#include "platform/ui/canvas.h"
#include "state/game_modes.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/location_damage.h"

using creature_templates::DinoType;

namespace {

class CreatureInterfaces : public CreatureTest {
 protected:
  TestCreature At(DinoType kind, float x, bool canAttack) {
    TestCreature c = Spawn(kind, {x, 0, 0}, {{x, 0, -10}}, canAttack);
    c.health->levelManager = lm;
    lm->dinoList.push_back(c.obj);
    return c;
  }
  LevelManager* lm = E().CreateObject("LevelManager")->AddComponent<LevelManager>();
};

TEST_F(CreatureInterfaces, ADeathInAHuntSetsTheSurvivorsGoing) {
  WriteModeFlags(Mode::TrophyHunt);
  lm->SetEnabled(false);  // no level set-up: only the reaction to the death
  gm->gameMode = GameManagerScript::GameMode::HuntingMode;
  TestCreature dead = At(DinoType::Velociraptor, 0, true);
  TestCreature hunter = At(DinoType::Velociraptor, 20, true);
  TestCreature meek = At(DinoType::Spinosaurus, 40, false);
  TestCreature grazer = At(DinoType::Triceratops, 60, false);
  PlacePlayer({0, 0, 500});
  Frames(2);
  ASSERT_EQ(hunter.obj->tag, "Carnivorous");
  ASSERT_EQ(grazer.obj->tag, "Herbivorous");
  ASSERT_EQ(hunter.clip(), "walk");

  dead.health->Die();
  EXPECT_EQ(lm->dinoList.size(), 3u);
  EXPECT_FLOAT_EQ(hunter.walker->MinAttackDist, 100);
  EXPECT_EQ(hunter.clip(), "walk");
  EXPECT_EQ(meek.clip(), "run");
  EXPECT_EQ(grazer.clip(), "run");
}

TEST_F(CreatureInterfaces, AWoundedSafariCarnivoreShowsItsBarAndTurnsOnThePlayer) {
  WriteModeFlags(Mode::Safari);
  TestCreature c = At(DinoType::Velociraptor, 0, true);
  Frames(1);
  auto* board = c.health->healthCanvas->gameObject()->GetComponent<HealthBarBoard>();
  ASSERT_TRUE(board);
  EXPECT_FALSE(eng::ComponentOf(board)->enabled());
  c.health->ApplyDamage(10);
  EXPECT_TRUE(c.walker->steadyAttack);
  EXPECT_TRUE(c.health->healthCanvas->enabled());
  EXPECT_TRUE(eng::ComponentOf(board)->enabled());
}

TEST_F(CreatureInterfaces, TheGunFindsTheCreatureFromTheZoneItHit) {
  TestCreature c = At(DinoType::Velociraptor, 0, true);
  Frames(1);
  auto zones = c.obj->GetComponentsInChildren<LocationDamage>();
  ASSERT_FALSE(zones.empty());
  ShotCreature* shot = weapons::ShotCreatureOf(zones.back()->gameObject());
  EXPECT_EQ(shot, c.ai);
  shot->PlayAnim();
  EXPECT_EQ(c.clip(), "run");
  shot->Freeze(true);
  EXPECT_TRUE(c.ai->IsFrozen());
  EXPECT_EQ(weapons::ShotCreatureOf(nullptr), nullptr);
}

}  // namespace
