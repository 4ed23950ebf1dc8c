// The eighteen creature kinds, each built from primitives around the shared rig. Every kind
// gets the feature a player knows it by: the long neck, the plates, the horns and frill, the
// sail, the crests, the mane, the antlers, the wings.
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "art/art.h"
#include "platform/visual/models.h"

namespace art {

using namespace eng;

namespace {

constexpr float kPi = 3.14159265358979f;

Quat Pitch(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }
Vec4 Mix(const Vec4& a, const Vec4& b, float t) { return glm::mix(a, b, t); }

// Builds one creature: parts are added on the current joint in the current colour, and local
// frames (a head turned down, a neck raised) are set with Frame().
struct CB {
  Model& m;
  MeshBuilder b;
  CB(Model& model, Gait g) : m(model), b(model.mesh) {
    m.rig.gait = g;
    b.uvScale = 1;
  }
  Rig& rig() { return m.rig; }
  // Coarser levels of detail drop the small parts (teeth, claws, eyes) of a body this size.
  void Scale(float size) {
    b.minFeature = MeshBuilder::detail() < 0.99f ? size * (1 - MeshBuilder::detail()) * 0.22f : 0;
  }
  void J(int j) { b.joint = j; }
  void C(const Vec4& c) { b.color = c; }
  void Pivot(int j, const Vec3& p) { m.rig.pivot[j] = p; }
  void Frame(const Vec3& origin, const Quat& q = Quat(1, 0, 0, 0)) {
    b.placement = glm::translate(Mat4(1), origin) * glm::mat4_cast(q);
  }
  void World() { b.placement = Mat4(1); }
  Vec3 P(const Vec3& local) const { return Vec3(b.placement * Vec4(local, 1)); }

  void Eye(const Vec3& p, float r, const Vec4& iris = Rgb(0x141008)) {
    bool t = b.textured;
    Vec4 c = b.color;
    b.textured = false;
    b.color = iris;
    b.Ellipsoid(p, Vec3(r), 6, 4);
    b.color = c;
    b.textured = t;
  }
  void Untextured(const std::function<void()>& f) {
    bool t = b.textured;
    b.textured = false;
    f();
    b.textured = t;
  }
  // A leg: upper joint turns at the hip, lower joint at the knee; a foot or hoof at the end.
  void Leg(int up, int lo, const Vec3& hip, const Vec3& knee, const Vec3& ankle, const Vec3& foot, float r0,
           float r1, float r2, const Vec4& col, const Vec4& footCol, float footLen, bool thigh = true) {
    Pivot(up, hip);
    Pivot(lo, knee);
    J(up);
    C(col);
    if (thigh)
      b.Ellipsoid(glm::mix(hip, knee, 0.35f), Vec3(r0 * 1.15f, glm::length(knee - hip) * 0.45f, r0 * 1.25f),
                  8, 6);
    b.Tube(hip, knee, r0, r1, 7);
    J(lo);
    b.Tube(knee, ankle, r1, r2, 7);
    b.Tube(ankle, foot + Vec3(0, r2 * 0.6f, 0), r2, r2 * 0.9f, 6);
    C(footCol);
    if (footLen > 0)
      b.Box(foot + Vec3(0, r2 * 0.5f, footLen * 0.3f), Vec3(r2 * 1.2f, r2 * 0.5f, footLen * 0.6f));
    else
      b.Tube(foot + Vec3(0, r2 * 1.2f, 0), foot, r2 * 1.1f, r2 * 1.2f, 6);  // hoof
  }
  // A tail of three joints from base towards tip, tapering from r0 to r1.
  void Tail(const Vec3& base, const Vec3& tip, float r0, float r1, const Vec4& col, float sag = 0) {
    Vec3 pts[4];
    for (int i = 0; i < 4; ++i) {
      float f = float(i) / 3.f;
      pts[i] = glm::mix(base, tip, f) - Vec3(0, sag * std::sin(f * kPi), 0);
    }
    C(col);
    for (int i = 0; i < 3; ++i) {
      Pivot(kTail0 + i, pts[i]);
      J(kTail0 + i);
      float ra = glm::mix(r0, r1, float(i) / 3.f), rb = glm::mix(r0, r1, float(i + 1) / 3.f);
      b.Tube(pts[i], pts[i + 1], ra, rb, 7, i == 2);
      if (i > 0) b.Ellipsoid(pts[i], Vec3(ra), 6, 4);
    }
  }
  // Rounded neck from base to top (joint kNeck turns at base, kHead at top).
  void Neck(const Vec3& base, const Vec3& top, float r0, float r1, const Vec4& col, int segments = 2) {
    Pivot(kNeck, base);
    Pivot(kHead, top);
    J(kNeck);
    C(col);
    for (int i = 0; i < segments; ++i) {
      Vec3 a = glm::mix(base, top, float(i) / segments), c = glm::mix(base, top, float(i + 1) / segments);
      float ra = glm::mix(r0, r1, float(i) / segments), rc = glm::mix(r0, r1, float(i + 1) / segments);
      b.Tube(a, c, ra, rc, 8, false);
      b.Ellipsoid(c, Vec3(rc), 8, 5);
    }
    b.Ellipsoid(base, Vec3(r0), 8, 5);
  }
  // Teeth along a jaw line (local frame), pointing along dir.
  void Teeth(const Vec3& from, const Vec3& to, int n, float size, const Vec3& dir) {
    Untextured([&] {
      Vec4 c = b.color;
      b.color = Rgb(0xf2eee0);
      for (int i = 0; i < n; ++i) {
        Vec3 p = glm::mix(from, to, (i + 0.5f) / n);
        b.Cone(p, p + dir * size, size * 0.35f, 4);
      }
      b.color = c;
    });
  }
};

// ---- two-legged dinosaurs ---------------------------------------------------------------

struct Biped {
  float hip;        // hip height
  Vec3 body;        // torso radii
  float bodyPitch;  // nose-up degrees of the torso
  float legR;       // thigh radius
  float neckLen, neckAngle, neckR;
  float headLen, headW, headH;
  float tailLen, tailR;
  float armLen, armR;
  Vec4 skin, belly, dark;
  bool teeth = true;
  float footLen = 0;  // 0: derived
};

struct BipedAnchors {
  Vec3 headFrameOrigin;
  Quat headFrameRot;
  Vec3 backTop;  // top of the back at the hips
  float bodyTop;
  Vec3 neckBase, neckTop;
};

BipedAnchors BuildBiped(CB& c, const Biped& s) {
  BipedAnchors a{};
  float h = s.hip;
  Vec3 bodyC{0, h + s.body.y * 0.25f, 0};
  c.Pivot(kRoot, Vec3(0));
  c.Pivot(kBody, Vec3(0, h, 0));
  c.rig().hipHeight = h;
  c.rig().sideOffset = std::max(s.body.x, s.legR * 2.2f);
  c.Scale(h);
  // Torso.
  c.J(kBody);
  c.C(s.skin);
  c.b.Ellipsoid(bodyC, s.body, 14, 9, Pitch(-s.bodyPitch));
  c.C(s.belly);
  c.b.Ellipsoid(bodyC + Vec3(0, -s.body.y * 0.35f, s.body.z * 0.1f), s.body * Vec3(0.8f, 0.7f, 0.85f), 12, 7,
                Pitch(-s.bodyPitch));
  // Chest rides the front of the torso.
  Vec3 chestP = bodyC + Vec3(0, s.body.y * 0.1f, s.body.z * 0.55f);
  c.Pivot(kChest, chestP);
  c.J(kChest);
  c.C(s.skin);
  c.b.Ellipsoid(chestP + Vec3(0, 0.05f * h, 0.1f * s.body.z), s.body * Vec3(0.9f, 0.9f, 0.55f), 12, 8);
  // Neck rises from the chest front.
  float na = glm::radians(s.neckAngle);
  Vec3 nb = chestP + Vec3(0, s.body.y * 0.35f, s.body.z * 0.4f);
  Vec3 nt = nb + Vec3(0, std::sin(na), std::cos(na)) * s.neckLen;
  c.Neck(nb, nt, s.neckR, s.neckR * 0.8f, s.skin);
  a.neckBase = nb;
  a.neckTop = nt;
  // Head in its own frame: +Z along the snout.
  c.J(kHead);
  c.Frame(nt, Quat(1, 0, 0, 0));
  float L = s.headLen, W = s.headW, H = s.headH;
  c.C(s.skin);
  c.b.Ellipsoid({0, H * 0.25f, L * 0.3f}, {W * 0.5f, H * 0.45f, L * 0.45f}, 12, 8);
  c.b.Ellipsoid({0, H * 0.15f, L * 0.72f}, {W * 0.36f, H * 0.3f, L * 0.28f}, 10, 6);
  c.Eye({W * 0.42f, H * 0.45f, L * 0.25f}, std::max(0.02f, W * 0.09f), Rgb(0xd8b020));
  c.Eye({-W * 0.42f, H * 0.45f, L * 0.25f}, std::max(0.02f, W * 0.09f), Rgb(0xd8b020));
  c.Eye({W * 0.47f, H * 0.46f, L * 0.27f}, std::max(0.012f, W * 0.05f));
  c.Eye({-W * 0.47f, H * 0.46f, L * 0.27f}, std::max(0.012f, W * 0.05f));
  if (s.teeth)
    c.Teeth({W * 0.3f, -H * 0.05f, L * 0.35f}, {W * 0.22f, -H * 0.02f, L * 0.92f}, 5, H * 0.16f, {0, -1, 0});
  if (s.teeth)
    c.Teeth({-W * 0.3f, -H * 0.05f, L * 0.35f}, {-W * 0.22f, -H * 0.02f, L * 0.92f}, 5, H * 0.16f,
            {0, -1, 0});
  // Lower jaw hinges at the back of the head.
  c.Pivot(kJaw, c.P({0, -H * 0.05f, L * 0.05f}));
  c.J(kJaw);
  c.C(s.belly);
  c.b.Ellipsoid({0, -H * 0.12f, L * 0.48f}, {W * 0.4f, H * 0.16f, L * 0.46f}, 10, 6);
  if (s.teeth)
    c.Teeth({W * 0.25f, -H * 0.02f, L * 0.4f}, {W * 0.2f, -H * 0.0f, L * 0.86f}, 4, H * 0.12f, {0, 1, 0});
  if (s.teeth)
    c.Teeth({-W * 0.25f, -H * 0.02f, L * 0.4f}, {-W * 0.2f, -H * 0.0f, L * 0.86f}, 4, H * 0.12f, {0, 1, 0});
  a.headFrameOrigin = nt;
  a.headFrameRot = Quat(1, 0, 0, 0);
  c.World();
  // Arms hang from the chest.
  for (int side : {-1, 1}) {
    int up = side < 0 ? kUpperFL : kUpperFR, lo = side < 0 ? kLowerFL : kLowerFR;
    Vec3 sh = chestP + Vec3(side * s.body.x * 0.75f, -s.body.y * 0.3f, s.body.z * 0.25f);
    Vec3 el = sh + Vec3(side * 0.05f * s.armLen, -s.armLen * 0.5f, s.armLen * 0.1f);
    Vec3 wr = el + Vec3(0, -s.armLen * 0.1f, s.armLen * 0.45f);
    c.Pivot(up, sh);
    c.Pivot(lo, el);
    c.C(s.skin);
    c.J(up);
    c.b.Tube(sh, el, s.armR, s.armR * 0.8f, 6);
    c.J(lo);
    c.b.Tube(el, wr, s.armR * 0.8f, s.armR * 0.6f, 6);
    c.C(s.dark);
    for (int k = -1; k <= 1; k += 2)
      c.b.Cone(wr, wr + Vec3(k * 0.15f * s.armLen, -s.armLen * 0.25f, s.armLen * 0.12f), s.armR * 0.35f, 4);
  }
  // Legs.
  for (int side : {-1, 1}) {
    int up = side < 0 ? kUpperBL : kUpperBR, lo = side < 0 ? kLowerBL : kLowerBR;
    float x = side * s.body.x * 0.7f;
    Vec3 hipP{x, h + s.legR * 0.3f, -s.body.z * 0.05f};
    Vec3 knee{x * 1.05f, h * 0.55f, s.body.z * 0.12f + h * 0.1f};
    Vec3 ankle{x * 1.05f, h * 0.2f, -h * 0.12f};
    Vec3 foot{x * 1.05f, 0, -h * 0.02f};
    float fl = s.footLen > 0 ? s.footLen : h * 0.28f;
    c.Leg(up, lo, hipP, knee, ankle, foot, s.legR, s.legR * 0.55f, s.legR * 0.32f, s.skin, s.dark, fl);
    // Claws at the toes.
    c.C(s.dark);
    c.Untextured([&] {
      for (int k = -1; k <= 1; ++k)
        c.b.Cone(foot + Vec3(k * s.legR * 0.3f, s.legR * 0.15f, fl * 0.8f),
                 foot + Vec3(k * s.legR * 0.4f, 0, fl * 1.05f), s.legR * 0.12f, 4);
    });
  }
  // Tail balances the head.
  Vec3 tb = bodyC + Vec3(0, s.body.y * 0.1f, -s.body.z * 0.8f);
  float tp = glm::radians(s.bodyPitch * 0.5f + 6);
  Vec3 tt = tb + Vec3(0, -std::sin(tp), -std::cos(tp)) * s.tailLen;
  c.Tail(tb, tt, s.tailR, s.tailR * 0.12f, s.skin, s.tailLen * 0.04f);
  a.bodyTop = bodyC.y + s.body.y;
  a.backTop = {0, a.bodyTop, 0};
  c.rig().neckReach = s.neckLen + s.headLen;
  return a;
}

void TyrannosaurusRex(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 3.1f;
  s.body = {1.25f, 1.4f, 2.5f};
  s.bodyPitch = 6;
  s.legR = 0.7f;
  s.neckLen = 1.1f, s.neckAngle = 30, s.neckR = 0.85f;
  s.headLen = 2.5f, s.headW = 1.35f, s.headH = 1.35f;
  s.tailLen = 5.6f, s.tailR = 0.9f;
  s.armLen = 0.8f, s.armR = 0.13f;  // the famous tiny arms
  s.skin = Rgb(0x5d6a36), s.belly = Rgb(0xb5ab7a), s.dark = Rgb(0x2c2a20);
  auto a = BuildBiped(c, s);
  // Heavy brow ridges and a deep skull.
  c.J(kHead);
  c.Frame(a.headFrameOrigin);
  c.C(Rgb(0x4a5530));
  c.b.Ellipsoid({0.5f, 0.78f, 0.65f}, {0.17f, 0.13f, 0.36f}, 6, 4);
  c.b.Ellipsoid({-0.5f, 0.78f, 0.65f}, {0.17f, 0.13f, 0.36f}, 6, 4);
  c.World();
  m.skin = {"scales", Rgb(0xffffff), Rgb(0xb8c0a0), 3, 11};
}

void Velociraptor(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 1.05f;
  s.body = {0.33f, 0.38f, 0.85f};
  s.bodyPitch = 4;
  s.legR = 0.2f;
  s.neckLen = 0.55f, s.neckAngle = 50, s.neckR = 0.14f;
  s.headLen = 0.62f, s.headW = 0.26f, s.headH = 0.26f;
  s.tailLen = 1.9f, s.tailR = 0.2f;
  s.armLen = 0.6f, s.armR = 0.06f;
  s.skin = Rgb(0xa88452), s.belly = Rgb(0xe0cfa4), s.dark = Rgb(0x2a2218);
  auto a = BuildBiped(c, s);
  // Sickle claws and a feathered ridge.
  c.C(Rgb(0x1a1510));
  c.Untextured([&] {
    for (int side : {-1, 1}) {
      c.J(side < 0 ? kLowerBL : kLowerBR);
      Vec3 f{side * s.body.x * 0.74f, 0.12f, 0.08f};
      c.b.Cone(f, f + Vec3(0, 0.12f, 0.16f), 0.035f, 4);
    }
  });
  c.J(kBody);
  c.C(Rgb(0x5a3e22));
  for (int i = 0; i < 6; ++i) {
    float z = -0.5f + i * 0.22f;
    c.b.Plate({{0, a.bodyTop - 0.05f, z - 0.1f},
               {0, a.bodyTop + 0.12f, z - 0.05f},
               {0, a.bodyTop - 0.02f, z + 0.1f}},
              0.03f);
  }
  // Feathered fringe along the arms.
  for (int side : {-1, 1}) {
    c.J(side < 0 ? kLowerFL : kLowerFR);
    Vec3 el = m.rig.pivot[side < 0 ? kLowerFL : kLowerFR];
    c.b.Plate({el, el + Vec3(side * 0.02f, -0.05f, 0.3f), el + Vec3(side * 0.03f, -0.2f, 0.1f)}, 0.02f);
  }
  m.skin = {"stripes", Rgb(0xffffff), Rgb(0x6a5030), 6, 3};
}

void Compsognathus(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 0.26f;
  s.body = {0.08f, 0.09f, 0.18f};
  s.bodyPitch = 8;
  s.legR = 0.05f;
  s.neckLen = 0.16f, s.neckAngle = 55, s.neckR = 0.035f;
  s.headLen = 0.13f, s.headW = 0.07f, s.headH = 0.065f;
  s.tailLen = 0.5f, s.tailR = 0.05f;
  s.armLen = 0.12f, s.armR = 0.015f;
  s.skin = Rgb(0x6f9a3a), s.belly = Rgb(0xd6d08a), s.dark = Rgb(0x2c3a18);
  BuildBiped(c, s);
  m.skin = {"spots", Rgb(0xffffff), Rgb(0x40602a), 8, 5};
}

void Dilophosaurus(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 1.7f;
  s.body = {0.5f, 0.6f, 1.3f};
  s.bodyPitch = 6;
  s.legR = 0.32f;
  s.neckLen = 0.9f, s.neckAngle = 50, s.neckR = 0.24f;
  s.headLen = 0.85f, s.headW = 0.4f, s.headH = 0.38f;
  s.tailLen = 3.0f, s.tailR = 0.36f;
  s.armLen = 0.8f, s.armR = 0.09f;
  s.skin = Rgb(0x8c9a3c), s.belly = Rgb(0xe2d490), s.dark = Rgb(0x2e2a18);
  auto a = BuildBiped(c, s);
  // Twin crests along the skull.
  c.J(kHead);
  c.Frame(a.headFrameOrigin);
  c.C(Rgb(0xd23a1e));
  c.Untextured([&] {
    for (int side : {-1, 1}) {
      float x = side * 0.1f;
      c.b.Plate({{x, 0.35f, 0.05f},
                 {x + side * 0.02f, 0.75f, 0.1f},
                 {x + side * 0.02f, 0.62f, 0.5f},
                 {x, 0.28f, 0.75f}},
                0.04f);
    }
  });
  c.World();
  // The neck frill, fanned out around the neck base.
  c.J(kNeck);
  Vec3 f = glm::mix(a.neckBase, a.neckTop, 0.75f);
  c.Untextured([&] {
    for (int i = 0; i < 7; ++i) {
      float ang = glm::radians(-75.f + i * 25.f);
      Vec3 dir{std::sin(ang), std::cos(ang), 0};
      c.C(i % 2 ? Rgb(0xf2c81e) : Rgb(0xd84a1a));
      c.b.Plate({f + Vec3(0, 0, -0.05f), f + dir * 0.65f + Vec3(0, 0, -0.1f) + Vec3(dir.y, -dir.x, 0) * 0.14f,
                 f + dir * 0.65f + Vec3(0, 0, -0.1f) - Vec3(dir.y, -dir.x, 0) * 0.14f},
                0.03f);
    }
  });
  m.skin = {"spots", Rgb(0xffffff), Rgb(0x5a6a20), 5, 7};
}

void Spinosaurus(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 3.3f;
  s.body = {1.0f, 1.1f, 2.6f};
  s.bodyPitch = 8;
  s.legR = 0.55f;
  s.neckLen = 1.8f, s.neckAngle = 40, s.neckR = 0.55f;
  s.headLen = 2.3f, s.headW = 0.6f, s.headH = 0.6f;  // long crocodile snout
  s.tailLen = 6.0f, s.tailR = 0.7f;
  s.armLen = 1.6f, s.armR = 0.2f;
  s.skin = Rgb(0x6b5a45), s.belly = Rgb(0xc9b48a), s.dark = Rgb(0x2a2420);
  auto a = BuildBiped(c, s);
  // The sail: a tall fan of spines with skin between, over the whole back.
  c.J(kBody);
  float top = a.bodyTop - 0.25f;
  std::vector<Vec3> sail;
  for (int i = 0; i <= 10; ++i) {
    float u = float(i) / 10.f;
    float z = glm::mix(-2.3f, 2.2f, u);
    float hgt = 3.0f * std::sin(u * kPi) * (0.75f + 0.25f * u);
    sail.push_back({0, top + hgt, z});
  }
  sail.push_back({0, top, 2.2f});
  sail.push_back({0, top, -2.3f});
  c.C(Rgb(0xc0482a));
  c.Untextured([&] {
    // Split in convex pieces: a fan from the base midpoint.
    Vec3 mid{0, top, 0};
    for (int i = 0; i < 10; ++i) c.b.Plate({mid + Vec3(0, -0.01f, 0), sail[i], sail[i + 1]}, 0.08f);
    c.C(Rgb(0x3a2418));
    for (int i = 1; i < 10; ++i) c.b.Tube({0, top, sail[i].z}, sail[i] + Vec3(0, 0.1f, 0), 0.07f, 0.03f, 4);
  });
  // Nostril bump and a small crest on the snout.
  c.J(kHead);
  c.Frame(a.headFrameOrigin);
  c.C(Rgb(0x8a3a22));
  c.b.Plate({{0, 0.28f, 0.5f}, {0, 0.5f, 0.75f}, {0, 0.3f, 1.0f}}, 0.05f);
  c.World();
  m.skin = {"scales", Rgb(0xffffff), Rgb(0xa89878), 3, 21};
}

void Parasaurolophus(Model& m) {
  CB c(m, Gait::Biped);
  Biped s{};
  s.hip = 2.3f;
  s.body = {0.8f, 0.9f, 1.8f};
  s.bodyPitch = 2;
  s.legR = 0.45f;
  s.neckLen = 1.4f, s.neckAngle = 45, s.neckR = 0.3f;
  s.headLen = 1.0f, s.headW = 0.42f, s.headH = 0.4f;
  s.tailLen = 3.6f, s.tailR = 0.55f;
  s.armLen = 1.5f, s.armR = 0.14f;
  s.skin = Rgb(0x7a6238), s.belly = Rgb(0xd8c89a), s.dark = Rgb(0x2c2418);
  s.teeth = false;
  auto a = BuildBiped(c, s);
  // The long tube crest sweeping back from the skull, and a flat duck bill.
  c.J(kHead);
  c.Frame(a.headFrameOrigin);
  c.C(Rgb(0xd8602a));
  c.b.Tube({0, 0.3f, 0.6f}, {0, 0.78f, -0.15f}, 0.17f, 0.16f, 8, false);
  c.b.Tube({0, 0.78f, -0.15f}, {0, 1.05f, -1.45f}, 0.16f, 0.12f, 8);
  c.b.Ellipsoid({0, 0.78f, -0.15f}, Vec3(0.16f), 6, 4);
  c.C(Rgb(0x4a3a22));
  c.b.Box({0, 0.02f, 0.95f}, {0.2f, 0.05f, 0.18f});
  c.World();
  m.skin = {"stripes", Rgb(0xffffff), Rgb(0x5a4424), 5, 9};
}

// ---- four-legged kinds -----------------------------------------------------------------

struct Quad {
  float hipH, shoulderH;  // back and front leg length
  float bodyLen;          // hip to shoulder
  Vec3 body;              // torso radii
  float legR, legX;       // thigh radius, half stance width
  float neckLen, neckAngle, neckR;
  float headLen, headW, headH, headPitch;  // headPitch: snout down (degrees)
  float tailLen, tailR, tailDroop;         // tailDroop: degrees below horizontal
  bool hooves;
  float sprawl = 0;  // knees out (lizards)
  Vec4 skin, belly, dark;
  bool teeth = false;
};

struct QuadAnchors {
  Vec3 hip, shoulder;  // spine points above the legs
  float backTop;       // y of the back at the middle
  Vec3 headOrigin;
  Quat headRot;
  Vec3 neckBase, neckTop, tailTip;
};

QuadAnchors BuildQuad(CB& c, const Quad& s) {
  QuadAnchors a{};
  float zh = -s.bodyLen * 0.5f, zs = s.bodyLen * 0.5f;
  Vec3 hip{0, s.hipH, zh}, sh{0, s.shoulderH, zs};
  a.hip = hip, a.shoulder = sh;
  c.Pivot(kRoot, Vec3(0));
  c.Pivot(kBody, hip);
  c.rig().hipHeight = std::max(s.hipH, s.shoulderH);
  c.rig().sideOffset = std::max(s.body.x, s.legX + s.legR);
  c.Scale(c.rig().hipHeight);
  // Torso spans hips to shoulders.
  float slope = std::atan2(s.shoulderH - s.hipH, s.bodyLen);
  Vec3 mid = (hip + sh) * 0.5f + Vec3(0, s.body.y * 0.35f, 0);
  a.backTop = mid.y + s.body.y;
  c.J(kBody);
  c.C(s.skin);
  c.b.Ellipsoid(mid, s.body, 14, 9, Pitch(-glm::degrees(slope)));
  c.C(s.belly);
  c.b.Ellipsoid(mid + Vec3(0, -s.body.y * 0.3f, 0), s.body * Vec3(0.85f, 0.72f, 0.9f), 12, 7,
                Pitch(-glm::degrees(slope)));
  c.C(s.skin);
  c.b.Ellipsoid(hip + Vec3(0, s.body.y * 0.25f, 0), s.body * Vec3(0.95f, 0.85f, 0.45f), 10, 7);
  c.Pivot(kChest, sh);
  c.J(kChest);
  c.b.Ellipsoid(sh + Vec3(0, s.body.y * 0.3f, 0), s.body * Vec3(0.95f, 0.9f, 0.45f), 10, 7);
  // Legs.
  auto leg = [&](int up, int lo, Vec3 top, bool front) {
    float H = top.y;
    float x = top.x;
    float out = s.sprawl * (x > 0 ? 1.f : -1.f);
    Vec3 knee =
        front ? Vec3(x + out, H * 0.5f, top.z - H * 0.04f) : Vec3(x + out, H * 0.55f, top.z + H * 0.1f);
    Vec3 ankle =
        front ? Vec3(x + out * 0.8f, H * 0.16f, top.z) : Vec3(x + out * 0.8f, H * 0.24f, top.z - H * 0.1f);
    Vec3 foot{x + out * 0.8f, 0, top.z + (front ? 0.02f : 0.0f) * H};
    float fl = s.hooves ? 0.f : s.legR * 1.3f;
    c.Leg(up, lo, top, knee, ankle, foot, s.legR, s.legR * 0.62f, s.legR * 0.45f, s.skin, s.dark, fl);
  };
  leg(kUpperFL, kLowerFL, sh + Vec3(-s.legX, 0, 0), true);
  leg(kUpperFR, kLowerFR, sh + Vec3(s.legX, 0, 0), true);
  leg(kUpperBL, kLowerBL, hip + Vec3(-s.legX, 0, 0), false);
  leg(kUpperBR, kLowerBR, hip + Vec3(s.legX, 0, 0), false);
  // Neck and head.
  float na = glm::radians(s.neckAngle);
  Vec3 nb = sh + Vec3(0, s.body.y * 0.45f, s.body.z * 0.3f);
  Vec3 nt = nb + Vec3(0, std::sin(na), std::cos(na)) * s.neckLen;
  c.Neck(nb, nt, s.neckR, s.neckR * 0.75f, s.skin, s.neckLen > 2 ? 4 : 2);
  a.neckBase = nb, a.neckTop = nt;
  c.J(kHead);
  Quat hr = Pitch(s.headPitch);
  c.Frame(nt, hr);
  float L = s.headLen, W = s.headW, H = s.headH;
  c.C(s.skin);
  c.b.Ellipsoid({0, H * 0.1f, L * 0.3f}, {W * 0.5f, H * 0.5f, L * 0.42f}, 12, 8);
  c.b.Ellipsoid({0, -H * 0.02f, L * 0.7f}, {W * 0.34f, H * 0.32f, L * 0.32f}, 10, 6);
  float er = std::max(0.015f, W * 0.08f);
  c.Eye({W * 0.45f, H * 0.32f, L * 0.3f}, er);
  c.Eye({-W * 0.45f, H * 0.32f, L * 0.3f}, er);
  c.C(s.dark);
  c.Untextured([&] { c.b.Ellipsoid({0, H * 0.05f, L * 0.99f}, {W * 0.22f, H * 0.16f, L * 0.06f}, 6, 4); });
  c.Pivot(kJaw, c.P({0, -H * 0.2f, L * 0.15f}));
  c.J(kJaw);
  c.C(s.belly);
  c.b.Ellipsoid({0, -H * 0.3f, L * 0.55f}, {W * 0.3f, H * 0.14f, L * 0.38f}, 8, 5);
  if (s.teeth) {
    c.Teeth({W * 0.22f, -H * 0.22f, L * 0.6f}, {W * 0.18f, -H * 0.2f, L * 0.88f}, 2, H * 0.18f, {0, 1, 0});
    c.Teeth({-W * 0.22f, -H * 0.22f, L * 0.6f}, {-W * 0.18f, -H * 0.2f, L * 0.88f}, 2, H * 0.18f, {0, 1, 0});
  }
  a.headOrigin = nt;
  a.headRot = hr;
  c.World();
  // Tail.
  float td = glm::radians(s.tailDroop);
  Vec3 tb = hip + Vec3(0, s.body.y * 0.4f, -s.body.z * 0.35f);
  Vec3 tt = tb + Vec3(0, -std::sin(td), -std::cos(td)) * s.tailLen;
  if (s.tailLen > 0) c.Tail(tb, tt, s.tailR, s.tailR * 0.25f, s.skin);
  a.tailTip = tt;
  c.rig().neckReach = s.neckLen + s.headLen;
  return a;
}

void Brachiosaurus(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 4.2f, s.shoulderH = 5.4f;  // front legs longer: the back slopes up to the neck
  s.bodyLen = 4.2f;
  s.body = {1.75f, 1.95f, 3.4f};
  s.legR = 0.75f, s.legX = 1.1f;
  s.neckLen = 7.2f, s.neckAngle = 64, s.neckR = 0.95f;
  s.headLen = 1.3f, s.headW = 0.55f, s.headH = 0.6f, s.headPitch = 15;
  s.tailLen = 6.5f, s.tailR = 0.75f, s.tailDroop = 12;
  s.hooves = true;
  s.skin = Rgb(0x7d8a78), s.belly = Rgb(0xbfc0a8), s.dark = Rgb(0x44463c);
  auto a = BuildQuad(c, s);
  // The domed nasal crest on top of the head.
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(Rgb(0x6a7866));
  c.b.Ellipsoid({0, 0.35f, 0.45f}, {0.28f, 0.3f, 0.35f}, 8, 6);
  c.World();
  m.skin = {"scales", Rgb(0xffffff), Rgb(0xaab0a0), 2, 4};
}

void Stegosaurus(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 2.2f, s.shoulderH = 1.3f;  // hips high, head low
  s.bodyLen = 2.8f;
  s.body = {1.0f, 1.1f, 2.3f};
  s.legR = 0.38f, s.legX = 0.7f;
  s.neckLen = 1.1f, s.neckAngle = -10, s.neckR = 0.4f;
  s.headLen = 0.75f, s.headW = 0.38f, s.headH = 0.38f, s.headPitch = 15;
  s.tailLen = 3.6f, s.tailR = 0.5f, s.tailDroop = 10;
  s.hooves = false;
  s.skin = Rgb(0x6e8a48), s.belly = Rgb(0xc4c48c), s.dark = Rgb(0x303820);
  auto a = BuildQuad(c, s);
  // Two alternating rows of tall plates along the back and onto the tail.
  Vec4 plate = Rgb(0xd26a2a);
  c.Untextured([&] {
    for (int i = 0; i < 9; ++i) {
      float u = float(i) / 8.f;
      float z = glm::mix(-2.1f, 1.9f, u);
      float ht = 0.4f + 1.0f * std::sin(glm::mix(0.5f, 2.7f, 1 - u));
      float baseY = a.backTop - 0.12f - 0.25f * std::fabs(z) / 2.0f;
      float x = (i % 2 ? 0.14f : -0.14f);
      c.J(z < -1.4f ? kTail0 : (z > 1.0f ? kChest : kBody));
      c.C(Mix(plate, Rgb(0x8a3a1a), 0.3f * float(i % 2)));
      c.b.Plate({{x, baseY, z - 0.35f * ht},
                 {x * 1.6f, baseY + ht, z - 0.1f},
                 {x * 1.6f, baseY + ht * 0.85f, z + 0.25f * ht},
                 {x, baseY, z + 0.35f * ht}},
                0.07f);
    }
    // The spiked tail end.
    c.J(kTail2);
    c.C(Rgb(0xe8e0c8));
    Vec3 tip = a.tailTip;
    Vec3 near = glm::mix(m.rig.pivot[kTail2], tip, 0.55f);
    for (int side : {-1, 1}) {
      c.b.Cone(near, near + Vec3(side * 0.7f, 0.45f, -0.25f), 0.08f, 5);
      c.b.Cone(tip + Vec3(0, 0.05f, 0.25f), tip + Vec3(side * 0.75f, 0.5f, -0.05f), 0.08f, 5);
    }
  });
  m.skin = {"spots", Rgb(0xffffff), Rgb(0x4e6a34), 3, 2};
}

void Triceratops(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 1.8f, s.shoulderH = 1.55f;
  s.bodyLen = 2.6f;
  s.body = {1.1f, 1.05f, 2.2f};
  s.legR = 0.45f, s.legX = 0.8f;
  s.neckLen = 0.6f, s.neckAngle = 5, s.neckR = 0.65f;
  s.headLen = 1.6f, s.headW = 1.0f, s.headH = 0.95f, s.headPitch = 12;
  s.tailLen = 2.4f, s.tailR = 0.5f, s.tailDroop = 14;
  s.hooves = true;
  s.skin = Rgb(0x8a6a4a), s.belly = Rgb(0xcdb58e), s.dark = Rgb(0x3a2a1e);
  auto a = BuildQuad(c, s);
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  // The great frill behind the head, with a rim of knobs.
  c.C(Rgb(0xc86a30));
  std::vector<Vec3> frill;
  for (int i = 0; i <= 12; ++i) {
    float ang = glm::radians(-100.f + i * (200.f / 12));
    frill.push_back({std::sin(ang) * 1.25f, 0.35f + std::cos(ang) * 1.15f, -0.05f - 0.25f * std::cos(ang)});
  }
  c.Untextured([&] {
    Vec3 ctr{0, 0.3f, 0.1f};
    for (int i = 0; i < 12; ++i) c.b.Plate({ctr, frill[i], frill[i + 1]}, 0.12f);
    c.C(Rgb(0x6a3a20));
    for (int i = 0; i <= 12; i += 2) c.b.Ellipsoid(frill[i], Vec3(0.11f), 5, 4);
    // Two long brow horns and a short nose horn.
    c.C(Rgb(0xeee4c8));
    for (int side : {-1, 1}) c.b.Cone({side * 0.3f, 0.5f, 0.45f}, {side * 0.42f, 1.05f, 1.65f}, 0.13f, 7);
    c.b.Cone({0, 0.2f, 1.25f}, {0, 0.6f, 1.55f}, 0.1f, 6);
    // A parrot beak.
    c.C(Rgb(0x3a3228));
    c.b.Cone({0, -0.05f, 1.45f}, {0, -0.25f, 1.75f}, 0.16f, 6);
  });
  c.World();
  m.skin = {"scales", Rgb(0xffffff), Rgb(0xb09a78), 2, 6};
}

void Ankylosaurus(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 1.15f, s.shoulderH = 1.0f;
  s.bodyLen = 2.4f;
  s.body = {1.35f, 0.75f, 2.1f};  // low and wide
  s.legR = 0.34f, s.legX = 0.9f;
  s.neckLen = 0.45f, s.neckAngle = 0, s.neckR = 0.4f;
  s.headLen = 0.75f, s.headW = 0.75f, s.headH = 0.5f, s.headPitch = 8;
  s.tailLen = 2.8f, s.tailR = 0.35f, s.tailDroop = 4;
  s.hooves = false;
  s.skin = Rgb(0x8a7a5a), s.belly = Rgb(0xc0b28c), s.dark = Rgb(0x3a3226);
  auto a = BuildQuad(c, s);
  // Armour: rows of knobs over the back, spikes down both flanks.
  c.Untextured([&] {
    c.J(kBody);
    c.C(Rgb(0x6a5a40));
    for (int row = -2; row <= 2; ++row)
      for (int i = 0; i < 6; ++i) {
        float z = -1.6f + i * 0.62f;
        float x = row * 0.42f;
        float y = a.backTop - 0.08f - 0.18f * float(row * row) * 0.5f;
        c.b.Cone({x, y - 0.05f, z}, {x, y + 0.2f, z}, 0.16f, 5);
      }
    c.C(Rgb(0xe0d4b0));
    for (int side : {-1, 1})
      for (int i = 0; i < 5; ++i) {
        float z = -1.4f + i * 0.7f;
        Vec3 base{side * 1.2f, a.backTop - 0.55f, z};
        c.b.Cone(base, base + Vec3(side * 0.45f, 0.05f, -0.1f), 0.11f, 5);
      }
    // Head horns.
    c.J(kHead);
    c.Frame(a.headOrigin, a.headRot);
    for (int side : {-1, 1}) c.b.Cone({side * 0.3f, 0.2f, 0.15f}, {side * 0.55f, 0.3f, -0.15f}, 0.09f, 5);
    c.World();
    // The club at the tail end.
    c.J(kTail2);
    c.C(Rgb(0x5e4e36));
    c.b.Ellipsoid(a.tailTip, {0.42f, 0.28f, 0.36f}, 10, 6);
    c.b.Ellipsoid(a.tailTip + Vec3(0.25f, 0, 0), {0.22f, 0.2f, 0.26f}, 6, 4);
    c.b.Ellipsoid(a.tailTip + Vec3(-0.25f, 0, 0), {0.22f, 0.2f, 0.26f}, 6, 4);
  });
  m.skin = {"scales", Rgb(0xffffff), Rgb(0xa89676), 3, 8};
}

void Dimetederon(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.55f, s.shoulderH = 0.55f;
  s.bodyLen = 1.4f;
  s.body = {0.42f, 0.32f, 1.05f};
  s.legR = 0.13f, s.legX = 0.36f, s.sprawl = 0.22f;  // sprawling lizard legs
  s.neckLen = 0.3f, s.neckAngle = 8, s.neckR = 0.2f;
  s.headLen = 0.7f, s.headW = 0.32f, s.headH = 0.34f, s.headPitch = 6;
  s.tailLen = 1.6f, s.tailR = 0.2f, s.tailDroop = 8;
  s.hooves = false;
  s.teeth = true;
  s.skin = Rgb(0x8a4a34), s.belly = Rgb(0xcfa47c), s.dark = Rgb(0x3a2018);
  auto a = BuildQuad(c, s);
  // The tall sail of spines over its back.
  c.J(kBody);
  float top = a.backTop - 0.06f;
  c.Untextured([&] {
    Vec3 mid{0, top, 0};
    std::vector<Vec3> rim;
    for (int i = 0; i <= 10; ++i) {
      float u = float(i) / 10.f;
      rim.push_back({0, top + 1.15f * std::sin(u * kPi), glm::mix(-0.85f, 0.85f, u)});
    }
    c.C(Rgb(0xe08a3a));
    for (int i = 0; i < 10; ++i) c.b.Plate({mid, rim[i], rim[i + 1]}, 0.04f);
    c.C(Rgb(0x5a2a18));
    for (int i = 1; i < 10; ++i) c.b.Tube({0, top, rim[i].z}, rim[i] + Vec3(0, 0.06f, 0), 0.035f, 0.015f, 4);
  });
  m.skin = {"stripes", Rgb(0xffffff), Rgb(0x6a3424), 4, 12};
}

// ---- mammals ------------------------------------------------------------------------------

void Ears(CB& c, const QuadAnchors& a, float x, float y, float z, float size, bool round, const Vec4& col) {
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(col);
  for (int side : {-1, 1}) {
    Vec3 base{side * x, y, z};
    if (round)
      c.b.Ellipsoid(base + Vec3(0, size * 0.4f, 0), {size * 0.5f, size * 0.5f, size * 0.2f}, 6, 4);
    else
      c.b.Cone(base, base + Vec3(side * size * 0.3f, size, -size * 0.2f), size * 0.35f, 5);
  }
  c.World();
}

void BrownBear(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.85f, s.shoulderH = 0.95f;
  s.bodyLen = 1.1f;
  s.body = {0.55f, 0.55f, 0.95f};
  s.legR = 0.2f, s.legX = 0.32f;
  s.neckLen = 0.35f, s.neckAngle = 15, s.neckR = 0.32f;
  s.headLen = 0.55f, s.headW = 0.42f, s.headH = 0.38f, s.headPitch = 14;
  s.tailLen = 0.18f, s.tailR = 0.08f, s.tailDroop = 30;
  s.hooves = false;
  s.teeth = true;
  s.skin = Rgb(0x6b4426), s.belly = Rgb(0x5a381e), s.dark = Rgb(0x2a1a10);
  auto a = BuildQuad(c, s);
  // Shoulder hump and round ears.
  c.J(kChest);
  c.C(s.skin);
  c.b.Ellipsoid(a.shoulder + Vec3(0, 0.5f, -0.05f), {0.42f, 0.3f, 0.4f}, 10, 6);
  Ears(c, a, 0.17f, 0.2f, 0.15f, 0.14f, true, s.skin);
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(Rgb(0x9a7050));
  c.b.Ellipsoid({0, -0.02f, 0.45f}, {0.13f, 0.11f, 0.16f}, 8, 5);  // lighter muzzle
  c.World();
  m.skin = {"fur", Rgb(0xffffff), Rgb(0x8a6a50), 6, 1};
}

void Buffalo(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 1.0f, s.shoulderH = 1.1f;
  s.bodyLen = 1.4f;
  s.body = {0.55f, 0.6f, 1.1f};
  s.legR = 0.16f, s.legX = 0.32f;
  s.neckLen = 0.45f, s.neckAngle = -5, s.neckR = 0.38f;
  s.headLen = 0.6f, s.headW = 0.42f, s.headH = 0.42f, s.headPitch = 35;  // heavy head held low
  s.tailLen = 0.7f, s.tailR = 0.05f, s.tailDroop = 70;
  s.hooves = true;
  s.skin = Rgb(0x3a2c24), s.belly = Rgb(0x2e241e), s.dark = Rgb(0x141010);
  auto a = BuildQuad(c, s);
  // Hump over the shoulders and a shaggy front.
  c.J(kChest);
  c.C(Rgb(0x4a3a2e));
  c.b.Ellipsoid(a.shoulder + Vec3(0, 0.6f, -0.1f), {0.5f, 0.45f, 0.6f}, 10, 6);
  // Wide curved horns sweeping out, down and up.
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(Rgb(0x9a9080));
  c.Untextured([&] {
    for (int side : {-1, 1}) {
      Vec3 p0{side * 0.12f, 0.28f, 0.12f}, p1{side * 0.45f, 0.22f, 0.08f}, p2{side * 0.62f, 0.36f, 0.0f},
          p3{side * 0.6f, 0.6f, -0.08f};
      c.b.Tube(p0, p1, 0.1f, 0.08f, 6, false);
      c.b.Ellipsoid(p1, Vec3(0.08f), 5, 3);
      c.b.Tube(p1, p2, 0.08f, 0.06f, 6, false);
      c.b.Ellipsoid(p2, Vec3(0.06f), 5, 3);
      c.b.Cone(p2, p3, 0.06f, 6);
    }
    c.C(Rgb(0x6a5a4a));
    c.b.Box({0, 0.3f, 0.1f}, {0.2f, 0.07f, 0.1f});  // the horn boss
  });
  c.World();
  // Tail tuft.
  c.J(kTail2);
  c.C(s.dark);
  c.b.Ellipsoid(a.tailTip, {0.07f, 0.14f, 0.07f}, 6, 4);
  Ears(c, a, 0.22f, 0.12f, 0.1f, 0.12f, false, s.skin);
  m.skin = {"fur", Rgb(0xffffff), Rgb(0x70605a), 5, 2};
}

void Antler(CB& c, float side) {
  // A main beam rising back and out with tines forward.
  Vec3 base{side * 0.08f, 0.2f, 0.05f};
  Vec3 p1 = base + Vec3(side * 0.22f, 0.35f, -0.05f);
  Vec3 p2 = p1 + Vec3(side * 0.12f, 0.35f, -0.1f);
  Vec3 p3 = p2 + Vec3(side * 0.02f, 0.3f, -0.1f);
  c.b.Tube(base, p1, 0.04f, 0.035f, 5, false);
  c.b.Tube(p1, p2, 0.035f, 0.03f, 5, false);
  c.b.Cone(p2, p3, 0.03f, 5);
  c.b.Cone(base + Vec3(side * 0.05f, 0.08f, 0), base + Vec3(side * 0.08f, 0.2f, 0.22f), 0.025f, 4);
  c.b.Cone(p1, p1 + Vec3(side * 0.02f, 0.18f, 0.2f), 0.025f, 4);
  c.b.Cone(p2, p2 + Vec3(side * 0.1f, 0.15f, 0.14f), 0.022f, 4);
  c.b.Cone(p2, p2 + Vec3(-side * 0.05f, 0.22f, 0.05f), 0.02f, 4);
}

void StagBuck(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.95f, s.shoulderH = 1.0f;
  s.bodyLen = 0.95f;
  s.body = {0.3f, 0.34f, 0.72f};
  s.legR = 0.09f, s.legX = 0.17f;  // slender legs
  s.neckLen = 0.6f, s.neckAngle = 58, s.neckR = 0.13f;
  s.headLen = 0.38f, s.headW = 0.2f, s.headH = 0.2f, s.headPitch = 28;
  s.tailLen = 0.12f, s.tailR = 0.06f, s.tailDroop = 30;
  s.hooves = true;
  s.skin = Rgb(0xa0703e), s.belly = Rgb(0xead8b8), s.dark = Rgb(0x2a1c12);
  auto a = BuildQuad(c, s);
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(Rgb(0xcfc2a4));
  c.Untextured([&] {
    Antler(c, 1);
    Antler(c, -1);
  });
  c.World();
  Ears(c, a, 0.09f, 0.12f, 0.05f, 0.16f, false, s.skin);
  // White rump patch and tail.
  c.J(kBody);
  c.C(Rgb(0xf2ece0));
  c.b.Ellipsoid(a.hip + Vec3(0, 0.2f, -0.38f), {0.2f, 0.2f, 0.08f}, 8, 5);
  m.skin = {"fur", Rgb(0xffffff), Rgb(0xc09870), 8, 3};
}

void Lion(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.8f, s.shoulderH = 0.85f;
  s.bodyLen = 1.0f;
  s.body = {0.3f, 0.32f, 0.85f};
  s.legR = 0.13f, s.legX = 0.18f;
  s.neckLen = 0.3f, s.neckAngle = 30, s.neckR = 0.2f;
  s.headLen = 0.42f, s.headW = 0.3f, s.headH = 0.3f, s.headPitch = 8;
  s.tailLen = 0.95f, s.tailR = 0.04f, s.tailDroop = 40;
  s.hooves = false;
  s.teeth = true;
  s.skin = Rgb(0xc99a5a), s.belly = Rgb(0xe4caa0), s.dark = Rgb(0x3a2616);
  auto a = BuildQuad(c, s);
  // The mane: a big dark ruff around head and neck.
  c.J(kNeck);
  c.C(Rgb(0x6a3e1c));
  c.b.Ellipsoid(glm::mix(a.neckBase, a.neckTop, 0.8f) + Vec3(0, 0.02f, -0.02f), {0.42f, 0.45f, 0.36f}, 12, 8);
  c.b.Ellipsoid(glm::mix(a.neckBase, a.neckTop, 0.3f) + Vec3(0, -0.08f, 0), {0.32f, 0.38f, 0.32f}, 10, 6);
  Ears(c, a, 0.14f, 0.2f, 0.1f, 0.09f, true, s.skin);
  // Dark tail tuft.
  c.J(kTail2);
  c.C(Rgb(0x4a2a14));
  c.b.Ellipsoid(a.tailTip, {0.07f, 0.07f, 0.12f}, 6, 4);
  m.skin = {"fur", Rgb(0xffffff), Rgb(0xd8b078), 8, 4};
}

void Tiger(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.8f, s.shoulderH = 0.85f;
  s.bodyLen = 1.1f;
  s.body = {0.3f, 0.32f, 0.9f};
  s.legR = 0.14f, s.legX = 0.18f;
  s.neckLen = 0.3f, s.neckAngle = 25, s.neckR = 0.2f;
  s.headLen = 0.42f, s.headW = 0.32f, s.headH = 0.3f, s.headPitch = 8;
  s.tailLen = 1.0f, s.tailR = 0.06f, s.tailDroop = 35;
  s.hooves = false;
  s.teeth = true;
  s.skin = Rgb(0xe07a22), s.belly = Rgb(0xf4ecdc), s.dark = Rgb(0x181010);
  auto a = BuildQuad(c, s);
  // White cheeks, round ears.
  c.J(kHead);
  c.Frame(a.headOrigin, a.headRot);
  c.C(Rgb(0xf4ecdc));
  for (int side : {-1, 1}) c.b.Ellipsoid({side * 0.13f, -0.04f, 0.28f}, {0.1f, 0.09f, 0.1f}, 6, 4);
  c.World();
  Ears(c, a, 0.13f, 0.2f, 0.08f, 0.08f, true, s.skin);
  // Black stripes live in the skin texture.
  m.skin = {"stripes", Rgb(0xffffff), Rgb(0x141010), 7, 0};
}

void Wolf(Model& m) {
  CB c(m, Gait::Quadruped);
  Quad s{};
  s.hipH = 0.68f, s.shoulderH = 0.72f;
  s.bodyLen = 0.75f;
  s.body = {0.2f, 0.24f, 0.6f};
  s.legR = 0.08f, s.legX = 0.12f;
  s.neckLen = 0.3f, s.neckAngle = 35, s.neckR = 0.14f;
  s.headLen = 0.42f, s.headW = 0.2f, s.headH = 0.2f, s.headPitch = 10;  // long snout
  s.tailLen = 0.55f, s.tailR = 0.05f, s.tailDroop = 35;
  s.hooves = false;
  s.teeth = true;
  s.skin = Rgb(0x7a7670), s.belly = Rgb(0xcac4ba), s.dark = Rgb(0x242220);
  auto a = BuildQuad(c, s);
  Ears(c, a, 0.07f, 0.13f, 0.05f, 0.14f, false, s.skin);
  // Bushy tail and a ruff.
  c.J(kTail1);
  c.C(Rgb(0x6a665e));
  c.b.Ellipsoid(glm::mix(m.rig.pivot[kTail1], a.tailTip, 0.5f), {0.1f, 0.1f, 0.26f}, 8, 5, Pitch(-35));
  c.J(kNeck);
  c.C(Rgb(0x8a8680));
  c.b.Ellipsoid(a.neckBase + Vec3(0, 0.02f, 0.05f), {0.2f, 0.24f, 0.2f}, 8, 5);
  m.skin = {"fur", Rgb(0xffffff), Rgb(0x9a968e), 8, 5};
}

// ---- the flyer ----------------------------------------------------------------------------

void Pteranodon(Model& m) {
  CB c(m, Gait::Flyer);
  Vec4 skin = Rgb(0x8a7868), belly = Rgb(0xd8cdb8), wing = Rgb(0xa0583a), dark = Rgb(0x2a2018);
  float y = 1.2f;  // modelled in flight around this height above its origin
  c.Pivot(kRoot, {0, 0, 0});
  c.Pivot(kBody, {0, y, 0});
  c.Pivot(kChest, {0, y, 0.4f});
  c.rig().hipHeight = 1;
  c.rig().sideOffset = 0.4f;
  c.Scale(0.8f);
  c.J(kBody);
  c.C(skin);
  c.b.Ellipsoid({0, y, 0}, {0.42f, 0.42f, 1.0f}, 12, 8);
  c.C(belly);
  c.b.Ellipsoid({0, y - 0.16f, 0.08f}, {0.32f, 0.28f, 0.8f}, 10, 6);
  // Neck and the long beak with its backward crest.
  Vec3 nb{0, y + 0.15f, 0.85f}, nt{0, y + 0.45f, 1.5f};
  c.Neck(nb, nt, 0.22f, 0.17f, skin);
  c.J(kHead);
  c.Frame(nt);
  c.C(skin);
  c.b.Ellipsoid({0, 0.05f, 0.08f}, {0.22f, 0.24f, 0.34f}, 8, 6);
  c.Eye({0.17f, 0.14f, 0.14f}, 0.05f);
  c.Eye({-0.17f, 0.14f, 0.14f}, 0.05f);
  c.C(Rgb(0xd8a040));
  c.b.Tube({0, 0.06f, 0.25f}, {0, -0.04f, 1.7f}, 0.13f, 0.015f, 6);  // upper beak
  c.C(Rgb(0xc0402a));
  c.b.Plate({{0, 0.15f, 0.0f}, {0, 0.85f, -1.05f}, {0, 0.45f, -1.3f}, {0, 0.06f, -0.25f}}, 0.06f);  // crest
  c.Pivot(kJaw, c.P({0, -0.04f, 0.15f}));
  c.J(kJaw);
  c.C(Rgb(0xc89038));
  c.b.Tube({0, -0.06f, 0.2f}, {0, -0.12f, 1.5f}, 0.09f, 0.012f, 5);
  c.World();
  // Wings: an inner panel on kWing*, an outer on kWingTip*, the long finger along the front.
  for (int side : {-1, 1}) {
    int w = side < 0 ? kWingL : kWingR, tip = side < 0 ? kWingTipL : kWingTipR;
    Vec3 shoulder{side * 0.32f, y + 0.12f, 0.45f};
    Vec3 wrist{side * 1.5f, y + 0.18f, 0.35f};
    Vec3 end{side * 3.25f, y + 0.05f, -0.45f};
    c.Pivot(w, shoulder);
    c.Pivot(tip, wrist);
    c.J(w);
    c.C(skin);
    c.b.Tube(shoulder, wrist, 0.1f, 0.07f, 6);
    c.C(wing);
    c.b.Plate({shoulder, wrist, wrist + Vec3(side * -0.15f, -0.03f, -1.0f), {side * 0.35f, y, -0.8f}}, 0.04f);
    c.J(tip);
    c.C(skin);
    c.b.Tube(wrist, end, 0.07f, 0.02f, 5);
    c.C(wing);
    c.b.Plate({wrist, end, wrist + Vec3(side * -0.15f, -0.03f, -1.0f)}, 0.04f);
  }
  // Legs trail under the body.
  for (int side : {-1, 1}) {
    int up = side < 0 ? kUpperBL : kUpperBR, lo = side < 0 ? kLowerBL : kLowerBR;
    Vec3 hip{side * 0.2f, y - 0.15f, -0.65f};
    Vec3 knee = hip + Vec3(side * 0.04f, -0.4f, 0.03f);
    c.Pivot(up, hip);
    c.Pivot(lo, knee);
    c.J(up);
    c.C(skin);
    c.b.Tube(hip, knee, 0.07f, 0.05f, 5);
    c.J(lo);
    c.C(dark);
    c.b.Tube(knee, knee + Vec3(0, -0.32f, 0.06f), 0.05f, 0.03f, 5);
  }
  c.Tail({0, y, -0.95f}, {0, y - 0.05f, -1.4f}, 0.08f, 0.02f, skin);
  m.rig.neckReach = 2.0f;
  m.skin = {"none", Rgb(0xffffff), Rgb(0xffffff), 1, 0};
}

}  // namespace

void RegisterCreatureModels() {
  static const std::map<std::string, void (*)(Model&), std::less<>> builders = {
      {"Brachiosaurus", Brachiosaurus},
      {"Stegosaurus", Stegosaurus},
      {"Triceratops", Triceratops},
      {"Compsognathus", Compsognathus},
      {"Spinosaurus", Spinosaurus},
      {"Velociraptor", Velociraptor},
      {"Ankylosaurus", Ankylosaurus},
      {"Tyrannosaurus_Rex", TyrannosaurusRex},
      {"Dimetederon", Dimetederon},
      {"Dilophosaurus", Dilophosaurus},
      {"Parasaurolophus", Parasaurolophus},
      {"BrownBear", BrownBear},
      {"Buffalo", Buffalo},
      {"StagBuck", StagBuck},
      {"Lion", Lion},
      {"Tiger", Tiger},
      {"Wolf", Wolf},
      {"Pteranodon", Pteranodon},
  };
  for (auto& [kind, build] : builders) RegisterModelKind(kind, [build](Model& m, int) { build(m); });
}

}  // namespace art
