// The eighteen creature kinds as a table of species: each row gives the body plan and its
// proportions, the colours, the skin and the parts a player knows the kind by (the plates,
// the horns and frill, the sail, the crests, the mane, the antlers). One builder per body plan
// turns a row into a mesh around the shared rig.
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <variant>
#include <vector>

#include "art/art.h"
#include "platform/visual/models.h"

namespace art {

using namespace eng;

namespace {

constexpr float kPi = 3.14159265358979f;

Quat Pitch(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }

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

// ---- species rows -------------------------------------------------------------------------

struct Palette {
  Vec4 skin, belly, dark;
};

// Two legs, small arms and a tail that balances the head.
struct BipedBody {
  float hip;        // hip height
  Vec3 body;        // torso radii
  float bodyPitch;  // nose-up degrees of the torso
  float legR;       // thigh radius
  float neckLen, neckAngle, neckR;
  float headLen, headW, headH;
  float tailLen, tailR;
  float armLen, armR;
  bool teeth = true;
  float footLen = 0;  // 0: derived
};

// Four legs.
struct QuadBody {
  float hipH, shoulderH;  // back and front leg length
  float bodyLen;          // hip to shoulder
  Vec3 body;              // torso radii
  float legR, legX;       // thigh radius, half stance width
  float neckLen, neckAngle, neckR;
  float headLen, headW, headH, headPitch;  // headPitch: snout down (degrees)
  float tailLen, tailR, tailDroop;         // tailDroop: degrees below horizontal
  bool hooves;
  float sprawl = 0;  // knees out (lizards)
  bool teeth = false;
};

// Wings, a long beak, legs trailing: modelled in flight.
struct FlyerBody {
  float flightHeight;  // above its origin
  Vec3 body;           // torso radii
  float wingSpan;      // shoulder-to-tip reach of one wing
  float beakLen;
  Vec4 wing, beak, lowerBeak;
};

// Where a part sits; its points are relative to this place (in the head's frame for Head).
enum class Anchor {
  Origin,    // model space
  Head,      // the head's frame: +Z along the snout
  BackTop,   // the top of the back over the middle
  Shoulder,  // the spine over the front legs
  Hip,       // the spine over the back legs
  Neck,      // along the neck, base (t = 0) to top (t = 1)
  Tail,      // from the part's joint pivot towards the tail tip, by t
  TailTip,
  Pivot,  // the part's own joint pivot
};

// Shapes of a part: the primitives and the few built in rows and fans.
struct Blob {  // ellipsoid
  Vec3 centre, radii;
  int slices = 8, stacks = 6;
  float pitch = 0;  // nose-up degrees
};
struct Rod {  // tapered tube; r1 = 0 is a horn or a claw
  Vec3 from, to;
  float r0, r1 = 0;
  int sides = 6;
  bool caps = true;
};
struct Block {
  Vec3 centre, half;
};
struct Fin {  // a flat polygon with a thickness
  std::vector<Vec3> polygon;
  float thickness;
};
struct Sail {          // spines with skin between, along the back from z0 to z1
  float base;          // the base line, over the top of the back
  float height, lean;  // lean > 0: taller towards the front
  float z0, z1;
  float sink;  // the fan's centre sits this far under the base line
  float thickness, spineR0, spineR1, spineOver;
};
struct BackPlates {  // two alternating rows of plates from tail to shoulders
  int count;
  float z0, z1, x, thickness;
};
struct Frill {  // a fan behind the head with knobs on its rim
  Vec3 centre;
  float width, height, lift, sweep;
  int segments;
  float thickness, knob;
};
struct Fan {  // spread spikes of skin around the neck
  int count;
  float from, step, length, halfWidth, thickness;
};
using Shape = std::variant<Blob, Rod, Block, Fin, Sail, BackPlates, Frill, Fan>;

// A colour of its own, or one of the species' palette.
struct Paint {
  enum Tone { Own, Skin, Belly, Dark } tone = Own;
  Vec4 rgb{1};
  Paint(Tone t) : tone(t) {}
  Paint(const Vec4& c) : rgb(c) {}
};

// One part of a species: a shape on a joint, placed at an anchor of the body.
struct Part {
  int joint;
  Anchor at;
  Shape shape;
  Paint color;
  Paint color2 = Vec4(1);  // Sail spines, Frill knobs, Fan and BackPlates alternates
  float t = 0;             // Neck, Tail: how far along
  bool bare = false;       // untextured: horn, claw, sail skin
  bool mirrored = false;   // built for both sides (x negated on the left, first)
  int rightJoint = -1;     // the right side's joint when it differs
  int repeat = 1;          // copies, each moved by step
  Vec3 step{0};

  Part Bare() const {
    Part p = *this;
    p.bare = true;
    return p;
  }
  // Built on both sides: x negated for the left one (built first), on `right` for the right
  // side when its joint differs.
  Part Both(int right = -1) const {
    Part p = *this;
    p.mirrored = true;
    p.rightJoint = right;
    return p;
  }
  Part At(float f) const {
    Part p = *this;
    p.t = f;
    return p;
  }
  Part Times(int n, const Vec3& d) const {
    Part p = *this;
    p.repeat = n;
    p.step = d;
    return p;
  }
  Part Also(const Vec4& c) const {
    Part p = *this;
    p.color2 = c;
    return p;
  }
};

using enum Anchor;

Part On(int joint, Anchor at, Shape shape, Paint color) { return Part{joint, at, std::move(shape), color}; }
Part OnHead(Shape shape, Paint color) { return On(kHead, Head, std::move(shape), color); }

// Ears on the head: round ones (bears, cats) or pointed ones.
Part Ears(float x, float y, float z, float size, bool round) {
  if (round)
    return OnHead(Blob{{x, y + size * 0.4f, z}, {size * 0.5f, size * 0.5f, size * 0.2f}, 6, 4}, Paint::Skin)
        .Both();
  return OnHead(Rod{{x, y, z}, {x + size * 0.3f, y + size, z - size * 0.2f}, size * 0.35f, 0, 5}, Paint::Skin)
      .Both();
}

// A row of the table: a kind and everything its model is built from.
struct Species {
  const char* kind;
  Gait gait;
  BipedBody biped{};  // the body of the species' gait; the others are unused
  QuadBody quad{};
  FlyerBody flyer{};
  Palette colours;
  Texture skin;
  std::vector<Part> parts{};
};

// ---- body plans ---------------------------------------------------------------------------

// Points of a built body that parts attach to.
struct Anchors {
  Vec3 headOrigin;
  Quat headRot;
  float backTop;  // y of the back at the middle
  Vec3 hip, shoulder, neckBase, neckTop, tailTip;
};

Anchors BuildBiped(CB& c, const BipedBody& s, const Palette& p) {
  Anchors a{};
  float h = s.hip;
  Vec3 bodyC{0, h + s.body.y * 0.25f, 0};
  c.Pivot(kRoot, Vec3(0));
  c.Pivot(kBody, Vec3(0, h, 0));
  c.rig().hipHeight = h;
  c.rig().sideOffset = std::max(s.body.x, s.legR * 2.2f);
  c.Scale(h);
  // Torso.
  c.J(kBody);
  c.C(p.skin);
  c.b.Ellipsoid(bodyC, s.body, 14, 9, Pitch(-s.bodyPitch));
  c.C(p.belly);
  c.b.Ellipsoid(bodyC + Vec3(0, -s.body.y * 0.35f, s.body.z * 0.1f), s.body * Vec3(0.8f, 0.7f, 0.85f), 12, 7,
                Pitch(-s.bodyPitch));
  // Chest rides the front of the torso.
  Vec3 chestP = bodyC + Vec3(0, s.body.y * 0.1f, s.body.z * 0.55f);
  c.Pivot(kChest, chestP);
  c.J(kChest);
  c.C(p.skin);
  c.b.Ellipsoid(chestP + Vec3(0, 0.05f * h, 0.1f * s.body.z), s.body * Vec3(0.9f, 0.9f, 0.55f), 12, 8);
  // Neck rises from the chest front.
  float na = glm::radians(s.neckAngle);
  Vec3 nb = chestP + Vec3(0, s.body.y * 0.35f, s.body.z * 0.4f);
  Vec3 nt = nb + Vec3(0, std::sin(na), std::cos(na)) * s.neckLen;
  c.Neck(nb, nt, s.neckR, s.neckR * 0.8f, p.skin);
  a.neckBase = nb;
  a.neckTop = nt;
  // Head in its own frame: +Z along the snout.
  c.J(kHead);
  c.Frame(nt, Quat(1, 0, 0, 0));
  float L = s.headLen, W = s.headW, H = s.headH;
  c.C(p.skin);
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
  c.C(p.belly);
  c.b.Ellipsoid({0, -H * 0.12f, L * 0.48f}, {W * 0.4f, H * 0.16f, L * 0.46f}, 10, 6);
  if (s.teeth)
    c.Teeth({W * 0.25f, -H * 0.02f, L * 0.4f}, {W * 0.2f, -H * 0.0f, L * 0.86f}, 4, H * 0.12f, {0, 1, 0});
  if (s.teeth)
    c.Teeth({-W * 0.25f, -H * 0.02f, L * 0.4f}, {-W * 0.2f, -H * 0.0f, L * 0.86f}, 4, H * 0.12f, {0, 1, 0});
  a.headOrigin = nt;
  a.headRot = Quat(1, 0, 0, 0);
  c.World();
  // Arms hang from the chest.
  for (int side : {-1, 1}) {
    int up = side < 0 ? kUpperFL : kUpperFR, lo = side < 0 ? kLowerFL : kLowerFR;
    Vec3 sh = chestP + Vec3(side * s.body.x * 0.75f, -s.body.y * 0.3f, s.body.z * 0.25f);
    Vec3 el = sh + Vec3(side * 0.05f * s.armLen, -s.armLen * 0.5f, s.armLen * 0.1f);
    Vec3 wr = el + Vec3(0, -s.armLen * 0.1f, s.armLen * 0.45f);
    c.Pivot(up, sh);
    c.Pivot(lo, el);
    c.C(p.skin);
    c.J(up);
    c.b.Tube(sh, el, s.armR, s.armR * 0.8f, 6);
    c.J(lo);
    c.b.Tube(el, wr, s.armR * 0.8f, s.armR * 0.6f, 6);
    c.C(p.dark);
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
    c.Leg(up, lo, hipP, knee, ankle, foot, s.legR, s.legR * 0.55f, s.legR * 0.32f, p.skin, p.dark, fl);
    // Claws at the toes.
    c.C(p.dark);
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
  c.Tail(tb, tt, s.tailR, s.tailR * 0.12f, p.skin, s.tailLen * 0.04f);
  a.backTop = bodyC.y + s.body.y;
  a.hip = {0, h, 0};
  a.shoulder = chestP;
  a.tailTip = tt;
  c.rig().neckReach = s.neckLen + s.headLen;
  return a;
}

Anchors BuildQuad(CB& c, const QuadBody& s, const Palette& p) {
  Anchors a{};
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
  c.C(p.skin);
  c.b.Ellipsoid(mid, s.body, 14, 9, Pitch(-glm::degrees(slope)));
  c.C(p.belly);
  c.b.Ellipsoid(mid + Vec3(0, -s.body.y * 0.3f, 0), s.body * Vec3(0.85f, 0.72f, 0.9f), 12, 7,
                Pitch(-glm::degrees(slope)));
  c.C(p.skin);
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
    c.Leg(up, lo, top, knee, ankle, foot, s.legR, s.legR * 0.62f, s.legR * 0.45f, p.skin, p.dark, fl);
  };
  leg(kUpperFL, kLowerFL, sh + Vec3(-s.legX, 0, 0), true);
  leg(kUpperFR, kLowerFR, sh + Vec3(s.legX, 0, 0), true);
  leg(kUpperBL, kLowerBL, hip + Vec3(-s.legX, 0, 0), false);
  leg(kUpperBR, kLowerBR, hip + Vec3(s.legX, 0, 0), false);
  // Neck and head.
  float na = glm::radians(s.neckAngle);
  Vec3 nb = sh + Vec3(0, s.body.y * 0.45f, s.body.z * 0.3f);
  Vec3 nt = nb + Vec3(0, std::sin(na), std::cos(na)) * s.neckLen;
  c.Neck(nb, nt, s.neckR, s.neckR * 0.75f, p.skin, s.neckLen > 2 ? 4 : 2);
  a.neckBase = nb, a.neckTop = nt;
  c.J(kHead);
  Quat hr = Pitch(s.headPitch);
  c.Frame(nt, hr);
  float L = s.headLen, W = s.headW, H = s.headH;
  c.C(p.skin);
  c.b.Ellipsoid({0, H * 0.1f, L * 0.3f}, {W * 0.5f, H * 0.5f, L * 0.42f}, 12, 8);
  c.b.Ellipsoid({0, -H * 0.02f, L * 0.7f}, {W * 0.34f, H * 0.32f, L * 0.32f}, 10, 6);
  float er = std::max(0.015f, W * 0.08f);
  c.Eye({W * 0.45f, H * 0.32f, L * 0.3f}, er);
  c.Eye({-W * 0.45f, H * 0.32f, L * 0.3f}, er);
  c.C(p.dark);
  c.Untextured([&] { c.b.Ellipsoid({0, H * 0.05f, L * 0.99f}, {W * 0.22f, H * 0.16f, L * 0.06f}, 6, 4); });
  c.Pivot(kJaw, c.P({0, -H * 0.2f, L * 0.15f}));
  c.J(kJaw);
  c.C(p.belly);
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
  if (s.tailLen > 0) c.Tail(tb, tt, s.tailR, s.tailR * 0.25f, p.skin);
  a.tailTip = tt;
  c.rig().neckReach = s.neckLen + s.headLen;
  return a;
}

Anchors BuildFlyer(CB& c, const FlyerBody& s, const Palette& p) {
  Anchors a{};
  float y = s.flightHeight;
  c.Pivot(kRoot, {0, 0, 0});
  c.Pivot(kBody, {0, y, 0});
  c.Pivot(kChest, {0, y, 0.4f});
  c.rig().hipHeight = 1;
  c.rig().sideOffset = 0.4f;
  c.Scale(0.8f);
  c.J(kBody);
  c.C(p.skin);
  c.b.Ellipsoid({0, y, 0}, s.body, 12, 8);
  c.C(p.belly);
  c.b.Ellipsoid({0, y - 0.16f, 0.08f}, {0.32f, 0.28f, 0.8f}, 10, 6);
  // Neck and the long beak.
  Vec3 nb{0, y + 0.15f, 0.85f}, nt{0, y + 0.45f, 1.5f};
  c.Neck(nb, nt, 0.22f, 0.17f, p.skin);
  c.J(kHead);
  c.Frame(nt);
  c.C(p.skin);
  c.b.Ellipsoid({0, 0.05f, 0.08f}, {0.22f, 0.24f, 0.34f}, 8, 6);
  c.Eye({0.17f, 0.14f, 0.14f}, 0.05f);
  c.Eye({-0.17f, 0.14f, 0.14f}, 0.05f);
  c.C(s.beak);
  c.b.Tube({0, 0.06f, 0.25f}, {0, -0.04f, s.beakLen}, 0.13f, 0.015f, 6);  // upper beak
  c.Pivot(kJaw, c.P({0, -0.04f, 0.15f}));
  c.J(kJaw);
  c.C(s.lowerBeak);
  c.b.Tube({0, -0.06f, 0.2f}, {0, -0.12f, 1.5f}, 0.09f, 0.012f, 5);
  c.World();
  // Wings: an inner panel on kWing*, an outer on kWingTip*, the long finger along the front.
  for (int side : {-1, 1}) {
    int w = side < 0 ? kWingL : kWingR, tip = side < 0 ? kWingTipL : kWingTipR;
    Vec3 shoulder{side * 0.32f, y + 0.12f, 0.45f};
    Vec3 wrist{side * 1.5f, y + 0.18f, 0.35f};
    Vec3 end{side * s.wingSpan, y + 0.05f, -0.45f};
    c.Pivot(w, shoulder);
    c.Pivot(tip, wrist);
    c.J(w);
    c.C(p.skin);
    c.b.Tube(shoulder, wrist, 0.1f, 0.07f, 6);
    c.C(s.wing);
    c.b.Plate({shoulder, wrist, wrist + Vec3(side * -0.15f, -0.03f, -1.0f), {side * 0.35f, y, -0.8f}}, 0.04f);
    c.J(tip);
    c.C(p.skin);
    c.b.Tube(wrist, end, 0.07f, 0.02f, 5);
    c.C(s.wing);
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
    c.C(p.skin);
    c.b.Tube(hip, knee, 0.07f, 0.05f, 5);
    c.J(lo);
    c.C(p.dark);
    c.b.Tube(knee, knee + Vec3(0, -0.32f, 0.06f), 0.05f, 0.03f, 5);
  }
  Vec3 tb{0, y, -0.95f}, tt{0, y - 0.05f, -1.4f};
  c.Tail(tb, tt, 0.08f, 0.02f, p.skin);
  c.rig().neckReach = 2.0f;
  a.headOrigin = nt;
  a.headRot = Quat(1, 0, 0, 0);
  a.backTop = y + s.body.y;
  a.hip = {0, y, 0};
  a.shoulder = {0, y, 0.4f};
  a.neckBase = nb, a.neckTop = nt, a.tailTip = tt;
  return a;
}

// ---- parts --------------------------------------------------------------------------------

// Builds one part (one side of a mirrored one) at its anchor.
struct PartBuilder {
  CB& c;
  const Anchors& a;
  const Palette& pal;
  const Part& part;
  int joint;
  float side;  // -1 on the left of a mirrored part, else 1

  Vec4 Colour(const Paint& p) const {
    switch (p.tone) {
      case Paint::Skin:
        return pal.skin;
      case Paint::Belly:
        return pal.belly;
      case Paint::Dark:
        return pal.dark;
      default:
        return p.rgb;
    }
  }
  // The anchor point in model space (the head's frame holds Head parts).
  Vec3 Origin() const {
    switch (part.at) {
      case Anchor::BackTop:
        return {0, a.backTop, 0};
      case Anchor::Shoulder:
        return a.shoulder;
      case Anchor::Hip:
        return a.hip;
      case Anchor::Neck:
        return glm::mix(a.neckBase, a.neckTop, part.t);
      case Anchor::Tail:
        return glm::mix(c.m.rig.pivot[joint], a.tailTip, part.t);
      case Anchor::TailTip:
        return a.tailTip;
      case Anchor::Pivot:
        return c.m.rig.pivot[joint];
      default:
        return Vec3(0);
    }
  }
  Vec3 origin{0};
  Vec3 P(const Vec3& local) const { return origin + Vec3(local.x * side, local.y, local.z); }

  void operator()(const Blob& s) {
    c.b.Ellipsoid(P(s.centre), s.radii, s.slices, s.stacks, s.pitch ? Pitch(s.pitch) : Quat(1, 0, 0, 0));
  }
  void operator()(const Rod& s) { c.b.Tube(P(s.from), P(s.to), s.r0, s.r1, s.sides, s.caps); }
  void operator()(const Block& s) { c.b.Box(P(s.centre), s.half); }
  void operator()(const Fin& s) {
    std::vector<Vec3> poly;
    for (const Vec3& v : s.polygon) poly.push_back(P(v));
    c.b.Plate(poly, s.thickness);
  }
  void operator()(const Sail& s) {
    float top = origin.y + s.base;
    Vec3 mid{0, top, 0};
    std::vector<Vec3> rim;
    for (int i = 0; i <= 10; ++i) {
      float u = float(i) / 10.f;
      float h = s.height * std::sin(u * kPi) * ((1 - s.lean) + s.lean * u);
      rim.push_back({0, top + h, glm::mix(s.z0, s.z1, u)});
    }
    for (int i = 0; i < 10; ++i) c.b.Plate({mid + Vec3(0, -s.sink, 0), rim[i], rim[i + 1]}, s.thickness);
    c.C(Colour(part.color2));
    for (int i = 1; i < 10; ++i)
      c.b.Tube({0, top, rim[i].z}, rim[i] + Vec3(0, s.spineOver, 0), s.spineR0, s.spineR1, 4);
  }
  void operator()(const BackPlates& s) {
    Vec4 first = Colour(part.color), second = Colour(part.color2);
    for (int i = 0; i < s.count; ++i) {
      float u = float(i) / float(s.count - 1);
      float z = glm::mix(s.z0, s.z1, u);
      float ht = 0.4f + 1.0f * std::sin(glm::mix(0.5f, 2.7f, 1 - u));
      float baseY = a.backTop - 0.12f - 0.25f * std::fabs(z) / 2.0f;
      float x = (i % 2 ? s.x : -s.x);
      // The rows ride the tail and the shoulders where they reach them.
      c.J(z < -1.4f ? kTail0 : (z > 1.0f ? kChest : kBody));
      c.C(glm::mix(first, second, 0.3f * float(i % 2)));
      c.b.Plate({{x, baseY, z - 0.35f * ht},
                 {x * 1.6f, baseY + ht, z - 0.1f},
                 {x * 1.6f, baseY + ht * 0.85f, z + 0.25f * ht},
                 {x, baseY, z + 0.35f * ht}},
                s.thickness);
    }
  }
  void operator()(const Frill& s) {
    std::vector<Vec3> rim;
    for (int i = 0; i <= s.segments; ++i) {
      float ang = glm::radians(-100.f + i * (200.f / s.segments));
      rim.push_back(
          {std::sin(ang) * s.width, s.lift + std::cos(ang) * s.height, -0.05f - s.sweep * std::cos(ang)});
    }
    for (int i = 0; i < s.segments; ++i) c.b.Plate({s.centre, rim[i], rim[i + 1]}, s.thickness);
    c.C(Colour(part.color2));
    for (int i = 0; i <= s.segments; i += 2) c.b.Ellipsoid(rim[i], Vec3(s.knob), 5, 4);
  }
  void operator()(const Fan& s) {
    Vec3 f = origin;
    for (int i = 0; i < s.count; ++i) {
      float ang = glm::radians(s.from + i * s.step);
      Vec3 dir{std::sin(ang), std::cos(ang), 0};
      Vec3 across = Vec3(dir.y, -dir.x, 0) * s.halfWidth;
      c.C(i % 2 ? Colour(part.color2) : Colour(part.color));
      c.b.Plate({f + Vec3(0, 0, -0.05f), f + dir * s.length + Vec3(0, 0, -0.1f) + across,
                 f + dir * s.length + Vec3(0, 0, -0.1f) - across},
                s.thickness);
    }
  }

  void Build() {
    c.J(joint);
    c.C(Colour(part.color));
    if (part.at == Anchor::Head)
      c.Frame(a.headOrigin, a.headRot);
    else
      origin = Origin();
    bool textured = c.b.textured;
    if (part.bare) c.b.textured = false;
    std::visit(*this, part.shape);
    c.b.textured = textured;
    c.World();
  }
};

// Repeated parts: each copy moves by the step.
void Shift(Blob& s, const Vec3& d) { s.centre += d; }
void Shift(Rod& s, const Vec3& d) { s.from += d, s.to += d; }
void Shift(Block& s, const Vec3& d) { s.centre += d; }
void Shift(Fin& s, const Vec3& d) {
  for (Vec3& v : s.polygon) v += d;
}
template <class S>
void Shift(S&, const Vec3&) {}  // rows and fans lay themselves out

void BuildPart(CB& c, const Anchors& a, const Palette& pal, const Part& part) {
  for (int side : {-1, 1}) {
    if (!part.mirrored && side < 0) continue;
    int joint = side > 0 && part.mirrored && part.rightJoint >= 0 ? part.rightJoint : part.joint;
    for (int k = 0; k < part.repeat; ++k) {
      Part moved = part;
      if (k > 0) std::visit([&](auto& s) { Shift(s, part.step * float(k)); }, moved.shape);
      PartBuilder{c, a, pal, moved, joint, part.mirrored ? float(side) : 1.f}.Build();
    }
  }
}

const std::vector<Species>& Table() {
  // One species per row, laid out by hand.
  // clang-format off
  static const std::vector<Species> rows = {
      {.kind = "Brachiosaurus",
       .gait = Gait::Quadruped,
       // Front legs longer: the back slopes up to the long neck.
       .quad = {.hipH = 4.2f, .shoulderH = 5.4f, .bodyLen = 4.2f, .body = {1.75f, 1.95f, 3.4f}, .legR = 0.75f,
                .legX = 1.1f, .neckLen = 7.2f, .neckAngle = 64, .neckR = 0.95f, .headLen = 1.3f,
                .headW = 0.55f, .headH = 0.6f, .headPitch = 15, .tailLen = 6.5f, .tailR = 0.75f,
                .tailDroop = 12, .hooves = true},
       .colours = {Rgb(0x7d8a78), Rgb(0xbfc0a8), Rgb(0x44463c)},
       .skin = {"scales", Rgb(0xffffff), Rgb(0xaab0a0), 2, 4},
       .parts = {// The domed nasal crest.
                 OnHead(Blob{{0, 0.35f, 0.45f}, {0.28f, 0.3f, 0.35f}, 8, 6}, Rgb(0x6a7866))}},
      {.kind = "Stegosaurus",
       .gait = Gait::Quadruped,
       // Hips high, head low.
       .quad = {.hipH = 2.2f, .shoulderH = 1.3f, .bodyLen = 2.8f, .body = {1.0f, 1.1f, 2.3f}, .legR = 0.38f,
                .legX = 0.7f, .neckLen = 1.1f, .neckAngle = -10, .neckR = 0.4f, .headLen = 0.75f,
                .headW = 0.38f, .headH = 0.38f, .headPitch = 15, .tailLen = 3.6f, .tailR = 0.5f,
                .tailDroop = 10, .hooves = false},
       .colours = {Rgb(0x6e8a48), Rgb(0xc4c48c), Rgb(0x303820)},
       .skin = {"spots", Rgb(0xffffff), Rgb(0x4e6a34), 3, 2},
       .parts = {On(kBody, BackTop, BackPlates{9, -2.1f, 1.9f, 0.14f, 0.07f},
                    Rgb(0xd26a2a)).Also(Rgb(0x8a3a1a)).Bare(),
                 // The spiked tail end.
                 On(kTail2, Tail, Rod{{0, 0, 0}, {0.7f, 0.45f, -0.25f}, 0.08f, 0, 5},
                    Rgb(0xe8e0c8)).At(0.55f).Both().Bare(),
                 On(kTail2, TailTip, Rod{{0, 0.05f, 0.25f}, {0.75f, 0.5f, -0.05f}, 0.08f, 0, 5},
                    Rgb(0xe8e0c8)).Both().Bare()}},
      {.kind = "Triceratops",
       .gait = Gait::Quadruped,
       .quad = {.hipH = 1.8f, .shoulderH = 1.55f, .bodyLen = 2.6f, .body = {1.1f, 1.05f, 2.2f}, .legR = 0.45f,
                .legX = 0.8f, .neckLen = 0.6f, .neckAngle = 5, .neckR = 0.65f, .headLen = 1.6f, .headW = 1.0f,
                .headH = 0.95f, .headPitch = 12, .tailLen = 2.4f, .tailR = 0.5f, .tailDroop = 14,
                .hooves = true},
       .colours = {Rgb(0x8a6a4a), Rgb(0xcdb58e), Rgb(0x3a2a1e)},
       .skin = {"scales", Rgb(0xffffff), Rgb(0xb09a78), 2, 6},
       .parts = {// The great frill behind the head, with a rim of knobs.
                 OnHead(Frill{{0, 0.3f, 0.1f}, 1.25f, 1.15f, 0.35f, 0.25f, 12, 0.12f, 0.11f},
                        Rgb(0xc86a30)).Also(Rgb(0x6a3a20)).Bare(),
                 // Two long brow horns and a short nose horn.
                 OnHead(Rod{{0.3f, 0.5f, 0.45f}, {0.42f, 1.05f, 1.65f}, 0.13f, 0, 7},
                        Rgb(0xeee4c8)).Both().Bare(),
                 OnHead(Rod{{0, 0.2f, 1.25f}, {0, 0.6f, 1.55f}, 0.1f, 0, 6}, Rgb(0xeee4c8)).Bare(),
                 // A parrot beak.
                 OnHead(Rod{{0, -0.05f, 1.45f}, {0, -0.25f, 1.75f}, 0.16f, 0, 6}, Rgb(0x3a3228)).Bare()}},
      {.kind = "Compsognathus",
       .gait = Gait::Biped,
       .biped = {.hip = 0.26f, .body = {0.08f, 0.09f, 0.18f}, .bodyPitch = 8, .legR = 0.05f, .neckLen = 0.16f,
                 .neckAngle = 55, .neckR = 0.035f, .headLen = 0.13f, .headW = 0.07f, .headH = 0.065f,
                 .tailLen = 0.5f, .tailR = 0.05f, .armLen = 0.12f, .armR = 0.015f},
       .colours = {Rgb(0x6f9a3a), Rgb(0xd6d08a), Rgb(0x2c3a18)},
       .skin = {"spots", Rgb(0xffffff), Rgb(0x40602a), 8, 5}},
      {.kind = "Spinosaurus",
       .gait = Gait::Biped,
       // The long crocodile snout.
       .biped = {.hip = 3.3f, .body = {1.0f, 1.1f, 2.6f}, .bodyPitch = 8, .legR = 0.55f, .neckLen = 1.8f,
                 .neckAngle = 40, .neckR = 0.55f, .headLen = 2.3f, .headW = 0.6f, .headH = 0.6f,
                 .tailLen = 6.0f, .tailR = 0.7f, .armLen = 1.6f, .armR = 0.2f},
       .colours = {Rgb(0x6b5a45), Rgb(0xc9b48a), Rgb(0x2a2420)},
       .skin = {"scales", Rgb(0xffffff), Rgb(0xa89878), 3, 21},
       .parts = {// The sail: a tall fan of spines with skin between, over the whole back.
                 On(kBody, BackTop, Sail{-0.25f, 3.0f, 0.25f, -2.3f, 2.2f, 0.01f, 0.08f, 0.07f, 0.03f, 0.1f},
                    Rgb(0xc0482a)).Also(Rgb(0x3a2418)).Bare(),
                 // A small crest over the nostrils.
                 OnHead(Fin{{{0, 0.28f, 0.5f}, {0, 0.5f, 0.75f}, {0, 0.3f, 1.0f}}, 0.05f}, Rgb(0x8a3a22))}},
      {.kind = "Velociraptor",
       .gait = Gait::Biped,
       .biped = {.hip = 1.05f, .body = {0.33f, 0.38f, 0.85f}, .bodyPitch = 4, .legR = 0.2f, .neckLen = 0.55f,
                 .neckAngle = 50, .neckR = 0.14f, .headLen = 0.62f, .headW = 0.26f, .headH = 0.26f,
                 .tailLen = 1.9f, .tailR = 0.2f, .armLen = 0.6f, .armR = 0.06f},
       .colours = {Rgb(0xa88452), Rgb(0xe0cfa4), Rgb(0x2a2218)},
       .skin = {"stripes", Rgb(0xffffff), Rgb(0x6a5030), 6, 3},
       .parts = {// Sickle claws on the feet.
                 On(kLowerBL, Origin, Rod{{0.2442f, 0.12f, 0.08f}, {0.2442f, 0.24f, 0.24f}, 0.035f, 0, 4},
                    Rgb(0x1a1510)).Both(kLowerBR).Bare(),
                 // A feathered ridge down the back, and fringes along the arms.
                 On(kBody, BackTop, Fin{{{0, -0.05f, -0.6f}, {0, 0.12f, -0.55f}, {0, -0.02f, -0.4f}}, 0.03f},
                    Rgb(0x5a3e22)).Times(6, {0, 0, 0.22f}),
                 On(kLowerFL, Pivot, Fin{{{0, 0, 0}, {0.02f, -0.05f, 0.3f}, {0.03f, -0.2f, 0.1f}}, 0.02f},
                    Rgb(0x5a3e22)).Both(kLowerFR)}},
      {.kind = "Ankylosaurus",
       .gait = Gait::Quadruped,
       // Low and wide.
       .quad = {.hipH = 1.15f, .shoulderH = 1.0f, .bodyLen = 2.4f, .body = {1.35f, 0.75f, 2.1f},
                .legR = 0.34f, .legX = 0.9f, .neckLen = 0.45f, .neckAngle = 0, .neckR = 0.4f,
                .headLen = 0.75f, .headW = 0.75f, .headH = 0.5f, .headPitch = 8, .tailLen = 2.8f,
                .tailR = 0.35f, .tailDroop = 4, .hooves = false},
       .colours = {Rgb(0x8a7a5a), Rgb(0xc0b28c), Rgb(0x3a3226)},
       .skin = {"scales", Rgb(0xffffff), Rgb(0xa89676), 3, 8},
       .parts = {// Armour: rows of knobs over the back, lower towards the flanks...
                 On(kBody, BackTop, Rod{{-0.84f, -0.49f, -1.6f}, {-0.84f, -0.24f, -1.6f}, 0.16f, 0, 5},
                    Rgb(0x6a5a40)).Times(6, {0, 0, 0.62f}).Bare(),
                 On(kBody, BackTop, Rod{{-0.42f, -0.22f, -1.6f}, {-0.42f, 0.03f, -1.6f}, 0.16f, 0, 5},
                    Rgb(0x6a5a40)).Times(6, {0, 0, 0.62f}).Bare(),
                 On(kBody, BackTop, Rod{{0, -0.13f, -1.6f}, {0, 0.12f, -1.6f}, 0.16f, 0, 5},
                    Rgb(0x6a5a40)).Times(6, {0, 0, 0.62f}).Bare(),
                 On(kBody, BackTop, Rod{{0.42f, -0.22f, -1.6f}, {0.42f, 0.03f, -1.6f}, 0.16f, 0, 5},
                    Rgb(0x6a5a40)).Times(6, {0, 0, 0.62f}).Bare(),
                 On(kBody, BackTop, Rod{{0.84f, -0.49f, -1.6f}, {0.84f, -0.24f, -1.6f}, 0.16f, 0, 5},
                    Rgb(0x6a5a40)).Times(6, {0, 0, 0.62f}).Bare(),
                 // ...spikes down both flanks, horns on the head...
                 On(kBody, BackTop, Rod{{1.2f, -0.55f, -1.4f}, {1.65f, -0.5f, -1.5f}, 0.11f, 0, 5},
                    Rgb(0xe0d4b0)).Times(5, {0, 0, 0.7f}).Both().Bare(),
                 OnHead(Rod{{0.3f, 0.2f, 0.15f}, {0.55f, 0.3f, -0.15f}, 0.09f, 0, 5},
                        Rgb(0xe0d4b0)).Both().Bare(),
                 // ...and the club at the tail end.
                 On(kTail2, TailTip, Blob{{0, 0, 0}, {0.42f, 0.28f, 0.36f}, 10, 6}, Rgb(0x5e4e36)).Bare(),
                 On(kTail2, TailTip, Blob{{0.25f, 0, 0}, {0.22f, 0.2f, 0.26f}, 6, 4},
                    Rgb(0x5e4e36)).Both().Bare()}},
      {.kind = "Tyrannosaurus_Rex",
       .gait = Gait::Biped,
       // The famous tiny arms.
       .biped = {.hip = 3.1f, .body = {1.25f, 1.4f, 2.5f}, .bodyPitch = 6, .legR = 0.7f, .neckLen = 1.1f,
                 .neckAngle = 30, .neckR = 0.85f, .headLen = 2.5f, .headW = 1.35f, .headH = 1.35f,
                 .tailLen = 5.6f, .tailR = 0.9f, .armLen = 0.8f, .armR = 0.13f},
       .colours = {Rgb(0x5d6a36), Rgb(0xb5ab7a), Rgb(0x2c2a20)},
       .skin = {"scales", Rgb(0xffffff), Rgb(0xb8c0a0), 3, 11},
       .parts = {// Heavy brow ridges over a deep skull.
                 OnHead(Blob{{0.5f, 0.78f, 0.65f}, {0.17f, 0.13f, 0.36f}, 6, 4}, Rgb(0x4a5530)).Both()}},
      {.kind = "Dimetederon",
       .gait = Gait::Quadruped,
       // Sprawling lizard legs.
       .quad = {.hipH = 0.55f, .shoulderH = 0.55f, .bodyLen = 1.4f, .body = {0.42f, 0.32f, 1.05f},
                .legR = 0.13f, .legX = 0.36f, .neckLen = 0.3f, .neckAngle = 8, .neckR = 0.2f, .headLen = 0.7f,
                .headW = 0.32f, .headH = 0.34f, .headPitch = 6, .tailLen = 1.6f, .tailR = 0.2f,
                .tailDroop = 8, .hooves = false, .sprawl = 0.22f, .teeth = true},
       .colours = {Rgb(0x8a4a34), Rgb(0xcfa47c), Rgb(0x3a2018)},
       .skin = {"stripes", Rgb(0xffffff), Rgb(0x6a3424), 4, 12},
       .parts = {// The tall sail of spines over its back.
                 On(kBody, BackTop, Sail{-0.06f, 1.15f, 0, -0.85f, 0.85f, 0, 0.04f, 0.035f, 0.015f, 0.06f},
                    Rgb(0xe08a3a)).Also(Rgb(0x5a2a18)).Bare()}},
      {.kind = "Dilophosaurus",
       .gait = Gait::Biped,
       .biped = {.hip = 1.7f, .body = {0.5f, 0.6f, 1.3f}, .bodyPitch = 6, .legR = 0.32f, .neckLen = 0.9f,
                 .neckAngle = 50, .neckR = 0.24f, .headLen = 0.85f, .headW = 0.4f, .headH = 0.38f,
                 .tailLen = 3.0f, .tailR = 0.36f, .armLen = 0.8f, .armR = 0.09f},
       .colours = {Rgb(0x8c9a3c), Rgb(0xe2d490), Rgb(0x2e2a18)},
       .skin = {"spots", Rgb(0xffffff), Rgb(0x5a6a20), 5, 7},
       .parts = {// Twin crests along the skull.
                 OnHead(Fin{{{0.1f, 0.35f, 0.05f}, {0.12f, 0.75f, 0.1f}, {0.12f, 0.62f, 0.5f},
                             {0.1f, 0.28f, 0.75f}}, 0.04f},
                        Rgb(0xd23a1e)).Both().Bare(),
                 // The neck frill, fanned out around the neck.
                 On(kNeck, Neck, Fan{7, -75, 25, 0.65f, 0.14f, 0.03f},
                    Rgb(0xd84a1a)).At(0.75f).Also(Rgb(0xf2c81e)).Bare()}},
      {.kind = "Parasaurolophus",
       .gait = Gait::Biped,
       .biped = {.hip = 2.3f, .body = {0.8f, 0.9f, 1.8f}, .bodyPitch = 2, .legR = 0.45f, .neckLen = 1.4f,
                 .neckAngle = 45, .neckR = 0.3f, .headLen = 1.0f, .headW = 0.42f, .headH = 0.4f,
                 .tailLen = 3.6f, .tailR = 0.55f, .armLen = 1.5f, .armR = 0.14f, .teeth = false},
       .colours = {Rgb(0x7a6238), Rgb(0xd8c89a), Rgb(0x2c2418)},
       .skin = {"stripes", Rgb(0xffffff), Rgb(0x5a4424), 5, 9},
       .parts = {// The long tube crest sweeping back from the skull, and a flat duck bill.
                 OnHead(Rod{{0, 0.3f, 0.6f}, {0, 0.78f, -0.15f}, 0.17f, 0.16f, 8, false}, Rgb(0xd8602a)),
                 OnHead(Rod{{0, 0.78f, -0.15f}, {0, 1.05f, -1.45f}, 0.16f, 0.12f, 8}, Rgb(0xd8602a)),
                 OnHead(Blob{{0, 0.78f, -0.15f}, Vec3(0.16f), 6, 4}, Rgb(0xd8602a)),
                 OnHead(Block{{0, 0.02f, 0.95f}, {0.2f, 0.05f, 0.18f}}, Rgb(0x4a3a22))}},
      {.kind = "BrownBear",
       .gait = Gait::Quadruped,
       .quad = {.hipH = 0.85f, .shoulderH = 0.95f, .bodyLen = 1.1f, .body = {0.55f, 0.55f, 0.95f},
                .legR = 0.2f, .legX = 0.32f, .neckLen = 0.35f, .neckAngle = 15, .neckR = 0.32f,
                .headLen = 0.55f, .headW = 0.42f, .headH = 0.38f, .headPitch = 14, .tailLen = 0.18f,
                .tailR = 0.08f, .tailDroop = 30, .hooves = false, .teeth = true},
       .colours = {Rgb(0x6b4426), Rgb(0x5a381e), Rgb(0x2a1a10)},
       .skin = {"fur", Rgb(0xffffff), Rgb(0x8a6a50), 6, 1},
       .parts = {// A shoulder hump, round ears and a lighter muzzle.
                 On(kChest, Shoulder, Blob{{0, 0.5f, -0.05f}, {0.42f, 0.3f, 0.4f}, 10, 6}, Paint::Skin),
                 Ears(0.17f, 0.2f, 0.15f, 0.14f, true),
                 OnHead(Blob{{0, -0.02f, 0.45f}, {0.13f, 0.11f, 0.16f}, 8, 5}, Rgb(0x9a7050))}},
      {.kind = "Buffalo",
       .gait = Gait::Quadruped,
       // The heavy head held low.
       .quad = {.hipH = 1.0f, .shoulderH = 1.1f, .bodyLen = 1.4f, .body = {0.55f, 0.6f, 1.1f}, .legR = 0.16f,
                .legX = 0.32f, .neckLen = 0.45f, .neckAngle = -5, .neckR = 0.38f, .headLen = 0.6f,
                .headW = 0.42f, .headH = 0.42f, .headPitch = 35, .tailLen = 0.7f, .tailR = 0.05f,
                .tailDroop = 70, .hooves = true},
       .colours = {Rgb(0x3a2c24), Rgb(0x2e241e), Rgb(0x141010)},
       .skin = {"fur", Rgb(0xffffff), Rgb(0x70605a), 5, 2},
       .parts = {// A hump over the shoulders.
                 On(kChest, Shoulder, Blob{{0, 0.6f, -0.1f}, {0.5f, 0.45f, 0.6f}, 10, 6}, Rgb(0x4a3a2e)),
                 // Wide curved horns sweeping out, down and up, from a boss.
                 OnHead(Rod{{0.12f, 0.28f, 0.12f}, {0.45f, 0.22f, 0.08f}, 0.1f, 0.08f, 6, false},
                        Rgb(0x9a9080)).Both().Bare(),
                 OnHead(Blob{{0.45f, 0.22f, 0.08f}, Vec3(0.08f), 5, 3}, Rgb(0x9a9080)).Both().Bare(),
                 OnHead(Rod{{0.45f, 0.22f, 0.08f}, {0.62f, 0.36f, 0}, 0.08f, 0.06f, 6, false},
                        Rgb(0x9a9080)).Both().Bare(),
                 OnHead(Blob{{0.62f, 0.36f, 0}, Vec3(0.06f), 5, 3}, Rgb(0x9a9080)).Both().Bare(),
                 OnHead(Rod{{0.62f, 0.36f, 0}, {0.6f, 0.6f, -0.08f}, 0.06f, 0, 6},
                        Rgb(0x9a9080)).Both().Bare(),
                 OnHead(Block{{0, 0.3f, 0.1f}, {0.2f, 0.07f, 0.1f}}, Rgb(0x6a5a4a)).Bare(),
                 // A tail tuft, and ears.
                 On(kTail2, TailTip, Blob{{0, 0, 0}, {0.07f, 0.14f, 0.07f}, 6, 4}, Paint::Dark),
                 Ears(0.22f, 0.12f, 0.1f, 0.12f, false)}},
      {.kind = "StagBuck",
       .gait = Gait::Quadruped,
       // Slender legs.
       .quad = {.hipH = 0.95f, .shoulderH = 1.0f, .bodyLen = 0.95f, .body = {0.3f, 0.34f, 0.72f},
                .legR = 0.09f, .legX = 0.17f, .neckLen = 0.6f, .neckAngle = 58, .neckR = 0.13f,
                .headLen = 0.38f, .headW = 0.2f, .headH = 0.2f, .headPitch = 28, .tailLen = 0.12f,
                .tailR = 0.06f, .tailDroop = 30, .hooves = true},
       .colours = {Rgb(0xa0703e), Rgb(0xead8b8), Rgb(0x2a1c12)},
       .skin = {"fur", Rgb(0xffffff), Rgb(0xc09870), 8, 3},
       .parts = {// Antlers: a main beam rising back and out with tines forward.
                 OnHead(Rod{{0.08f, 0.2f, 0.05f}, {0.3f, 0.55f, 0}, 0.04f, 0.035f, 5, false},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.3f, 0.55f, 0}, {0.42f, 0.9f, -0.1f}, 0.035f, 0.03f, 5, false},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.42f, 0.9f, -0.1f}, {0.44f, 1.2f, -0.2f}, 0.03f, 0, 5},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.13f, 0.28f, 0.05f}, {0.16f, 0.4f, 0.27f}, 0.025f, 0, 4},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.3f, 0.55f, 0}, {0.32f, 0.73f, 0.2f}, 0.025f, 0, 4},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.42f, 0.9f, -0.1f}, {0.52f, 1.05f, 0.04f}, 0.022f, 0, 4},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 OnHead(Rod{{0.42f, 0.9f, -0.1f}, {0.37f, 1.12f, -0.05f}, 0.02f, 0, 4},
                        Rgb(0xcfc2a4)).Both().Bare(),
                 Ears(0.09f, 0.12f, 0.05f, 0.16f, false),
                 // The white rump patch.
                 On(kBody, Hip, Blob{{0, 0.2f, -0.38f}, {0.2f, 0.2f, 0.08f}, 8, 5}, Rgb(0xf2ece0))}},
      {.kind = "Lion",
       .gait = Gait::Quadruped,
       .quad = {.hipH = 0.8f, .shoulderH = 0.85f, .bodyLen = 1.0f, .body = {0.3f, 0.32f, 0.85f},
                .legR = 0.13f, .legX = 0.18f, .neckLen = 0.3f, .neckAngle = 30, .neckR = 0.2f,
                .headLen = 0.42f, .headW = 0.3f, .headH = 0.3f, .headPitch = 8, .tailLen = 0.95f,
                .tailR = 0.04f, .tailDroop = 40, .hooves = false, .teeth = true},
       .colours = {Rgb(0xc99a5a), Rgb(0xe4caa0), Rgb(0x3a2616)},
       .skin = {"fur", Rgb(0xffffff), Rgb(0xd8b078), 8, 4},
       .parts = {// The mane: a big dark ruff around head and neck.
                 On(kNeck, Neck, Blob{{0, 0.02f, -0.02f}, {0.42f, 0.45f, 0.36f}, 12, 8},
                    Rgb(0x6a3e1c)).At(0.8f),
                 On(kNeck, Neck, Blob{{0, -0.08f, 0}, {0.32f, 0.38f, 0.32f}, 10, 6}, Rgb(0x6a3e1c)).At(0.3f),
                 Ears(0.14f, 0.2f, 0.1f, 0.09f, true),
                 // A dark tail tuft.
                 On(kTail2, TailTip, Blob{{0, 0, 0}, {0.07f, 0.07f, 0.12f}, 6, 4}, Rgb(0x4a2a14))}},
      {.kind = "Tiger",
       .gait = Gait::Quadruped,
       .quad = {.hipH = 0.8f, .shoulderH = 0.85f, .bodyLen = 1.1f, .body = {0.3f, 0.32f, 0.9f}, .legR = 0.14f,
                .legX = 0.18f, .neckLen = 0.3f, .neckAngle = 25, .neckR = 0.2f, .headLen = 0.42f,
                .headW = 0.32f, .headH = 0.3f, .headPitch = 8, .tailLen = 1.0f, .tailR = 0.06f,
                .tailDroop = 35, .hooves = false, .teeth = true},
       .colours = {Rgb(0xe07a22), Rgb(0xf4ecdc), Rgb(0x181010)},
       // The black stripes live in the skin.
       .skin = {"stripes", Rgb(0xffffff), Rgb(0x141010), 7, 0},
       .parts = {// White cheeks, round ears.
                 OnHead(Blob{{0.13f, -0.04f, 0.28f}, {0.1f, 0.09f, 0.1f}, 6, 4}, Rgb(0xf4ecdc)).Both(),
                 Ears(0.13f, 0.2f, 0.08f, 0.08f, true)}},
      {.kind = "Wolf",
       .gait = Gait::Quadruped,
       // The long snout.
       .quad = {.hipH = 0.68f, .shoulderH = 0.72f, .bodyLen = 0.75f, .body = {0.2f, 0.24f, 0.6f},
                .legR = 0.08f, .legX = 0.12f, .neckLen = 0.3f, .neckAngle = 35, .neckR = 0.14f,
                .headLen = 0.42f, .headW = 0.2f, .headH = 0.2f, .headPitch = 10, .tailLen = 0.55f,
                .tailR = 0.05f, .tailDroop = 35, .hooves = false, .teeth = true},
       .colours = {Rgb(0x7a7670), Rgb(0xcac4ba), Rgb(0x242220)},
       .skin = {"fur", Rgb(0xffffff), Rgb(0x9a968e), 8, 5},
       .parts = {Ears(0.07f, 0.13f, 0.05f, 0.14f, false),
                 // A bushy tail and a ruff.
                 On(kTail1, Tail, Blob{{0, 0, 0}, {0.1f, 0.1f, 0.26f}, 8, 5, -35}, Rgb(0x6a665e)).At(0.5f),
                 On(kNeck, Neck, Blob{{0, 0.02f, 0.05f}, {0.2f, 0.24f, 0.2f}, 8, 5}, Rgb(0x8a8680))}},
      {.kind = "Pteranodon",
       .gait = Gait::Flyer,
       .flyer = {.flightHeight = 1.2f, .body = {0.42f, 0.42f, 1.0f}, .wingSpan = 3.25f, .beakLen = 1.7f,
                 .wing = Rgb(0xa0583a), .beak = Rgb(0xd8a040), .lowerBeak = Rgb(0xc89038)},
       .colours = {Rgb(0x8a7868), Rgb(0xd8cdb8), Rgb(0x2a2018)},
       .skin = {"none", Rgb(0xffffff), Rgb(0xffffff), 1, 0},
       .parts = {// The crest sweeping back from the skull.
                 OnHead(Fin{{{0, 0.15f, 0.0f}, {0, 0.85f, -1.05f}, {0, 0.45f, -1.3f}, {0, 0.06f, -0.25f}},
                            0.06f},
                        Rgb(0xc0402a))}},
  };
  // clang-format on
  return rows;
}

void BuildSpecies(const Species& s, Model& m) {
  CB c(m, s.gait);
  Anchors a = s.gait == Gait::Biped       ? BuildBiped(c, s.biped, s.colours)
              : s.gait == Gait::Quadruped ? BuildQuad(c, s.quad, s.colours)
                                          : BuildFlyer(c, s.flyer, s.colours);
  for (const Part& p : s.parts) BuildPart(c, a, s.colours, p);
  m.skin = s.skin;
}

}  // namespace

void RegisterCreatureModels() {
  for (const Species& s : Table()) RegisterModelKind(s.kind, [&s](Model& m, int) { BuildSpecies(s, m); });
}

}  // namespace art
