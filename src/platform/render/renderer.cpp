/*
 * Turns the scene's components into OpenGL draw calls, with the context current on the calling
 * thread. The first frame builds the shaders and base textures; after that Frame gathers scene
 * lists, sorts the cameras, draws the 3-D views at a scaled size and lays the UI over them at full
 * size. For each camera the Collect methods fill the shared lists batches, rigged and sprites,
 * which the Draw methods and FlushSprites then consume, so those lists hold one camera's data at a
 * time. Terrain chunks, plant scatter, meshes and generated textures are cached across frames; a
 * version change rebuilds the first two, and SceneUnloading or Release drops them.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <tuple>

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/lit_shaders.h"
#include "platform/render/renderer_impl.h"
#include "platform/render/shaders.h"
#include "platform/render/terrain_material.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/billboard.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"
#include "platform/visual/utf8.h"
#include "platform/visual/vegetation_group.h"

namespace eng {

namespace {

constexpr int kChunkCells = 16;  // 32 m: the levels of detail follow the eye closely

bool InMask(int mask, int layer) { return InMaskLayer(mask, layer); }

// The columns of the upper 3x3 are the scaled axes, so their longest length bounds any stretch.
// Scales of 1, 3 and 2 give 3, and a bounding sphere multiplied by that still encloses the mesh.
float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// An unknown or empty name falls through to 0, the variant that Init builds up front.
int SkyPattern(const std::string& p) {
  if (p == "sun") return 1;
  if (p == "stars") return 2;
  if (p == "clouds") return 3;
  if (p == "overcast") return 4;
  return 0;
}

}  // namespace

// ---- small helpers ---------------------------------------------------------------------------

bool TextureLess::operator()(const Texture& a, const Texture& b) const {
  // Both ties must list the same fields in the same order. Textures that compare equal share one
  // generated image in the caches, so a field that changes the image has to take part here.
  return std::tie(a.pattern, a.colorA.r, a.colorA.g, a.colorA.b, a.colorA.a, a.colorB.r, a.colorB.g,
                  a.colorB.b, a.colorB.a, a.scale,
                  a.seed) < std::tie(b.pattern, b.colorA.r, b.colorA.g, b.colorA.b, b.colorA.a, b.colorB.r,
                                     b.colorB.g, b.colorB.b, b.colorB.a, b.scale, b.seed);
}

// Draws share a batch only when all of these agree. The per-instance matrix and tint are left out
// on purpose: they travel in the instance data and do not split a batch.
bool BatchKey::operator<(const BatchKey& o) const {
  return std::tie(model, texture, offset.x, offset.y, scale.x, scale.y, emission.x, emission.y, emission.z,
                  unlit, transparent, surface) < std::tie(o.model, o.texture, o.offset.x, o.offset.y,
                                                          o.scale.x, o.scale.y, o.emission.x, o.emission.y,
                                                          o.emission.z, o.unlit, o.transparent, o.surface);
}

// Corners come in the order bottom-left, top-left, top-right, bottom-right. Quads are kept in the
// order of the calls, which is also the order they blend in.
void SpriteBatch::Quad(GLuint tex, Blend blend, const Vec3 c[4], const Vec2 uv0, const Vec2 uv1,
                       const Vec4& color, const Vec4& shape) {
  // Only the last run can be extended, so merging never reorders quads. Textures A, A, B, A give
  // three runs of 12, 6 and 6 vertices.
  if (runs.empty() || runs.back().texture != tex || runs.back().blend != blend)
    runs.push_back({tex, blend, verts.size(), 0});
  // Two triangles: BL TL TR, BL TR BR. uv0 is the bottom-left texel, uv1 the top-right.
  SpriteVertex v[4] = {{c[0], {uv0.x, uv0.y}, color, shape},
                       {c[1], {uv0.x, uv1.y}, color, shape},
                       {c[2], {uv1.x, uv1.y}, color, shape},
                       {c[3], {uv1.x, uv0.y}, color, shape}};
  for (int i : {0, 1, 2, 0, 2, 3}) verts.push_back(v[i]);
  runs.back().count += 6;
}

// A point is inside the clip volume when -w <= x, y, z <= w. Each inequality becomes one plane, a
// sum or difference of matrix rows, with its normal pointing inwards. The near plane r3 + r2
// assumes clip depth from -1 to 1, as perspectiveLH_NO in ViewFor produces.
void Frustum::From(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Dividing by the length of the normal makes dot + w a true distance, which Sphere needs to
  // compare with a radius. The floor avoids a division by zero.
  for (auto& p : planes) p /= std::max(1e-6f, glm::length(Vec3(p)));
}

// Rejects a sphere only when it lies wholly behind one plane. Near a corner a sphere outside the
// view may still pass, which costs a draw but never drops something visible.
bool Frustum::Sphere(const Vec3& c, float r) const {
  for (const auto& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

// ---- the system --------------------------------------------------------------------------------

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
Renderer::~Renderer() {
  // GL objects die with the context; releasing them needs it current.
  if (SDL_GL_GetCurrentContext()) impl_->Release();
}

void Renderer::Render() {
  if (!SDL_GL_GetCurrentContext()) return;
  DrawFrame();
}

// A failed Init sets failed, so later frames return at once instead of building the shaders and
// logging the error again.
void Renderer::DrawFrame() {
  if (impl_->failed) return;
  if (!impl_->initialised && !impl_->Init()) return;
  impl_->Frame();
}

void Renderer::SceneUnloading() {
  if (!SDL_GL_GetCurrentContext()) return;
  // Shader builds and the scene before leave freed pages behind; hand them back before the
  // next scene is built, and once more on its first frame (the build's own scratch), so
  // changing levels does not grow a windowed game.
  malloc_trim(0);
  impl_->trimAfterLoad = true;
  // These caches are keyed by the instance ids of scene objects, so they go with the scene. Meshes
  // and textures, keyed by model and by texture description, stay for the next one.
  impl_->terrains.clear();
  impl_->plants.clear();
  impl_->shadowMapFresh = false;
  impl_->groundHeightsOf = 0;
}

void Renderer::Shutdown() {
  if (SDL_GL_GetCurrentContext()) impl_->Release();
}

// A size of zero or less makes the next Frame read the current GL viewport and keep that size.
void Renderer::SetViewportSize(int w, int h) {
  impl_->width = w;
  impl_->height = h;
}

// Stays false until the first drawn frame has run Init with success.
bool Renderer::ready() const { return impl_->initialised && !impl_->failed; }
void Renderer::SetQuality(QualityLevel level) { impl_->quality = level; }
QualityLevel Renderer::quality() const { return impl_->quality; }
// While this is off, Frame uses the fixed scale. The scaler is reset on either switch, so it does
// not carry on from frame times measured before it.
void Renderer::SetDynamicResolution(bool on) {
  impl_->dynamicResolution = on;
  impl_->scaler.Reset();
}
void Renderer::SetFixedScale(float scale) { impl_->fixedScale = std::clamp(scale, 0.1f, 1.f); }
const RenderStats& Renderer::stats() const { return impl_->stats; }

// Created on demand so that text can be laid out before the first frame; Init keeps an atlas that
// already exists.
GlyphAtlas& Renderer::atlas() {
  if (!impl_->atlas) impl_->atlas = std::make_unique<GlyphAtlas>();
  return *impl_->atlas;
}

// ---- set-up -------------------------------------------------------------------------------------

bool Renderer::Impl::Init() {
  // These four programs are the minimum for drawing, and one failure turns the renderer off. The
  // other sky patterns are compiled when first asked for.
  bool ok = LitProgram(Surface::Plain) && SkyProgram(0) &&
            sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) &&
            scope.Build("scope", shaders::kScopeVertex, shaders::kScopeFragment);
  if (!ok) {
    failed = true;
    Log::Error("renderer: shaders did not build; nothing will be drawn");
    return false;
  }
  // The sky triangle reads no vertex buffer, but a core profile still needs a vertex array bound
  // to draw.
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &spriteVao);
  std::uint8_t px[4] = {255, 255, 255, 255};
  // One white texel is bound wherever a draw has no texture, so a multiply by the texture leaves
  // the colour as it was.
  white.Create(1, 1, GL_RGBA8, GL_RGBA, px, false, true);
  detailNoise = TerrainDetailNoise(kDetailSize, 11);
  // One-byte texels make rows whose length need not be a multiple of four, GL's default row
  // alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  detail.Create(kDetailSize, kDetailSize, GL_R8, GL_RED, detailNoise.data(), true, true);
  if (!atlas) atlas = std::make_unique<GlyphAtlas>();
  initialised = true;
  return true;
}

// Takes the renderer back to its state before Init, so a later frame can build everything anew.
// Callers check that a context is current first. The atlas object keeps its pixels while its GL
// pages go; AtlasPage uploads them again from there.
void Renderer::Impl::Release() {
  modelMeshes.clear();
  lit.clear();
  skies.clear();
  active = nullptr;
  terrains.clear();
  plants.clear();
  for (auto& [k, t] : textures) t.Destroy();
  textures.clear();
  for (auto& [k, t] : groundTextures) t.Destroy();
  groundTextures.clear();
  for (auto& t : atlasPages) t.Destroy();
  atlasPages.clear();
  for (auto& [k, s] : spriteImages) s.texture.Destroy();
  spriteImages.clear();
  white.Destroy();
  detail.Destroy();
  groundHeights.Destroy();
  groundHeightsOf = 0;
  shadowMap.Release();
  shadowMapFresh = false;
  scaled.Release();
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (spriteVao) glDeleteVertexArrays(1, &spriteVao);
  emptyVao = spriteVao = 0;
  initialised = false;
}

// The cache key is the model's address, and the mesh is uploaded once. A model must therefore stay
// where it is, and changes to its mesh after the first draw do not reach the GPU.
gl::GpuMesh& Renderer::Impl::MeshFor(const Model& m) {
  auto& slot = modelMeshes[&m];
  if (!slot) {
    slot = std::make_unique<gl::GpuMesh>();
    slot->Upload(m.mesh);
  }
  return *slot;
}

// Returns 0 for an empty texture, which UseMaterial takes as "untextured". Others are generated at
// 256 on first use and kept until Release, so a texture whose fields change every frame would add
// an entry each time.
GLuint Renderer::Impl::TextureFor(const Texture& t) {
  if (t.empty()) return 0;
  auto it = textures.find(t);
  if (it == textures.end()) {
    TextureImage img = GenerateTexture(t, 256);
    gl::Texture2D tex;
    tex.Create(img.width, img.height, GL_RGBA8, GL_RGBA, img.rgba.data(), true, true);
    // The map's copy carries the GL name on after the local variable is gone; Release destroys it.
    it = textures.emplace(t, tex).first;
  }
  return it->second.id;
}

// Kept apart from TextureFor's cache because the same description gives a different image here,
// with the grain baked in.
GLuint Renderer::Impl::GroundTextureFor(const Texture& t) {
  auto it = groundTextures.find(t);
  if (it == groundTextures.end()) {
    // The grain repeats about every 4 m where the ground texture spans 8 m.
    TextureImage img = BakeGroundGrain(GenerateTexture(t, 256), detailNoise, kDetailSize, 2);
    gl::Texture2D tex;
    tex.Create(img.width, img.height, GL_RGBA8, GL_RGBA, img.rgba.data(), true, true);
    it = groundTextures.emplace(t, tex).first;
  }
  return it->second.id;
}

// ---- one frame ------------------------------------------------------------------------------------

void Renderer::Impl::Frame() {
  if (trimAfterLoad) {
    malloc_trim(0);
    trimAfterLoad = false;
  }
  auto t0 = std::chrono::steady_clock::now();
  stats = RenderStats{};
  if (width <= 0 || height <= 0) {
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    width = vp[2];
    height = vp[3];
  }
  // The frame's own time drives the resolution scale; the engine's clock drives the wind.
  double now = std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count();
  // The first frame has no predecessor and reports 0 ms to the scaler.
  double frameMs = lastFrameAt > 0 ? now - lastFrameAt : 0;
  lastFrameAt = now;
  seconds = engine.time().time;
  const QualitySettings& q = QualityFor(quality);
  float scale = dynamicResolution ? scaler.Update(frameMs, q.minScale) : fixedScale;
  stats.quality = q.name;
  glViewport(0, 0, width, height);
  glFrontFace(GL_CW);  // the view is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  // Less-or-equal also passes a fragment at exactly the stored depth, including one at the cleared
  // far value of 1.
  glDepthFunc(GL_LEQUAL);

  GatherScene();
  GatherTransients();
  ReadEnvironment();
  UpdateGroundHeights();
  // A pose is good for one frame only. Clearing here, before the shadow map and the cameras, lets
  // them share the poses worked out below.
  poses.clear();

  std::vector<Camera*> cams;
  for (auto* c : engine.FindObjectsOfType<Camera>())
    if (c->enabled()) cams.push_back(c);
  // Lower depth draws first. The stable sort keeps cameras of equal depth in the order they were
  // found, so they do not swap places between frames.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

  // Collected while width and height are still the full size, since they shrink for the scaled
  // view further down. DrawCamera reads the same list for world-space canvases.
  uiItems = CollectUiDrawList(engine, Vec2(float(width), float(height)), UiListUse::Display);
  stats.uiItems = int(uiItems.size());

  // The cameras do the clearing, so without one the last picture would stay behind the UI.
  if (cams.empty()) {
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The 3-D view at the scale the frame rate allows; the UI over it at full size.
  int fullW = width, fullH = height;
  // 1920 x 1080 at a scale of 0.75 gives 1440 x 810. The floor of 1 keeps a tiny window from
  // asking for an empty target.
  int sw = std::max(1, int(std::lround(float(width) * scale))),
      sh = std::max(1, int(std::lround(float(height) * scale)));
  // Close to full scale the extra target is skipped, and if Ensure fails the view is drawn
  // straight at full size.
  bool scaledView = scale < 0.999f && scaled.Ensure(sw, sh, width, height);
  stats.scale = scaledView ? scale : 1.f;
  if (scaledView) {
    scaled.Begin();
    // ViewFor and DrawCamera work out their viewports from width and height, so these hold the
    // scaled size until Present. They must be restored before the UI is drawn.
    width = sw, height = sh;
  }
  shadowsOn = false;
  // One shadow map serves the whole frame. It is made for the first camera in depth order that is
  // not drawn over the UI.
  for (auto* c : cams)
    if (!c->overUi) {
      GLint vp[4];
      DrawShadowMap(ViewFor(*c, vp));
      break;
    }
  stats.shadows = shadowsOn;
  // The first camera clears colour even if it asks for depth only, because nothing has been drawn
  // beneath it yet.
  bool first = true;
  for (auto* c : cams) {
    if (c->overUi) continue;
    DrawCamera(*c, first);
    first = false;
    ++stats.cameras;
  }
  if (scaledView) {
    width = fullW, height = fullH;
    scaled.Present(width, height);
    glViewport(0, 0, width, height);
  }
  DrawScopes();
  // The UI in sorting order, each 3-D picture between the canvases below and above its own.
  std::vector<Camera*> overUi;
  for (auto* c : cams)
    if (c->overUi) overUi.push_back(c);
  std::stable_sort(overUi.begin(), overUi.end(),
                   [](Camera* a, Camera* b) { return a->overUiSortingOrder < b->overUiSortingOrder; });
  std::size_t drawn = 0;
  // Moves on through uiItems from where the last call stopped, and relies on the list being in
  // ascending sortingOrder. With items at 0, 5 and 10 and a camera at 5, the first call draws 0
  // and 5, then comes the camera's picture, and the closing call draws 10.
  auto drawUiUpTo = [&](long order) {
    std::vector<UiDrawItem> part;
    while (drawn < uiItems.size() && uiItems[drawn].sortingOrder <= order) part.push_back(uiItems[drawn++]);
    if (!part.empty()) DrawScreenUi(part);
  };
  for (auto* c : overUi) {
    drawUiUpTo(c->overUiSortingOrder);
    // Passing false means a depth-only camera keeps the UI beneath it, while another kind clears
    // its own rectangle first.
    DrawCamera(*c, false);
    ++stats.cameras;
  }
  drawUiUpTo(std::numeric_limits<long>::max());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  // Time spent on the CPU issuing the frame; the GPU may still be working on it.
  stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Applies the filters that hold for all cameras. Layer masks, frustum and fog differ per view and
// are tested in the Collect and Draw methods. The raw pointers are refreshed at each frame's
// start.
void Renderer::Impl::GatherScene() {
  scene = SceneLists{};
  for (auto* r : engine.FindObjectsOfType<ModelRenderer>())
    if (r->enabled() && r->visible) scene.models.push_back(r);
  for (auto* t : engine.FindObjectsOfType<TerrainVisual>())
    if (t->enabled()) scene.terrains.push_back(t);
  for (auto* g : engine.FindObjectsOfType<VegetationGroup>())
    if (g->enabled()) scene.plants.push_back(g);
  for (auto* e : engine.FindObjectsOfType<ParticleEffect>())
    if (e->enabled() && e->playing()) scene.effects.push_back(e);
  for (auto* b : engine.FindObjectsOfType<Billboard>())
    if (b->enabled() && b->visible && !b->text.empty()) scene.labels.push_back(b);
  // The first enabled settings object found wins and any others are ignored.
  for (auto* rs : engine.FindObjectsOfType<RenderSettings>())
    if (rs->enabled()) {
      scene.settings = rs;
      break;
    }
  // Plant scatter and blob shadows use this first terrain only, though DrawTerrains draws them
  // all.
  scene.ground = scene.terrains.empty() ? nullptr : scene.terrains.front();
}

// Fills vp with x, y, width and height in pixels of the current target, so the result changes when
// Frame switches to the scaled size.
ViewInfo Renderer::Impl::ViewFor(const Camera& cam, GLint vp[4]) const {
  ViewInfo v;
  v.camera = &cam;
  const Transform& tf = cam.transform();
  v.position = tf.position();
  // Multiplying on the right applies the kick in the camera's own axes. The product is normalised
  // because the conjugate used below equals the inverse only for a unit quaternion.
  Quat q = glm::normalize(tf.rotation() * cam.viewKick);
  v.right = q * Vec3(1, 0, 0);
  v.up = q * Vec3(0, 1, 0);
  v.forward = q * Vec3(0, 0, 1);
  // The inverse of the camera's placement: move the eye to the origin first, then undo its
  // rotation.
  v.view = glm::mat4_cast(glm::conjugate(q)) * glm::translate(Mat4(1), -v.position);
  // The camera's part of the screen; clears and drawing stay inside it.
  Vec4 r = glm::clamp(cam.viewportRect, Vec4(0), Vec4(1));
  // The rectangle is in fractions of the target, measured from the bottom left as GL does. On 1280
  // x 720, (0.5, 0, 0.5, 1) gives x 640, y 0, width 640, height 720.
  GLint vx = GLint(std::lround(r.x * float(width))), vy = GLint(std::lround(r.y * float(height)));
  GLsizei vw = std::max(1, int(std::lround(r.z * float(width)))),
          vh = std::max(1, int(std::lround(r.w * float(height))));
  vp[0] = vx, vp[1] = vy, vp[2] = vw, vp[3] = vh;
  float aspect = float(vw) / float(vh);
  // A near plane at zero or a far plane at or before the near one would make the projection divide
  // by zero.
  float nearP = std::max(0.01f, cam.nearClipPlane), farP = std::max(nearP + 0.1f, cam.farClipPlane);
  v.proj = glm::perspectiveLH_NO(glm::radians(glm::clamp(cam.fieldOfView, 1.f, 179.f)), aspect, nearP, farP);
  v.viewProj = v.proj * v.view;
  v.frustum.From(v.viewProj);
  // Pixels covered by one unit at distance 1. A height of 1080 and a 60 degree field give 540 /
  // tan(30) = about 935; PickLod divides by the distance.
  v.pixelsPerUnitAtOne =
      float(vh) * 0.5f / std::tan(glm::radians(glm::clamp(cam.fieldOfView, 1.f, 179.f)) * 0.5f);
  v.cullingMask = cam.cullingMask;
  return v;
}

void Renderer::Impl::DrawCamera(const Camera& cam, bool first) {
  GLint vp[4];
  ViewInfo v = ViewFor(cam, vp);
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  glScissor(vp[0], vp[1], vp[2], vp[3]);
  // glClear ignores the viewport but obeys the scissor, so without this a camera with a part of
  // the screen would wipe all of it.
  glEnable(GL_SCISSOR_TEST);

  // Depth clears are masked too; with writes off the buffer would keep the last camera's depth.
  glDepthMask(GL_TRUE);
  if (cam.clearDepthOnly && !first) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    Vec4 bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The sky goes with a cleared background. A depth-only camera must leave what is already on
  // screen visible.
  bool sky = !cam.clearDepthOnly || first;
  // What a camera draws over the view (the held gun) is seen from a hand's length, where
  // metal's sheen shows the shape of its parts.
  heldSheen = !sky;

  // Gather what this camera sees, upload every instance once, then draw.
  batches.clear();
  rigged.clear();
  // Opaque and transparent draws land in the same batches map, marked by the key, and DrawBatches
  // walks it once for each kind.
  CollectModels(v);
  CollectPlants(v);
  CollectGrass(v);

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Near things first, the big terrain after them and the sky last, so the depth test
  // rejects hidden pixels before they are shaded.
  DrawRigged(v);
  DrawBatches(v, false);
  DrawTerrains(v);
  if (sky) DrawSky(v);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are tested against the opaque depth but write none, so one does not hide
  // another. For the same reason they come after the sky, which would otherwise paint over them.
  glDepthMask(GL_FALSE);
  DrawBatches(v, true);

  // Shadows, world-space canvases, effects and labels: quads over the opaque scene.
  sprites.Clear();
  // Quads blend in the order they are collected, which puts labels over world-space canvases,
  // impact marks and effects.
  CollectShadowsAndEffects(v);
  CollectImpactMarks(v);
  CollectWorldUi(v, uiItems);
  CollectBillboards(v);
  glDisable(GL_CULL_FACE);
  FlushSprites(v.viewProj, true);
  // Depth writes must be back on before the next opaque pass.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

void Renderer::Impl::DrawSky(const ViewInfo& v) {
  RenderSettings* settings = scene.settings;
  if (!settings || !settings->skybox) return;
  const Material& m = *settings->skybox;
  // The sky is drawn without translation so it stays at infinity.
  Mat4 rotOnly = Mat4(glm::mat3(v.view));
  // Turns a point on the screen back into a direction from the eye.
  Mat4 inv = glm::inverse(v.proj * rotOnly);
  glEnable(GL_DEPTH_TEST);  // only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  gl::Program* sky = SkyProgram(SkyPattern(m.texture.pattern));
  if (!sky) return;
  sky->Use();
  sky->Set("uInvViewProj", inv);
  sky->Set("uTop", Vec3(m.color));
  sky->Set("uHorizon", Vec3(m.texture.colorA));
  sky->Set("uBelow", Vec3(m.texture.colorB));
  sky->Set("uSunDir", -lightDir);
  sky->Set("uSunColor", glm::min(skyColor, Vec3(1.2f)));
  sky->Set("uFogColor", fogColor);
  sky->Set("uFogAmount", fogDensity > 0 ? 0.85f : 0.f);
  sky->Set("uNoise", 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, detail.id);
  // Unit 0 is made active again because later code binds its colour texture there.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao);
  // No attributes are bound, so the vertex shader has to make the three corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

// Each pattern is its own program, chosen at compile time through PATTERN. A failed build is
// removed from the map, so a broken program is not handed out later.
gl::Program* Renderer::Impl::SkyProgram(int pattern) {
  auto& slot = skies[pattern];
  if (!slot) {
    slot = std::make_unique<gl::Program>();
    std::string fs = "#define PATTERN " + std::to_string(pattern) + "\n" + shaders::kSkyFragment;
    if (!slot->Build("sky", shaders::kSkyVertex, fs)) {
      Log::Error("renderer: a sky shader did not build");
      skies.erase(pattern);
      return nullptr;
    }
  }
  return slot.get();
}

// Sends each visible model to one of two lists: opaque animated ones to rigged, with their joints,
// and the rest to batches.
void Renderer::Impl::CollectModels(const ViewInfo& v) {
  for (auto* r : scene.models) {
    GameObject* obj = r->gameObject();
    if (!InMask(v.cullingMask, obj->layer)) continue;
    const Model& model = GetModel(r->model);
    if (model.mesh.empty()) continue;
    Mat4 world = obj->transform().LocalToWorld();
    // Pose: the clip animation above the model wins over the renderer's own fields.
    std::string_view clip = r->clip;
    float clipTime = r->clipTime;
    std::string_view fromClip;
    float fromTime = 0, blend = 1;
    if (auto* anim = obj->GetComponentInParent<Animation>(); anim && !anim->pose().clip.empty()) {
      const AnimationPose& p = anim->pose();
      clip = p.clip;
      clipTime = p.normalizedTime;
      fromClip = p.fromClip;
      fromTime = p.fromNormalizedTime;
      blend = p.blend;
    }
    bool posed = model.animated() && !clip.empty();
    // Limbs can reach outside the rest-pose bounds, so an animated model is culled with a larger
    // sphere. The detail level below divides the factor out again and goes by the rest size.
    float inflate = posed ? 1.6f : 1.0f;
    Vec3 c = Vec3(world * Vec4(model.mesh.bounds.center(), 1));
    float rad = model.mesh.bounds.radius() * MaxScale(world) * inflate;
    if (!v.frustum.Sphere(c, rad) || Fogged(v, c, rad)) continue;
    ++stats.models;
    const Model& drawn = GetModelLod(r->model, PickLod(v, c, rad / inflate));

    const Material* mat = r->material.get();
    // The material's texture comes first, then the renderer's own skin, then the skin of the
    // model.
    const Texture& tex =
        mat && !mat->texture.empty() ? mat->texture : (!r->skin.empty() ? r->skin : model.skin);
    Vec4 tint = mat ? mat->color * r->color : r->color;
    GLuint texId = TextureFor(tex);
    Vec2 off = mat ? mat->textureOffset : Vec2(0), scl = mat ? mat->textureScale : Vec2(1);
    Vec3 em = mat ? mat->emission : Vec3(0);
    bool unlit = mat && mat->unlit;
    bool transparent = model.transparent || tint.a < 0.999f;
    if (posed && !transparent) {
      RiggedDraw d{&drawn, {world, tint}, texId, off, scl, em, unlit, {}};
      // The shadow map and the view draw the same pose: work it out once a frame.
      if (auto pose = poses.find(r); pose != poses.end())
        d.joints = pose->second;
      else if (!fromClip.empty() && blend < 0.999f)
        PoseRigBlend(model.rig, fromClip, fromTime, clip, clipTime, blend, d.joints);
      else
        PoseRig(model.rig, clip, clipTime, d.joints);
      // emplace leaves an existing entry alone, so a pose found above is not replaced.
      poses.emplace(r, d.joints);
      rigged.push_back(d);
      ++stats.rigged;
    } else {
      Surface surface = model.liquid ? Surface::Water : Surface::Plain;
      // Fifty crates with the same detail level and material become one entry with fifty
      // instances. Differing tints do not split them, unless alpha drops below 0.999 and changes
      // the transparent flag.
      batches[{&drawn, texId, off, scl, em, unlit, transparent, surface}].push_back({world, tint});
    }
  }
}

// Scattering is done once per group and kept; each view then only culls the stored spheres and
// picks detail levels.
void Renderer::Impl::CollectPlants(const ViewInfo& v) {
  TerrainVisual* terrain = scene.ground;
  for (auto* g : scene.plants) {
    if (!InMask(v.cullingMask, g->gameObject()->layer)) continue;
    PlantCache& pc = plants[g->InstanceId()];
    Vec3 pos = g->transform().position();
    // Mixes the terrain's version with its id, so both an edit and a switch to another terrain
    // change the number. Version 3 of terrain 2 gives 3 + 262 = 265; no terrain gives -1.
    int tv = terrain ? terrain->version + int(terrain->InstanceId() * 131) : -1;
    if (pc.version != g->version || pc.terrainVersion != tv || pc.position != pos) {
      pc = PlantCache{};
      pc.version = g->version;
      pc.terrainVersion = tv;
      pc.position = pos;
      // models, kinds, byKind and spheres run in parallel, all indexed by the kind number that
      // Scatter returns.
      for (auto& k : g->KindList()) pc.models.push_back(&GetModel(k)), pc.kinds.push_back(k);
      pc.byKind.resize(pc.models.size());
      pc.spheres.resize(pc.models.size());
      for (auto& inst : g->Scatter(terrain)) {
        const Model* m = pc.models[inst.kind];
        pc.byKind[inst.kind].push_back({inst.world, Vec4(1)});
        Vec3 c = Vec3(inst.world * Vec4(m->mesh.bounds.center(), 1));
        // World-space bounding sphere, stored so that culling a plant needs no matrix work.
        pc.spheres[inst.kind].push_back(Vec4(c, m->mesh.bounds.radius() * MaxScale(inst.world)));
      }
    }
    const Material* mat = g->material.get();
    // Tint is applied here and not in the cache, so changing it does not scatter the plants again.
    Vec4 tint = mat ? mat->color * g->tint : g->tint;
    for (std::size_t k = 0; k < pc.models.size(); ++k) {
      const Model* m = pc.models[k];
      const Texture& tex = mat && !mat->texture.empty() ? mat->texture : m->skin;
      GLuint texId = TextureFor(tex);
      Vec2 off = mat ? mat->textureOffset : Vec2(0), scl = mat ? mat->textureScale : Vec2(1);
      bool transparent = m->transparent || tint.a < 0.999f;
      // One batch lookup per detail level instead of one per plant. The pointers rely on batches
      // leaving its values in place while other keys are added.
      std::vector<gl::Instance>* out[kModelLods] = {};
      for (std::size_t i = 0; i < pc.byKind[k].size(); ++i) {
        const Vec4& s = pc.spheres[k][i];
        if (!v.frustum.Sphere(Vec3(s), s.w) || Fogged(v, Vec3(s), s.w)) continue;
        int lod = PickLod(v, Vec3(s), s.w);
        if (!out[lod])
          out[lod] = &batches[{&GetModelLod(pc.kinds[k], lod), texId, off, scl, Vec3(0), false, transparent,
                               Surface::Plant}];
        out[lod]->push_back({pc.byKind[k][i].model, tint});
        ++stats.plants;
      }
    }
  }
}

// Measures to the nearest point of the sphere. With a density of 0.02 the limit is 2.2 / 0.02 =
// 110 m, so a sphere of radius 5 is skipped once its centre is beyond 115 m.
bool Renderer::Impl::Fogged(const ViewInfo& v, const Vec3& c, float r) const {
  // Past this depth the fog leaves less than 1% of a colour.
  return fogDensity > 0 && (glm::length(c - v.position) - r) * fogDensity > 2.2f;
}

// Chooses by the projected radius in pixels. At 935 pixels per unit, a radius of 1 covers 187 px
// at 5 m (level 0), 94 px at 10 m (level 1) and 31 px at 30 m (level 2). The distance floor covers
// an eye at the centre.
int Renderer::Impl::PickLod(const ViewInfo& v, const Vec3& c, float r) const {
  float d = std::max(0.01f, glm::length(c - v.position));
  float px = r / d * v.pixelsPerUnitAtOne;
  return px > 110 ? 0 : (px > 40 ? 1 : 2);
}

// Starts a mesh pass. It stores the view, binds the textures shared by all lit draws to units 1 to
// 3, and leaves unit 0 active for the colour texture. It runs before SetSurface and UseMaterial in
// each pass.
void Renderer::Impl::SetMeshUniforms(const ViewInfo& v) {
  litView = v;
  ++viewSerial;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowMap.texture() : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, detail.id);
  glActiveTexture(GL_TEXTURE3);
  // Without a height texture the white texel keeps the sampler bound to something valid.
  glBindTexture(GL_TEXTURE_2D, groundHeights.id ? groundHeights.id : white.id);
  glActiveTexture(GL_TEXTURE0);
  SetSurface(Surface::Plain);
}

void Renderer::Impl::SetSurface(Surface s) {
  // Creatures shine a little (wet skin, fur's sheen); plants bend in the wind.
  static constexpr float kSpecular[] = {0.05f, 0.f, 0.3f, 0.04f, 1.5f};
  surface = s;
  // The program depends on both the surface and whether a texture is used, so UseMaterial calls
  // back here when the latter changes.
  active = LitProgram(s, textured);
  if (!active) return;
  gl::Program& p = *active;
  p.Use();
  // The table is indexed by the enum's value, so its entries must follow the order of Surface. The
  // eightfold sheen is for plain surfaces of a camera drawn over the view.
  p.Set("uSpecular", kSpecular[int(s)] * (heldSheen && s == Surface::Plain ? 8.f : 1.f));
  p.Set("uSway", s == Surface::Plant ? 0.012f : 0.f);
}

// Call after SetSurface: the uniforms go to the active program. The variant switch comes first
// because it may replace that program, and values set before it would land in the old one.
void Renderer::Impl::UseMaterial(GLuint tex, Vec2 offset, Vec2 scale, Vec3 emission, bool unlit) {
  // Untextured draws (grass tufts) take the variant without the texture read.
  if ((tex != 0) != textured) {
    textured = tex != 0;
    SetSurface(surface);
  }
  if (!active) return;
  gl::Program& p = *active;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white.id);
  p.Set("uUseTex", tex ? 1 : 0);
  p.Set("uTexOffset", offset);
  p.Set("uTexScale", scale);
  p.Set("uEmission", emission);
  p.Set("uUnlit", unlit ? 1 : 0);
}

void Renderer::Impl::DrawTerrains(const ViewInfo& v) {
  std::vector<TerrainVisual*> list;
  for (auto* t : scene.terrains)
    if (InMask(v.cullingMask, t->gameObject()->layer)) list.push_back(t);
  if (list.empty()) return;
  SetMeshUniforms(v);
  for (auto* t : list) {
    TerrainCache& tc = terrains[t->InstanceId()];
    // A new version or environment throws away the chunk list with all its meshes; they are built
    // again as they come into view.
    if (tc.version != t->version || tc.environment != t->environment) {
      tc = TerrainCache{};
      tc.version = t->version;
      tc.environment = t->environment;
      // width and depth count height samples, one more than the cells. A width of 41 gives chunks
      // 0-16, 16-32 and 32-40: the last is cut short, and neighbours share their border samples so
      // no gap opens.
      for (int z = 0; z < t->depth - 1; z += kChunkCells)
        for (int x = 0; x < t->width - 1; x += kChunkCells) {
          TerrainChunk ch;
          ch.x0 = x, ch.z0 = z, ch.x1 = std::min(x + kChunkCells, t->width - 1),
          ch.z1 = std::min(z + kChunkCells, t->depth - 1);
          for (int zz = z; zz <= ch.z1; ++zz)
            for (int xx = x; xx <= ch.x1; ++xx)
              ch.bounds.Expand(
                  Vec3(xx * t->cellSize, t->heights[std::size_t(zz) * t->width + xx], zz * t->cellSize));
          tc.chunks.push_back(std::move(ch));
        }
    }
    Mat4 world = t->transform().LocalToWorld();
    instances.Begin();
    gl::Instance inst{world, Vec4(1)};
    // All chunks of a terrain are drawn with this one instance, through the same buffer offset.
    GLintptr off = instances.Push(&inst, sizeof inst);
    instances.Flush();
    const Texture& ground = GetEnvironment(t->environment).groundTexture;
    SetSurface(Surface::Ground);
    UseMaterial(GroundTextureFor(ground), Vec2(0), Vec2(1), Vec3(0), false);
    for (auto& ch : tc.chunks) {
      Bounds wb = ch.bounds.Transformed(world);
      if (!v.frustum.Sphere(wb.center(), wb.radius()) || Fogged(v, wb.center(), wb.radius())) continue;
      // Coarser grids for distant chunks; skirts hide the seams between levels.
      float d = std::max(0.f, glm::length(wb.center() - v.position) - wb.radius() * 0.5f);
      // Half the chunk's radius is taken off the distance, so its near side counts. A centre 45 m
      // away with a radius of 24 gives 33 and level 1.
      int level = d < 30 ? 0 : (d < 80 ? 1 : 2);
      // A level's mesh is built when first needed and then kept, so walking towards a chunk costs
      // each build once.
      if (!ch.mesh[level]) {
        // Steps of 1, 2 and 4 cells. The last argument grows with the step, as coarser edges stray
        // further from their neighbours: with 2 m cells it is 1.6, 2.6 and 4.6.
        int step = 1 << level;
        MeshData md =
            BuildTerrainMesh(*t, ch.x0, ch.z0, ch.x1, ch.z1, step, 0.6f + t->cellSize * step * 0.5f);
        ch.mesh[level] = std::make_unique<gl::GpuMesh>();
        ch.mesh[level]->Upload(md);
        ch.triangles[level] = long(md.triangleCount());
      }
      ch.mesh[level]->Draw(instances.id(), off, 1);
      ++stats.drawCalls;
      stats.triangles += ch.triangles[level];
      stats.terrainTriangles += ch.triangles[level];
    }
  }
}

void Renderer::Impl::DrawBatches(const ViewInfo& v, bool transparent) {
  // Opaque batches in one upload; transparent ones one instance at a time, far to near.
  SetMeshUniforms(v);
  if (!transparent) {
    // All instance data is pushed and flushed before the first draw, and each batch remembers its
    // offset. work points into batches, which must not change until the loop is done.
    instances.Begin();
    std::vector<std::pair<const std::pair<const BatchKey, std::vector<gl::Instance>>*, GLintptr>> work;
    for (auto& kv : batches) {
      if (kv.first.transparent || kv.second.empty()) continue;
      work.push_back({&kv, instances.Push(kv.second.data(), kv.second.size() * sizeof(gl::Instance))});
    }
    if (work.empty()) return;
    instances.Flush();
    for (auto& [kv, off] : work) {
      const BatchKey& k = kv->first;
      SetSurface(k.surface);
      UseMaterial(k.texture, k.offset, k.scale, k.emission, k.unlit);
      gl::GpuMesh& gm = MeshFor(*k.model);
      gm.Draw(instances.id(), off, int(kv->second.size()));
      ++stats.drawCalls;
      stats.triangles += long(gm.indexCount() / 3) * long(kv->second.size());
    }
    return;
  }
  struct Item {
    const BatchKey* key;
    gl::Instance inst;
    float dist;
  };
  std::vector<Item> items;
  for (auto& [k, list] : batches) {
    if (!k.transparent) continue;
    // Instances of all transparent batches go into one list, since the order from far to near must
    // hold across models too. Distance is taken from the eye to the instance's origin.
    for (auto& inst : list) items.push_back({&k, inst, glm::length(Vec3(inst.model[3]) - v.position)});
  }
  if (items.empty()) return;
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
  instances.Begin();
  std::vector<GLintptr> offs;
  // Pushed after the sort, so offs[i] belongs to items[i].
  for (auto& it : items) offs.push_back(instances.Push(&it.inst, sizeof(gl::Instance)));
  instances.Flush();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const BatchKey& k = *items[i].key;
    SetSurface(k.surface);
    UseMaterial(k.texture, k.offset, k.scale, k.emission, k.unlit);
    gl::GpuMesh& gm = MeshFor(*k.model);
    gm.Draw(instances.id(), offs[i], 1);
    ++stats.drawCalls;
    stats.triangles += gm.indexCount() / 3;
  }
}

// Joint matrices are uniforms, so each animated model needs its own draw call and cannot share a
// batch.
void Renderer::Impl::DrawRigged(const ViewInfo& v) {
  if (rigged.empty()) return;
  SetMeshUniforms(v);
  SetSurface(Surface::Creature);
  instances.Begin();
  std::vector<GLintptr> offs;
  for (auto& d : rigged) offs.push_back(instances.Push(&d.inst, sizeof(gl::Instance)));
  instances.Flush();
  for (std::size_t i = 0; i < rigged.size(); ++i) {
    const RiggedDraw& d = rigged[i];
    UseMaterial(d.texture, d.offset, d.scale, d.emission, d.unlit);
    // Set after UseMaterial, which may switch programs. A full kMaxJoints matrices are read
    // whatever the rig uses, so joints must hold that many.
    active->SetMatrices("uJoints", d.joints.data(), kMaxJoints);
    gl::GpuMesh& gm = MeshFor(*d.model);
    gm.Draw(instances.id(), offs[i], 1);
    ++stats.drawCalls;
    stats.triangles += gm.indexCount() / 3;
    stats.riggedTriangles += gm.indexCount() / 3;
  }
}

void Renderer::Impl::CollectShadowsAndEffects(const ViewInfo& v) {
  TerrainVisual* terrain = scene.ground;
  // Soft blobs under animated models (creatures, vehicles) ground them when the sun casts none.
  for (auto* r : scene.models) {
    if (!r->castShadow || shadowsOn) continue;
    GameObject* obj = r->gameObject();
    if (!InMask(v.cullingMask, obj->layer)) continue;
    const Model& model = GetModel(r->model);
    if (!model.animated()) continue;
    Mat4 world = obj->transform().LocalToWorld();
    Vec3 p = Vec3(world[3]);
    // Outside the terrain, or without one, the object's own height counts as the ground. Inside,
    // the height is looked up in the terrain's local space and carried back to the world.
    float ground = p.y;
    if (terrain) {
      Vec3 lp = Vec3(terrain->transform().WorldToLocal() * Vec4(p, 1));
      if (terrain->Contains(lp.x, lp.z))
        ground =
            Vec3(terrain->transform().LocalToWorld() * Vec4(lp.x, terrain->HeightAt(lp.x, lp.z), lp.z, 1)).y;
    }
    float above = std::max(0.f, p.y - ground);
    float s = MaxScale(world);
    Vec3 size = model.mesh.bounds.size() * s;
    // The blob fades as the model rises: 1 at ground level, 0.4 at 10 m, and it is dropped beyond
    // about 127 m.
    float fade = 1 / (1 + above * 0.15f);
    if (fade < 0.05f) continue;
    // Heading flattened onto the ground so the blob lies level; a model pointing straight up or
    // down has none and takes +Z.
    Vec3 fwd = Vec3(world[2]);
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    Vec3 rt{fwd.z, 0, -fwd.x};
    Vec3 centre = Vec3(world * Vec4(model.mesh.bounds.center().x, 0, model.mesh.bounds.center().z, 1));
    // Lifted 4 cm so the terrain surface does not cut through the quad.
    centre.y = ground + 0.04f;
    float hx = std::max(0.3f, size.x * 0.5f), hz = std::max(0.3f, size.z * 0.45f);
    if (model.rig.gait == Gait::Flyer) hx *= 0.6f, hz = hx;
    if (!v.frustum.Sphere(centre, std::max(hx, hz))) continue;
    Vec3 c[4] = {centre - rt * hx - fwd * hz, centre - rt * hx + fwd * hz, centre + rt * hx + fwd * hz,
                 centre + rt * hx - fwd * hz};
    sprites.Quad(white.id, Blend::Alpha, c, {0, 0}, {1, 1}, {0, 0, 0, 0.38f * fade}, {3, 1, 0, 0.8f});
  }
  // Particle effects face the camera.
  std::vector<Particle> parts;
  std::vector<std::pair<Vec3, Particle>> additive;
  for (auto* e : scene.effects) {
    if (!InMask(v.cullingMask, e->gameObject()->layer)) continue;
    parts.clear();
    // The id offsets the seed so that effects with equal seeds differ, while each keeps the same
    // seed from frame to frame.
    EvaluateEffect(e->effect, e->age(), e->seed + int(e->InstanceId() % 997), e->size, parts);
    Mat4 world = e->transform().LocalToWorld();
    float s = MaxScale(world);
    for (auto& p : parts) {
      Vec3 wp = Vec3(world * Vec4(p.position, 1));
      float h = p.size * s * 0.5f;
      // Built from the camera's right and up axes, in the corner order that Quad expects.
      Vec3 c[4] = {wp - v.right * h - v.up * h, wp - v.right * h + v.up * h, wp + v.right * h + v.up * h,
                   wp + v.right * h - v.up * h};
      sprites.Quad(white.id, p.additive ? Blend::Additive : Blend::Alpha, c, {0, 0}, {1, 1}, p.color,
                   {3, 1, 0, p.additive ? 0.7f : 0.45f});
      ++stats.particles;
    }
  }
}

void Renderer::Impl::CollectBillboards(const ViewInfo& v) {
  for (auto* b : scene.labels) {
    if (!InMask(v.cullingMask, b->gameObject()->layer)) continue;
    Vec3 p = b->transform().position();
    // The text's width is unknown before layout, so a radius of eight times its size stands in for
    // it.
    if (!v.frustum.Sphere(p, b->size * 8)) continue;
    std::u32string text = DecodeUtf8(b->text);
    TextLayoutOptions o;
    o.fontSize = b->size;
    // Rasterises glyphs at 40 pixels per font size whatever the world size: 0.5 gives 80 pixels
    // per unit, and 0.5 x 80 = 40.
    o.pixelsPerUnit = 40.f / std::max(0.001f, b->size);
    o.hAlign = HAlign::Center;
    TextLayout lay = LayoutText(*atlas, text, o);
    float pad = b->size * 0.25f;
    // Half the height above the anchor, because text runs downwards from its top; this centres the
    // block on the object.
    Vec3 top = p + v.up * (lay.height * 0.5f);
    if (b->background.a > 0) {
      float hw = lay.width * 0.5f + pad, hh = lay.height * 0.5f + pad * 0.6f;
      Vec3 c[4] = {p - v.right * hw - v.up * hh, p - v.right * hw + v.up * hh, p + v.right * hw + v.up * hh,
                   p + v.right * hw - v.up * hh};
      // Added before the glyphs so that the text blends over its background.
      sprites.Quad(white.id, Blend::Alpha, c, {0, 0}, {1, 1}, b->background, {5, 1, 0, 0.25f});
    }
    TextQuads(text, b->size, o.pixelsPerUnit, 0, 0, 1, 0, false, false, false, 0, 0, 1, 0, top, v.right,
              -v.up, b->color);
  }
}

// Pages are created in order up to the one asked for. Creation uploads the full page, so its dirty
// mark can be cleared.
GLuint Renderer::Impl::AtlasPage(int page) {
  while (int(atlasPages.size()) <= page) {
    gl::Texture2D t;
    t.Create(atlas->pageSize(), atlas->pageSize(), GL_R8, GL_RED,
             atlas->pagePixels(int(atlasPages.size())).data(), false, false);
    atlas->MarkClean(int(atlasPages.size()));
    atlasPages.push_back(t);
  }
  return atlasPages[page].id;
}

// Sends only the changed rows, at full page width. With a 1024-wide page, dirty rows 100 to 140
// upload 40 rows starting at byte 102400; the bottom row is exclusive.
void Renderer::Impl::UploadAtlas() {
  for (int p = 0; p < atlas->pageCount(); ++p) {
    AtlasPage(p);
    if (!atlas->pageDirty(p)) continue;
    int top = atlas->dirtyTop(p), bottom = atlas->dirtyBottom(p), size = atlas->pageSize();
    glBindTexture(GL_TEXTURE_2D, atlasPages[p].id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, size, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                    atlas->pagePixels(p).data() + std::size_t(top) * size);
    atlas->MarkClean(p);
  }
}

void Renderer::Impl::FlushSprites(const Mat4& mvp, bool depthTest) {
  if (sprites.verts.empty()) return;
  // Text laid out while collecting may have changed the atlas, so its rows must reach the GPU
  // before the quads that sample them.
  UploadAtlas();
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads slightly towards the eye, so that marks and shadows lying on a surface win
    // the depth test against it.
    glPolygonOffset(-1, -1);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  sprite.Use();
  sprite.Set("uMVP", mvp);
  sprite.Set("uTex", 0);
  spriteStream.Begin();
  spriteStream.Push(sprites.verts.data(), sprites.verts.size() * sizeof(SpriteVertex));
  spriteStream.Flush();
  glBindVertexArray(spriteVao);
  // Attribute pointers take the buffer bound at the time of the call, so the stream is bound first
  // and the layout is set again on each flush.
  glBindBuffer(GL_ARRAY_BUFFER, spriteStream.id());
  const GLsizei st = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(SpriteVertex, pos));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, st, (void*)offsetof(SpriteVertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, (void*)offsetof(SpriteVertex, shape));
  glActiveTexture(GL_TEXTURE0);
  for (auto& run : sprites.runs) {
    if (!run.count) continue;
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white.id);
    // Additive quads leave what is behind them at full strength. Alpha quads blend the alpha
    // channel separately so that coverage adds up: 0.5 over 0.5 gives 0.75.
    if (run.blend == Blend::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Emptied here so the next user starts fresh. Blending stays on and depth writes stay off;
  // DrawCamera puts those back itself.
  sprites.Clear();
}

}  // namespace eng
