#pragma once
// Inside the renderer (not for other modules).
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_common.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/renderer.h"
#include "platform/render/scaled_target.h"
#include "platform/render/shadow_pass.h"
#include "platform/render/text_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/material.h"
#include "platform/visual/models.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/quality.h"

namespace eng {

class Camera;
class GameObject;
class ModelRenderer;
class TerrainVisual;
class VegetationGroup;
class ParticleEffect;
class ImpactMarks;
class Billboard;
class RenderSettings;

// Whether a camera's culling mask takes an object's layer.
inline bool InMaskLayer(int mask, int layer) {
  return layer < 0 || layer > 31 || ((unsigned(mask) >> unsigned(layer)) & 1u);
}

struct TextureLess {
  bool operator()(const Texture& a, const Texture& b) const;
};

// One vertex of sprites, glyphs, UI rectangles and effects.
struct SpriteVertex {
  Vec3 pos;
  Vec2 uv;
  Vec4 color;
  Vec4 shape;  // shape id, fill amount, fill origin, softness
};

enum class Blend { Alpha, Additive };

// A run of sprite quads sharing a texture and blend.
struct SpriteRun {
  GLuint texture;
  Blend blend;
  std::size_t first;  // vertex index
  std::size_t count;
};

// Collects quads and draws them in runs.
class SpriteBatch {
 public:
  void Clear() {
    verts.clear();
    runs.clear();
  }
  // Quad with corners in order bottom-left, top-left, top-right, bottom-right.
  void Quad(GLuint tex, Blend blend, const Vec3 c[4], const Vec2 uv0, const Vec2 uv1, const Vec4& color,
            const Vec4& shape);
  std::vector<SpriteVertex> verts;
  std::vector<SpriteRun> runs;
};

struct Frustum {
  Vec4 planes[6];
  void From(const Mat4& viewProj);
  bool Sphere(const Vec3& c, float r) const;
};

struct ViewInfo {
  const Camera* camera = nullptr;
  Mat4 view{1}, proj{1}, viewProj{1};
  Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Frustum frustum;
  int cullingMask = ~0;
  float pixelsPerUnitAtOne = 600;  // screen pixels of one unit seen one unit away
};

// How the lit shader treats a draw's surface.
enum class Surface { Plain, Ground, Creature, Plant, Water };

struct BatchKey {
  const Model* model;
  GLuint texture;
  Vec2 offset, scale;
  Vec3 emission;
  bool unlit, transparent;
  Surface surface = Surface::Plain;
  bool operator<(const BatchKey& o) const;
};

struct RiggedDraw {
  const Model* model;
  gl::Instance inst;
  GLuint texture;
  Vec2 offset, scale;
  Vec3 emission;
  bool unlit;
  JointMatrices joints;
};

struct Renderer::Impl {
  explicit Impl(Engine& e) : engine(e) {}
  Engine& engine;
  bool initialised = false, failed = false;
  int width = 0, height = 0;
  RenderStats stats;

  gl::Program sprite, scope;
  std::map<int, std::unique_ptr<gl::Program>> skies;  // by pattern, built when first drawn
  gl::Program* SkyProgram(int pattern);
  // The lit shader's variants (lit_programs.cpp), built when first drawn with: by surface,
  // shadow lookups and whether only depth is written (the shadow map).
  struct LitVariant {
    std::unique_ptr<gl::Program> program;
    int viewSerial = -1;  // the view whose uniforms it holds
  };
  std::map<int, LitVariant> lit;
  gl::Program* active = nullptr;
  bool depthOnly = false;
  int viewSerial = 0;
  ViewInfo litView;
  gl::Program* LitProgram(Surface s, bool textured = true);
  Surface surface = Surface::Plain;  // of the bound variant
  bool textured = true;
  void SetViewUniforms(gl::Program& p);
  gl::StreamBuffer instances, spriteStream;
  GLuint spriteVao = 0, emptyVao = 0;
  gl::Texture2D white;
  // Uploads of the run-time sprites, by name.
  struct SpriteImage {
    std::uint64_t serial = 0;
    gl::Texture2D texture;
  };
  std::unordered_map<std::string, SpriteImage> spriteImages;
  GLuint SpriteTexture(const std::string& name, const SpriteImages::Pixels& px);
  std::unordered_map<const Model*, std::unique_ptr<gl::GpuMesh>> modelMeshes;
  std::map<Texture, gl::Texture2D, TextureLess> textures;
  std::map<Texture, gl::Texture2D, TextureLess> groundTextures;  // with the fine grain baked in
  GLuint GroundTextureFor(const Texture& t);

  struct TerrainChunk {
    int x0, z0, x1, z1;
    std::unique_ptr<gl::GpuMesh> mesh[3];  // sample steps 1, 2 and 4, built when first needed
    long triangles[3] = {0, 0, 0};
    Bounds bounds;
  };
  struct TerrainCache {
    int version = -1;
    std::string environment;
    std::vector<TerrainChunk> chunks;
  };
  std::unordered_map<std::uint64_t, TerrainCache> terrains;
  struct PlantCache {
    int version = -1;
    int terrainVersion = -1;
    Vec3 position{0};
    std::vector<const Model*> models;
    std::vector<std::string> kinds;
    std::vector<std::vector<gl::Instance>> byKind;
    std::vector<std::vector<Vec4>> spheres;  // centre + radius per instance
  };
  std::unordered_map<std::uint64_t, PlantCache> plants;

  std::unique_ptr<GlyphAtlas> atlas;
  std::vector<gl::Texture2D> atlasPages;

  // What the scene holds this frame (gathered once, used by every camera).
  struct SceneLists {
    std::vector<ModelRenderer*> models;
    std::vector<TerrainVisual*> terrains;
    std::vector<VegetationGroup*> plants;
    std::vector<ParticleEffect*> effects;
    std::vector<Billboard*> labels;
    RenderSettings* settings = nullptr;
    TerrainVisual* ground = nullptr;  // the first terrain: shadows and plants stand on it
  } scene;
  void GatherScene();

  // Per-frame scratch.
  std::map<BatchKey, std::vector<gl::Instance>> batches;
  std::vector<RiggedDraw> rigged;
  std::unordered_map<const ModelRenderer*, JointMatrices> poses;  // this frame's
  SpriteBatch sprites;

  // Environment of this frame (light colours linear, fog as shown).
  Vec3 lightDir{0, -1, 0}, lightColor{1}, skyColor{1}, skyAmbient{0.2f}, groundAmbient{0.1f}, rimColor{0};
  Vec3 rockColor{0.5f};
  Vec3 fogColor{0.7f};
  float fogDensity = 0, exposure = 1;
  double seconds = 0;  // for the wind

  // Quality, the sun's shadow map and the scaled 3-D view.
  QualityLevel quality = QualityLevel::Medium;
  bool dynamicResolution = false;
  float fixedScale = 1;  // the view's scale while the dynamic one is off
  ResolutionScaler scaler;
  ScaledTarget scaled;
  ShadowMap shadowMap;
  ShadowView shadowView;
  bool shadowsOn = false;
  bool shadowMapFresh = false;  // holds this scene's casters under the current light
  int shadowAge = 0;            // frames since it was drawn
  Vec3 shadowLight{0};
  static constexpr int kDetailSize = 256;
  gl::Texture2D detail;
  // The ground's heights for the water's shore (shore_pass.cpp): rebuilt with the ground.
  gl::Texture2D groundHeights;
  std::uint64_t groundHeightsOf = 0;  // terrain instance and version it holds
  Vec4 groundMap{0, 0, 0, 0};         // world x, z of the first sample; 1 / metres across
  float groundBase = -1000;           // world height of the heights' zero (no ground: all deep)
  void UpdateGroundHeights();
  std::vector<std::uint8_t> detailNoise;  // the detail texture's pixels
  double lastFrameAt = 0;
  bool trimAfterLoad = false;  // a scene was just built: return its scratch memory
  void ReadEnvironment();
  void DrawShadowMap(const ViewInfo& eye);
  ViewInfo ViewFor(const Camera& cam, GLint viewport[4]) const;
  void SetSurface(Surface s);
  bool heldSheen = false;  // drawing for a camera over the view: plain surfaces shine more

  bool Init();
  void Release();
  void Frame();
  void DrawCamera(const Camera& cam, bool first);
  void DrawSky(const ViewInfo& v);
  void CollectModels(const ViewInfo& v);
  void CollectPlants(const ViewInfo& v);
  void CollectGrass(const ViewInfo& v);  // grass_pass.cpp
  void DrawTerrains(const ViewInfo& v);
  void DrawBatches(const ViewInfo& v, bool transparent);
  void DrawRigged(const ViewInfo& v);
  void CollectShadowsAndEffects(const ViewInfo& v);
  void CollectBillboards(const ViewInfo& v);
  void FlushSprites(const Mat4& mvp, bool depthTest);

  gl::GpuMesh& MeshFor(const Model& m);
  GLuint TextureFor(const Texture& t);
  GLuint AtlasPage(int page);
  void UploadAtlas();
  void SetMeshUniforms(const ViewInfo& v);
  bool Fogged(const ViewInfo& v, const Vec3& c, float r) const;
  int PickLod(const ViewInfo& v, const Vec3& c, float r) const;
  void UseMaterial(GLuint tex, Vec2 offset, Vec2 scale, Vec3 emission, bool unlit);

  // UI and overlays (ui_pass.cpp).
  void DrawScopes();
  void DrawScreenUi(const std::vector<UiDrawItem>& items);
  void CollectWorldUi(const ViewInfo& v, const std::vector<UiDrawItem>& items);
  void UiItem(const UiDrawItem& item, bool world);
  // Lays a text out and adds its glyph quads; the box is in local units mapped through the
  // origin (top-left) and the right/down unit vectors.
  void TextQuads(std::u32string_view text, float fontSize, float pixelsPerUnit, float boxW, float boxH,
                 int hAlign, int vAlign, bool wrap, bool truncate, bool bestFit, int minSize, int maxSize,
                 float lineSpacing, int style, const Vec3& origin, const Vec3& right, const Vec3& down,
                 const Vec4& color);
  void GlyphQuads(const TextLayout& lay, const Vec3& origin, const Vec3& right, const Vec3& down,
                  const Vec4& color);
  std::vector<UiDrawItem> uiItems;

  // Transient point lights and what shots leave behind (effects_pass.cpp).
  static constexpr int kMaxPointLights = 4;
  std::array<Vec4, kMaxPointLights> pointPos{};    // position, range
  std::array<Vec3, kMaxPointLights> pointColor{};  // colour x brightness now
  int pointCount = 0;
  std::vector<ImpactMarks*> marks;
  std::vector<Particle> markSprites;  // reused: no allocation once grown
  void GatherTransients();
  void SetPointLights(gl::Program& p);  // on a lit variant
  void CollectImpactMarks(const ViewInfo& v);
};

}  // namespace eng
