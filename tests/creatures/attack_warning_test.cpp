// The HUD's warning of creatures hunting the player: arrows towards hunters out of view, a
// growl from the hunter's side, the first bite's flash.
#include "creatures/attack_warning.h"

#include "creature_fixture.h"
#include "scenes/hud_extras.h"

using creature_templates::DinoType;

namespace {

TEST(AttackBearing, AheadRightBehindLeftAndTheEdgeOfTheView) {
  eng::Engine engine;
  auto* cam = engine.CreateObject("cam");
  struct Case {
    eng::Vec3 point;
    float degrees;
    bool inView;
  };
  // A 60-degree view at 16:9: about 46 degrees to either side.
  for (Case c : {Case{{0, 0, 10}, 0, true}, Case{{10, 0, 0}, 90, false}, Case{{0, 0, -10}, 180, false},
                 Case{{-10, 0, 0}, -90, false}, Case{{4, 0, 10}, 21.8f, true},
                 Case{{12, 0, 10}, 50.2f, false}, Case{{0, 8, 10}, 0, false}}) {
    auto b = AttackWarning::BearingOf(cam->transform(), 60, 16.0f / 9, c.point);
    EXPECT_NEAR(std::abs(b.degrees), std::abs(c.degrees), 0.1f) << c.point.x << "," << c.point.z;
    EXPECT_EQ(b.inView, c.inView) << c.point.x << "," << c.point.z;
  }
  // Turned to face the other way, behind is ahead.
  cam->transform().SetRotation(eng::Euler(0, 180, 0));
  EXPECT_TRUE(AttackWarning::BearingOf(cam->transform(), 60, 16.0f / 9, {0, 0, -10}).inView);
}

class AttackWarningTest : public CreatureTest {
 protected:
  AttackWarningTest() {
    canvas = hud_extras::BuildAttackWarning(E(), E().CreateObject("hud"));
    warning = canvas->GetComponent<AttackWarning>();
    camera = eng::Camera::main()->gameObject();
  }
  eng::GameObject* Marker(int i) {
    return canvas->transform().Find("attackMarker_" + std::to_string(i))->gameObject();
  }
  float FlashAlpha() { return warning->flash[0]->IsDrawn() ? warning->flash[0]->color.a : 0; }
  // The player (and his view) at `p`, looking along +z.
  void Stand(const eng::Vec3& p) {
    PlacePlayer(p);
    camera->transform().SetPosition(p);
  }
  eng::GameObject* canvas = nullptr;
  AttackWarning* warning = nullptr;
  eng::GameObject* camera = nullptr;
};

TEST_F(AttackWarningTest, AHunterBehindGetsAnArrowAtTheFootOfTheScreenAndOneGrowl) {
  TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {{0, 0, -10}, {0, 0, -20}});
  c.walker->MinBiteDist = 4;
  Stand({0, 0, 12});  // 12 m ahead of it, looking away
  Frames(3);
  ASSERT_TRUE(c.walker->Hunting());
  ASSERT_TRUE(Marker(0)->activeSelf());
  EXPECT_FALSE(Marker(1)->activeSelf());
  eng::Vec2 at = eng::RectOf(Marker(0)).anchoredPosition;
  EXPECT_LT(at.y, -300);
  EXPECT_NEAR(at.x, 0, 5);
  auto growls = E().Service<eng::AudioSystem>().recording()->PlaysOf("growl");
  ASSERT_EQ(growls.size(), 1u) << "one growl as the hunt starts, not one a frame";
  EXPECT_NEAR(growls[0].pan, 0, 0.05f);

  // Turned round to face it: it is in view, no arrow.
  camera->transform().SetRotation(eng::Euler(0, 180, 0));
  Frames(1);
  EXPECT_FALSE(Marker(0)->activeSelf());
}

TEST_F(AttackWarningTest, AHunterOnTheRightGrowlsFromTheRight) {
  TestCreature c = Spawn(DinoType::Velociraptor, {12, 0, 0}, {{12, 0, -10}, {12, 0, -20}});
  c.walker->MinBiteDist = 4;
  Stand({0, 0, 0});
  Frames(2);
  auto growls = E().Service<eng::AudioSystem>().recording()->PlaysOf("growl");
  ASSERT_EQ(growls.size(), 1u);
  EXPECT_GT(growls[0].pan, 0.9f);
  EXPECT_GT(eng::RectOf(Marker(0)).anchoredPosition.x, 700);
}

TEST_F(AttackWarningTest, OnlyTheLevelsFirstBiteFlashesTheScreenEdge) {
  TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {{0, 0, -10}, {0, 0, -20}});
  c.walker->MinBiteDist = 4;
  Stand({0, 0, 20});
  Frames(2);
  EXPECT_EQ(FlashAlpha(), 0) << "a chase alone does not flash";
  Stand({0, 0, 2});
  Frames(2);
  ASSERT_TRUE(c.walker->Biting());
  EXPECT_GT(FlashAlpha(), 0.5f);
  Frames(120);  // the flash fades while the bite goes on
  EXPECT_EQ(FlashAlpha(), 0);
  Stand({0, 0, 20});  // away, then bitten again
  Frames(2);
  Stand({0, 0, 2});
  Frames(2);
  EXPECT_EQ(FlashAlpha(), 0);
}

}  // namespace
