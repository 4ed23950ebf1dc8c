#pragma once
// The navigation service: bakes a navigation mesh from a NavMeshSource, answers queries on
// it and moves every NavMeshAgent over it on game time (a crowd, so agents avoid each other).
//
//   auto& nav = engine.Service<eng::NavMeshSystem>();
//   nav.Bake(source);                 // at scene build; agents attach themselves
//   agent->SetDestination(target);    // NavMeshAgent moves its object from then on
//
// The mesh and its agents belong to the scene: both go when the scene unloads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/navigation/nav_source.h"

namespace eng {

class Engine;
class NavMeshAgent;

struct NavBakeSettings {
  // The agent the mesh is made for (world units, degrees).
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // Voxel size: finer cells follow obstacles more closely and bake slower.
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  // Side of a tile in world units; tiles bake in parallel. 0 bakes one tile.
  float tileSize = 48.0f;
  float regionMinSize = 8;     // islands smaller than this many cells squared are dropped
  float regionMergeSize = 20;  // regions smaller than this many cells squared are merged
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6.0f;  // in cells
  float detailSampleMaxError = 1.0f;  // in cell heights
  int threads = 0;                    // 0: one per core, at most 8
  // Keep baked meshes in DataFolder()/navmesh, keyed by a hash of source and settings.
  bool useCache = false;
};

struct NavBakeReport {
  bool ok = false;
  std::string error;  // why the bake failed
  bool fromCache = false;
  double milliseconds = 0;
  int tiles = 0;
  int polygons = 0;
  std::size_t bytes = 0;  // navmesh data size
};

// A point on the mesh found by a query.
struct NavHit {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};  // raycasts: the normal of the edge that was hit
  float distance = 0;
  bool hit = false;
};

// The mesh's walkable polygons, for drawing the mesh or handing it to another tool. Vertices
// are shared between polygons (tiles included) where they sit at the same point.
struct NavPolygons {
  std::vector<Vec3> vertices;
  std::vector<std::vector<int>> polygons;  // convex, indices into vertices, wound as baked
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  std::vector<Vec3> corners;
  NavPathStatus status = NavPathStatus::Invalid;
  // Sum of the straight segments between corners.
  float Length() const;
};

class NavMeshSystem : public System {
 public:
  explicit NavMeshSystem(Engine& engine);
  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  // Builds the mesh (replacing the current one) and attaches every waiting agent. On failure
  // the report says why, the error is logged, and there is no mesh.
  NavBakeReport Bake(const NavMeshSource& source, const NavBakeSettings& settings = {});
  // Drops the mesh; agents stay registered and wait for the next one.
  void Clear();
  bool hasMesh() const;
  const NavBakeSettings& settings() const { return settings_; }

  // Nearest point on the mesh within maxDistance of point.
  bool SamplePosition(const Vec3& point, float maxDistance, NavHit& out) const;
  // A path over the mesh from the mesh point nearest `from` to the one nearest `to`.
  // Returns false when either end is off the mesh (status Invalid).
  bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& out) const;
  // Walks along the mesh surface from `from` towards `to`; true when an edge of the mesh
  // blocks the way, with the blocking point in out. False when `to` is reached.
  bool Raycast(const Vec3& from, const Vec3& to, NavHit& out) const;

  // Every walkable polygon of the current mesh (empty without one).
  NavPolygons Polygons() const;

  // How far around a point agents and destinations look for the mesh (half extents).
  Vec3 placementExtents{3.0f, 6.0f, 3.0f};
  Vec3 destinationExtents{6.0f, 30.0f, 6.0f};
  int maxAgents = 128;

  int agentCount() const { return int(agents_.size()); }
  // Agents currently moving in the crowd.
  int activeAgentCount() const;

  // System hooks.
  void Advance(double dt) override;
  void SceneUnloading() override;
  void Shutdown() override;
  int Order() const override { return 20; }

  // Internals shared with NavMeshAgent.
  struct Impl;
  Impl& impl() const { return *impl_; }
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  // A crowd slot came free: agents that found the crowd full try again.
  void SlotFreed();

 private:
  void AttachAll();
  void DetachAll();

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  NavBakeSettings settings_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace eng
