// Agents moving their objects over the mesh on game time.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/navigation/nav_fixture.h"

namespace {

using eng::NavMeshAgent;
using eng::Vec3;
using navtest::Flat;
using navtest::NavWorld;
using navtest::Pos;

// The error expected in the log when an agent refuses a destination. The tests look for this text,
// so rewording the message means changing it here as well.
const char* kOffMesh =
    "SetDestination can only be called on an active agent that has been placed on a NavMesh.";

TEST_F(NavWorld, AgentWalksAroundTheWallToItsDestination) {
  Bake(navtest::GroundWithWall());
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->isOnNavMesh());
  const Vec3 goal(10, 0, 0);
  ASSERT_TRUE(a->SetDestination(goal));
  // SetDestination only files the request; the path is planned during a later frame. Until then
  // the remaining distance is infinite, so a "close enough" check cannot pass by accident.
  EXPECT_TRUE(a->pathPending());
  EXPECT_TRUE(std::isinf(a->remainingDistance()));

  engine.Frame(1.0 / 60);
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  // A path computed separately for the same trip serves as the yardstick. The straight line is
  // only 20 long, so a distance that ignored the wall would fall well short of it.
  eng::NavPath path;
  ASSERT_TRUE(nav.CalculatePath(Pos(a), goal, path));
  // The whole way round, not just the few corners the crowd keeps.
  EXPECT_NEAR(a->remainingDistance(), path.Length(), path.Length() * 0.05f);

  bool sawNearEnd = false, enteredWall = false;
  float last = a->remainingDistance();
  bool arrived = RunUntil(40, [&] {
    Vec3 p = Pos(a);
    // This box stands for the inside of the wall. A correct route crosses x = 0 only beyond 20 on
    // z.
    if (std::abs(p.x) < 0.5f && std::abs(p.z) < 20) enteredWall = true;
    float d = a->remainingDistance();
    // Shows that the distance counts down on the way in: it must drop below 3 while the agent is
    // still more than 0.5 from the goal. Code that switches to its next point at such a distance
    // depends on this.
    if (!a->pathPending() && d < 3 && Flat(p, goal) > 0.5f) sawNearEnd = true;
    last = d;
    return Flat(p, goal) < 0.1f;
  });
  EXPECT_TRUE(arrived) << "stopped at " << Pos(a).x << "," << Pos(a).z << " remaining " << last;
  EXPECT_FALSE(enteredWall);
  EXPECT_TRUE(sawNearEnd);
  EXPECT_NEAR(Pos(a).y, 0, 0.25);
  EXPECT_LT(a->remainingDistance(), 0.1f);
  // It went the long way at no more than its speed.
  EXPECT_GE(engine.time().time, path.Length() / a->speed);
}

TEST_F(NavWorld, StoppedAgentHoldsStillAndKeepsItsPath) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({-20, 0, 0});
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Run(1);
  const float xMoving = Pos(a).x;
  EXPECT_GT(xMoving, -18.5f);
  a->isStopped = true;
  Run(1);  // time to brake
  // Sampled only after the second allowed for braking, so the comparison below measures standing
  // still and not the slowing down.
  const Vec3 held = Pos(a);
  Run(1);
  EXPECT_LT(glm::distance(Pos(a), held), 0.01f);
  EXPECT_LT(glm::length(a->velocity()), 0.01f);
  EXPECT_TRUE(a->hasPath());
  // On open ground the path is a straight line along x, so what remains is simply 20 minus the
  // current x.
  EXPECT_NEAR(a->remainingDistance(), 20 - held.x, 0.2);

  a->isStopped = false;
  // No new SetDestination: clearing isStopped alone must resume the kept path.
  Run(1);
  EXPECT_GT(Pos(a).x, held.x + 1);
}

TEST_F(NavWorld, NothingMovesAtTimeScaleZero) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({-20, 0, 0});
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Run(0.5);
  const Vec3 before = Pos(a);
  const eng::Quat turned = a->transform().rotation();
  engine.time().timeScale = 0;
  Run(1);
  // Exact equality is intended. With no game time passing, position and rotation must not change
  // even by rounding.
  EXPECT_EQ(Pos(a), before);
  EXPECT_EQ(a->transform().rotation(), turned);
  engine.time().timeScale = 0.5;  // slow motion moves at half speed
  Run(1);
  const float slow = Pos(a).x - before.x;
  // Run counts unscaled time, so one second here is half a second of game time and covers about
  // speed * 0.5.
  EXPECT_NEAR(slow, a->speed * 0.5f, 0.3f);
}

TEST_F(NavWorld, WarpMovesToTheMeshAndDropsThePath) {
  Bake(navtest::GroundWithWall());
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Run(0.5);
  // The target lies 1 above the ground, and the agent is put on the mesh below it at y = 0.
  ASSERT_TRUE(a->Warp({5, 1, 5}));
  EXPECT_LT(glm::distance(Pos(a), Vec3(5, 0, 5)), 0.05f);
  EXPECT_FALSE(a->hasPath());
  // Without a path the distance is 0, not infinite as it is while a path is pending or the agent
  // is off the mesh. Code that waits for arrival must therefore check hasPath or pathPending too.
  EXPECT_EQ(a->remainingDistance(), 0);
  Run(0.5);
  EXPECT_LT(glm::distance(Pos(a), Vec3(5, 0, 5)), 0.05f);  // stays put without a path

  ASSERT_TRUE(a->Warp({0, 0, 10}));  // into the wall: lands beside it
  // The wall reaches 0.5 from x = 0 and the agent's radius is 0.5, so the nearest standing room is
  // about 1 away; 0.9 leaves some slack.
  EXPECT_GE(std::abs(Pos(a).x), 0.9f);
  const Vec3 beside = Pos(a);
  EXPECT_FALSE(a->Warp({500, 0, 500}));  // nowhere near the mesh
  // A failed Warp must leave the agent exactly where it was.
  EXPECT_EQ(Pos(a), beside);
}

TEST_F(NavWorld, BrakingDecidesTheSpeedAtArrival) {
  struct Case {
    bool autoBraking;
    float stoppingDistance;
  };
  for (Case c : {Case{false, 0}, Case{true, 0}, Case{true, 4}}) {
    Bake(navtest::Ground());
    NavMeshAgent* a = Agent({-15, 0, 5});
    a->speed = 6;
    a->acceleration = 12;
    a->autoBraking = c.autoBraking;
    a->stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    // Negative means not sampled yet. The assertion after the run uses this to prove that the
    // agent came close enough to be measured at all.
    float speedNearEnd = -1;
    RunUntil(10, [&] {
      float d = a->remainingDistance();
      // Takes the speed once, on the first frame within 0.4 of the stopping point. Slowing at a
      // steady 12, the speed 0.4 before a halt is sqrt(2 * 12 * 0.4), about 3.1, or 52% of 6,
      // which is under the 60% limit below. Without braking it should still be near 6.
      if (speedNearEnd < 0 && d < c.stoppingDistance + 0.4f) speedNearEnd = glm::length(a->velocity());
      // Never ends early, so the checks after the run see the agent at rest: 30 units at speed 6
      // need little more than 5 of the 10 seconds.
      return false;
    });
    SCOPED_TRACE(testing::Message() << "autoBraking " << c.autoBraking << " stoppingDistance "
                                    << c.stoppingDistance);
    ASSERT_GE(speedNearEnd, 0);
    if (c.autoBraking)
      EXPECT_LT(speedNearEnd, 0.6f * a->speed);
    else
      EXPECT_GT(speedNearEnd, 0.9f * a->speed);
    // Either way it comes to rest near the stopping distance from the goal.
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    // Without braking the agent arrives at full speed and may overshoot, hence the wider
    // tolerance.
    EXPECT_NEAR(Flat(Pos(a), {15, 0, 5}), c.stoppingDistance, c.autoBraking ? 0.3f : 1.0f);
    // Clears this round's agent away, since the next one starts at the same spot and walks the
    // same line.
    engine.Destroy(a->gameObject());
    engine.Frame(1.0 / 60);
  }
}

TEST_F(NavWorld, RouteOfPointsKeepsSpeedThroughEachPointAndHaltsAtTheLast) {
  // The way the jeep drives: the next point once the current one is less than 3 away.
  Bake(navtest::Ground());
  NavMeshAgent* jeep = Agent({-20, 0, -20}, "Jeep");
  jeep->autoBraking = false;
  jeep->speed = 6;
  jeep->acceleration = 10;
  jeep->radius = 1;
  const std::vector<Vec3> points = {{-20, 0, 10}, {10, 0, 10}, {10, 0, -20}, {22, 0, -20}};
  std::size_t next = 0;
  // `next` counts the points already requested, because it moves on as each one is used.
  // ASSERT_TRUE leaves only this lambda on failure; the test itself carries on.
  auto gotoNext = [&] { ASSERT_TRUE(jeep->SetDestination(points[next++])); };
  gotoNext();
  float slowest = 1e9f;
  RunUntil(40, [&] {
    // The distance is used only once the new path is planned, so that one arrival is not counted
    // twice and a point skipped.
    if (!jeep->pathPending() && jeep->remainingDistance() < 3) {
      if (next < points.size())
        gotoNext();
      else
        jeep->isStopped = true;
    }
    // Measures only from the first point reached (next is 2) until the last one is requested (next
    // is 4). That leaves out the initial acceleration and the final halt, both of which are slow
    // by nature.
    if (next >= 2 && next < points.size()) slowest = std::min(slowest, glm::length(jeep->velocity()));
    return false;
  });
  EXPECT_EQ(next, points.size());
  EXPECT_GT(slowest, 0.5f * jeep->speed);  // no stop at the points in between
  EXPECT_TRUE(jeep->isStopped);
  EXPECT_LT(glm::length(jeep->velocity()), 0.05f);
  // The stop is ordered from just under 3 away, so the jeep rests near the last point and not on
  // it.
  EXPECT_LT(Flat(Pos(jeep), points.back()), 4.0f);
}

TEST_F(NavWorld, AgentsOffTheMeshRefuseDestinationsUntilTheyAreOnOne) {
  NavMeshAgent* early = Agent({3, 0.5f, 3}, "Early");
  NavMeshAgent* far = Agent({300, 0, 300}, "Far");
  EXPECT_FALSE(early->isOnNavMesh());
  EXPECT_TRUE(std::isinf(early->remainingDistance()));
  eng::Log::Clear();
  EXPECT_FALSE(early->SetDestination({10, 0, 10}));
  EXPECT_TRUE(navtest::LoggedError(kOffMesh));

  Bake(navtest::Ground());
  // Checked straight after baking: an agent created before the mesh existed is attached by the
  // bake, without a frame in between.
  EXPECT_TRUE(early->isOnNavMesh());
  EXPECT_NEAR(Pos(early).y, 0, 0.25);  // snapped down onto the mesh
  EXPECT_TRUE(early->SetDestination({10, 0, 10}));
  EXPECT_FALSE(far->isOnNavMesh());
  // Cleared again, or the error logged before the bake would satisfy the next check.
  eng::Log::Clear();
  EXPECT_FALSE(far->SetDestination({10, 0, 10}));
  EXPECT_TRUE(navtest::LoggedError(kOffMesh));

  // Carried onto the mesh by someone else, it attaches there.
  far->transform().SetPosition({-10, 0, -10});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(far->isOnNavMesh());
  EXPECT_TRUE(far->SetDestination({0, 0, -10}));
}

TEST_F(NavWorld, DisabledAgentLeavesTheCrowdAndForgetsItsPath) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({0, 0, 0});
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));
  Run(0.5);
  a->SetEnabled(false);
  const Vec3 at = Pos(a);
  Run(0.5);
  // The object stays put although the run goes on, and the crowd no longer counts the agent as
  // active.
  EXPECT_EQ(Pos(a), at);
  EXPECT_EQ(nav.activeAgentCount(), 0);
  eng::Log::Clear();
  EXPECT_FALSE(a->SetDestination({20, 0, 0}));
  EXPECT_TRUE(navtest::LoggedError(kOffMesh));

  // Turned while disabled (a creature facing its prey), then enabled again where it stands.
  a->transform().SetPosition(at + Vec3(0, 0, 3));
  a->SetEnabled(true);
  // Enabling attaches the agent at once, at the place it was moved to. The old destination is not
  // taken up again; it has to be given anew.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));
  Run(1);
  // It was moved 3 along z while disabled, so passing 3.5 proves that it walked by itself
  // afterwards.
  EXPECT_GT(Pos(a).z, at.z + 3.5f);
}

TEST_F(NavWorld, AgentTurnsTowardsItsMotionAtItsAngularSpeed) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({-20, 0, 0});
  a->angularSpeed = 90;
  ASSERT_TRUE(a->SetDestination({20, 0, 0}));  // straight along +x: yaw 90
  // One frame for planning, so that the half second below is spent moving and turning. At 90
  // degrees per second that allows about 45 degrees, inside the 20 to 60 window.
  engine.Frame(1.0 / 60);
  Run(0.5);
  float yaw = a->transform().eulerAngles().y;
  EXPECT_GT(yaw, 20);
  EXPECT_LT(yaw, 60);  // at most 90 deg/s for half a second
  Run(1);
  EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1);

  NavMeshAgent* b = Agent({-20, 0, 5});
  b->updateRotation = false;
  ASSERT_TRUE(b->SetDestination({20, 0, 5}));
  Run(1);
  // It walks along +x like the first agent, but with updateRotation off its yaw must stay at 0.
  EXPECT_NEAR(b->transform().eulerAngles().y, 0, 0.01);
}

TEST_F(NavWorld, SameDestinationEveryFrameKeepsThePath) {
  Bake(navtest::GroundWithWall());
  NavMeshAgent* a = Agent({-10, 0, 0});
  bool pendingLater = false;
  RunUntil(20, [&] {
    a->SetDestination({10, 0, 0});  // route following asks again every frame
    // The first frames are excused, since the first request does have to be planned. After that,
    // an unchanged destination must not start planning again.
    if (engine.frameCount() > 2 && a->pathPending()) pendingLater = true;
    return Flat(Pos(a), {10, 0, 0}) < 0.2f;
  });
  EXPECT_FALSE(pendingLater);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.2f);
}

TEST_F(NavWorld, ChaserFollowsAMovingTargetAroundTheWall) {
  Bake(navtest::GroundWithWall());
  NavMeshAgent* a = Agent({-10, 0, 0});
  a->speed = 5;
  Vec3 prey(10, 0, -10);
  bool enteredWall = false;
  RunUntil(20, [&] {
    // Moves 1 unit per second at 60 frames a second, from z = -10 to about 10 in the 20 seconds,
    // so the prey is still walking when the run ends.
    prey.z = std::min(prey.z + 1.0f / 60, 15.0f);  // the prey strolls along the far side
    EXPECT_TRUE(a->SetDestination(prey));
    Vec3 p = Pos(a);
    if (std::abs(p.x) < 0.5f && std::abs(p.z) < 20) enteredWall = true;
    return false;
  });
  EXPECT_FALSE(enteredWall);
  EXPECT_LT(Flat(Pos(a), prey), 1.0f);
}

// Walls across the ground with gaps at alternate ends: a route too long to plan in one frame.
eng::NavMeshSource Zigzag() {
  eng::NavMeshSource src = navtest::Ground(120);
  for (int i = 0; i < 11; ++i) {
    // The walls stand every 10 units from x = -50 to 50. Each is 110 long and shifted by 5: even
    // ones cover z from -60 to 50, odd ones from -50 to 60. On ground 120 across this leaves a gap
    // of 10 at alternating ends.
    float x = -50 + i * 10.0f, z = i % 2 ? 5 : -5;
    src.AddObstacle({x, 1.5f, z}, eng::Quat(1, 0, 0, 0), {1, 3, 110});
  }
  return src;
}

TEST_F(NavWorld, ChaserOnALongWindingRouteGetsItsPath) {
  Bake(Zigzag());
  NavMeshAgent* a = Agent({-55, 0, 0});
  a->speed = 20;  // about 1.1 km of zigzag
  a->acceleration = 40;
  Vec3 prey(55, 0, 0);
  int pendingFrames = 0, frames = 0;
  RunUntil(90, [&] {
    // Swings 10 to either side, so the destination differs slightly on each frame while the long
    // route is being planned.
    prey.z = 10 * std::sin(frames / 60.0f);  // the prey paces to and fro
    EXPECT_TRUE(a->SetDestination(prey));
    ++frames;
    pendingFrames += a->pathPending();
    return Flat(Pos(a), prey) < 1.5f;
  });
  EXPECT_LT(Flat(Pos(a), prey), 1.5f);
  // If each small move of the prey started planning afresh, a route longer than one frame's work
  // would never be finished and this count would keep growing.
  EXPECT_LT(pendingFrames, 30);
}

TEST_F(NavWorld, DestinationChangedWhilePlanningIsWhereTheAgentEnds) {
  Bake(Zigzag());
  NavMeshAgent* a = Agent({-55, 0, 0});
  a->speed = 20;
  a->acceleration = 40;
  ASSERT_TRUE(a->SetDestination({55, 0, 0}));
  // A precondition: if the path were ready already, the next call would not test a change in the
  // middle of planning.
  ASSERT_TRUE(a->pathPending());
  ASSERT_TRUE(a->SetDestination({55, 0, 10}));  // set once, while the first is being planned
  EXPECT_TRUE(RunUntil(90, [&] { return a->remainingDistance() < 0.3f; }));
  // The two goals are 10 apart, so ending within 0.5 of the second rules out that the first was
  // followed.
  EXPECT_LT(Flat(Pos(a), {55, 0, 10}), 0.5f);
}

TEST_F(NavWorld, BaseOffsetLiftsTheObjectAboveTheMesh) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({0, 0, 0});
  a->baseOffset = 1.0f;
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  Run(1);
  // The mesh lies near y = 0, so the object should ride at the offset of 1. The offset is set
  // after the agent was created and must still take effect.
  EXPECT_NEAR(Pos(a).y, 1.0, 0.25);
}

TEST_F(NavWorld, SceneUnloadDropsTheMeshAndTheAgents) {
  engine.scenes().Add("Jungle", [](eng::Engine& e) {
    e.Service<eng::NavMeshSystem>().Bake(navtest::Ground());
    eng::GameObject* o = e.CreateObject("Dino");
    o->AddComponent<NavMeshAgent>();
  });
  engine.scenes().Add("Menu", [](eng::Engine&) {});
  engine.LoadScene("Jungle");
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(nav.hasMesh());
  EXPECT_EQ(nav.agentCount(), 1);
  EXPECT_EQ(nav.activeAgentCount(), 1);
  engine.LoadScene("Menu");
  // The load takes effect during the frame. The navigation service outlives the scene, but the
  // mesh and the agents go with it.
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_EQ(nav.agentCount(), 0);
}

TEST_F(NavWorld, AgentWaitingForAFullCrowdJoinsWhenASlotFrees) {
  nav.maxAgents = 2;
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({-10, 0, 0}, "A");
  // Only there to take the second of the two slots, leaving C to wait.
  Agent({-10, 0, 5}, "B");
  NavMeshAgent* c = Agent({-10, 0, -5}, "C");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(nav.activeAgentCount(), 2);
  EXPECT_FALSE(c->isOnNavMesh());
  // Leaving by being switched off or destroyed both free the slot.
  a->gameObject()->SetActive(false);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(c->isOnNavMesh());
  ASSERT_TRUE(c->SetDestination({10, 0, -5}));
  EXPECT_TRUE(RunUntil(10, [&] { return Flat(Pos(c), {10, 0, -5}) < 0.5f; }));
  // Back on, A now waits in its turn, and warns once, not every frame.
  a->gameObject()->SetActive(true);
  const auto warnings = [] {
    int n = 0;
    for (const eng::LogLine& l : eng::Log::Last(0))
      n += l.text.find("the crowd is full") != std::string::npos;
    return n;
  };
  // Read after A is switched back on, so a warning logged by that call is already included. The
  // run may then add one at most, and none is fine too.
  const int before = warnings();
  Run(0.5);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_LE(warnings() - before, 1);
  engine.Destroy(c->gameObject());
  engine.Frame(1.0 / 60);
  // Gives the destroy a frame to take effect and A another to join in the freed slot.
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavWorld, AgentsKeepApartOnTheWay) {
  Bake(navtest::Ground());
  NavMeshAgent* a = Agent({-10, 0, 0}, "A");
  // The 0.2 sideways offset means the two do not meet exactly head on, which gives them a side to
  // pass on.
  NavMeshAgent* b = Agent({10, 0, 0.2f}, "B");
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-10, 0, 0}));
  float closest = 1e9f;
  RunUntil(15, [&] {
    closest = std::min(closest, Flat(Pos(a), Pos(b)));
    // Ends only when both have arrived; if they blocked each other, the time would run out and the
    // last two checks would fail.
    return Flat(Pos(a), {10, 0, 0}) < 0.3f && Flat(Pos(b), {-10, 0, 0}) < 0.3f;
  });
  EXPECT_GT(closest, 0.8f);  // two radii of 0.5, less a little give
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.3f);
  EXPECT_LT(Flat(Pos(b), {-10, 0, 0}), 0.3f);
}

}  // namespace
