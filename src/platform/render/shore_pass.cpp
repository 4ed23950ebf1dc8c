// The ground's heights as a texture, so the water can tell how deep it is over every pixel
// and thin out into a line of foam where it meets the bank.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer_impl.h"
#include "platform/visual/terrain_visual.h"

namespace eng {

void Renderer::Impl::UpdateGroundHeights() {
  TerrainVisual* t = scene.ground;
  if (!t || t->width < 2 || t->depth < 2 || t->heights.size() < std::size_t(t->width) * t->depth) {
    groundBase = -1000;  // nothing under the water: deep everywhere
    return;
  }
  // The ground moves only by translation in the scenes; its position places the map.
  Vec3 origin = t->transform().position();
  groundMap = Vec4(origin.x, origin.z, 1.f / (t->cellSize * float(t->width - 1)),
                   1.f / (t->cellSize * float(t->depth - 1)));
  groundBase = origin.y;
  std::uint64_t key = (t->InstanceId() << 20) ^ std::uint64_t(std::uint32_t(t->version));
  if (groundHeightsOf == key && groundHeights.id) return;
  groundHeightsOf = key;
  if (!groundHeights.id) glGenTextures(1, &groundHeights.id);
  groundHeights.width = t->width;
  groundHeights.height = t->depth;
  glBindTexture(GL_TEXTURE_2D, groundHeights.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Half floats filter everywhere (phones included); a centimetre is plenty for a shore.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, t->width, t->depth, 0, GL_RED, GL_FLOAT, t->heights.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace eng
