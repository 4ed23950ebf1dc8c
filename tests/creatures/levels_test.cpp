// The authored levels with real creatures: every spawner and flyer of every level file builds
// its creature, and on a Safari level of the real gameplay scene the jeep drives its route and
// halts where the level's table says.
#include <algorithm>
#include <cmath>

#include "creature_fixture.h"
#include "frontend/briefing_start.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_tables.h"
#include "gameplay/timer.h"
#include "platform/ui/graphic.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/jeep_template.h"
#include "scenes/level_content.h"
#include "state/game_modes.h"

namespace {

// Builds creatures from the level data and plays two levels in the real gameplay scene. The first
// test needs no scene: it puts each level's spawners and flyers under an inactive root, activates
// them and compares the result with the data. The other two write the mode and level, load the
// scene and press start, in that order, then step frames until the jeep halts or the run ends.
// While they step, they keep resetting the countdown so that it cannot end the run first.
class AuthoredLevels : public CreatureTest {};

TEST_F(AuthoredLevels, EveryLevelsSpawnersAndFlyersBuildTheirCreatures) {
  const content::LevelSet& set = content::Levels();
  // Without this, an empty level set would skip the whole loop and pass.
  ASSERT_GT(set.AuthoredCount(), 0);
  int levels = 0;
  for (auto& info : AllModes())
    for (int lv = 1; lv <= info.levelCount; ++lv) {
      const content::LevelDef* d = set.Find(info.mode, lv);
      // A mode may have more levels than are authored; those without data are skipped and not
      // counted.
      if (!d) continue;
      ++levels;
      SCOPED_TRACE(std::string(info.name) + " " + std::to_string(lv));
      eng::GameObject* holder = E().CreateObject("LevelManager");
      auto* lm = holder->AddComponent<LevelManager>();
      eng::GameObject* root = E().CreateObject("level", holder);
      // Kept inactive while the spawners and flyers are built, so nothing beneath it is active
      // until all of them exist.
      root->SetActive(false);
      creature_templates::SceneRefs refs;
      refs.sniperPlayer = sniper;
      refs.walkerPlayer = walker;
      refs.levelManager = lm;
      refs.jeep = E().CreateObject("jeep");
      refs.env = &environment::All()[0];
      std::vector<eng::GameObject*> spawners;
      for (std::size_t k = 0; k < d->creatures.size(); ++k)
        spawners.push_back(creature_templates::BuildSpawner(E(), d->creatures[k], root, refs,
                                                            "creatures_" + std::to_string(k)));
      std::vector<eng::GameObject*> flyers;
      for (std::size_t k = 0; k < d->flyers.size(); ++k)
        flyers.push_back(
            creature_templates::BuildFlyer(E(), d->flyers[k], root, refs, "flyers_" + std::to_string(k)));
      root->SetActive(true);
      for (auto* s : spawners) s->SetActive(true);  // every wave at once
      for (auto* f : flyers) f->SetActive(true);
      Frames(2);
      // Stops here on a mismatch, because the loop below uses the creature count to index
      // dinoList.
      ASSERT_EQ(lm->dinoList.size(), d->creatures.size());
      // Creatures to save join the list in their own order: compare kinds and routes as sets.
      std::vector<std::pair<std::string, std::size_t>> built, wanted;
      for (std::size_t k = 0; k < d->creatures.size(); ++k) {
        eng::GameObject* dino = lm->dinoList[k].get();
        ASSERT_TRUE(dino);
        built.emplace_back(dino->GetComponent<CharacterDamage>()->kind,
                           dino->GetComponent<WayPointScript>()->waypoints.size());
        wanted.emplace_back(d->creatures[k].kind, d->creatures[k].route.size());
      }
      // Both lists are sorted, so duplicates still count: two creatures of one kind with equal
      // routes need two matching entries.
      std::sort(built.begin(), built.end());
      std::sort(wanted.begin(), wanted.end());
      EXPECT_EQ(built, wanted);
      EXPECT_EQ(E().FindGameObjectsWithTag("Pteranodon").size(), d->flyers.size());
      // Clears the scene so the next level's dinoList and tag counts start from nothing; the frame
      // that follows lets the destruction finish.
      for (auto* o : E().Roots()) E().Destroy(o);
      Frames(1);
      // The fixture's own objects go too; bring the player bodies back for the next level.
      sniper = E().CreateObject("Sniper_Player");
      // Only sniper and walker are renewed, so code added to this loop must not use the fixture's
      // other object pointers after the first level.
      sniper->AddComponent<DamageManager>();
      walker = E().CreateObject("Walker_Player");
      walker->AddComponent<DamageManager>();
    }
  // Catches authored levels the loop did not reach, such as one numbered above its mode's
  // levelCount.
  EXPECT_EQ(levels, set.AuthoredCount());
}

TEST_F(AuthoredLevels, Safari1sJeepHaltsAtItsStoppingPointInTheGameplayScene) {
  RegisterGameplayScenes(E().scenes());
  E().scenes().Add(scenes::kMenu, [](eng::Engine&) {});
  // Mode and level are written before the scene is loaded, so the scene is set up for Safari 1.
  WriteModeFlags(Mode::Safari);
  SetCurrentLevel(Mode::Safari, 1);
  const content::LevelDef* d = content::Levels().Find(Mode::Safari, 1);
  ASSERT_TRUE(d && d->jeep);
  const int stop = content::Levels().Find(Mode::Safari, 1)->jeep->stoppingPoint;
  E().LoadScene(SceneForLevel(Mode::Safari, 1));
  Frames(1);
  PressStart(E(), 1);
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_TRUE(lm && lm->jeep);
  auto* ai = lm->jeep->GetComponent<JeepAi>();
  ASSERT_TRUE(ai);
  EXPECT_EQ(ai->stoppingPoint, stop);
  // The points match the route one for one, which makes the index stop - 1 below meaningful.
  ASSERT_EQ(ai->points.size(), d->jeep->route.size());

  // Keep the run going (no countdown loss, no bites ending it) while the jeep drives.
  bool halted = false;
  // Allows 90 seconds of driving; time and health are topped up before each frame so neither can
  // run out first.
  for (int f = 0; f < 60 * 90 && !halted; ++f) {
    if (auto* t = E().FindObjectOfType<Timer>()) t->minutes = 5;
    for (auto* p : E().FindObjectsOfType<DamageManager>(true)) p->hp = 200;
    Frames(1);
    halted = ai->halted();
  }
  ASSERT_TRUE(halted) << "the jeep never halted";
  // halted turns true while the jeep may still be rolling, so it gets a second to settle before
  // its position is read.
  RunFor(1);
  const eng::Vec3 at = lm->jeep->transform().position();
  // Stopping points count from one, so a stop of 4 reads points[3]; the level's value must be at
  // least 1.
  const eng::Vec3 point = ai->points[std::size_t(stop - 1)]->transform().position();
  EXPECT_LT(glm::distance(eng::Vec2(at.x, at.z), eng::Vec2(point.x, point.z)), 4.0f);
  // destPoint has already moved one past the point where the jeep stands, so it equals the
  // stopping point.
  EXPECT_EQ(ai->destPoint, stop);
  // The spawned creature is a real one, walking.
  ASSERT_EQ(lm->dinoList.size(), d->creatures.size());
  EXPECT_EQ(lm->dinoList[0]->GetComponent<CharacterDamage>()->kind, d->creatures[0].kind);
}

TEST_F(AuthoredLevels, ACreatureThatReachesThePlayerBitesUntilHeDiesAndTheRunIsLost) {
  RegisterGameplayScenes(E().scenes());
  E().scenes().Add(scenes::kMenu, [](eng::Engine&) {});
  WriteModeFlags(Mode::Campaign);
  SetCurrentLevel(Mode::Campaign, 5);
  E().LoadScene(SceneForLevel(Mode::Campaign, 5));
  Frames(1);
  PressStart(E());
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_TRUE(lm);
  ASSERT_FALSE(lm->dinoList.empty());
  // Held as Refs because the end of the run changes the scene and destroys these objects; the loop
  // tests each one before using it.
  eng::Ref<eng::GameObject> raptor = lm->dinoList[0];
  eng::Ref<WayPointScript> hunter = raptor->GetComponent<WayPointScript>();
  ASSERT_TRUE(hunter->canAttack && hunter->Shooter);
  eng::Ref<DamageManager> health = hunter->Shooter->GetComponent<DamageManager>();
  ASSERT_TRUE(health);
  const int fullHealth = health->hp;
  // The player walks up to it: inside its attack distance, outside its bite distance.
  eng::Vec3 at = raptor->transform().position();
  // Half the attack distance: with a MinAttackDist of 40 the player would stand 20 away.
  hunter->Shooter->transform().SetPosition(at + eng::Vec3(0, 0, -0.5f * hunter->MinAttackDist));

  // The HUD's health bar follows the bites.
  eng::Ref<eng::Image> bar = E().FindObjectOfType<GameManagerScript>()->healthBar->GetComponent<eng::Image>();
  ASSERT_TRUE(bar);
  bool bitten = false, barFollowed = false;
  int lastHp = fullHealth;
  // Runs for at most 40 seconds and leaves early once the game-complete scene is active.
  for (int f = 0; f < 60 * 40 && E().activeSceneName() != scenes::kGameComplete; ++f) {
    Frames(1);
    if (auto* t = E().FindObjectOfType<Timer>()) t->minutes = 5;  // only the bites may end it
    // The flag is gathered over frames, since the bite clip need not be playing when the loop
    // ends.
    if (hunter) bitten |= hunter->agentScript->anim->currentClip() == "bite";
    // Keeps the last health seen, so it can be checked after the body itself is gone.
    if (health) lastHp = health->hp;
    // Compared only at half health or less, so a bar stuck at full cannot pass: with 80 of 200
    // left, fillAmount must be within 0.01 of 0.4.
    if (health && bar && health->hp > 0 && health->hp <= fullHealth / 2)
      barFollowed |= std::fabs(bar->fillAmount - float(health->hp) / float(fullHealth)) < 0.01f;
  }
  EXPECT_LE(lastHp, 0);
  EXPECT_TRUE(bitten);
  EXPECT_TRUE(barFollowed) << "the health bar shows what the bites left";
  EXPECT_GT(fullHealth, 0);
  EXPECT_EQ(E().activeSceneName(), scenes::kGameComplete) << "the player's death ends the run";
}

}  // namespace
