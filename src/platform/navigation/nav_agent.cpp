/*
 * Steers one game object as a Detour crowd agent. While enabled it tries to hold a slot in the
 * navigation system's crowd; PreStep sends that slot its speed, radius and braking settings, and
 * PostStep copies the position and heading the crowd worked out back to the transform.
 * SetDestination checks the placement and hands over to Aim, which bends, defers or replaces the
 * route. A slot belongs to one mesh generation, so it is tested before use, while the destination
 * outlives a lost slot and is requested again on the next attach.
 */
#include "platform/navigation/nav_agent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "nav_internal.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng {
namespace {

constexpr unsigned char kMoveFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                     DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                     DT_CROWD_SEPARATION;
constexpr const char* kNotOnMesh =
    "SetDestination can only be called on an active agent that has been placed on a NavMesh.";
constexpr int kMaxStraightPath = 256;
// Also the smallest distance that counts as far while a plan is still under way, so short routes
// do not restart over tiny moves.
constexpr float kNudgeDistance = 1.0f;

float Infinity() { return std::numeric_limits<float>::infinity(); }
Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }
// These three states are the stages between asking for a path and having one; a failed or absent
// target is not pending.
bool Pending(int state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// A slot number from an older generation may now belong to another agent, so the generations must
// match before the index is used. This lets crowdIndex_ go stale after a rebuild without harm.
bool NavMeshAgent::attached() const {
  return system_ && crowdIndex_ >= 0 && system_->impl().crowd && generation_ == system_->impl().generation;
}

void NavMeshAgent::OnEnable() {
  // Registering comes first because TryAttach gives up while system_ is null.
  engine().Service<NavMeshSystem>().Register(this);
  TryAttach();
}

void NavMeshAgent::OnDisable() {
  // A disabled agent forgets its path, as it leaves the crowd.
  hasDestination_ = false;
  if (system_) system_->Unregister(this);
}

void NavMeshAgent::OnDestroy() {
  if (system_) system_->Unregister(this);
}

bool NavMeshAgent::TryAttach() {
  if (attached()) return true;
  if (!system_ || !isActiveAndEnabled()) return false;
  NavMeshSystem::Impl& im = system_->impl();
  if (!im.crowd) return false;
  // Mesh lookups work at ground level, so the pivot offset is taken off here and added back when
  // the object is placed. With baseOffset 1 and a pivot at y 1.5, the search starts at 0.5.
  const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
  // Off the mesh: look again only once it moved or the mesh changed.
  if (attachFailed_ && failedGeneration_ == im.generation && glm::distance(feet, failedAt_) < 0.01f)
    return false;
  dtPolyRef ref = 0;
  Vec3 nearest;
  ref = im.Nearest(feet, system_->placementExtents, nearest);
  int idx = -1;
  if (ref) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = isStopped ? 0 : speed;
    p.collisionQueryRange = radius * 8;
    p.pathOptimizationRange = radius * 30;
    p.separationWeight = 2;
    p.obstacleAvoidanceType = 3;
    p.updateFlags = isStopped ? (kMoveFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE) : kMoveFlags;
    p.queryFilterType = 0;
    p.userData = this;
    idx = im.crowd->addAgent(NavPtr(nearest), &p);
    // Said once per wait: a waiting agent tries again whenever a slot comes free.
    if (idx < 0 && !waitingForSlot_)
      Log::Warning("NavMeshAgent on '" + gameObject()->Path() + "': the crowd is full");
    // Recording what the crowd was given keeps PreStep from sending the same values again on its
    // first pass.
    sentSpeed_ = p.maxSpeed;
    sentAccel_ = p.maxAcceleration;
    sentRadius_ = p.radius;
    sentHeight_ = p.height;
    sentFlags_ = p.updateFlags;
  }
  if (idx < 0) {
    attachFailed_ = true;
    // A non-zero ref means there was mesh underfoot and only the crowd slot was lacking.
    waitingForSlot_ = ref != 0;
    failedAt_ = feet;
    failedGeneration_ = im.generation;
    return false;
  }
  attachFailed_ = false;
  waitingForSlot_ = false;
  crowdIndex_ = idx;
  generation_ = im.generation;
  transform().SetPosition(nearest + Vec3(0, baseOffset, 0));
  // Read back from the transform so that PreStep compares like with like and does not take this
  // placement for an outside move.
  written_ = transform().position();
  // The destination survives losing a slot, so an agent that was moved or whose mesh was rebuilt
  // sets off again by itself.
  if (hasDestination_) RequestTarget();
  return true;
}

// Leaves hasDestination_ alone; callers that want the route forgotten clear it themselves. With
// removeFromCrowd false only the index is dropped and the crowd is not touched.
void NavMeshAgent::Detach(bool removeFromCrowd) {
  if (removeFromCrowd && attached()) {
    system_->impl().crowd->removeAgent(crowdIndex_);
    system_->SlotFreed();
  }
  crowdIndex_ = -1;
}

// Needs an attached agent. If no mesh lies near the stored destination any more, the destination
// is dropped and the crowd target is cleared with it.
void NavMeshAgent::RequestTarget() {
  NavMeshSystem::Impl& im = system_->impl();
  dtPolyRef ref = 0;
  Vec3 nearest;
  ref = im.Nearest(destination_, system_->destinationExtents, nearest);
  if (!ref) {
    hasDestination_ = false;
    im.crowd->resetMoveTarget(crowdIndex_);
    return;
  }
  im.crowd->requestMoveTarget(crowdIndex_, ref, NavPtr(nearest));
  arrived_ = false;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  // Trying to attach here lets a caller set a destination before the first PreStep has placed the
  // agent.
  if (!isActiveAndEnabled() || !(attached() || TryAttach()) || !isOnNavMesh()) {
    Log::Error(kNotOnMesh);
    return false;
  }
  NavMeshSystem::Impl& im = system_->impl();
  // A failed or missing target is excluded below, so repeating the same destination after a
  // failure plans again.
  const dtCrowdAgent* ag = im.crowd->getAgent(crowdIndex_);
  // The same destination again keeps the path being planned or followed.
  if (hasDestination_ && glm::distance(target, destination_) < 1e-3f &&
      ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED)
    return true;
  return Aim(target);
}

bool NavMeshAgent::Aim(const Vec3& target) {
  NavMeshSystem::Impl& im = system_->impl();
  const dtCrowdAgent* ag = im.crowd->getAgent(crowdIndex_);
  dtPolyRef ref = 0;
  Vec3 nearest;
  ref = im.Nearest(target, system_->destinationExtents, nearest);
  // Nothing has been changed yet, so an unreachable target leaves the current route running.
  if (!ref) return false;
  if (hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      dtVdist(ag->corridor.getTarget(), NavPtr(nearest)) < kNudgeDistance) {
    // A target that moved a little (prey on the run) slides the end of the path along
    // instead of planning a new one every frame.
    dtCrowdAgent* edit = im.crowd->getEditableAgent(crowdIndex_);
    // The distance is measured from the corridor's present end, so a target moving 0.3 units a
    // call can be followed by sliding for as long as each slide succeeds. The slide runs along the
    // mesh surface and may be held up by an edge; ending 0.05 or more short of the wanted point
    // falls through to a full request.
    if (edit->corridor.moveTargetPosition(NavPtr(nearest), im.query, &im.filter) &&
        dtVdist(edit->corridor.getTarget(), NavPtr(nearest)) < 0.05f) {
      // The crowd plans from targetPos and targetRef when it has to repair a route, so both must
      // match the new end of the corridor.
      dtVcopy(edit->targetPos, edit->corridor.getTarget());
      edit->targetRef = edit->corridor.getLastPoly();
      destination_ = target;
      arrived_ = false;
      retarget_ = false;
      return true;
    }
  }
  if (hasDestination_ && Pending(ag->targetState)) {
    // A long route takes several frames to plan, and asking again starts it over: a chaser
    // that re-aimed every frame would never get past the first few polygons. Let the plan
    // finish unless the target moved far; once it is in, the agent aims at the latest target.
    const float far = std::max(kNudgeDistance, 0.25f * dtVdist(ag->npos, ag->targetPos));
    // Compared with the point being planned for, not the last destination, so small moves add up
    // until they count as far. With 20 units to go the limit is 5; with 2 units to go, a quarter
    // would be 0.5 and the minimum of 1 applies.
    if (dtVdist(ag->targetPos, NavPtr(nearest)) < far) {
      destination_ = target;
      arrived_ = false;
      retarget_ = true;
      return true;
    }
  }
  im.crowd->requestMoveTarget(crowdIndex_, ref, NavPtr(nearest));
  hasDestination_ = true;
  destination_ = target;
  arrived_ = false;
  retarget_ = false;
  return true;
}

Vec3 NavMeshAgent::destination() const {
  if (hasDestination_) return destination_;
  return gameObject() ? transform().position() : Vec3(0);
}

bool NavMeshAgent::pathPending() const {
  if (!attached() || !hasDestination_) return false;
  return Pending(system_->impl().crowd->getAgent(crowdIndex_)->targetState);
}

bool NavMeshAgent::hasPath() const {
  if (!attached() || !hasDestination_) return false;
  return system_->impl().crowd->getAgent(crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Needs an attached agent. Adds the leg to the first corner and the legs between corners: corners
// 3 and 7 units ahead on a straight line give 3 + 4 = 7. Unless endVisible comes back true, the
// sum stops at the last corner the crowd holds and falls short of the whole route.
float NavMeshAgent::DistanceToEndFromCorners(bool& endVisible) const {
  const dtCrowdAgent* ag = system_->impl().crowd->getAgent(crowdIndex_);
  endVisible = false;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Infinity();
  // With a valid target but no corners left, the straight line to the target is taken as the
  // remaining distance.
  if (ag->ncorners == 0) {
    endVisible = true;
    return dtVdist(ag->npos, ag->corridor.getTarget());
  }
  float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
  for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
  endVisible = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  return d;
}

float NavMeshAgent::remainingDistance() const {
  if (!attached()) return Infinity();
  if (!hasDestination_) return 0;
  const dtCrowdAgent* ag = system_->impl().crowd->getAgent(crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Infinity();
  bool endVisible = false;
  float d = DistanceToEndFromCorners(endVisible);
  if (endVisible) return d;
  // The end is past the few corners the crowd keeps: string-pull the whole corridor.
  float pts[kMaxStraightPath * 3];
  int n = 0;
  system_->impl().query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                          ag->corridor.getPathCount(), pts, nullptr, nullptr, &n,
                                          kMaxStraightPath, 0);
  // Without any points the corner sum is the best figure available. A route with more than
  // kMaxStraightPath points is summed only as far as the buffer reaches.
  if (n == 0) return d;
  float sum = 0;
  for (int i = 1; i < n; ++i) sum += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
  return sum;
}

Vec3 NavMeshAgent::steeringTarget() const {
  if (attached()) {
    const dtCrowdAgent* ag = system_->impl().crowd->getAgent(crowdIndex_);
    // cornerVerts is a flat array of x, y, z, so its start is the nearest corner.
    if (ag->ncorners > 0) return V(ag->cornerVerts);
  }
  return gameObject() ? transform().position() : Vec3(0);
}

Vec3 NavMeshAgent::velocity() const {
  if (!attached()) return Vec3(0);
  return V(system_->impl().crowd->getAgent(crowdIndex_)->vel);
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!attached()) return false;
  return system_->impl().crowd->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Looks for mesh first, so a warp to a place without any leaves the agent and its path as they
// were. If the crowd has no slot the result is false although the object has already moved.
bool NavMeshAgent::Warp(const Vec3& pos) {
  if (!isActiveAndEnabled() || !system_ || !system_->impl().crowd) return false;
  NavMeshSystem::Impl& im = system_->impl();
  dtPolyRef ref = 0;
  Vec3 nearest;
  ref = im.Nearest(pos, system_->placementExtents, nearest);
  if (!ref) return false;
  Detach(true);
  // Cleared before TryAttach, which would otherwise request the old destination from the new
  // place.
  hasDestination_ = false;
  attachFailed_ = false;
  // TryAttach takes its starting point from the transform, so the object has to be moved first.
  transform().SetPosition(nearest + Vec3(0, baseOffset, 0));
  return TryAttach();
}

void NavMeshAgent::ResetPath() {
  // Done even when unattached, so that a later attach does not revive the old route.
  hasDestination_ = false;
  if (attached()) system_->impl().crowd->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::PreStep(double dt) {
  if (!isActiveAndEnabled()) return;
  if (!attached() && !TryAttach()) return;
  // Moved by someone else since the agent last placed it: carry on from there.
  if (glm::distance(transform().position(), written_) > 1e-3f) {
    // Leaving and rejoining puts the crowd agent at the object's new place; TryAttach then asks
    // for a path from there if a destination is set.
    Detach(true);
    attachFailed_ = false;
    if (!TryAttach()) return;
  }
  NavMeshSystem::Impl& im = system_->impl();
  const dtCrowdAgent* ag = im.crowd->getAgent(crowdIndex_);
  // The postponed target from Aim is taken up once planning has ended, whether it succeeded or
  // failed. The flag is cleared first because Aim may set it again.
  if (retarget_ && hasDestination_ && !Pending(ag->targetState)) {
    retarget_ = false;
    Aim(destination_);
  }

  float maxSpeed = isStopped ? 0 : std::max(0.0f, speed);
  float r = radius;
  bool endVisible = false;
  float toEnd = hasDestination_ ? DistanceToEndFromCorners(endVisible) : Infinity();
  // Speed is shaped only when the corners reach the end, since otherwise toEnd is too short or
  // infinite. Braking uses the square root of 2 * acceleration * distance: at 8 units per second
  // squared, 1 unit left allows 4 units per second and 0.25 units allows 2.
  if (hasDestination_ && endVisible) {
    const float step = float(speed * dt);
    // At speed 3.5 and dt 0.02 a step is 0.07 units, so the agent counts as arrived within 0.07.
    // From then on the radius is no longer shrunk for an agent without braking, until a new target
    // clears arrived_.
    if (toEnd <= std::max(0.05f, step)) arrived_ = true;
    if (stoppingDistance > 0 && toEnd <= stoppingDistance) {
      maxSpeed = 0;
    } else if (autoBraking) {
      // Brake with the agent's own deceleration so that it stops at the end.
      maxSpeed = std::min(maxSpeed, std::sqrt(2 * acceleration * std::max(0.0f, toEnd - stoppingDistance)));
    } else if (!arrived_ && toEnd < 2 * radius + step) {
      // Detour slows every agent within two radii of its goal; without braking the agent
      // keeps its speed until the last step, so shrink the radius it uses for that.
      r = std::clamp(step * 0.5f, 0.02f, radius);
    }
  }
  unsigned char flags = maxSpeed > 0 ? kMoveFlags : (kMoveFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
  if (maxSpeed != sentSpeed_ || acceleration != sentAccel_ || r != sentRadius_ || height != sentHeight_ ||
      flags != sentFlags_) {
    // Starting from the current parameters keeps those not set here, such as separation weight and
    // userData.
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = maxSpeed;
    p.maxAcceleration = acceleration;
    p.radius = r;
    p.height = height;
    // Both ranges use the full radius rather than r, so shrinking r near the goal does not narrow
    // the search for neighbours. A radius of 0.5 gives 4 and 15 units.
    p.collisionQueryRange = radius * 8;
    p.pathOptimizationRange = radius * 30;
    p.updateFlags = flags;
    im.crowd->updateAgentParameters(crowdIndex_, &p);
    sentSpeed_ = maxSpeed;
    sentAccel_ = acceleration;
    sentRadius_ = r;
    sentHeight_ = height;
    sentFlags_ = flags;
  }
}

void NavMeshAgent::PostStep(double dt) {
  if (!attached() || !isActiveAndEnabled()) return;
  const dtCrowdAgent* ag = system_->impl().crowd->getAgent(crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  Transform& t = transform();
  t.SetPosition(V(ag->npos) + Vec3(0, baseOffset, 0));
  // Marks this position as the agent's own, so the next PreStep does not detach over it.
  written_ = t.position();
  if (updateRotation) {
    Vec3 v = V(ag->vel);
    // Vertical speed on slopes must not count towards the heading or the speed test below.
    v.y = 0;
    // At a crawl the direction of the velocity is unsteady, so the object keeps the way it faces.
    if (glm::length(v) > 0.1f) {
      // Yaw is measured from +z towards +x: motion along +z gives 0 degrees and along +x gives 90.
      float target = glm::degrees(std::atan2(v.x, v.z));
      float current = t.eulerAngles().y;
      // The turn is capped per step: 120 degrees per second over 0.02 seconds allows 2.4 degrees.
      float turn =
          std::clamp(DeltaAngle(current, target), -angularSpeed * float(dt), angularSpeed * float(dt));
      // Pitch and roll are set to zero here, so a tilt given to the object is lost while it turns
      // with its motion.
      t.SetRotation(Euler(0, current + turn, 0));
    }
  }
}

// Only the settings are visited; destination, crowd slot and retry state belong to the running
// agent and are left out.
void NavMeshAgent::VisitFields(FieldVisitor& v) {
  v.Visit("speed", speed);
  v.Visit("angularSpeed", angularSpeed);
  v.Visit("acceleration", acceleration);
  v.Visit("stoppingDistance", stoppingDistance);
  v.Visit("radius", radius);
  v.Visit("height", height);
  v.Visit("baseOffset", baseOffset);
  v.Visit("autoBraking", autoBraking);
  v.Visit("isStopped", isStopped);
  v.Visit("updateRotation", updateRotation);
}

}  // namespace eng
