#pragma once
// A small hunting ground for creature tests: the gameplay controller, both player bodies with
// their health, a main camera, and creatures built from the real templates. Ground for the
// navigation mesh is baked only by the tests that need creatures to move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/dino_ai.h"
#include "creatures/way_point_script.h"
#include "gameplay/game_manager_script.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/visual/camera.h"
#include "scenes/creature_templates.h"
#include "state/game_fixture.h"
#include "weapons/character_damage.h"
#include "weapons/damage_manager.h"

struct TestCreature {
  eng::GameObject* obj = nullptr;
  DinoAI* ai = nullptr;
  WayPointScript* walker = nullptr;
  CharacterDamage* health = nullptr;
  eng::Animation* anim = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::GameObject* route = nullptr;

  const std::string& clip() const { return anim->currentClip(); }
  eng::Vec3 position() const { return obj->transform().position(); }
};

class CreatureTest : public GameTest {
 protected:
  CreatureTest() {
    // Creatures off the mesh complain about every destination; the tests look at behaviour.
    eng::Log::SetEcho(false, false);
    eng::Log::Clear();
    gm = E().CreateObject("GameManager")->AddComponent<GameManagerScript>();
    painUI = E().CreateObject("PainUI");
    painUI->SetActive(false);
    gm->PainUI = painUI;
    sniper = E().CreateObject("Sniper_Player");
    sniperHealth = sniper->AddComponent<DamageManager>();
    sniperHealth->hp = 200;
    walker = E().CreateObject("Walker_Player");
    walkerHealth = walker->AddComponent<DamageManager>();
    walkerHealth->hp = 200;
    auto* cam = E().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
  }

  // Flat ground of `size` metres centred on the origin, as a navigation mesh.
  void BakeGround(float size = 120) {
    int n = int(size / 4) + 1;
    std::vector<float> h(std::size_t(n * n), 0.0f);
    eng::NavMeshSource src;
    src.AddHeightfield(h, n, n, 4, {-size / 2, 0, -size / 2});
    eng::NavBakeSettings s;
    s.cellSize = 0.5f;
    s.tileSize = 0;
    auto report = E().Service<eng::NavMeshSystem>().Bake(src, s);
    ASSERT_TRUE(report.ok) << report.error;
  }

  // A creature of a real template at `at`, walking `route`, hunting the sniper body.
  TestCreature Spawn(creature_templates::DinoType kind, const eng::Vec3& at,
                     const std::vector<eng::Vec3>& route, bool canAttack = true) {
    TestCreature c;
    eng::Engine::BuildScope scope(E());
    c.route = E().CreateObject("route");
    for (std::size_t i = 0; i < route.size(); ++i)
      E().CreateObject("point_" + std::to_string(i), c.route)->transform().SetPosition(route[i]);
    c.obj = E().Instantiate(creature_templates::CreatureTemplate(kind), at, eng::Quat(1, 0, 0, 0));
    c.ai = c.obj->GetComponent<DinoAI>();
    c.walker = c.obj->GetComponent<WayPointScript>();
    c.health = c.obj->GetComponent<CharacterDamage>();
    c.anim = c.ai->anim.get();
    c.agent = c.obj->GetComponent<eng::NavMeshAgent>();
    for (eng::GameObject* p : c.route->transform().children()) c.walker->waypoints.emplace_back(p);
    c.walker->Sniper_Player = sniper;
    c.walker->Walker_Player = walker;
    c.walker->canAttack = canAttack;
    return c;
  }

  void PlacePlayer(const eng::Vec3& p) {
    sniper->transform().SetPosition(p);
    walker->transform().SetPosition(p);
  }

  std::size_t Plays(const std::string& clip) {
    auto* rec = E().Service<eng::AudioSystem>().recording();
    return rec ? rec->PlaysOf(clip).size() : 0;
  }

  GameManagerScript* gm = nullptr;
  eng::GameObject* painUI = nullptr;
  eng::GameObject* sniper = nullptr;
  eng::GameObject* walker = nullptr;
  DamageManager* sniperHealth = nullptr;
  DamageManager* walkerHealth = nullptr;
};
