// The Recast pipeline: source geometry to Detour tile data, tiles baked in parallel.
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "nav_internal.h"

namespace eng {
namespace {

// Keeps the first error Recast reports (it only logs through its context).
class BakeContext : public rcContext {
 public:
  // The base class gets true to switch logging on, without which doLog would not be called; timing
  // is switched off as nothing reads it.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, std::size_t(len));
  }
};

// An obstacle's footprint on the ground plane and the height band it blocks.
struct Footprint {
  // y is left at 0 because Recast takes the blocked heights from hmin and hmax and reads only x
  // and z here.
  std::vector<float> verts;  // x, y, z per hull vertex
  float hmin = 0, hmax = 0;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Positive when o, a, b turn left, negative when they turn right and zero when they lie on one
// line. For (0,0), (1,0), (0,1) it gives 1.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Projects the box's eight corners onto the ground and wraps them in a convex outline, so a
// rotated or tilted box blocks its true shadow rather than its bounding rectangle.
Footprint MakeFootprint(const NavBox& box, float agentHeight) {
  Vec3 c[8];
  NavBoxCorners(box, c);
  std::vector<Vec2> pts;
  Footprint f;
  f.hmin = f.hmax = c[0].y;
  for (const Vec3& p : c) {
    pts.push_back({p.x, p.z});
    f.hmin = std::min(f.hmin, p.y);
    f.hmax = std::max(f.hmax, p.y);
  }
  // Ground whose clearance under the box is less than an agent's height is blocked too.
  f.hmin -= agentHeight;
  // Convex hull (monotone chain) of the projected corners.
  std::sort(pts.begin(), pts.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Holds the lower and upper chains one after the other, with room for every point in both; k is
  // the number in use.
  std::vector<Vec2> hull(pts.size() * 2);
  std::size_t k = 0;
  // Lower chain, left to right. Dropping turns of zero as well removes duplicates and points along
  // an edge: an upright box projects its corners in pairs, and the eight points come down to four.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, right to left. The limit t keeps this pass from popping points that belong to the
  // finished lower chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The upper chain ends on the point the lower one began with, so the repeat is cut off. A box
  // seen as a line or a point leaves fewer than three vertices, which BuildTile skips.
  hull.resize(k > 1 ? k - 1 : k);
  f.minX = f.maxX = hull.empty() ? box.center.x : hull[0].x;
  f.minZ = f.maxZ = hull.empty() ? box.center.z : hull[0].y;
  for (const Vec2& h : hull) {
    f.verts.insert(f.verts.end(), {h.x, 0.0f, h.y});
    f.minX = std::min(f.minX, h.x);
    f.maxX = std::max(f.maxX, h.x);
    f.minZ = std::min(f.minZ, h.y);
    f.maxZ = std::max(f.maxZ, h.y);
  }
  return f;
}

// Filled completely before the workers start and then only read, so they share it without a lock.
// The source and settings are borrowed and must outlive the bake.
struct Job {
  const NavMeshSource* source = nullptr;
  const NavBakeSettings* settings = nullptr;
  rcConfig cfg{};  // shared part of the per-tile config
  Vec3 bmin{0}, bmax{0};
  int tileCells = 0;
  int tilesX = 0, tilesZ = 0;
  std::vector<unsigned char> areas;           // per triangle: walkable or not
  std::vector<std::vector<int>> trisPerTile;  // triangle indices touching each tile
  std::vector<Footprint> footprints;
  std::vector<std::vector<int>> obstaclesPerTile;  // footprint indices touching each tile
};

// Ties a Recast allocation to its scope, so the many early returns in BuildTile release what was
// built so far. Copying is barred because two holders would free the same object twice.
template <class T, void (*FreeFn)(T*)>
struct RcHolder {
  T* p;
  explicit RcHolder(T* q) : p(q) {}
  ~RcHolder() { FreeFn(p); }
  RcHolder(const RcHolder&) = delete;
  RcHolder& operator=(const RcHolder&) = delete;
};

// Builds one tile; an empty result with no error means the tile has nothing walkable.
bool BuildTile(const Job& job, int tx, int tz, NavTileData& out, int& polys, std::string& error) {
  // Tiles are numbered row by row along x: with five tiles per row, tile (2,3) is number 17.
  const int tileIndex = tz * job.tilesX + tx;
  const std::vector<int>& tris = job.trisPerTile[std::size_t(tileIndex)];
  out.x = tx;
  out.z = tz;
  out.bytes.clear();
  polys = 0;
  if (tris.empty()) return true;

  BakeContext ctx;
  rcConfig cfg = job.cfg;
  // The heightfield covers the tile plus a border on each side, so that edges come out as they do
  // in the neighbouring tile. With 0.25 unit cells, 64 cells per tile and a border of 6, tile 1
  // spans 16 to 32 and its field 14.5 to 33.5, which is the 76 cells of cfg.width.
  const float tileWorld = float(job.tileCells) * cfg.cs;
  cfg.bmin[0] = job.bmin.x + float(tx) * tileWorld - float(cfg.borderSize) * cfg.cs;
  // Tiles divide only the ground plane; each one takes the full height of the source.
  cfg.bmin[1] = job.bmin.y;
  cfg.bmin[2] = job.bmin.z + float(tz) * tileWorld - float(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = job.bmin.x + float(tx + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;
  cfg.bmax[1] = job.bmax.y;
  cfg.bmax[2] = job.bmin.z + float(tz + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;

  // Returns false so that a step can fail in a single return statement, with the tile and Recast's
  // own message in the error.
  auto fail = [&](const char* step) {
    error = std::string("navmesh bake failed at ") + step + " (tile " + std::to_string(tx) + "," +
            std::to_string(tz) + ")" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return false;
  };

  RcHolder<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");

  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  tileTris.reserve(tris.size() * 3);
  tileAreas.reserve(tris.size());
  const std::vector<int>& all = job.source->triangles();
  for (int t : tris) {
    // The indices still refer to the whole source's vertices, which is why the full vertex array
    // goes to the rasterizer and none are copied per tile.
    tileTris.insert(tileTris.end(),
                    {all[std::size_t(t) * 3], all[std::size_t(t) * 3 + 1], all[std::size_t(t) * 3 + 2]});
    tileAreas.push_back(job.areas[std::size_t(t)]);
  }
  const std::vector<float>& verts = job.source->vertices();
  if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tileTris.data(), tileAreas.data(),
                            int(tileAreas.size()), *hf.p, cfg.walkableClimb))
    return fail("rasterize");

  // This filter can make spans walkable, such as low kerbs, while the next two take walkability
  // away at ledges and under low ceilings. Run later, it could bring back spans they had ruled
  // out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

  RcHolder<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p))
    return fail("compact heightfield");

  // Obstacles are cut before erosion so that agents keep their radius away from them too.
  for (int o : job.obstaclesPerTile[std::size_t(tileIndex)]) {
    const Footprint& f = job.footprints[std::size_t(o)];
    // Nine floats are three vertices, the fewest that enclose an area.
    if (f.verts.size() < 9) continue;
    rcMarkConvexPolyArea(&ctx, f.verts.data(), int(f.verts.size() / 3), f.hmin, f.hmax, RC_NULL_AREA, *chf.p);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return fail("erode");
  // The region step grows its regions from these distances, so the field has to exist first and be
  // built after erosion.
  if (!rcBuildDistanceField(&ctx, *chf.p)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions");

  RcHolder<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p))
    return fail("contours");
  // Everything may have been filtered or eroded away, which is a valid empty tile rather than a
  // failure.
  if (cset.p->nconts == 0) return true;

  RcHolder<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return fail("polygon mesh");
  RcHolder<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh.p))
    return fail("detail mesh");
  if (pmesh.p->npolys == 0) return true;
  // Vertex indices are 16 bits wide and 0xffff marks an unused one, so it cannot also number a
  // vertex.
  if (pmesh.p->nverts >= 0xffff)
    return fail("polygon mesh (too many vertices in one tile; use smaller tiles)");

  // Rasterized floors sit one cell height above the real surface (span tops round up);
  // lower the tile by that so agents stand on the ground rather than above it.
  for (int i = 0; i < dmesh.p->nverts; ++i) dmesh.p->verts[i * 3 + 1] -= cfg.ch;

  // Path queries choose polygons by flag, so one left at 0 is not matched by a filter that asks
  // for the walk flag.
  for (int i = 0; i < pmesh.p->npolys; ++i)
    pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;

  dtNavMeshCreateParams params;
  // Zeroing leaves the optional inputs that are not set below, such as off-mesh links, empty.
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = job.settings->agentHeight;
  params.walkableRadius = job.settings->agentRadius;
  params.walkableClimb = job.settings->agentMaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The polygon mesh's bounds are used because they leave out the border, while those in cfg
  // include it.
  rcVcopy(params.bmin, pmesh.p->bmin);
  rcVcopy(params.bmax, pmesh.p->bmax);
  // Polygon vertices are stored relative to bmin, so lowering the bounds moves them by the same
  // cell height as the detail vertices, which hold world positions.
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("detour tile data");
  // The block comes from Detour's allocator, so it is copied into the vector and handed back with
  // dtFree.
  out.bytes.assign(data, data + size);
  dtFree(data);
  polys = pmesh.p->npolys;
  return true;
}

}  // namespace

// Succeeds only with at least one tile that has polygons; every false return comes with a message
// in error. Earlier contents of out are discarded at the start, even if the bake then fails.
bool NavBakeTiles(const NavMeshSource& source, const NavBakeSettings& s, NavBakedMesh& out,
                  std::string& error) {
  out = NavBakedMesh{};
  if (source.empty()) {
    error = "navmesh bake failed: the source has no walkable geometry";
    return false;
  }
  // Both cell sizes are divisors further down. A radius of zero is accepted and simply erodes
  // nothing.
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentRadius < 0 || s.agentHeight <= 0) {
    error = "navmesh bake failed: cell size, cell height and agent height must be positive";
    return false;
  }

  Job job;
  job.source = &source;
  job.settings = &s;
  job.bmin = source.boundsMin();
  job.bmax = source.boundsMax();
  job.bmax.y += s.agentHeight;  // room above the highest floor

  rcConfig& cfg = job.cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding leans to the cautious side: height and radius go up, climb goes down. An agent 2 high
  // with 0.3 cells needs 7 clear cells, a climb of 0.4 becomes 1 cell, and a radius of 0.5 with
  // 0.2 cells becomes 3.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = int(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells and Recast wants its area, so 8 becomes 64.
  cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero turns height sampling off, which is how a distance under 0.9 cells is treated.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  // Erosion reaches walkableRadius cells inwards from the field's edge, so the border must be
  // wider than that to keep the false edge out of the tile; three more cells give a margin.
  cfg.borderSize = cfg.walkableRadius + 3;

  int gw = 0, gh = 0;
  rcCalcGridSize(&job.bmin.x, &job.bmax.x, cfg.cs, &gw, &gh);
  // A source that is very thin along one axis would round to zero cells and so to no tiles.
  gw = std::max(gw, 1);
  gh = std::max(gh, 1);
  if (s.tileSize > 0) {
    // tileSize is in world units: 16 with 0.25 cells gives 64 cells. Tiny sizes are raised to 16
    // cells.
    job.tileCells = std::max(16, int(s.tileSize / cfg.cs));
  } else {
    // Without a tile size, one square tile covers the longer side of the grid.
    job.tileCells = std::max(gw, gh);
  }
  // Rounds up so that the remainder gets a tile: 130 cells in tiles of 64 need (130 + 63) / 64 =
  // 3.
  job.tilesX = (gw + job.tileCells - 1) / job.tileCells;
  job.tilesZ = (gh + job.tileCells - 1) / job.tileCells;
  const int tileCount = job.tilesX * job.tilesZ;
  if (tileCount > (1 << 12)) {
    error = "navmesh bake failed: " + std::to_string(tileCount) + " tiles is too many; use larger tiles";
    return false;
  }
  cfg.tileSize = job.tileCells;
  cfg.width = job.tileCells + cfg.borderSize * 2;
  cfg.height = job.tileCells + cfg.borderSize * 2;

  // Which triangles are walkable, once for all tiles.
  const std::vector<float>& verts = source.vertices();
  const std::vector<int>& tris = source.triangles();
  const int nt = source.triangleCount();
  // Recast only writes to the triangles it finds walkable, so the rest must already hold 0, its
  // null area.
  job.areas.assign(std::size_t(nt), 0);
  {
    BakeContext ctx;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), int(verts.size() / 3), tris.data(),
                            nt, job.areas.data());
  }

  // Bucket triangles and obstacles by the tiles (with border) they touch.
  const float tileWorld = float(job.tileCells) * cfg.cs;
  const float border = float(cfg.borderSize) * cfg.cs;
  // Gives the inclusive range of tiles whose bordered field meets the rectangle. With 16 unit
  // tiles from 0 and a border of 1.5, x from 17 to 18 starts at floor(15.5 / 16) = 0 and ends at
  // 1, so it goes to both tiles. A rectangle wholly off the grid gives a first tile beyond the
  // last, and the loops add nothing.
  auto tileRange = [&](float minX, float maxX, float minZ, float maxZ, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::max(0, int(std::floor((minX - border - job.bmin.x) / tileWorld)));
    x1 = std::min(job.tilesX - 1, int(std::floor((maxX + border - job.bmin.x) / tileWorld)));
    z0 = std::max(0, int(std::floor((minZ - border - job.bmin.z) / tileWorld)));
    z1 = std::min(job.tilesZ - 1, int(std::floor((maxZ + border - job.bmin.z) / tileWorld)));
  };
  job.trisPerTile.assign(std::size_t(tileCount), {});
  for (int t = 0; t < nt; ++t) {
    const float* a = &verts[std::size_t(tris[std::size_t(t) * 3]) * 3];
    const float* b = &verts[std::size_t(tris[std::size_t(t) * 3 + 1]) * 3];
    const float* c = &verts[std::size_t(tris[std::size_t(t) * 3 + 2]) * 3];
    int x0, x1, z0, z1;
    // The test uses the triangle's bounding rectangle, so a slanted one may also be listed for
    // tiles it does not touch, which costs time but does not change the result.
    tileRange(std::min({a[0], b[0], c[0]}), std::max({a[0], b[0], c[0]}), std::min({a[2], b[2], c[2]}),
              std::max({a[2], b[2], c[2]}), x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) job.trisPerTile[std::size_t(z * job.tilesX + x)].push_back(t);
  }
  job.obstaclesPerTile.assign(std::size_t(tileCount), {});
  for (const NavBox& box : source.obstacles()) {
    job.footprints.push_back(MakeFootprint(box, s.agentHeight));
    // This reference holds only until the next push_back, so it must not be kept beyond this pass;
    // the tile lists store indices for the same reason.
    const Footprint& f = job.footprints.back();
    int x0, x1, z0, z1;
    tileRange(f.minX, f.maxX, f.minZ, f.maxZ, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        job.obstaclesPerTile[std::size_t(z * job.tilesX + x)].push_back(int(job.footprints.size()) - 1);
  }

  // Bake the tiles on a few worker threads.
  std::vector<NavTileData> results(static_cast<std::size_t>(tileCount));
  // Both result vectors get their full size up front, so each worker writes to its own elements
  // and nothing is moved while others are writing.
  std::vector<int> polyCounts(static_cast<std::size_t>(tileCount), 0);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  auto worker = [&] {
    for (;;) {
      // The atomic counter hands out each tile once, so fast workers take more tiles and no split
      // is needed beforehand.
      int i = next.fetch_add(1);
      // After a failure the workers finish the tile in hand and take no more.
      if (i >= tileCount || failed.load()) return;
      std::string err;
      if (!BuildTile(job, i % job.tilesX, i / job.tilesX, results[std::size_t(i)], polyCounts[std::size_t(i)],
                     err)) {
        std::lock_guard lock(errorMutex);
        // Only the first failure to get here sets the message; later ones leave it alone.
        if (!failed.exchange(true)) error = err;
        return;
      }
    }
  };
  // hardware_concurrency may return 0, which becomes 1. The limit of 8 applies to this automatic
  // choice and not to a thread count from the settings.
  int threads =
      s.threads > 0 ? s.threads : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  threads = std::min(threads, tileCount);
  if (threads <= 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so all must finish before the results
    // are read or the function returns.
    for (auto& t : pool) t.join();
  }
  if (failed) return false;

  out.origin = job.bmin;
  out.tileWorld = tileWorld;
  out.tilesX = job.tilesX;
  out.tilesZ = job.tilesZ;
  // Collected in tile order, so the output does not depend on which worker finished first.
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i].bytes.empty()) continue;
    out.polygons += polyCounts[i];
    out.tiles.push_back(std::move(results[i]));
  }
  if (out.tiles.empty()) {
    error = "navmesh bake failed: nothing is walkable (check slopes, obstacles and agent size)";
    return false;
  }
  return true;
}

}  // namespace eng
