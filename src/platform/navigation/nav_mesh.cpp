/*
 * Bakes a walkable mesh from source geometry, answers point, path and ray queries on it, and moves
 * the registered agents over it. Bake fills one shared set of Detour objects (mesh, query, crowd),
 * from a cache file when one fits, then attaches the waiting agents. Without a successful bake the
 * queries report failure and Advance does nothing. Clear detaches the agents before the Detour
 * objects go, but keeps them registered for the next bake. The generation number changes with each
 * build or release, which outdates remembered answers.
 */
#include "platform/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "nav_internal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/storage/files.h"

namespace eng {
namespace {

constexpr int kQueryNodes = 4096;
// Size of the stack buffers for polygons and corners. A route through more polygons is cut off and
// reported as partial.
constexpr int kMaxPathPolys = 512;

// Smallest power of two not below v, and 1 for v up to 1: 5 gives 8, 8 stays 8.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds up, so it is exact only for powers of two, which is what NextPow2 hands it.
int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

std::filesystem::path CachePath(std::uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(key));
  return DataFolder() / "navmesh" / name;
}

// A Detour mesh holding the baked tiles: one tile slot per grid cell, poly bits whatever the
// tile bits leave. On failure nav is null and error says why.
bool BuildNavMesh(const NavBakedMesh& baked, dtNavMesh*& nav, std::size_t& bytes, std::string& error) {
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  dtVcopy(params.orig, NavPtr(baked.origin));
  params.tileWidth = baked.tileWorld;
  params.tileHeight = baked.tileWorld;
  // Tile and polygon numbers share 22 bits of Detour's 32-bit reference; Detour needs the other 10
  // for its salt. A 5 by 7 grid has 35 tiles, so 64 slots take 6 bits and leave 16, or 65536
  // polygons per tile.
  params.maxTiles = NextPow2(std::max(1, baked.tilesX * baked.tilesZ));
  params.maxPolys = 1 << (22 - Log2(params.maxTiles));
  // Freeing the mesh also frees the tiles it already took. The null matters: hasMesh tests this
  // pointer, and Bake may build into it a second time.
  auto fail = [&](std::string why) {
    if (nav) dtFreeNavMesh(nav);
    nav = nullptr;
    error = std::move(why);
    return false;
  };
  nav = dtAllocNavMesh();
  if (!nav || dtStatusFailed(nav->init(&params))) return fail("navmesh bake failed: Detour init");
  for (const NavTileData& t : baked.tiles) {
    // Must come from dtAlloc, since the mesh releases it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(t.bytes.size()), DT_ALLOC_PERM));
    if (!data) return fail("navmesh bake failed: out of memory");
    std::memcpy(data, t.bytes.data(), t.bytes.size());
    // DT_TILE_FREE_DATA hands the data to the mesh.
    if (dtStatusFailed(nav->addTile(data, int(t.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A refused tile still belongs to this function, and freeing the mesh would not release it.
      dtFree(data);
      return fail("navmesh bake failed: tile " + std::to_string(t.x) + "," + std::to_string(t.z) +
                  " was rejected");
    }
    bytes += t.bytes.size();
  }
  return true;
}

}  // namespace

// Frees the crowd and the query before the mesh they point into. The nulls make a repeated call
// harmless, such as the destructor's after Clear.
void NavMeshSystem::Impl::Free() {
  if (crowd) dtFreeCrowd(crowd);
  if (query) dtFreeNavMeshQuery(query);
  if (nav) dtFreeNavMesh(nav);
  crowd = nullptr;
  query = nullptr;
  nav = nullptr;
  ++generation;
}

dtPolyRef NavMeshSystem::Impl::Nearest(const Vec3& p, const Vec3& ext, Vec3& out) const {
  if (!query) return 0;
  // A remembered miss counts too: it returns 0 without searching again. In that case out holds no
  // usable point.
  if (last_.query == query && last_.generation == generation && last_.p == p && last_.ext == ext) {
    out = last_.out;
    return last_.ref;
  }
  dtPolyRef ref = 0;
  // Extents of (4, 2, 4) shrink to (1.5, 2, 1.5) for the first try. If they were already that
  // small, close equals ext and a second search could find nothing new.
  const Vec3 close = glm::min(ext, Vec3(1.5f, 3.0f, 1.5f));
  query->findNearestPoly(NavPtr(p), NavPtr(close), &filter, &ref, &out.x);
  if (!ref && close != ext) query->findNearestPoly(NavPtr(p), NavPtr(ext), &filter, &ref, &out.x);
  last_ = {generation, query, p, ext, out, ref};
  return ref;
}

float NavPath::Length() const {
  float len = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
  return len;
}

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// Agents may outlive the system, so their back pointers are cut here; impl_ frees the Detour
// objects afterwards.
NavMeshSystem::~NavMeshSystem() {
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
  }
  agents_.clear();
}

bool NavMeshSystem::hasMesh() const { return impl_->nav != nullptr; }

int NavMeshSystem::activeAgentCount() const {
  int n = 0;
  for (NavMeshAgent* a : agents_)
    if (a->attached()) ++n;
  return n;
}

// Passes false because the whole crowd is about to be freed, so slots need not be handed back one
// by one.
void NavMeshSystem::DetachAll() {
  for (NavMeshAgent* a : agents_) a->Detach(false);
}

void NavMeshSystem::AttachAll() {
  for (NavMeshAgent* a : agents_)
    if (!a->attached()) a->TryAttach();
}

void NavMeshSystem::Clear() {
  DetachAll();
  impl_->Free();
}

// The old mesh is dropped first, so a failed bake leaves no mesh at all rather than the previous
// one.
NavBakeReport NavMeshSystem::Bake(const NavMeshSource& source, const NavBakeSettings& settings) {
  auto t0 = std::chrono::steady_clock::now();
  NavBakeReport report;
  Clear();
  settings_ = settings;

  auto failWith = [&](std::string why) {
    impl_->Free();
    report.ok = false;
    report.error = std::move(why);
    Log::Error(report.error);
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return report;
  };

  NavBakedMesh baked;
  std::uint64_t key = 0;
  bool cached = false;
  // With caching off or an empty source the key stays 0, which also stops the save further down.
  if (settings.useCache && !source.empty()) {
    key = NavBakeKey(source, settings);
    if (auto bytes = ReadFileBytes(CachePath(key))) cached = NavDeserialize(*bytes, key, baked);
  }
  if (!cached) {
    std::string error;
    if (!NavBakeTiles(source, settings, baked, error)) return failWith(error);
  }

  std::string error;
  if (!BuildNavMesh(baked, impl_->nav, report.bytes, error)) {
    if (!cached) return failWith(error);
    // Tile data Detour refuses (a file from another Detour version): bake afresh.
    Log::Warning("navmesh cache file " + CachePath(key).string() + " was rejected; baking again");
    // Makes the fresh tiles overwrite the rejected file below, and the report say they did not
    // come from the cache.
    cached = false;
    // BuildNavMesh adds to this count, so tiles accepted before the failure would be counted
    // twice.
    report.bytes = 0;
    if (!NavBakeTiles(source, settings, baked, error)) return failWith(error);
    if (!BuildNavMesh(baked, impl_->nav, report.bytes, error)) return failWith(error);
  }
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->nav, kQueryNodes)))
    return failWith("navmesh bake failed: Detour query init");
  impl_->crowd = dtAllocCrowd();
  // Largest agent radius the crowd plans for: 0.5 gives 1.5, 1.0 gives 2.
  float crowdRadius = std::max(1.5f, settings.agentRadius * 2);
  if (!impl_->crowd || !impl_->crowd->init(std::max(1, maxAgents), crowdRadius, impl_->nav))
    return failWith("navmesh bake failed: Detour crowd init");
  // Avoidance quality levels; agents use the last (smoothest).
  const unsigned char levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 2}};
  for (int i = 0; i < 4; ++i) {
    // Starts from the crowd's own settings so that the weights not set here keep their defaults.
    dtObstacleAvoidanceParams p = *impl_->crowd->getObstacleAvoidanceParams(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = levels[i][0];
    p.adaptiveRings = levels[i][1];
    p.adaptiveDepth = levels[i][2];
    impl_->crowd->setObstacleAvoidanceParams(i, &p);
  }
  ++impl_->generation;

  // Saved only after Detour has accepted the tiles, so a mesh it refuses never reaches the cache.
  // A failed write does not fail the bake.
  if (settings.useCache && !cached && key != 0) WriteFileAtomic(CachePath(key), NavSerialize(baked, key));

  report.ok = true;
  report.fromCache = cached;
  report.tiles = int(baked.tiles.size());
  report.polygons = baked.polygons;
  AttachAll();
  report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

bool NavMeshSystem::SamplePosition(const Vec3& point, float maxDistance, NavHit& out) const {
  out = NavHit{};
  if (!impl_->query || maxDistance < 0) return false;
  const Vec3 ext(maxDistance, maxDistance, maxDistance);
  dtPolyRef ref = 0;
  Vec3 nearest;
  if (dtStatusFailed(
          impl_->query->findNearestPoly(NavPtr(point), NavPtr(ext), &impl_->filter, &ref, &nearest.x)) ||
      !ref)
    return false;
  float d = glm::distance(point, nearest);
  // The search box reaches further at its corners than maxDistance: with 1, a point 0.9 away in
  // both x and z lies inside it but is 1.27 away.
  if (d > maxDistance) return false;
  out.position = nearest;
  out.distance = d;
  // World up whatever the slope; the surface's real normal is not looked up.
  out.normal = Vec3(0, 1, 0);
  out.hit = true;
  return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it to get the corners. False leaves out empty; a partial path still returns true.
bool NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, NavPath& out) const {
  out = NavPath{};
  if (!impl_->query) return false;
  dtNavMeshQuery& q = *impl_->query;
  Vec3 pa, pb;
  dtPolyRef a = impl_->Nearest(from, placementExtents, pa);
  dtPolyRef b = impl_->Nearest(to, destinationExtents, pb);
  if (!a || !b) return false;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = q.findPath(a, b, &pa.x, &pb.x, &impl_->filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  Vec3 end = pb;
  bool partial = polys[npolys - 1] != b || dtStatusDetail(st, DT_PARTIAL_RESULT);
  // The search stopped short of the target's polygon, so the path ends at the point of the last
  // reached polygon closest to the target.
  if (polys[npolys - 1] != b) q.closestPointOnPoly(polys[npolys - 1], &pb.x, &end.x, nullptr);
  float pts[kMaxPathPolys * 3];
  int npts = 0;
  q.findStraightPath(&pa.x, &end.x, polys, npolys, pts, nullptr, nullptr, &npts, kMaxPathPolys, 0);
  for (int i = 0; i < npts; ++i) out.corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

NavPolygons NavMeshSystem::Polygons() const {
  NavPolygons out;
  const dtNavMesh* nav = impl_->nav;
  if (!nav) return out;
  // Tiles repeat their border vertices: one index per point, so neighbours share them.
  std::map<std::array<float, 3>, int> index;
  // Counts slots, not tiles; the unused ones have no header.
  for (int t = 0; t < nav->getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav->getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh links are stored as polygons too but have no area.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      std::vector<int> ids;
      for (int k = 0; k < poly.vertCount; ++k) {
        const float* v = &tile->verts[poly.verts[k] * 3];
        // Points match only when their coordinates are exactly equal. The offered index is the
        // next free one, so it holds only if the vertex is then appended.
        auto [it, fresh] = index.try_emplace({v[0], v[1], v[2]}, int(out.vertices.size()));
        if (fresh) out.vertices.emplace_back(v[0], v[1], v[2]);
        ids.push_back(it->second);
      }
      out.polygons.push_back(std::move(ids));
    }
  }
  return out;
}

// True means the way is blocked, false that the straight walk reaches to.
bool NavMeshSystem::Raycast(const Vec3& from, const Vec3& to, NavHit& out) const {
  out = NavHit{};
  if (!impl_->query) return false;
  dtNavMeshQuery& q = *impl_->query;
  Vec3 p;
  dtPolyRef start = impl_->Nearest(from, placementExtents, p);
  if (!start) {
    // Starting off the mesh counts as blocked at once.
    out.position = from;
    out.hit = true;
    return true;
  }
  float t = 0;
  Vec3 normal(0);
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  q.raycast(start, &p.x, NavPtr(to), &impl_->filter, &t, &normal.x, path, &npath, kMaxPathPolys);
  if (t >= 1.0f) {  // FLT_MAX when nothing was hit
    out.position = to;
    // Detour casts in the xz plane only, so the height comes from the last polygon crossed; if
    // that lookup fails, y stays as it was.
    if (npath > 0) q.getPolyHeight(path[npath - 1], NavPtr(to), &out.position.y);
    out.distance = glm::distance(p, to);
    out.hit = false;
    return false;
  }
  // t is the fraction of the way covered: from x 0 to x 10, a t of 0.25 puts the hit at x 2.5.
  out.position = p + (to - p) * t;
  if (npath > 0) q.getPolyHeight(path[npath - 1], NavPtr(out.position), &out.position.y);
  out.normal = normal;
  out.distance = glm::distance(p, out.position);
  out.hit = true;
  return true;
}

void NavMeshSystem::Register(NavMeshAgent* agent) {
  // A second entry would step the agent twice per frame.
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
  agent->system_ = this;
}

void NavMeshSystem::Unregister(NavMeshAgent* agent) {
  agent->Detach(true);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

// Lets agents turned away by a full crowd try again; those that failed for lack of mesh nearby
// keep their mark.
void NavMeshSystem::SlotFreed() {
  for (NavMeshAgent* a : agents_)
    if (a->waitingForSlot_) a->attachFailed_ = false;
}

void NavMeshSystem::Advance(double dt) {
  if (!impl_->crowd) return;
  // Runs even at dt 0, unlike the crowd update and PostStep. Indexing keeps the loop valid should
  // the list grow during a step.
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->PreStep(dt);
  if (dt <= 0) return;  // time scale 0: nobody moves
  // Long frames are cut into steps the avoidance handles well.
  int steps = std::max(1, int(std::ceil(dt / 0.05)));
  for (int s = 0; s < steps; ++s) impl_->crowd->update(float(dt / steps), nullptr);
  // Once per frame with the whole dt, after the last partial step.
  for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i]->PostStep(dt);
}

void NavMeshSystem::SceneUnloading() { Clear(); }

void NavMeshSystem::Shutdown() { Clear(); }

}  // namespace eng
