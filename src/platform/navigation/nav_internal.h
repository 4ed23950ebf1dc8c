#pragma once
// Detour objects behind NavMeshSystem and the bake pipeline; only navigation/*.cpp include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace eng {

// Poly flag every walkable polygon carries (Detour's default filter rejects flag 0).
inline constexpr unsigned short kNavWalkFlag = 1;

struct NavMeshSystem::Impl {
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  // Bumped whenever the crowd is rebuilt or dropped, so agents notice their slot is gone.
  std::uint64_t generation = 1;

  ~Impl() { Free(); }
  void Free();
  // The mesh point nearest p within half extents ext (0 when none). Looks close by first:
  // a big box over a detailed mesh costs much more.
  dtPolyRef Nearest(const Vec3& p, const Vec3& ext, Vec3& out) const;

 private:
  // The last answer: every chaser asks for the player's point in the same frame.
  struct NearestAnswer {
    std::uint64_t generation = 0;
    const dtNavMeshQuery* query = nullptr;
    Vec3 p{0}, ext{0}, out{0};
    dtPolyRef ref = 0;
  };
  mutable NearestAnswer last_;
};

// One baked tile, as Detour tile data.
struct NavTileData {
  int x = 0, z = 0;
  std::vector<unsigned char> bytes;
};

// The result of running Recast over a source: tiles ready for a dtNavMesh.
struct NavBakedMesh {
  Vec3 origin{0, 0, 0};
  float tileWorld = 0;  // side of a tile in world units
  int tilesX = 0, tilesZ = 0;
  int polygons = 0;
  std::vector<NavTileData> tiles;
};

// Runs the Recast pipeline; false with a reason when it fails.
bool NavBakeTiles(const NavMeshSource& source, const NavBakeSettings& settings, NavBakedMesh& out,
                  std::string& error);

// The cache key of a source baked with settings.
std::uint64_t NavBakeKey(const NavMeshSource& source, const NavBakeSettings& settings);
// A baked mesh as bytes and back (the cache file format).
std::string NavSerialize(const NavBakedMesh& mesh, std::uint64_t key);
bool NavDeserialize(const std::string& bytes, std::uint64_t key, NavBakedMesh& out);

inline const float* NavPtr(const Vec3& v) { return &v.x; }

}  // namespace eng
