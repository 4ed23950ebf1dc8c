// Baked meshes as cache files: a small header, then each tile's Detour data.
#include <cstring>

#include "nav_internal.h"

namespace eng {
namespace {

constexpr char kMagic[4] = {'P', 'N', 'A', 'V'};
// Goes into both the header and the cache key, so raising it changes the file name and also makes
// the header check refuse files written before.
constexpr std::uint32_t kVersion = 1;

// Appends the raw bytes of v in the machine's own byte order. The width follows the argument's
// type, which is why callers cast ints to fixed-width types first.
template <class T>
void Put(std::string& s, const T& v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Holds a reference, so the string must outlive the reader. pos never passes the end, which keeps
// the unsigned subtraction in Get from wrapping; a failed Get changes neither v nor pos.
struct Reader {
  const std::string& s;
  std::size_t pos = 0;
  template <class T>
  bool Get(T& v) {
    if (s.size() - pos < sizeof v) return false;
    std::memcpy(&v, s.data() + pos, sizeof v);
    pos += sizeof v;
    return true;
  }
};

// Mixes one byte at a time, xor then multiply, so the order of bytes matters as well as their
// values.
std::uint64_t Checksum(const char* data, std::size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// Folds the bytes of these settings into the source's hash. threads and useCache are left out, so
// bakes differing only in those share one file; a setting that shapes the mesh must be listed
// here, or a stale file would match.
std::uint64_t NavBakeKey(const NavMeshSource& source, const NavBakeSettings& s) {
  std::uint64_t h = source.Hash();
  const float f[] = {s.agentRadius,
                     s.agentHeight,
                     s.agentMaxClimb,
                     s.agentMaxSlope,
                     s.cellSize,
                     s.cellHeight,
                     s.tileSize,
                     s.regionMinSize,
                     s.regionMergeSize,
                     s.edgeMaxLength,
                     s.edgeMaxError,
                     s.detailSampleDistance,
                     s.detailSampleMaxError,
                     float(kVersion)};
  auto* p = reinterpret_cast<const unsigned char*>(f);
  for (std::size_t i = 0; i < sizeof f; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Field order and widths must mirror NavDeserialize. The header takes 48 bytes and each tile adds
// 12 plus its data, so one tile of 100 bytes gives 48 + 112 + 8 for the checksum = 168.
std::string NavSerialize(const NavBakedMesh& m, std::uint64_t key) {
  std::string s;
  s.append(kMagic, 4);
  Put(s, kVersion);
  Put(s, key);
  Put(s, m.origin.x);
  Put(s, m.origin.y);
  Put(s, m.origin.z);
  Put(s, m.tileWorld);
  Put(s, std::int32_t(m.tilesX));
  Put(s, std::int32_t(m.tilesZ));
  Put(s, std::int32_t(m.polygons));
  Put(s, std::int32_t(m.tiles.size()));
  for (const NavTileData& t : m.tiles) {
    Put(s, std::int32_t(t.x));
    Put(s, std::int32_t(t.z));
    Put(s, std::uint32_t(t.bytes.size()));
    s.append(reinterpret_cast<const char*>(t.bytes.data()), t.bytes.size());
  }
  // A damaged file must never reach Detour, which trusts tile data.
  Put(s, Checksum(s.data(), s.size()));
  return s;
}

// On false, out may be partly filled and must not be used as a mesh.
bool NavDeserialize(const std::string& bytes, std::uint64_t key, NavBakedMesh& out) {
  out = NavBakedMesh{};
  constexpr std::size_t kSum = sizeof(std::uint64_t);
  if (bytes.size() < 4 + kSum || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
  std::uint64_t sum = 0;
  std::memcpy(&sum, bytes.data() + bytes.size() - kSum, kSum);
  if (sum != Checksum(bytes.data(), bytes.size() - kSum)) return false;
  const std::string body = bytes.substr(0, bytes.size() - kSum);
  Reader r{body, 4};
  std::uint32_t version = 0;
  std::uint64_t storedKey = 0;
  std::int32_t tx = 0, tz = 0, polys = 0, count = 0;
  if (!r.Get(version) || version != kVersion || !r.Get(storedKey) || storedKey != key) return false;
  if (!r.Get(out.origin.x) || !r.Get(out.origin.y) || !r.Get(out.origin.z) || !r.Get(out.tileWorld))
    return false;
  if (!r.Get(tx) || !r.Get(tz) || !r.Get(polys) || !r.Get(count)) return false;
  // The negated comparison also refuses a NaN tile size, which a plain <= 0 test would let
  // through.
  if (tx <= 0 || tz <= 0 || count <= 0 || count > tx * tz || !(out.tileWorld > 0)) return false;
  out.tilesX = tx;
  out.tilesZ = tz;
  out.polygons = polys;
  for (std::int32_t i = 0; i < count; ++i) {
    NavTileData t;
    std::int32_t x = 0, z = 0;
    std::uint32_t size = 0;
    if (!r.Get(x) || !r.Get(z) || !r.Get(size)) return false;
    // Compares against the bytes left instead of adding size to pos, so a huge size cannot wrap
    // past the check.
    if (x < 0 || x >= tx || z < 0 || z >= tz || size == 0 || body.size() - r.pos < size) return false;
    t.x = x;
    t.z = z;
    t.bytes.assign(body.begin() + std::ptrdiff_t(r.pos), body.begin() + std::ptrdiff_t(r.pos + size));
    r.pos += size;
    out.tiles.push_back(std::move(t));
  }
  // Leftover bytes after the last tile mean the counts and the data disagree, so the file is
  // refused.
  return r.pos == body.size();
}

}  // namespace eng
