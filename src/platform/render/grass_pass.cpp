// Grass tufts around the eye on grassy ground: placed on a world-fixed grid (so they stay put
// as the player walks), shrinking to nothing towards the edge of the patch, drawn as one
// instanced batch that sways with the other plants.
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer_impl.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/environment.h"
#include "platform/visual/models.h"
#include "platform/visual/terrain_visual.h"

namespace eng {

namespace {

constexpr float kRadius = 18;      // metres around the eye
constexpr float kCell = 1.0f;      // one tuft per cell
constexpr float kSteepest = 0.8f;  // lowest normal.y that holds grass

float Hash(int x, int z, std::uint32_t salt) {
  std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(z) * 19349663u ^ salt * 83492791u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

}  // namespace

void Renderer::Impl::CollectGrass(const ViewInfo& v) {
  TerrainVisual* t = scene.ground;
  if (!QualityFor(quality).grass || !t || !InMaskLayer(v.cullingMask, t->gameObject()->layer)) return;
  const EnvironmentLook& look = GetEnvironment(t->environment);
  if (look.groundTexture.pattern != "grass") return;
  const Model& tuft = GetModel("grass");
  if (tuft.mesh.empty()) return;
  Mat4 toWorld = t->transform().LocalToWorld(), toLocal = t->transform().WorldToLocal();
  Vec3 eye = Vec3(toLocal * Vec4(v.position, 1));
  Vec4 tint = look.plantTint;
  std::vector<gl::Instance>* out = nullptr;
  int c0x = int(std::floor((eye.x - kRadius) / kCell)), c1x = int(std::floor((eye.x + kRadius) / kCell));
  int c0z = int(std::floor((eye.z - kRadius) / kCell)), c1z = int(std::floor((eye.z + kRadius) / kCell));
  for (int cz = c0z; cz <= c1z; ++cz)
    for (int cx = c0x; cx <= c1x; ++cx) {
      float lx = (float(cx) + Hash(cx, cz, 1)) * kCell, lz = (float(cz) + Hash(cx, cz, 2)) * kCell;
      float dx = lx - eye.x, dz = lz - eye.z;
      float dist = std::sqrt(dx * dx + dz * dz);
      if (dist > kRadius || !t->Contains(lx, lz)) continue;
      if (t->NormalAt(lx, lz).y < kSteepest) continue;
      Vec3 p = Vec3(toWorld * Vec4(lx, t->HeightAt(lx, lz), lz, 1));
      float fade = std::clamp((kRadius - dist) / (kRadius * 0.4f), 0.f, 1.f);
      float size = (0.3f + 0.3f * Hash(cx, cz, 3)) * fade;
      if (size < 0.05f || !v.frustum.Sphere(p, size)) continue;
      float turn = Hash(cx, cz, 4) * 6.2831853f;
      Mat4 m = glm::translate(Mat4(1), p) * glm::rotate(Mat4(1), turn, Vec3(0, 1, 0)) *
               glm::scale(Mat4(1), Vec3(size));
      if (!out) out = &batches[{&tuft, 0, Vec2(0), Vec2(1), Vec3(0), false, false, Surface::Plant}];
      out->push_back({m, tint});
      ++stats.plants;
    }
}

}  // namespace eng
