// The minimap: one blip per active creature marker, placed around the player and turned with
// the view; nothing at all in Campaign mode.
#include "creature_fixture.h"
#include "creatures/map_marker.h"
#include "creatures/minimap_radar.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "state/progress_store.h"

namespace {

// The fixture builds the radar on a canvas of its own and reads the map back from the images under
// `blips`. The tests can therefore compare what the radar counts with what is really switched on.
class Minimap : public CreatureTest {
 protected:
  MinimapRadar* Radar() {
    eng::GameObject* hud = E().CreateObject("gameplayCanvas");
    hud->AddComponent<eng::Canvas>();
    return creature_templates::BuildMinimap(E(), hud);
  }
  // An image that is switched off is left out, so the size of the result can be held against
  // `shownCount()`.
  std::vector<eng::Vec2> Blips(MinimapRadar* r) {
    std::vector<eng::Vec2> out;
    for (auto* img : r->blips->GetComponentsInChildren<eng::Image>())
      if (img->enabled())
        out.push_back(img->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition);
    return out;
  }
  eng::Camera* cam() { return eng::Camera::main(); }
};

TEST_F(Minimap, EachLiveCreatureIsABlipAroundThePlayerTurnedWithTheView) {
  MinimapRadar* radar = Radar();
  cam()->transform().SetPosition({0, 2, 0});
  cam()->transform().SetRotation(eng::Euler(0, 90, 0));  // looking along +x
  // A yaw of 90 turns forward from +z to +x, so a wolf at x = 60 is dead ahead and its blip should
  // have no sideways part.
  creature_templates::BuildCreature(E(), creature_templates::DinoType::Wolf)
      ->transform()
      .SetPosition({60, 0, 0});
  Frames(2);
  ASSERT_EQ(radar->shownCount(), 1);
  auto blips = Blips(radar);
  ASSERT_EQ(blips.size(), 1u);
  EXPECT_NEAR(blips[0].x, 0, 1e-3f);
  // The expected height is the world distance scaled by radius / range. It holds only while 60
  // lies within the range, because a farther creature is clamped to the rim.
  EXPECT_NEAR(blips[0].y, 60.0f * radar->radius / radar->range, 1e-3f) << "straight ahead is up";
}

TEST(MinimapPlace, OffsetsAreTurnedAndClampedToTheRim) {
  MinimapRadar r;
  // With range 100 and radius 50 one world unit becomes half a map unit, so an offset of 40 lands
  // at 20.
  r.range = 100;
  r.radius = 50;
  EXPECT_NEAR(r.Place({0, 0, 40}, 0).y, 20, 1e-4f);
  EXPECT_NEAR(r.Place({40, 0, 0}, 0).x, 20, 1e-4f) << "right is right";
  EXPECT_NEAR(r.Place({0, 0, 40}, 90).x, -20, 1e-4f) << "looking along +x, +z lies to the left";
  // 900 would scale to 450, far outside the radius of 50. The length is cut to 50 while the
  // direction stays, which the x of 0 shows.
  eng::Vec2 far = r.Place({0, 5, 900}, 0);
  EXPECT_NEAR(glm::length(far), 50, 1e-3f);
  EXPECT_NEAR(far.x, 0, 1e-4f);
}

TEST_F(Minimap, ADeadCreatureLeavesTheMap) {
  MinimapRadar* radar = Radar();
  auto* a = creature_templates::BuildCreature(E(), creature_templates::DinoType::Lion);
  auto* b = creature_templates::BuildCreature(E(), creature_templates::DinoType::Tiger);
  a->transform().SetPosition({10, 0, 10});
  b->transform().SetPosition({-10, 0, 10});
  Frames(2);
  EXPECT_EQ(radar->shownCount(), 2);
  // The creature's object still exists after this call, so its blip has to go because the marker
  // turned inactive and not because the object was destroyed.
  b->GetComponent<CharacterDamage>()->Die();
  Frames(1);
  EXPECT_FALSE(b->GetComponent<MapMarker>()->isActive);
  EXPECT_EQ(radar->shownCount(), 1);
  EXPECT_EQ(Blips(radar).size(), 1u);
}

TEST_F(Minimap, InCampaignTheRadarAndItsMarkersSwitchOff) {
  // The flag is stored before the radar and the creature are built, so both find Campaign mode
  // from their first frame on.
  store::SetFlag(keys::CampaignMode, true);
  MinimapRadar* radar = Radar();
  auto* c = creature_templates::BuildCreature(E(), creature_templates::DinoType::Buffalo);
  Frames(2);
  EXPECT_FALSE(radar->gameObject()->activeSelf());
  EXPECT_FALSE(c->GetComponent<MapMarker>()->isActive);
}

TEST_F(Minimap, DestroyedCreaturesDropOutOfTheRegistry) {
  MinimapRadar* radar = Radar();
  auto* c = creature_templates::BuildCreature(E(), creature_templates::DinoType::Wolf);
  Frames(2);
  ASSERT_EQ(radar->shownCount(), 1);
  E().Destroy(c);
  Frames(2);
  EXPECT_EQ(radar->shownCount(), 0);
  // A hidden blip is not enough here: the marker itself must have left the registry, or the
  // registry would go on listing a creature that is gone.
  EXPECT_TRUE(E().Service<MapMarkerRegistry>().Markers().empty());
}

}  // namespace
