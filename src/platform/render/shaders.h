#pragma once
// GLSL sources of the renderer (the shared header line is added by gl::Program::Build).
namespace eng::shaders {

// The sky: a full-screen triangle that looks up the view direction of every pixel.
inline const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Built once per pattern (PATTERN 0 plain, 1 sun, 2 stars and moon, 3 clouds, 4 overcast):
// the software rasteriser runs every branch of a shader, so each sky pays only for its own.
// Clouds read the baked tiling noise (four octaves) instead of hashing per pixel.
inline const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;  // towards the sun or moon
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogAmount;
uniform sampler2D uNoise;
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 45.164))) * 43758.5453); }
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float h = dir.y;
  vec3 c = h > 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55)) : mix(uHorizon, uBelow, clamp(-h * 6.0, 0.0, 1.0));
  float s = dot(dir, uSunDir);
#if PATTERN == 1 || PATTERN == 3
  c += uSunColor * (pow(max(s, 0.0), 600.0) * 2.0 + pow(max(s, 0.0), 12.0) * 0.25);
#endif
#if PATTERN == 2
  vec3 cell = floor(dir * 180.0);
  float star = step(0.9965, hash(cell)) * smoothstep(0.0, 0.15, h);
  c += vec3(star * (0.6 + 0.4 * hash(cell + 3.0)));
  c += vec3(0.85, 0.88, 0.95) * smoothstep(0.9990, 0.9994, s) + uSunColor * pow(max(s, 0.0), 40.0) * 0.15;
#endif
#if PATTERN == 1 || PATTERN == 3 || PATTERN == 4
  {
    // Fair-weather skies keep a few high clouds.
    vec2 q = dir.xz / max(h, 0.05) * 2.0;
    float n = texture(uNoise, q * 0.25).r;
    float cover = PATTERN == 4 ? 0.25 : (PATTERN == 1 ? 0.62 : 0.5);
    float cl = smoothstep(cover, cover + 0.3, n) * smoothstep(0.0, 0.12, h);
    c = mix(c, vec3(1.0, 0.98, 0.96) * (PATTERN == 4 ? 0.92 : 1.0), cl * 0.8);
  }
#endif
  // Distant fog hides the horizon line.
  float fogBand = (1.0 - smoothstep(0.0, 0.18, abs(h))) * uFogAmount;
  c = mix(c, uFogColor, fogBand);
  fragColor = vec4(c, 1.0);
}
)";

// Sprites, glyphs, UI rectangles and effects: a position, a texture coordinate and a colour.
inline const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // shape id, fill amount, fill origin, softness
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
out vec4 vShape;
void main() {
  vUV = aUV;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Shapes: 0 textured (RGBA), 1 glyph coverage (R8), 2 solid, 3 soft disc, 4 ring, 5 rounded
// box, 6 radial fill (solid), 7 star, 8 triangle, 9 check mark.
inline const char* kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
float starShape(vec2 p) {
  float a = atan(p.y, p.x);
  float r = length(p);
  float k = 0.55 + 0.45 * cos(5.0 * (a - 1.5708));
  return 1.0 - smoothstep(0.45 * k + 0.2, 0.47 * k + 0.22, r);
}
void main() {
  int shape = int(vShape.x + 0.5);
  vec4 c = vColor;
  vec2 p = vUV * 2.0 - 1.0;
  if (shape == 0) {
    c *= texture(uTex, vUV);
  } else if (shape == 1) {
    c.a *= texture(uTex, vUV).r;
  } else if (shape == 3) {
    float r = length(p);
    float soft = max(vShape.w, 0.02);
    c.a *= 1.0 - smoothstep(1.0 - soft, 1.0, r);
  } else if (shape == 4) {
    float r = length(p);
    c.a *= smoothstep(0.72, 0.78, r) * (1.0 - smoothstep(0.94, 1.0, r));
  } else if (shape == 5) {
    vec2 q = abs(p) - vec2(1.0 - vShape.w);
    float d = length(max(q, 0.0)) - vShape.w;
    c.a *= 1.0 - smoothstep(-0.02, 0.02, d);
  } else if (shape == 6) {
    // Radial fill clockwise from the top (origin 0), right (1), bottom (2) or left (3).
    float a = atan(p.x, p.y);
    float start = vShape.z * 1.5707963;
    float t = mod(a - start + 6.2831853, 6.2831853) / 6.2831853;
    if (t > vShape.y) discard;
    if (vShape.w > 0.5) c.a *= 1.0 - smoothstep(0.985, 1.0, length(p));
  } else if (shape == 7) {
    c.a *= starShape(p);
  } else if (shape == 8) {
    float inside = step(abs(p.x), (1.0 - p.y) * 0.5 + 0.0) * step(-1.0, p.y);
    c.a *= inside;
  } else if (shape == 9) {
    vec2 a1 = vec2(-0.7, 0.0), b1 = vec2(-0.2, -0.5), c1 = vec2(0.7, 0.6);
    vec2 pa = p - a1, ba = b1 - a1;
    float h1 = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    float d1 = length(pa - ba * h1);
    vec2 pb = p - b1, cb = c1 - b1;
    float h2 = clamp(dot(pb, cb) / dot(cb, cb), 0.0, 1.0);
    float d2 = length(pb - cb * h2);
    c.a *= 1.0 - smoothstep(0.14, 0.2, min(d1, d2));
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// The scope: everything outside a circle masked, a crosshair and range marks inside.
inline const char* kScopeVertex = kSkyVertex;
// Works in pixels from the screen centre, so the opening stays round at any aspect ratio. Later
// writes win: rim, then lines and posts, then range marks, then the red dot. With uRadius 400 the
// rim starts at 360, the lines leave a gap of 16 around the centre, the posts begin at 220 and the
// marks sit at 40, 80, 120 and 160. There are posts left, right and below but none above, because
// gl_FragCoord.y grows upwards and only negative p.y is tested. Pixels left with almost no alpha
// are discarded so the scene shows through.
inline const char* kScopeFragment = R"(
in vec2 vNdc;
uniform vec2 uScreen;
uniform float uRadius;  // pixels
uniform float uLine;    // pixels
uniform vec4 uMask;
uniform vec4 uReticle;
uniform int uMarks;
out vec4 fragColor;
void main() {
  vec2 p = gl_FragCoord.xy - uScreen * 0.5;
  float r = length(p);
  if (r > uRadius) { fragColor = uMask; return; }
  // A dark rim inside the edge, like the tube of the scope.
  float rim = smoothstep(uRadius * 0.9, uRadius, r);
  vec4 c = vec4(uMask.rgb, rim * 0.85);
  float w = uLine * 0.5;
  float gap = uRadius * 0.04;
  bool onH = abs(p.y) < w && abs(p.x) > gap;
  bool onV = abs(p.x) < w && abs(p.y) > gap;
  // Thick posts on the outer part of each line.
  bool post = (abs(p.y) < w * 3.0 && abs(p.x) > uRadius * 0.55) || (abs(p.x) < w * 3.0 && p.y < -uRadius * 0.55);
  if (onH || onV || post) c = uReticle;
  if (uMarks == 1) {
    for (int i = 1; i <= 4; ++i) {
      float m = uRadius * 0.1 * float(i);
      if (length(p - vec2(m, 0.0)) < w * 1.8 || length(p + vec2(m, 0.0)) < w * 1.8 ||
          length(p - vec2(0.0, m)) < w * 1.8 || length(p + vec2(0.0, m)) < w * 1.8)
        c = uReticle;
    }
  }
  if (length(p) < w * 1.5) c = vec4(0.8, 0.05, 0.05, 1.0);  // the centre dot
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

}  // namespace eng::shaders
