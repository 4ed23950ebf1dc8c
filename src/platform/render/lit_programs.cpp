// The lit shader's variants: one per surface, shadow lookups and depth-only pass, each holding
// the uniforms of the view it last drew.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/lit_shaders.h"
#include "platform/render/renderer_impl.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {

// SHADOWED makes the vertex shader write vShadow, which the fragment shader declares when
// SHADOW_TAPS is above 0. Both must come from the same taps or the stages will not match.
std::string VertexDefines(Surface s, int taps) {
  std::string d = taps > 0 ? "#define SHADOWED\n" : "";
  if (s == Surface::Creature) return d + "#define SKINNED\n";
  if (s == Surface::Plant) return d + "#define SWAY\n";
  if (s == Surface::Ground) return d + "#define GROUND\n";
  return d;
}

std::string FragmentDefines(Surface s, int taps, bool textured) {
  // Indexed by the value of Surface, so the entries must keep that enum's order.
  static constexpr const char* kSurface[] = {"", "#define SURFACE_GROUND\n", "#define SURFACE_CREATURE\n", "",
                                             "#define SURFACE_WATER\n"};
  return std::string(kSurface[int(s)]) + (textured ? "#define TEXTURED\n" : "") + "#define SHADOW_TAPS " +
         std::to_string(taps) + "\n";
}

}  // namespace

gl::Program* Renderer::Impl::LitProgram(Surface s, bool withTexture) {
  int taps = depthOnly || !shadowsOn ? 0 : QualityFor(quality).shadowTaps;
  // The depth-only pass reads no texture: one variant serves both.
  bool tex = withTexture || depthOnly;
  // Packs the choices into one number; taps must stay below 16 to keep keys apart. Surface 2 with
  // 4 taps, lit and textured, gives ((2 * 16 + 4) * 2 + 0) * 2 + 1 = 145.
  int key = ((int(s) * 16 + taps) * 2 + (depthOnly ? 1 : 0)) * 2 + (tex ? 1 : 0);
  LitVariant& v = lit[key];
  if (!v.program) {
    v.program = std::make_unique<gl::Program>();
    std::string vs = VertexDefines(s, taps) + shaders::kLitVertex;
    std::string fs = depthOnly ? std::string(shaders::kDepthFragment)
                               : FragmentDefines(s, taps, tex) + shaders::kLitFragment;
    if (!v.program->Build("lit", vs, fs)) {
      Log::Error("renderer: a lit shader variant did not build");
      v.program.reset();
      // Dropping the entry means the next request tries the build again; v is dangling from here
      // on.
      lit.erase(key);
      return nullptr;
    }
  }
  // Uniforms persist in a program, so each variant is refreshed once per view. Use() must come
  // first because glUniform writes to the current program; when the serial already matches,
  // nothing is bound here.
  if (v.viewSerial != viewSerial) {
    v.program->Use();
    SetViewUniforms(*v.program);
    v.viewSerial = viewSerial;
  }
  return v.program.get();
}

void Renderer::Impl::SetViewUniforms(gl::Program& p) {
  p.Set("uViewProj", litView.viewProj);
  p.Set("uCameraPos", litView.position);
  // Wrapped each hour, because a float loses the fine steps of a second as it grows.
  p.Set("uTime", float(std::fmod(seconds, 3600.0)));
  p.Set("uMatColor", Vec4(1));
  p.Set("uTex", 0);
  p.Set("uDetail", 2);
  // The depth pass has an empty fragment shader and no shadow lookup, so the light values would go
  // unread.
  if (depthOnly) return;
  p.Set("uLightDir", lightDir);
  p.Set("uLightColor", lightColor);
  p.Set("uSkyAmbient", skyAmbient);
  p.Set("uGroundAmbient", groundAmbient);
  p.Set("uRimColor", rimColor);
  p.Set("uExposure", exposure);
  p.Set("uRockColor", rockColor);
  p.Set("uFogColor", fogColor);
  p.Set("uFogDensity", fogDensity);
  // The shadow sampler needs a texture unit of its own: GL refuses to draw when samplers of
  // different types share one.
  p.Set("uShadowMap", 1);
  p.Set("uDetail", 2);
  p.Set("uShadowLookup", shadowView.lookup);
  p.Set("uShadowTexel", shadowView.texel);
  SetPointLights(p);
  p.Set("uGroundHeight", 3);
  p.Set("uGroundMap", groundMap);
  p.Set("uGroundBase", groundBase);
}

}  // namespace eng
