// Baking and queries on the navigation mesh.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/navigation/nav_fixture.h"
#include "platform/storage/files.h"

namespace {

using eng::NavHit;
using eng::NavPath;
using eng::NavPathStatus;
using eng::Quat;
using eng::Vec3;
using navtest::NavWorld;

// A good bake comes first, because only then does the later hasMesh check prove that a failed bake
// takes the old mesh away.
TEST_F(NavWorld, EmptyGeometryFailsWithAClearErrorAndDropsTheOldMesh) {
  Bake(navtest::Ground());
  ASSERT_TRUE(nav.hasMesh());
  eng::Log::Clear();
  eng::NavBakeReport r = nav.Bake(eng::NavMeshSource{});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no walkable geometry"), std::string::npos) << r.error;
  EXPECT_TRUE(navtest::LoggedError("no walkable geometry"));
  EXPECT_FALSE(nav.hasMesh());
  NavHit hit;
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 5, hit));
}

// Triangles do exist here, so the bake gets past the empty-input error and has to report a
// different one.
TEST_F(NavWorld, GeometryWithNothingWalkableFails) {
  eng::NavMeshSource src;  // one vertical wall: too steep to stand on
  src.AddMesh({{0, 0, 0}, {0, 5, 0}, {10, 0, 0}, {10, 5, 0}}, {0, 1, 2, 2, 1, 3});
  eng::NavBakeReport r = nav.Bake(src);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("nothing is walkable"), std::string::npos) << r.error;
}

TEST_F(NavWorld, PathsAndRaycastsGoAroundTheWall) {
  Bake(navtest::GroundWithWall());

  NavPath path;
  ASSERT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  float maxAbsZ = 0;
  for (const Vec3& c : path.corners) maxAbsZ = std::max(maxAbsZ, std::abs(c.z));
  EXPECT_GE(maxAbsZ, 20.0f);            // round one end of the wall
  EXPECT_GT(path.Length(), 2 * 22.0f);  // two legs of about sqrt(10^2 + 20^2)
  EXPECT_NEAR(path.corners.back().x, 10, 0.01);

  NavHit hit;
  // Raycast returns true when something blocks the line. The line at z = 25 is 5 m past the wall's
  // end, so there it returns false and hit holds the end point instead.
  EXPECT_TRUE(nav.Raycast({-10, 0, 0}, {10, 0, 0}, hit));
  // Stopped by the wall face (x = -0.5) less the agent radius, give or take a cell.
  EXPECT_NEAR(hit.position.x, -1.0f, 0.5f);
  EXPECT_FALSE(nav.Raycast({-10, 0, 25}, {10, 0, 25}, hit));
  EXPECT_NEAR(hit.position.x, 10, 0.01);
}

TEST_F(NavWorld, SamplePositionFindsTheNearestPointWithinReach) {
  Bake(navtest::GroundWithWall());
  NavHit hit;
  // The walkable ground starts about 1 m from the wall's centre line: 0.5 m of wall plus the
  // agent's radius. A reach of 2 m gets there and 0.5 m does not.
  ASSERT_TRUE(nav.SamplePosition({0, 0, 5}, 2.0f, hit));  // inside the wall
  EXPECT_GE(std::abs(hit.position.x), 0.9f);
  EXPECT_NEAR(hit.position.z, 5, 0.3);
  EXPECT_NEAR(hit.distance, std::abs(hit.position.x), 0.05);
  EXPECT_FALSE(nav.SamplePosition({0, 0, 5}, 0.5f, hit));
  ASSERT_TRUE(nav.SamplePosition({10, 3, 10}, 4.0f, hit));  // above the ground
  EXPECT_NEAR(hit.position.y, 0, 0.25);
  EXPECT_FALSE(nav.SamplePosition({100, 0, 100}, 4.0f, hit));
}

TEST_F(NavWorld, ObstaclesBlockTheirRotatedFootprintAndHeadHeight) {
  struct Case {
    const char* what;
    Vec3 center, size;
    float yaw;
    Vec3 probe;  // on the ground, in the box's own frame
    bool walkable;
  };
  // The long boxes extend 5 m and 1 m either side of their centre, so a probe 4 m along is inside
  // and one 4 m beside is 3 m clear. The last two boxes have their undersides at 3 m and 1 m.
  const Case cases[] = {
      {"along the long side", {0, 1, 0}, {10, 2, 2}, 0, {4, 0, 0}, false},
      {"beside the box", {0, 1, 0}, {10, 2, 2}, 0, {0, 0, 4}, true},
      {"along a box turned 90 degrees", {0, 1, 0}, {10, 2, 2}, 90, {4, 0, 0}, false},
      {"beside a box turned 90 degrees", {0, 1, 0}, {10, 2, 2}, 90, {0, 0, 4}, true},
      {"along a box turned 45 degrees", {0, 1, 0}, {10, 2, 2}, 45, {4, 0, 0}, false},
      {"beside a box turned 45 degrees", {0, 1, 0}, {10, 2, 2}, 45, {0, 0, 4}, true},
      {"under a box higher than an agent", {0, 4, 0}, {6, 2, 6}, 0, {0, 0, 0}, true},
      {"under a box lower than an agent", {0, 2, 0}, {6, 2, 6}, 0, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    eng::NavMeshSource src = navtest::Ground();
    Quat rot = eng::Euler(0, c.yaw, 0);
    src.AddObstacle(c.center, rot, c.size);
    Bake(src);
    // Turning the probe with the box keeps its meaning. At 90 degrees (4, 0, 0) lands on the z
    // axis, which an unturned footprint would leave free, so ignoring the rotation fails the case.
    Vec3 probe = Vec3(c.center.x, 0, c.center.z) + rot * c.probe;
    NavHit hit;
    // The short reach keeps the query from finding free ground next to the box: a blocked probe is
    // at least 1 m from the nearest side.
    EXPECT_EQ(nav.SamplePosition(probe, 0.3f, hit), c.walkable) << c.what;
  }
}

TEST_F(NavWorld, HeightsFollowTheTerrain) {
  // The gradient is at most about 0.42 (3/8 in x and 2/11 in z), some 23 degrees, so the whole
  // surface is expected to be walkable.
  auto hills = [](float x, float z) { return 3.0f * std::sin(x / 8.0f) + 2.0f * std::cos(z / 11.0f); };
  Bake(navtest::Ground(60, 1, hills));
  for (Vec3 p : {Vec3(-20, 0, -10), Vec3(5, 0, 7), Vec3(17, 0, -23), Vec3(0, 0, 0)}) {
    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition({p.x, hills(p.x, p.z) + 1, p.z}, 3, hit));
    EXPECT_NEAR(hit.position.y, hills(p.x, p.z), 0.3) << p.x << "," << p.z;
  }
  NavPath path;
  // The ground at these two points is about 1.3 m below y = 0, so the path search has to bring its
  // end points onto the mesh.
  ASSERT_TRUE(nav.CalculatePath({-25, 0, -25}, {25, 0, 25}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
}

TEST_F(NavWorld, TiledAndSingleTileBakesGiveTheSamePaths) {
  float lengths[2];
  int tiles[2];
  const float tileSizes[2] = {0, 16};
  for (int i = 0; i < 2; ++i) {
    eng::NavBakeSettings s;
    s.tileSize = tileSizes[i];
    eng::NavBakeReport r = nav.Bake(navtest::GroundWithWall(), s);
    ASSERT_TRUE(r.ok) << r.error;
    tiles[i] = r.tiles;
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    lengths[i] = path.Length();
  }
  EXPECT_EQ(tiles[0], 1);
  EXPECT_GT(tiles[1], 4);
  EXPECT_NEAR(lengths[0], lengths[1], lengths[0] * 0.05f);
}

TEST_F(NavWorld, CacheFileIsReusedAndADamagedOneIsRebaked) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files. Clearing
  // the folder makes the first bake a sure miss.
  fs::path dir = fs::temp_directory_path() / ("nav_cache_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  eng::SetDataFolder(dir);
  eng::NavBakeSettings s;
  s.useCache = true;

  eng::NavBakeReport first = nav.Bake(navtest::GroundWithWall(), s);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_FALSE(first.fromCache);
  eng::NavBakeReport second = nav.Bake(navtest::GroundWithWall(), s);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.polygons, first.polygons);
  EXPECT_EQ(second.bytes, first.bytes);
  NavPath path;
  EXPECT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
  EXPECT_GT(path.Length(), 44.0f);

  // Other geometry misses the cache.
  eng::NavMeshSource other = navtest::Ground();
  EXPECT_FALSE(nav.Bake(other, s).fromCache);

  // Flip a byte in every cache file: the bake notices and starts over.
  for (auto& e : fs::directory_iterator(dir / "navmesh")) {
    // Opening for both reading and writing keeps the contents, so one byte is overwritten and the
    // length stays the same.
    std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    f.put('\x5a');
  }
  eng::NavBakeReport third = nav.Bake(navtest::GroundWithWall(), s);
  ASSERT_TRUE(third.ok) << third.error;
  EXPECT_FALSE(third.fromCache);
  EXPECT_EQ(third.polygons, first.polygons);

  // A whole file whose tiles Detour refuses (as one written by another Detour version): the
  // bake still ends with a mesh, baked afresh, and the file is replaced.
  for (auto& e : fs::directory_iterator(dir / "navmesh")) {
    std::string bytes;
    {
      // The inner block closes the reader before the same file is opened for writing.
      std::ifstream in(e.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 80u);
    bytes[64] ^= 0x40;  // the first tile's Detour version
    // This sum, xor then multiply for each byte but the last eight, has to match the one the cache
    // checks; otherwise the file would be refused as damaged and its tiles would never reach
    // Detour.
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
      h ^= static_cast<unsigned char>(bytes[i]);
      h *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &h, 8);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next bake reads them.
    std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << bytes;
  }
  eng::NavBakeReport fourth = nav.Bake(navtest::GroundWithWall(), s);
  ASSERT_TRUE(fourth.ok) << fourth.error;
  EXPECT_FALSE(fourth.fromCache);
  EXPECT_EQ(fourth.polygons, first.polygons);
  EXPECT_TRUE(nav.CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
  // A hit here shows that the fourth bake replaced the refused file.
  EXPECT_TRUE(nav.Bake(navtest::GroundWithWall(), s).fromCache);
  fs::remove_all(dir);
}

TEST_F(NavWorld, PolygonsCoverTheWalkableGroundAndShareTileBorders) {
  EXPECT_TRUE(nav.Polygons().polygons.empty());
  Bake(navtest::GroundWithWall());  // 60 m over 48 m tiles: four tiles
  eng::NavPolygons mesh = nav.Polygons();
  ASSERT_FALSE(mesh.polygons.empty());
  float area = 0;
  std::size_t corners = 0;
  for (const auto& poly : mesh.polygons) {
    ASSERT_GE(poly.size(), 3u);
    for (int i : poly) ASSERT_TRUE(i >= 0 && std::size_t(i) < mesh.vertices.size());
    corners += poly.size();
    Vec3 c(0);
    // Sums twice the area by the shoelace rule, positive for this winding. The unit square (0,0),
    // (0,1), (1,1), (1,0) in x, z gives 0 + 1 + 1 + 0 = 2, hence the halving after the loop.
    float signedArea = 0;
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const Vec3& a = mesh.vertices[poly[k]];
      const Vec3& b = mesh.vertices[poly[(k + 1) % poly.size()]];
      signedArea += a.z * b.x - a.x * b.z;  // wound clockwise seen from above
      c += a / float(poly.size());
    }
    EXPECT_GT(signedArea, 0) << "every polygon wound the same way";
    area += signedArea;
    EXPECT_FALSE(std::abs(c.x) < 0.5f && std::abs(c.z) < 20) << "a polygon on the wall at " << c.z;
  }
  area *= 0.5f;
  // The ground less the agent's radius (rounded out to whole cells) round the edge and the wall.
  const float expected = 59 * 59 - 2 * 41;
  EXPECT_NEAR(area, expected, 0.05f * expected);
  EXPECT_LT(mesh.vertices.size(), corners);  // shared, within and across tiles
}

}  // namespace

// The same point asked for again (every chaser asks for the player's) answers from memory, but
// never across a new mesh: a path from the point last asked for starts on the raised ground.
TEST_F(NavWorld, RepeatedPointsFollowARebakedMesh) {
  nav.placementExtents = nav.destinationExtents;  // so the start is asked as the end was
  Bake(navtest::Ground());
  const eng::Vec3 from{-20, 0, -20}, to{20, 0, 20};
  eng::NavPath first, again;
  ASSERT_TRUE(nav.CalculatePath(from, to, first));
  ASSERT_TRUE(nav.CalculatePath(to, from, again));
  ASSERT_FALSE(first.corners.empty());
  ASSERT_FALSE(again.corners.empty());
  EXPECT_EQ(again.corners.front(), first.corners.back());
  ASSERT_TRUE(nav.CalculatePath(from, to, first));
  Bake(navtest::Ground(60, 2, [](float, float) { return 1.0f; }));
  eng::NavPath raised;
  ASSERT_TRUE(nav.CalculatePath(to, from, raised));
  ASSERT_FALSE(raised.corners.empty());
  EXPECT_NEAR(raised.corners.front().y, first.corners.back().y + 1, 0.3f);
}
