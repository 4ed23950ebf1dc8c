// The small scene behaviours: offsets to the jeep, orbiting cameras, hidden decoration,
// switched-off hit colliders, scrolling textures and health bars facing the camera.
#include <cmath>

#include "creature_fixture.h"
#include "creatures/bill_board.h"
#include "creatures/camera_rotate.h"
#include "creatures/clear_cam_rotate.h"
#include "creatures/clear_environ.h"
#include "creatures/customise_removal.h"
#include "creatures/disable_colliders.h"
#include "creatures/distance_checker.h"
#include "creatures/offsetmove.h"
#include "platform/audio/audio_source.h"
#include "platform/visual/model_renderer.h"
#include "state/progress_store.h"

namespace {

// `jeep` and `own` are used as they are for x and negated for z, so one row checks both axes
// against the same expected `offset`.
struct OffsetCase {
  float jeep, own, offset;
};
// GoogleTest finds this function through the argument's namespace and uses it to name the values
// of a failing case. It has to stay in the same namespace as the struct.
void PrintTo(const OffsetCase& k, std::ostream* os) { *os << "jeep " << k.jeep << ", own " << k.own; }

class DistanceOffsets : public CreatureTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(DistanceOffsets, SizesOfTheCoordinatesAreComparedNotTheCoordinates) {
  const OffsetCase& k = GetParam();
  eng::GameObject* jeep = E().CreateObject("jeep");
  // For jeep = -5 and own = 3 the x values are -5 and 3, and the z values are 5 and -3. The sizes
  // are 5 and 3 on both axes, so both offsets are 2.
  jeep->transform().SetPosition({k.jeep, 0, -k.jeep});
  eng::GameObject* o = E().CreateObject("checker");
  o->transform().SetPosition({k.own, 4, -k.own});
  auto* c = o->AddComponent<DistanceChecker>();
  c->jeep = jeep;
  Frames(1);
  EXPECT_FLOAT_EQ(c->xOffset, k.offset);
  EXPECT_FLOAT_EQ(c->zOffset, k.offset);
}

// The offset is | |jeep| - |own| |. The pair -10 and 10 gives 0 although the objects are 20 apart
// on each axis, and 3 and -5 give 2, not -2, so the result carries no sign.
INSTANTIATE_TEST_SUITE_P(Creatures, DistanceOffsets,
                         ::testing::Values(OffsetCase{-5, 3, 2},  // not 8
                                           OffsetCase{5, 3, 2}, OffsetCase{-5, -3, 2}, OffsetCase{3, -5, 2},
                                           OffsetCase{0, -7, 7}, OffsetCase{-10, 10, 0}));

class Orbit : public CreatureTest {
 protected:
  // The camera starts at radius 10 and height 2 from a pivot at the origin, which are the numbers
  // the tests expect to be kept. The target is set before any frame runs.
  template <class T>
  T* Camera() {
    eng::GameObject* pivot = E().CreateObject("pivot");
    pivot->transform().SetPosition({0, 0, 0});
    eng::GameObject* cam = E().CreateObject("orbitCam");
    cam->transform().SetPosition({10, 2, 0});
    auto* r = cam->AddComponent<T>();
    r->target = pivot;
    return r;
  }
  // The start position (10, 2, 0) gives 0 degrees, and a quarter turn about +Y, to (0, 2, -10),
  // gives 90. Height plays no part.
  static float Degrees(const eng::Transform& t) {
    eng::Vec3 p = t.position();
    return glm::degrees(std::atan2(-p.z, p.x));  // turned about +Y from +X
  }
};

TEST_F(Orbit, CameraRotateTurnsOnGameTimeAboutTheVerticalAxis) {
  auto* r = Camera<CameraRotate>();
  RunFor(1.0);
  // The size of the angle is compared, so either direction of turning passes. The half degree
  // leaves room for the run ending on a whole frame.
  EXPECT_NEAR(std::fabs(Degrees(r->transform())), 20, 0.5f);
  EXPECT_NEAR(r->transform().position().y, 2, 1e-4f);
  // Distance from the axis must stay 10. A camera that moved along a straight line instead of a
  // circle would drift outwards.
  EXPECT_NEAR(glm::length(eng::Vec2(r->transform().position().x, r->transform().position().z)), 10, 1e-3f);
  // With a time scale of 0 game time stands still, so the camera may not move at all and the
  // positions are compared exactly.
  E().time().timeScale = 0;
  const eng::Vec3 at = r->transform().position();
  RunFor(0.5);
  EXPECT_EQ(r->transform().position(), at);
}

TEST_F(Orbit, CameraRotateStaysStillOnALowEndDevice) {
  store::Set(keys::LowEndDevice, 1);
  auto* r = Camera<CameraRotate>();
  RunFor(1.0);
  // On a low-end device the component ends up disabled, and the camera keeps exactly the position
  // it was given.
  EXPECT_FALSE(r->enabled());
  EXPECT_EQ(r->transform().position(), eng::Vec3(10, 2, 0));
}

TEST_F(Orbit, ClearCamRotateTurnsEvenWhilePausedAndOnALowEndDevice) {
  store::Set(keys::LowEndDevice, 1);
  auto* r = Camera<ClearCamRotate>();
  // Game time is stopped before the run, so the 20 degrees below can only come from a clock that
  // ignores the time scale.
  E().time().timeScale = 0;
  RunFor(1.0);
  EXPECT_NEAR(std::fabs(Degrees(r->transform())), 20, 0.5f);
}

// `move` is a plain int and not the enum, so that a value outside the known directions can be
// tried as well.
struct ScrollCase {
  int move;
  eng::Vec2 perSecond;  // offset per second of game time at speed 0.2
};
void PrintTo(const ScrollCase& k, std::ostream* os) { *os << "move " << k.move; }

class Scrolling : public CreatureTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, TheOffsetFollowsTheGameClockAlongTheChosenAxis) {
  eng::GameObject* o = E().CreateObject("river");
  auto* r = o->AddComponent<eng::ModelRenderer>();
  auto* s = o->AddComponent<offsetmove>();
  s->move = offsetmove::Move(GetParam().move);
  RunFor(2.0);
  // The expected offset is taken from the engine's own clock, not from the 2 seconds asked for, so
  // a frame more or less does no harm. At t = 2 it is 0.2 * 2 = 0.4 along the chosen axis.
  const float t = float(E().time().time);
  const eng::Vec2 got = r->GetMaterial().textureOffset;
  EXPECT_NEAR(got.x, GetParam().perSecond.x * t, 1e-4f);
  EXPECT_NEAR(got.y, GetParam().perSecond.y * t, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Creatures, Scrolling,
                         ::testing::Values(ScrollCase{0, {0.2f, 0}}, ScrollCase{1, {0, 0.2f}},
                                           ScrollCase{2, {-0.2f, 0}}, ScrollCase{3, {0, -0.2f}},
                                           ScrollCase{9, {0, 0}}));  // no such direction: nothing

TEST_F(CreatureTest, AScrollingTextureIsSilencedOnALowEndDevice) {
  store::Set(keys::LowEndDevice, 1);
  eng::GameObject* o = E().CreateObject("river");
  o->AddComponent<eng::ModelRenderer>();
  auto* sound = o->AddComponent<eng::AudioSource>();
  o->AddComponent<offsetmove>();
  Frames(1);
  EXPECT_TRUE(sound->mute);
}

TEST_F(CreatureTest, DisableCollidersServesARequestOnceAndClearsItEvenWithNothingToDisable) {
  eng::GameObject* o = E().CreateObject("dino");
  auto* d = o->AddComponent<DisableColliders>();
  // The list of colliders is still empty here. If the flag stayed set, the old request would
  // switch off the box that is added next, and the check for "no request" would fail.
  d->removeColliders = true;
  Frames(1);
  EXPECT_FALSE(d->removeColliders);

  auto* box = E().CreateObject("zone", o)->AddComponent<eng::BoxCollider>();
  d->hitColliders.emplace_back(box);
  Frames(1);
  EXPECT_TRUE(box->enabled()) << "no request, nothing changes";
  d->removeColliders = true;
  // The same collider that survived a frame without a request goes off in the first frame with
  // one.
  Frames(1);
  EXPECT_FALSE(box->enabled());
}

TEST_F(CreatureTest, BillBoardFacesTheWayTheCameraFaces) {
  eng::Camera* cam = eng::Camera::main();
  cam->transform().SetPosition({3, 5, -8});
  cam->transform().SetRotation(eng::Euler(20, 35, 0));
  eng::GameObject* bar = E().CreateObject("healthCanvas");
  bar->transform().SetPosition({-4, 2, 9});
  auto* b = bar->AddComponent<BillBoard>();
  Frames(1);
  EXPECT_EQ(b->cam.get(), cam->gameObject());
  // A dot product of 1 means that both forward directions are parallel. The bar and the camera
  // stand at different places, so a bar turned towards the camera's position would not pass.
  EXPECT_NEAR(glm::dot(bar->transform().forward(), cam->transform().forward()), 1, 1e-4f);
}

TEST_F(CreatureTest, DecorationIsHiddenWhenCreatedOnRequestOrWhenTheSceneStarts) {
  eng::GameObject* a = E().CreateObject("extraA");
  eng::GameObject* b = E().CreateObject("extraB");
  eng::GameObject* c = E().CreateObject("stuff");
  {
    // The scope holds back the creation step until the fields are filled in. `clear` is set after
    // AddComponent, yet `extraB` is already hidden once the scope closes.
    eng::Engine::BuildScope scope(E());
    auto* keep = E().CreateObject("keep")->AddComponent<ClearEnviron>();
    // This component never gets its `clear` flag, so listing an object in it is not enough to hide
    // that object.
    keep->enviroExras.emplace_back(a);
    auto* clear = E().CreateObject("clear")->AddComponent<ClearEnviron>();
    clear->enviroExras.emplace_back(b);
    clear->clear = true;
    E().CreateObject("removal")->AddComponent<CustomiseRemoval>()->stuffToRemove.emplace_back(c);
  }
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf()) << "at creation, before the scene starts";
  EXPECT_TRUE(c->activeSelf());
  // The first frame starts the scene's components. `CustomiseRemoval` acts only then, which is why
  // `stuff` was still visible just above.
  Frames(1);
  EXPECT_FALSE(c->activeSelf());
}

}  // namespace
