#pragma once
// GLSL of the lit 3-D view: meshes in linear light with sun shadows, hemisphere ambient, a
// little specular, tone mapping and fog; and the depth-only pass that fills the shadow map.
namespace eng::shaders {

// The lit shader is built in variants, so each pixel runs only its surface's work (the software
// rasteriser pays for every branch of a shader): SKINNED poses creatures with joint matrices,
// SWAY bends plants in the wind, GROUND reads the ground's coarse detail; the fragment side takes
// SURFACE_GROUND, SURFACE_CREATURE or SURFACE_WATER and SHADOW_TAPS (0, 1, 4 or 9 filtered lookups of the
// shadow map).

// Static and instanced meshes, rigged ones, plants.
inline const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aExtra;  // joint, textured, glow
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iTint;
uniform mat4 uViewProj;
#ifdef SKINNED
uniform mat4 uJoints[24];
#endif
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform vec3 uCameraPos;
uniform float uSway;  // metres a plant's top moves per metre of height
uniform float uTime;
out vec3 vNormal;
out vec4 vColor;
out vec4 vUV;      // uv, textured, glow
out vec3 vWorld;
#ifdef SHADOWED
uniform mat4 uShadowLookup;
uniform float uShadowTexel;
uniform vec3 uLightDir;
out vec3 vShadow;  // shadow-map coordinates: the light's projection is affine, so per vertex is exact
#endif
#ifdef GROUND
uniform sampler2D uDetail;
out float vCoarse;  // the ground's clumps: they change over metres, so per vertex is enough
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 p = vec4(aPos, 1.0);
  vec3 n = aNormal;
#ifdef SKINNED
  mat4 j = uJoints[int(aExtra.x + 0.5)];
  p = j * p;
  n = mat3(j) * n;
#endif
  vec4 w = model * p;
#ifdef SWAY
  {
    // Each plant on its own phase, from where it stands; the root stays put.
    float phase = iModel3.x * 0.37 + iModel3.z * 0.23;
    float bend = max(aPos.y, 0.0) * uSway;
    w.x += sin(uTime * 1.3 + phase) * bend;
    w.z += sin(uTime * 0.9 + phase * 1.7) * bend * 0.6;
  }
#endif
  vNormal = mat3(model) * n;
  vColor = aColor * iTint;
  vUV = vec4(aUV * uTexScale + uTexOffset, aExtra.y / 255.0, aExtra.z / 255.0);
  vWorld = w.xyz;
#ifdef SHADOWED
  {
    // Pushed off the surface along its normal, more at grazing light: no acne, and the offset
    // is small enough that shadows still touch their casters.
    vec3 wn = normalize(vNormal);
    float ndl = max(dot(wn, -uLightDir), 0.0);
    vShadow = (uShadowLookup * vec4(w.xyz + wn * uShadowTexel * (0.8 + 1.5 * (1.0 - ndl)), 1.0)).xyz;
  }
#endif
#ifdef GROUND
  vCoarse = textureLod(uDetail, w.xz * 0.043, 2.0).r;
#endif
  gl_Position = uViewProj * w;
}
)";

// Lit per pixel: the light, shadow and fog work runs on the rasteriser's threads. Colours are
// squared into linear light and the result tone mapped and square-rooted back for the screen.
inline const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vUV;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uUseTex;
uniform vec4 uMatColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // direction the light travels
uniform vec3 uLightColor;  // linear
uniform vec3 uSkyAmbient;  // linear, from above
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;    // linear; moonlit edges at night
uniform float uExposure;
uniform vec3 uFogColor;    // display colour, the sky's horizon
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowLookup;
uniform float uShadowTexel;  // metres per texel
uniform sampler2D uDetail;
uniform vec3 uRockColor;   // display colour of the ground's rock
uniform float uSpecular;
uniform float uTime;
uniform int uPointCount;    // transient point lights (muzzle flashes)
uniform vec4 uPointPos[4];  // position, range
uniform vec3 uPointColor[4];
#ifdef SURFACE_GROUND
in float vCoarse;
#endif
#ifdef SURFACE_WATER
uniform sampler2D uGroundHeight;  // the ground's heights, metres
uniform vec4 uGroundMap;          // world x, z of its first sample; 1 / its width and depth in metres
uniform float uGroundBase;        // world height of the heights' zero
#endif
out vec4 fragColor;

vec3 pointLights(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    sum += uPointColor[i] * fall * fall * (0.35 + 0.65 * max(dot(n, d / max(dist, 1e-4)), 0.0));
  }
  return sum;
}

#if SHADOW_TAPS > 0
in vec3 vShadow;
float sunShadow() {
  vec3 s = vShadow;
  vec2 edge = abs(s.xy - 0.5) * 2.0;
  float out_ = max(edge.x, edge.y);
  if (out_ >= 1.0 || s.z >= 1.0) return 1.0;
  float t = 1.0 / float(textureSize(uShadowMap, 0).x);
  float lit = 0.0;
#if SHADOW_TAPS >= 9
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(s.xy + vec2(x, y) * t * 1.2, s.z));
  lit /= 9.0;
#elif SHADOW_TAPS >= 4
  lit = texture(uShadowMap, vec3(s.xy + vec2(-0.7, -0.7) * t, s.z)) +
        texture(uShadowMap, vec3(s.xy + vec2(0.7, -0.7) * t, s.z)) +
        texture(uShadowMap, vec3(s.xy + vec2(-0.7, 0.7) * t, s.z)) +
        texture(uShadowMap, vec3(s.xy + vec2(0.7, 0.7) * t, s.z));
  lit *= 0.25;
#else
  lit = texture(uShadowMap, s.xyz);  // linear filtering: a 2x2 comparison
#endif
  return mix(lit, 1.0, smoothstep(0.85, 1.0, out_));
}
#endif

vec3 toneMap(vec3 x) {
  // A filmic curve: bright sun rolls off instead of clipping to white.
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec4 base = vColor * uMatColor;
#ifdef SURFACE_GROUND
  // The ground texture carries the fine grain: in its colour, and in its alpha for the rock.
  vec4 ground = texture(uTex, vUV.xy);
  base.rgb *= ground.rgb;
  float fine = ground.a;
#elif defined(TEXTURED)
  if (uUseTex == 1 && vUV.z > 0.5) base *= texture(uTex, vUV.xy);
#endif
#ifndef SURFACE_GROUND
  if (uUnlit == 1) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
#endif
  vec3 n = normalize(vNormal);
  // Nothing real is blacker than soot: dark paint and gun metal still show their shape.
  vec3 albedo = base.rgb * base.rgb;
  albedo += max(0.03 - dot(albedo, vec3(0.2126, 0.7152, 0.0722)), 0.0);
#ifdef SURFACE_GROUND
  {
    // Clumps (the grain came with the texture), and bare rock where the ground is steep.
    float coarse = vCoarse;
    albedo *= 0.7 + 0.6 * coarse;
    float rock = smoothstep(0.28, 0.5, 1.0 - n.y + (coarse - 0.5) * 0.3);
    albedo = mix(albedo, uRockColor * uRockColor * (0.6 + 0.8 * fine), rock);
  }
#endif
#ifdef SURFACE_CREATURE
  // Darker backs over lighter bellies, as animals are.
  albedo *= mix(1.25, 0.85, smoothstep(-0.6, 0.7, n.y));
#endif
#ifdef SURFACE_WATER
  {
    // Two drifting ripple layers tilt the water's normal.
    float a = texture(uDetail, vWorld.xz * 0.11 + vec2(uTime * 0.031, uTime * 0.017)).r;
    float b = texture(uDetail, vWorld.xz * 0.19 - vec2(uTime * 0.023, -uTime * 0.029)).r;
    n = normalize(vec3((a - 0.5) * 0.7, 1.0, (b - 0.5) * 0.7));
  }
#endif
  vec3 v = normalize(uCameraPos - vWorld);
  float ndl = max(dot(n, -uLightDir), 0.0);
#if SHADOW_TAPS > 0
  float shade = ndl > 0.0 ? sunShadow() : 1.0;
#else
  float shade = 1.0;
#endif
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
#ifdef SURFACE_GROUND
  float shine = 0.0;  // the ground is matte: most of the screen skips the highlight
#else
  vec3 h = normalize(v - uLightDir);
  // The highlight's power by squaring: x^24 (x^128 on water) costs a few multiplies.
  float x = max(dot(n, h), 0.0), x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
#ifdef SURFACE_WATER
  float x32 = x8 * x8 * x8 * x8;
  float shine = uSpecular * x32 * x32 * x32 * x32 * ndl * shade;
#else
  float shine = uSpecular * x8 * x8 * x8 * ndl * shade;
#endif
#endif
  vec3 lit = albedo * (ambient + uLightColor * (ndl * shade) + pointLights(n)) + uLightColor * shine +
             uEmission * uEmission;
#ifdef SURFACE_CREATURE
  float edge = 1.0 - max(dot(n, v), 0.0);
  lit += uRimColor * (edge * edge * edge);
#endif
  float alpha = base.a;
#ifdef SURFACE_WATER
  {
    // The sky's horizon mirrored, strongest at grazing angles.
    float f = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    lit = mix(lit, uFogColor * uFogColor * 1.1, f) + uLightColor * shine;
    // The shore: shallow water thins out over the bank, with a ragged line of foam where it
    // laps the ground.
    vec2 huv = (vWorld.xz - uGroundMap.xy) * uGroundMap.zw;
    float depth = vWorld.y - (texture(uGroundHeight, huv).r + uGroundBase);
    float ragged = depth + (n.x + n.z) * 0.12 + sin(uTime * 1.7 + (vWorld.x + vWorld.z) * 0.9) * 0.02;
    float foam = (1.0 - smoothstep(0.02, 0.16, ragged)) * smoothstep(0.0, 0.04, depth);
    lit = mix(lit, (uSkyAmbient + uLightColor * ndl * shade) * 0.6, foam * 0.65);
    alpha = max(alpha * smoothstep(0.0, 0.7, depth), foam * 0.7);
  }
#endif
  vec3 display = sqrt(toneMap(lit * uExposure));
  // Squaring into linear light deepens saturated colours; give a little of it back.
  display = mix(vec3(dot(display, vec3(0.2126, 0.7152, 0.0722))), display, 0.82);
#ifndef SURFACE_GROUND
  display = mix(display, base.rgb, vUV.w);  // glowing parts keep their colour
#endif
  float d = length(vWorld - uCameraPos) * uFogDensity;
  fragColor = vec4(mix(uFogColor, display, exp(-d * d)), alpha);
}
)";

// The shadow map's casters: depth only.
inline const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace eng::shaders
