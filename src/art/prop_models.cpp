// Everything the game draws that is not a creature: the jeep, the fourteen guns, vegetation,
// rocks, water and buildings.
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "art/art.h"
#include "platform/visual/models.h"

namespace art {

using namespace eng;

namespace {

// Builds prop meshes in code from boxes, tubes, ellipsoids, plates and quads, and registers a
// builder function for each model name. A builder wraps the model's mesh in a MeshBuilder, whose
// colour, texture flag, glow and joint are running state: a setting applies to the shapes added
// after it until it is changed. Most builders finish by choosing a skin. A gun is a row of the
// look table passed through a fixed sequence of part functions that share one MeshBuilder, so a
// part can inherit the colour and texture flag its predecessor left. Sizes given to Box are half
// extents, and +Z is forward.
constexpr float kPi = 3.14159265358979f;
// A right-handed turn about X: a positive angle tips +Y towards +Z, so Pitch(-15) leans the top of
// an upright box back towards -Z.
Quat Pitch(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }
Quat Yaw(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 1, 0)); }

// Small deterministic hash for per-variant jitter.
float Hash(int a, int b) {
  // The arithmetic is unsigned so that overflow wraps in a defined way and negative keys, which
  // Rock produces, are valid input.
  std::uint32_t h = std::uint32_t(a) * 374761393u + std::uint32_t(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps the low 24 bits, which a float holds exactly. The result runs from 0 to 1 with both ends
  // possible.
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// ---- jeep -------------------------------------------------------------------------------

void Jeep(Model& m) {
  m.rig.gait = Gait::Vehicle;
  MeshBuilder b(m.mesh);
  Vec4 body = Rgb(0x6f7444), trim = Rgb(0x22241c), seat = Rgb(0x4a3424), metal = Rgb(0x8a8c88);
  // Everything up to the wheel loop is attached to the body joint; the loop then switches the
  // joint for each wheel.
  b.joint = kBody;
  b.color = body;
  b.Box({0, 0.85f, 0}, {0.92f, 0.32f, 2.05f});    // tub
  b.Box({0, 1.2f, 1.35f}, {0.86f, 0.08f, 0.7f});  // bonnet
  b.Box({0, 1.05f, 2.0f}, {0.8f, 0.22f, 0.08f});  // grille face
  b.color = trim;
  b.textured = false;
  // Seven slats from x -0.6 to 0.6. They start at z 2.07, just inside the grille face that ends at
  // 2.08, and stand out to 2.11, so no faces coincide.
  for (int i = -3; i <= 3; ++i) b.Box({i * 0.2f, 1.05f, 2.09f}, {0.05f, 0.16f, 0.02f});
  b.Box({0, 0.62f, 2.15f}, {0.98f, 0.08f, 0.1f});  // bumpers
  b.Box({0, 0.62f, -2.12f}, {0.98f, 0.08f, 0.08f});
  // Fenders over the wheels.
  b.color = body;
  // The grille and bumpers turned texturing off; the fenders need it back on to match the tub.
  b.textured = true;
  for (int sx : {-1, 1})
    for (int sz : {-1, 1}) b.Box({sx * 0.9f, 1.02f, sz * 1.35f}, {0.16f, 0.05f, 0.55f});
  // Headlights glow.
  b.glow = true;
  b.textured = false;
  b.color = Rgb(0xfff4c0);
  for (int sx : {-1, 1}) b.Tube({sx * 0.6f, 1.08f, 2.06f}, {sx * 0.6f, 1.08f, 2.12f}, 0.11f, 0.11f, 10);
  // Glow stays set on the builder, so without this reset the windscreen and everything after it
  // would glow too.
  b.glow = false;
  // Windscreen frame and glass.
  b.color = trim;
  Quat lean = Pitch(-15);
  b.Box({-0.86f, 1.55f, 0.62f}, {0.04f, 0.32f, 0.04f}, lean);
  b.Box({0.86f, 1.55f, 0.62f}, {0.04f, 0.32f, 0.04f}, lean);
  // The top rail has to meet the leaning posts. A half height of 0.32 turned by -15 degrees ends
  // about 0.31 up and 0.08 back from the post centre, which gives y 1.86 and z 0.54. Change the
  // lean or post height and this position must follow.
  b.Box({0, 1.86f, 0.54f}, {0.9f, 0.04f, 0.04f}, lean);
  b.color = Rgb(0x9cc4d8);
  b.Box({0, 1.55f, 0.62f}, {0.82f, 0.28f, 0.015f}, lean);
  // Seats and the roll bar.
  b.color = seat;
  for (int sx : {-1, 1}) {
    b.Box({sx * 0.45f, 1.25f, 0.0f}, {0.3f, 0.08f, 0.28f});
    b.Box({sx * 0.45f, 1.55f, -0.28f}, {0.3f, 0.3f, 0.06f});
  }
  b.Box({0, 1.25f, -1.1f}, {0.8f, 0.08f, 0.3f});
  b.color = metal;
  for (int sx : {-1, 1}) {
    b.Tube({sx * 0.85f, 1.15f, -0.6f}, {sx * 0.85f, 2.1f, -0.6f}, 0.05f, 0.05f, 6);
    b.Tube({sx * 0.85f, 1.15f, -1.9f}, {sx * 0.85f, 2.1f, -1.9f}, 0.05f, 0.05f, 6);
    b.Tube({sx * 0.85f, 2.1f, -0.6f}, {sx * 0.85f, 2.1f, -1.9f}, 0.05f, 0.05f, 6);
  }
  b.Tube({-0.85f, 2.1f, -0.6f}, {0.85f, 2.1f, -0.6f}, 0.05f, 0.05f, 6);
  b.Tube({-0.85f, 2.1f, -1.9f}, {0.85f, 2.1f, -1.9f}, 0.05f, 0.05f, 6);
  // Spare wheel on the tailgate.
  b.color = trim;
  b.Tube({0, 1.05f, -2.1f}, {0, 1.05f, -2.35f}, 0.4f, 0.4f, 14);
  // Wheels turn about their axles on the four leg joints.
  int wheelJoint[4] = {kUpperFL, kUpperFR, kUpperBL, kUpperBR};
  // Same order as wheelJoint, so left wheels have negative x. The height of 0.44 equals the tyre
  // radius, which puts the bottom of the tyre at y 0.
  Vec3 wheelPos[4] = {
      {-0.88f, 0.44f, 1.35f}, {0.88f, 0.44f, 1.35f}, {-0.88f, 0.44f, -1.35f}, {0.88f, 0.44f, -1.35f}};
  for (int i = 0; i < 4; ++i) {
    // The pivot is the same point the wheel meshes are centred on, so a turn of the joint spins
    // the wheel in place instead of swinging it round the jeep.
    m.rig.pivot[wheelJoint[i]] = wheelPos[i];
    m.rig.parent[wheelJoint[i]] = kBody;
    b.joint = wheelJoint[i];
    Vec3 c = wheelPos[i];
    // Points away from the jeep on either side, so the hub cap lands on the outer face: for x
    // -0.88 the tyre ends at -1.04 and the cap runs from there to -1.06.
    float sx = c.x < 0 ? -1.f : 1.f;
    b.color = Rgb(0x1c1c1c);
    b.Tube(c - Vec3(0.16f, 0, 0), c + Vec3(0.16f, 0, 0), 0.44f, 0.44f, 14);
    b.color = Rgb(0xb0b0a8);
    b.Tube(c + Vec3(sx * 0.16f, 0, 0), c + Vec3(sx * 0.18f, 0, 0), 0.24f, 0.24f, 8);
    // A tread block shows the wheel turning.
    b.color = Rgb(0x3a3a3a);
    // Stands 0.02 above the tyre and 0.01 beyond each side, since a plain round tube looks nearly
    // the same at any angle.
    b.Box(c + Vec3(0, 0.42f, 0), {0.17f, 0.04f, 0.08f});
  }
  m.rig.pivot[kBody] = {0, 0, 0};
  m.rig.hipHeight = 1;
  m.skin = {"none"};
}

// ---- guns -------------------------------------------------------------------------------

enum class Magazine { None, Box, Curved, Drum, Tube };  // Tube: under the barrel, with a pump
// Extra geometry at the end of the barrel. It does not move GunFrame::barrelEnd, so the front
// sight stays where the bare barrel ends.
enum class Muzzle { Plain, Suppressor, Brake };
// Selects changes of shape across several part functions. Rifle is the plain case with no special
// branch; Bullpup also changes where the receiver ends.
enum class Action { Rifle, DoubleBarrel, Crossbow, Energy, Bullpup, Lever };
// Has no effect on a Bullpup, whose branch returns before the stock shape is looked at.
enum class Stock { Plate, Wire, Thumbhole };

// Describes one gun as data. The colours and three lengths have no defaults, so each row should
// give them; the rest default to a plain rifle without extras. Rows use designated initialisers,
// which must follow the order of these fields, so moving a field means reordering the rows.
struct GunLook {
  Vec4 stock, body, metal, accent;
  float barrel;   // barrel length past the receiver
  float barrelR;  // radius
  // Measured backwards from the rear of the receiver; a Bullpup ignores it.
  float stockLen;
  Magazine magazine = Magazine::None;
  Muzzle muzzle = Muzzle::Plain;
  Action action = Action::Rifle;
  Stock stockShape = Stock::Plate;
  bool scope = false;
  // Widens the scope tube, and does nothing unless scope is set as well.
  bool bigScope = false;
  bool bipod = false;
  bool carryHandle = false;
  bool goldBands = false;
};

// One look per gun slot, in slot order.
const GunLook kGunLooks[kGunCount] = {
    {.stock = Rgb(0x1e1e1e),
     .body = Rgb(0x2a2a2a),
     .metal = Rgb(0x3c3c3c),
     .accent = Rgb(0x5a4a2a),
     .barrel = 0.45f,
     .barrelR = 0.018f,
     .stockLen = 0.32f,
     .magazine = Magazine::Curved,
     .carryHandle = true},
    {.stock = Rgb(0x7a4a24),
     .body = Rgb(0x2c2c2c),
     .metal = Rgb(0x4a4a4a),
     .accent = Rgb(0x7a4a24),
     .barrel = 0.55f,
     .barrelR = 0.028f,
     .stockLen = 0.36f,
     .magazine = Magazine::Tube},
    {.stock = Rgb(0x202428),
     .body = Rgb(0x30363c),
     .metal = Rgb(0x44484c),
     .accent = Rgb(0x9aa0a8),
     .barrel = 0.18f,
     .barrelR = 0.016f,
     .stockLen = 0.2f,
     .magazine = Magazine::Box,
     .stockShape = Stock::Wire},
    {.stock = Rgb(0x8a5a2a),
     .body = Rgb(0xb8923a),
     .metal = Rgb(0x3a3a3a),
     .accent = Rgb(0x8a5a2a),
     .barrel = 0.6f,
     .barrelR = 0.016f,
     .stockLen = 0.36f,
     .action = Action::Lever},
    {.stock = Rgb(0x3a4030),
     .body = Rgb(0x2e3228),
     .metal = Rgb(0x3a3a3a),
     .accent = Rgb(0x545a40),
     .barrel = 0.55f,
     .barrelR = 0.026f,
     .stockLen = 0.34f,
     .magazine = Magazine::Drum,
     .bipod = true},
    {.stock = Rgb(0x5a3a1e),
     .body = Rgb(0x3a2a1a),
     .metal = Rgb(0x6a6a6a),
     .accent = Rgb(0x2a2a2a),
     .barrel = 0.3f,
     .barrelR = 0.02f,
     .stockLen = 0.34f,
     .action = Action::Crossbow},
    {.stock = Rgb(0x7a4a22),
     .body = Rgb(0x303030),
     .metal = Rgb(0x202020),
     .accent = Rgb(0x7a4a22),
     .barrel = 0.75f,
     .barrelR = 0.017f,
     .stockLen = 0.4f,
     .magazine = Magazine::Box,
     .scope = true},
    {.stock = Rgb(0x1a1a1a),
     .body = Rgb(0x262626),
     .metal = Rgb(0x141414),
     .accent = Rgb(0x3a3a3a),
     .barrel = 0.7f,
     .barrelR = 0.02f,
     .stockLen = 0.38f,
     .magazine = Magazine::Box,
     .muzzle = Muzzle::Suppressor,
     .scope = true,
     .bipod = true},
    {.stock = Rgb(0xc2a878),
     .body = Rgb(0xb09868),
     .metal = Rgb(0x2a2a2a),
     .accent = Rgb(0x8a7858),
     .barrel = 0.55f,
     .barrelR = 0.018f,
     .stockLen = 0.1f,
     .magazine = Magazine::Box,
     .action = Action::Bullpup,
     .scope = true},
    {.stock = Rgb(0x4a5a34),
     .body = Rgb(0x3e4a2c),
     .metal = Rgb(0x262626),
     .accent = Rgb(0x5a6a40),
     .barrel = 0.95f,
     .barrelR = 0.026f,
     .stockLen = 0.42f,
     .magazine = Magazine::Box,
     .muzzle = Muzzle::Brake,
     .scope = true,
     .bigScope = true,
     .bipod = true},
    {.stock = Rgb(0xe8ecee),
     .body = Rgb(0xc8ccd0),
     .metal = Rgb(0x5a5e62),
     .accent = Rgb(0x9aa4aa),
     .barrel = 0.75f,
     .barrelR = 0.018f,
     .stockLen = 0.4f,
     .magazine = Magazine::Box,
     .stockShape = Stock::Thumbhole,
     .scope = true,
     .bipod = true},
    {.stock = Rgb(0xd8a830),
     .body = Rgb(0x1c1c1c),
     .metal = Rgb(0xe0b840),
     .accent = Rgb(0xd8a830),
     .barrel = 0.8f,
     .barrelR = 0.019f,
     .stockLen = 0.4f,
     .magazine = Magazine::Box,
     .muzzle = Muzzle::Brake,
     .scope = true,
     .goldBands = true},
    {.stock = Rgb(0x6a3a1a),
     .body = Rgb(0x8a8a8a),
     .metal = Rgb(0x404040),
     .accent = Rgb(0x6a3a1a),
     .barrel = 0.6f,
     .barrelR = 0.024f,
     .stockLen = 0.38f,
     .action = Action::DoubleBarrel},
    {.stock = Rgb(0xe8eef2),
     .body = Rgb(0x3a4048),
     .metal = Rgb(0x2a3038),
     .accent = Rgb(0x30d0ff),
     .barrel = 0.5f,
     .barrelR = 0.03f,
     .stockLen = 0.3f,
     .action = Action::Energy,
     .scope = true},
};

// Where the receiver ends: the barrel starts at its front, the stock at its back.
struct GunFrame {
  // Positions along Z, with the trigger near 0. The first look has a barrel of 0.45, so its
  // receiver spans -0.08 to 0.22 and its barrel 0.22 to 0.67. A Bullpup receiver ends at 0.12, so
  // a 0.55 barrel also reaches 0.67.
  float recvBack, recvFront, barrelStart, barrelEnd;
};

// Receiver around the trigger at the origin, barrel to +Z, stock to -Z.
void GunReceiverAndStock(MeshBuilder& b, const GunLook& g, const GunFrame& f) {
  b.color = g.body;
  // Uses fixed sizes instead of the frame: the body reaches back to z -0.34 and a short butt
  // overlaps it from -0.32 to -0.44.
  if (g.action == Action::Bullpup) {  // the action sits behind the grip
    b.Box({0, 0.03f, -0.12f}, {0.035f, 0.06f, 0.22f});
    b.color = g.stock;
    b.Box({0, 0.0f, -0.38f}, {0.03f, 0.07f, 0.06f});
    return;
  }
  // Turns the two ends into a centre and half length: -0.08 and 0.22 give 0.07 and 0.15.
  b.Box({0, 0.03f, (f.recvBack + f.recvFront) / 2}, {0.03f, 0.045f, (f.recvFront - f.recvBack) / 2});
  b.color = g.stock;
  if (g.stockShape == Stock::Wire) {  // folding wire stock
    b.textured = false;
    b.color = g.metal;
    b.Tube({0.02f, 0.04f, f.recvBack}, {0.02f, 0.0f, f.recvBack - g.stockLen}, 0.006f, 0.006f, 4);
    b.Tube({-0.02f, 0.04f, f.recvBack}, {-0.02f, 0.0f, f.recvBack - g.stockLen}, 0.006f, 0.006f, 4);
    b.Box({0, -0.01f, f.recvBack - g.stockLen}, {0.025f, 0.04f, 0.008f});
    // GunGripAndTrigger draws the grip without setting this flag, so leaving it off would keep the
    // skin off the grip of wire-stocked guns.
    b.textured = true;
    return;
  }
  // Side outline in the plane x = 0, which Plate thickens. It is 0.08 tall at the receiver and
  // 0.13 at the butt, with the lower edge dropping more than the upper one.
  std::vector<Vec3> side = {{0, 0.06f, f.recvBack},
                            {0, 0.04f, f.recvBack - g.stockLen},
                            {0, -0.09f, f.recvBack - g.stockLen},
                            {0, -0.02f, f.recvBack}};
  b.Plate(side, 0.05f);
  if (g.stockShape == Stock::Thumbhole) {
    b.color = g.metal;
    // No hole is cut in the plate; a metal-coloured block marks the place.
    b.Box({0, 0.0f, f.recvBack - 0.12f}, {0.027f, 0.02f, 0.03f});
  }
}

void GunGripAndTrigger(MeshBuilder& b, const GunLook& g) {
  b.color = g.action == Action::Bullpup ? g.body : g.stock;
  b.Box({0, -0.05f, 0.0f}, {0.022f, 0.055f, 0.025f}, Pitch(-15));
  // Texturing stays off from here for the rest of the gun, apart from parts that switch it on and
  // then off again. The colour set next is also what GunBarrel starts with, so this function must
  // run before it.
  b.textured = false;
  b.color = g.metal;
  b.Box({0, -0.035f, 0.05f}, {0.012f, 0.004f, 0.035f});
  if (g.action == Action::Lever) {  // lever loop
    b.Box({0, -0.06f, 0.05f}, {0.01f, 0.025f, 0.005f});
    b.Box({0, -0.085f, 0.02f}, {0.01f, 0.005f, 0.04f});
  }
}

void GunBarrel(MeshBuilder& b, const GunLook& g, const GunFrame& f) {
  // The barrel tubes below set no colour or texture flag of their own: they rely on the untextured
  // metal left by GunGripAndTrigger.
  float bz0 = f.barrelStart, bz1 = f.barrelEnd;
  if (g.action == Action::DoubleBarrel) {
    for (int sx : {-1, 1})
      b.Tube({sx * 0.022f, 0.045f, bz0}, {sx * 0.022f, 0.045f, bz1}, g.barrelR, g.barrelR, 10);
    b.color = g.stock;
    b.textured = true;
    b.Box({0, 0.015f, bz0 + 0.15f}, {0.035f, 0.02f, 0.15f});  // fore-end
    b.textured = false;
  } else {
    b.Tube({0, 0.05f, bz0}, {0, 0.05f, bz1}, g.barrelR, g.barrelR * 0.9f, 10);
    // Handguard.
    b.color = g.accent;
    b.textured = true;
    // Half the barrel but no longer than 0.28, so a short barrel is not swallowed: 0.18 gives
    // 0.09, while 0.95 would give 0.475 and is held at 0.28.
    float hg = std::min(0.28f, g.barrel * 0.5f);
    b.Box({0, 0.04f, bz0 + hg * 0.5f}, {0.03f, 0.03f, hg * 0.5f});
    b.textured = false;
  }
  // Back to metal for the muzzle and for GunMagazine, which draws its first shape in whatever
  // colour it finds.
  b.color = g.metal;
  if (g.muzzle == Muzzle::Suppressor) b.Tube({0, 0.05f, bz1}, {0, 0.05f, bz1 + 0.18f}, 0.03f, 0.03f, 10);
  if (g.muzzle == Muzzle::Brake) {
    b.Box({0, 0.05f, bz1 + 0.04f}, {0.04f, 0.025f, 0.05f});
    b.color = Rgb(0x080808);
    // The dark strip is 0.002 wider than the brake on each side, so it shows on the flanks as a
    // slot without cutting the mesh.
    b.Box({0, 0.05f, bz1 + 0.04f}, {0.042f, 0.008f, 0.035f});
    b.color = g.metal;
  }
}

void GunMagazine(MeshBuilder& b, const GunLook& g, const GunFrame& f) {
  switch (g.magazine) {
    case Magazine::Box:
      // Ahead of the trigger on most guns, but behind the grip on a Bullpup, where the body is.
      b.Box({0, -0.06f, g.action == Action::Bullpup ? -0.18f : 0.12f}, {0.018f, 0.05f, 0.03f});
      break;
    case Magazine::Curved:
      // Three overlapping boxes approximate the curve. Each is 0.045 lower and 0.018 further
      // forward than the last, tilted by -15, -25 and -35 degrees; being 0.056 tall, they leave no
      // gaps.
      for (int i = 0; i < 3; ++i)
        b.Box({0, -0.04f - i * 0.045f, 0.13f + i * 0.018f}, {0.018f, 0.028f, 0.03f}, Pitch(-15.f - i * 10));
      break;
    case Magazine::Drum:
      b.Tube({-0.06f, -0.06f, 0.12f}, {0.06f, -0.06f, 0.12f}, 0.08f, 0.08f, 14);
      break;
    case Magazine::Tube:
      // Runs under the barrel and stops 0.05 short of its end. The pump is then centred 45% of the
      // way along the barrel, sliding with its length.
      b.Tube({0, 0.015f, f.barrelStart}, {0, 0.015f, f.barrelEnd - 0.05f}, 0.016f, 0.016f, 8);
      b.color = g.stock;
      b.textured = true;
      b.Box({0, 0.015f, f.barrelStart + g.barrel * 0.45f}, {0.03f, 0.028f, 0.1f});  // the pump
      b.textured = false;
      break;
    case Magazine::None:
      break;
  }
}

void GunSights(MeshBuilder& b, const GunLook& g, const GunFrame& f) {
  b.color = g.metal;
  b.Box({0, 0.075f, f.barrelEnd - 0.02f}, {0.004f, 0.012f, 0.006f});  // front sight
  // The front sight is kept on scoped guns; only the scope parts below are skipped.
  if (!g.scope) return;
  // The scope's flared ends and lens are multiples of this radius, so the big scope grows in
  // proportion. Its length and mounts stay the same.
  float sr = g.bigScope ? 0.032f : 0.025f;
  b.color = g.action == Action::Energy ? g.body : Rgb(0x161616);
  b.Tube({0, 0.11f, -0.1f}, {0, 0.11f, 0.24f}, sr, sr, 12);
  b.Tube({0, 0.11f, 0.24f}, {0, 0.11f, 0.32f}, sr, sr * 1.35f, 12);
  b.Tube({0, 0.11f, -0.16f}, {0, 0.11f, -0.1f}, sr * 1.2f, sr, 12);
  // The two mounts span y 0.065 to 0.105, enough to sink into both the usual receiver top at 0.075
  // and the underside of the scope at 0.085.
  b.Box({0, 0.085f, 0.0f}, {0.01f, 0.02f, 0.01f});
  b.Box({0, 0.085f, 0.16f}, {0.01f, 0.02f, 0.01f});
  b.glow = true;
  b.color = Rgb(0x4080c0);
  // A thin glowing disc at the front of the scope, slightly narrower than the 1.35 flare so that a
  // dark rim remains around it.
  b.Tube({0, 0.11f, 0.32f}, {0, 0.11f, 0.322f}, sr * 1.3f, sr * 1.3f, 12);
  b.glow = false;
}

// Bipod, crossbow limbs, energy coils, inlays, carry handle.
void GunFittings(MeshBuilder& b, const GunLook& g, const GunFrame& f) {
  float bz0 = f.barrelStart, bz1 = f.barrelEnd;
  if (g.bipod) {
    b.color = g.metal;
    for (int sx : {-1, 1})
      b.Tube({0, 0.02f, bz0 + 0.3f}, {sx * 0.06f, -0.18f, bz0 + 0.36f}, 0.006f, 0.006f, 4);
  }
  if (g.action == Action::Crossbow) {  // limbs and string
    b.color = Rgb(0x2a2a2a);
    for (int sx : {-1, 1}) b.Box({sx * 0.16f, 0.05f, bz1 - 0.03f}, {0.15f, 0.01f, 0.02f}, Yaw(sx * -18.f));
    b.color = Rgb(0xd8d0b8);
    // Two thin strands run from the sides to the centre at z 0.05, the same z as the rear of the
    // bolt, so the string looks drawn.
    for (int sx : {-1, 1})
      b.Tube({sx * 0.3f, 0.05f, bz1 - 0.11f}, {0, 0.05f, 0.05f}, 0.003f, 0.003f, 3, false);
    b.color = Rgb(0xc02020);
    b.Cone({0, 0.075f, 0.05f}, {0, 0.075f, bz1 + 0.05f}, 0.006f, 4);  // the bolt
  }
  if (g.action == Action::Energy) {  // energy cells and coils glow
    b.glow = true;
    b.color = g.accent;
    // Rings of 0.03 at a spacing of 0.1: on this gun the first starts at z 0.27 and the last ends
    // at 0.60, short of the barrel end at 0.72. A much shorter barrel would leave rings hanging in
    // the air.
    for (int i = 0; i < 4; ++i)
      b.Tube({0, 0.05f, bz0 + 0.05f + i * 0.1f}, {0, 0.05f, bz0 + 0.08f + i * 0.1f}, 0.04f, 0.04f, 10);
    b.Box({0.032f, 0.03f, 0.05f}, {0.004f, 0.015f, 0.1f});
    b.Box({-0.032f, 0.03f, 0.05f}, {0.004f, 0.015f, 0.1f});
    b.glow = false;
  }
  if (g.goldBands) {
    b.color = Rgb(0xf0c850);
    // Band positions are fixed distances from the barrel start, ending 0.575 along it, so they
    // suit long barrels; the radius of 0.024 must exceed the barrel's to show.
    for (int i = 0; i < 3; ++i)
      b.Tube({0, 0.05f, bz0 + 0.2f + i * 0.18f}, {0, 0.05f, bz0 + 0.215f + i * 0.18f}, 0.024f, 0.024f, 10);
  }
  if (g.carryHandle) {
    b.color = g.body;
    b.Box({0, 0.1f, 0.07f}, {0.008f, 0.012f, 0.1f});
    b.Box({0, 0.085f, -0.02f}, {0.008f, 0.02f, 0.008f});
    b.Box({0, 0.085f, 0.16f}, {0.008f, 0.02f, 0.008f});
  }
}

// The slot indexes the look table directly and must lie in 0 to kGunCount - 1. The part functions
// must keep this order because of the colour and texture state they hand on, and the whitening
// loop must come last so that it sees each textured vertex. Untextured parts such as the barrel,
// sights and lens keep their own colours.
void Gun(Model& m, int slot) {
  const GunLook& g = kGunLooks[slot];
  MeshBuilder b(m.mesh);
  b.uvScale = 0.25f;
  // The barrel begins where the receiver ends, so this shift moves the barrel, handguard, sight
  // and bipod of a Bullpup back together.
  float recvFront = g.action == Action::Bullpup ? 0.12f : 0.22f;
  GunFrame f{-0.08f, recvFront, recvFront, recvFront + g.barrel};
  GunReceiverAndStock(b, g, f);
  GunGripAndTrigger(b, g);
  GunBarrel(b, g, f);
  GunMagazine(b, g, f);
  GunSights(b, g, f);
  GunFittings(b, g, f);
  // A skin paints the stock and body in its own colours (multiplied by their dark paint every
  // skin came out black). Undressed, the gun wears a skin of its own two colours.
  for (auto& v : m.mesh.vertices)
    if (v.textured) v.color[0] = v.color[1] = v.color[2] = 255;
  m.skin = {"noise", g.stock, g.body, 2, slot};
}

// ---- vegetation ---------------------------------------------------------------------------

void Pine(Model& m, bool snow) {
  MeshBuilder b(m.mesh);
  b.uvScale = 2;
  b.color = Rgb(0x5a3e26);
  b.textured = false;
  b.Tube({0, 0, 0}, {0, 2.2f, 0}, 0.28f, 0.2f, 6, false);
  b.textured = true;
  // Each row is base height, base radius and cone height. A layer starts below the tip of the one
  // before: the first spans 1.4 to 4.8 and the second begins at 2.9, so no bare trunk shows
  // between them.
  const float layers[4][3] = {
      {1.4f, 2.2f, 3.4f}, {2.9f, 1.8f, 3.0f}, {4.3f, 1.35f, 2.6f}, {5.6f, 0.9f, 2.2f}};
  for (int i = 0; i < 4; ++i) {
    b.color = glm::mix(Rgb(0x1f4a26), Rgb(0x2e6434), float(i) / 3.f);
    b.Tube({0, layers[i][0], 0}, {0, layers[i][0] + layers[i][2], 0}, layers[i][1], 0, 7, true);
    if (snow) {
      b.color = Rgb(0xf2f6fa);
      // Snow covers the cone from 45% of its height up. The foliage there has 0.55 of its base
      // radius, so 0.57 puts the snow just outside it: on the first layer, 1.254 against 1.21 at y
      // 2.93. The tip is raised by 0.02 for the same reason.
      float y = layers[i][0] + layers[i][2] * 0.45f;
      b.Tube({0, y, 0}, {0, layers[i][0] + layers[i][2] + 0.02f, 0}, layers[i][1] * 0.57f, 0, 7, false);
    }
  }
  m.skin = {"leaves", Rgb(0xffffff), Rgb(0xb0c8b0), 2, 1};
}

void Broadleaf(Model& m) {
  MeshBuilder b(m.mesh);
  b.uvScale = 2;
  b.color = Rgb(0x5e4630);
  b.textured = false;
  b.Tube({0, 0, 0}, {0, 3.4f, 0}, 0.35f, 0.22f, 6, false);
  // Both branches start inside the trunk and end inside a side blob, so their ends are hidden.
  b.Tube({0, 2.6f, 0}, {1.0f, 3.8f, 0.2f}, 0.14f, 0.08f, 5);
  b.Tube({0, 2.8f, 0}, {-0.9f, 3.9f, -0.3f}, 0.14f, 0.08f, 5);
  b.textured = true;
  const Vec4 greens[3] = {Rgb(0x3a7a2e), Rgb(0x4a8a34), Rgb(0x2e6a28)};
  const Vec3 blobs[5] = {
      {0, 4.6f, 0}, {1.1f, 4.0f, 0.3f}, {-1.0f, 4.1f, -0.4f}, {0.2f, 4.2f, 1.0f}, {-0.2f, 5.3f, -0.1f}};
  const float rad[5] = {1.7f, 1.2f, 1.2f, 1.1f, 1.1f};
  for (int i = 0; i < 5; ++i) {
    b.color = greens[i % 3];
    b.Ellipsoid(blobs[i], {rad[i], rad[i] * 0.85f, rad[i]}, 7, 5);
  }
  m.skin = {"leaves", Rgb(0xffffff), Rgb(0xa8c8a0), 2, 2};
}

void Palm(Model& m) {
  MeshBuilder b(m.mesh);
  b.uvScale = 2;
  b.color = Rgb(0x8a6a44);
  b.textured = false;
  Vec3 p{0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    // The sideways step grows with each segment, bending the trunk more towards the top. After
    // five segments p is the crown, at x 0.72 and y 6.75, and the leaves and nuts hang from it.
    Vec3 q = p + Vec3(0.18f * float(i) * 0.4f, 1.35f, 0);
    b.Tube(p, q, 0.26f - i * 0.025f, 0.24f - i * 0.025f, 6, false);
    // A flat ring hides the joint, where one segment ends slightly wider than the next begins, and
    // looks like a leaf scar.
    b.Ellipsoid(q, Vec3(0.25f - i * 0.025f, 0.08f, 0.25f - i * 0.025f), 6, 3);
    p = q;
  }
  b.textured = true;
  for (int i = 0; i < 7; ++i) {
    float a = 2 * kPi * float(i) / 7.f;
    Vec3 dir{std::cos(a), 0, std::sin(a)};
    // The leaf direction turned a quarter circle in the ground plane, used to give the leaf its
    // width.
    Vec3 side{-dir.z, 0, dir.x};
    b.color = i % 2 ? Rgb(0x3f8a30) : Rgb(0x2f7428);
    Vec3 mid = p + dir * 1.4f + Vec3(0, 0.35f, 0);
    Vec3 end = p + dir * 2.8f + Vec3(0, -0.6f, 0);
    // Two triangles share the edge at mid, so the leaf rises 0.35 above the crown and then bends
    // down to a tip 0.6 below it.
    b.Plate({p, mid + side * 0.4f, mid - side * 0.4f}, 0.04f);
    b.Plate({mid + side * 0.4f, end, mid - side * 0.4f}, 0.04f);
  }
  b.color = Rgb(0x5a4a20);
  for (int i = 0; i < 3; ++i)
    b.Ellipsoid(p + Vec3(std::cos(i * 2.1f) * 0.2f, -0.2f, std::sin(i * 2.1f) * 0.2f), Vec3(0.15f), 5, 4);
  m.skin = {"leaves", Rgb(0xffffff), Rgb(0xa8c8a0), 2, 3};
}

void Bush(Model& m) {
  MeshBuilder b(m.mesh);
  b.uvScale = 1;
  // The first blob just touches the ground and the others dip below it, so no gap shows under the
  // bush.
  const Vec3 blobs[4] = {{0, 0.5f, 0}, {0.5f, 0.4f, 0.2f}, {-0.45f, 0.38f, -0.1f}, {0.05f, 0.45f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    b.color = i % 2 ? Rgb(0x3e7a30) : Rgb(0x2e6426);
    b.Ellipsoid(blobs[i], {0.6f, 0.5f, 0.6f}, 7, 5);
  }
  m.skin = {"leaves", Rgb(0xffffff), Rgb(0xa8c8a0), 1, 4};
}

void DeadTree(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0x6e6254);
  // Bare wood is drawn in plain colour, and no skin is set.
  b.textured = false;
  b.Tube({0, 0, 0}, {0.1f, 4.5f, 0}, 0.3f, 0.1f, 6);
  b.Tube({0.05f, 2.4f, 0}, {1.3f, 3.6f, 0.2f}, 0.12f, 0.03f, 5);
  b.Tube({0.08f, 3.1f, 0}, {-1.0f, 4.2f, -0.3f}, 0.1f, 0.03f, 5);
  b.Tube({0.08f, 3.6f, 0}, {0.4f, 4.6f, 0.8f}, 0.08f, 0.02f, 5);
}

void Cactus(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0x4e7a3a);
  b.uvScale = 0.5f;
  b.Tube({0, 0, 0}, {0, 3.2f, 0}, 0.3f, 0.28f, 8, false);
  b.Ellipsoid({0, 3.2f, 0}, Vec3(0.28f), 8, 4);
  for (int sx : {-1, 1}) {
    // The right arm bends at y 1.7 and the left at 1.3, so the plant is not symmetrical.
    Vec3 e{sx * 0.75f, 1.3f + (sx > 0 ? 0.4f : 0.0f), 0};
    b.Tube({0, e.y - 0.2f, 0}, e, 0.18f, 0.18f, 6, false);
    b.Tube(e, e + Vec3(0, 1.0f, 0), 0.18f, 0.16f, 6, false);
    b.Ellipsoid(e + Vec3(0, 1.0f, 0), Vec3(0.16f), 6, 3);
    // The arm tubes are open-ended and meet at a right-angled bend; a ball of the same radius
    // fills the corner.
    b.Ellipsoid(e, Vec3(0.18f), 6, 3);
  }
  m.skin = {"stripes", Rgb(0xffffff), Rgb(0xb0c8a0), 6, 1};
}

void Grass(Model& m) {
  MeshBuilder b(m.mesh);
  b.textured = false;
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.3 radians put five blades roughly, not exactly, evenly round the circle.
    float a = float(i) * 1.3f;
    Vec3 d{std::cos(a) * 0.12f, 0, std::sin(a) * 0.12f};
    Vec3 s{-d.z, 0, d.x};
    b.color = i % 2 ? Rgb(0x5a8a34) : Rgb(0x6a9a3c);
    // A triangle with a narrow base near the centre and a tip leaning outwards; the blades grow
    // from 0.55 to 0.95 tall.
    b.Plate({d * 0.2f - s * 0.3f, d * 0.2f + s * 0.3f, d * 2.2f + Vec3(0, 0.55f + 0.1f * i, 0)}, 0.01f);
  }
}

void Fern(Model& m) {
  MeshBuilder b(m.mesh);
  b.textured = true;
  for (int i = 0; i < 6; ++i) {
    float a = 2 * kPi * float(i) / 6.f;
    Vec3 d{std::cos(a), 0, std::sin(a)};
    Vec3 s{-d.z, 0, d.x};
    b.color = i % 2 ? Rgb(0x3a7a2a) : Rgb(0x2a6a22);
    // A four-cornered leaf: root near the ground, two shoulders at 0.45 halfway out, and a tip
    // that droops to 0.2.
    b.Plate({Vec3(0, 0.05f, 0), d * 0.5f + s * 0.15f + Vec3(0, 0.45f, 0), d * 1.0f + Vec3(0, 0.2f, 0),
             d * 0.5f - s * 0.15f + Vec3(0, 0.45f, 0)},
            0.02f);
  }
  m.skin = {"leaves", Rgb(0xffffff), Rgb(0xa8c8a0), 1, 5};
}

// A lumpy stone: an ellipsoid with its vertices pushed in and out.
void Rock(Model& m, int variant, float size) {
  MeshBuilder b(m.mesh);
  b.uvScale = 1;
  b.color = glm::mix(Rgb(0x7a7670), Rgb(0x8a8478), Hash(variant, 9));
  // Different second keys give unrelated values from one variant, so the same variant rebuilds the
  // same stone. Width is 0.8 to 1.2 times size, height 0.45 to 0.7 and depth 0.7 to 1.1.
  Vec3 radii{size * (0.8f + 0.4f * Hash(variant, 1)), size * (0.45f + 0.25f * Hash(variant, 2)),
             size * (0.7f + 0.4f * Hash(variant, 3))};
  // The centre sits at 0.6 of the vertical radius, so the lower part of the stone is below ground.
  b.Ellipsoid({0, radii.y * 0.6f, 0}, radii, 9, 6, Yaw(360 * Hash(variant, 4)));
  // Jitter each vertex; seams share positions, so key the jitter on the rounded position.
  for (auto& v : m.mesh.vertices) {
    // Rounding to steps of 0.02 absorbs tiny float differences, so vertices that share a seam get
    // the same push and the surface does not split.
    int kx = int(std::lround(v.position.x * 50)), ky = int(std::lround(v.position.y * 50)),
        kz = int(std::lround(v.position.z * 50));
    // Scales the distance from the centre by 0.82 to 1.12.
    float j = 0.82f + 0.3f * Hash(kx * 31 + kz, ky + variant * 7);
    Vec3 c{0, radii.y * 0.6f, 0};
    v.position = c + (v.position - c) * j;
    // Flattens the underside at a tenth of the size below ground. It follows the jitter, which
    // could otherwise push vertices lower again.
    v.position.y = std::max(v.position.y, -0.1f * size);
  }
  // The ellipsoid's smooth normals no longer fit the moved vertices, so this has to come after the
  // jitter and the clamp.
  m.mesh.RecomputeNormals();
  m.skin = {"rock", Rgb(0xffffff), Rgb(0x9a9690), 1, variant};
}

void Water(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0x2e6a8a, 0.72f);
  b.uvScale = 0.25f;
  // One unit square, tiled finely enough for fog to shade it, with a narrow ring at the rim
  // where the water fades out.
  const float at[] = {-0.5f, -0.47f, -0.375f, -0.25f, -0.125f, 0, 0.125f, 0.25f, 0.375f, 0.47f, 0.5f};
  // Eleven grid lines make ten cells a side. The rim test below uses 0.49, between the last two
  // lines at 0.47 and 0.5, so just the outermost vertices turn clear and the fade covers the final
  // 0.03.
  const int n = int(std::size(at)) - 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      b.Quad({at[i], 0, at[j]}, {at[i], 0, at[j + 1]}, {at[i + 1], 0, at[j + 1]}, {at[i + 1], 0, at[j]});
  // Texture coordinates across the square (the side projection would give none on a flat).
  for (auto& v : m.mesh.vertices) v.uv = Vec2(v.position.x + 0.5f, v.position.z + 0.5f) * 4.f;
  // Clear at the rim: where the ground under the square lies lower than the water, its straight
  // edge would otherwise stand over the grass.
  for (auto& v : m.mesh.vertices)
    if (std::fabs(v.position.x) > 0.49f || std::fabs(v.position.z) > 0.49f) v.color[3] = 0;
  m.transparent = true;
  m.liquid = true;
  m.skin = {"water", Rgb(0xffffff), Rgb(0xa0c8e0), 4, 0};
}

// ---- buildings and odds and ends ------------------------------------------------------------

void Tower(Model& m) {
  MeshBuilder b(m.mesh);
  b.uvScale = 1;
  Vec4 wood = Rgb(0x7a5a36), dark = Rgb(0x4a3420);
  b.color = wood;
  // The legs lean inwards and end at y 4.0, inside the platform slab that spans 3.95 to 4.15.
  for (int sx : {-1, 1})
    for (int sz : {-1, 1}) b.Tube({sx * 1.4f, 0, sz * 1.4f}, {sx * 1.1f, 4.0f, sz * 1.1f}, 0.12f, 0.1f, 6);
  b.color = dark;
  for (int sz : {-1, 1}) b.Tube({-1.3f, 1.5f, sz * 1.3f}, {1.3f, 2.6f, sz * 1.3f}, 0.05f, 0.05f, 4);
  b.color = wood;
  b.Box({0, 4.05f, 0}, {1.5f, 0.1f, 1.5f});  // platform
  for (int i = -1; i <= 1; i += 2) {
    b.Box({i * 1.45f, 4.6f, 0}, {0.05f, 0.05f, 1.5f});
    b.Box({0, 4.6f, i * 1.45f}, {1.5f, 0.05f, 0.05f});
  }
  for (int sx : {-1, 1})
    for (int sz : {-1, 1})
      b.Tube({sx * 1.4f, 4.1f, sz * 1.4f}, {sx * 1.4f, 6.0f, sz * 1.4f}, 0.06f, 0.06f, 4);
  b.color = Rgb(0xa08a50);
  // With four sides and a nearly closed top, the tube becomes a pyramid; it starts below the post
  // tops at 6.0, which hides them.
  b.Tube({0, 5.9f, 0}, {0, 7.0f, 0}, 2.2f, 0.1f, 4);  // thatched roof
  b.color = dark;                                     // ladder
  for (int sx : {-1, 1}) b.Tube({sx * 0.3f, 0, 2.2f}, {sx * 0.3f, 4.1f, 1.5f}, 0.04f, 0.04f, 4);
  for (int i = 1; i < 9; ++i) {
    // Fraction of the way up the rails, applied to both height and depth so that the rungs follow
    // the slope: at i = 3 the rung is at y 1.37 and z 1.97. The ends, 0 and 1, get no rung.
    float f = float(i) / 9.f;
    b.Tube({-0.3f, 4.1f * f, 2.2f - 0.7f * f}, {0.3f, 4.1f * f, 2.2f - 0.7f * f}, 0.03f, 0.03f, 4);
  }
  m.skin = {"wood", Rgb(0xffffff), Rgb(0xc0a890), 1, 0};
}

void Hut(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0xb89a6a);
  b.Tube({0, 0, 0}, {0, 2.2f, 0}, 2.0f, 2.0f, 12, false);
  b.color = Rgb(0x8a7a40);
  b.Tube({0, 2.1f, 0}, {0, 4.0f, 0}, 2.6f, 0, 12);
  b.color = Rgb(0x2a1e14);
  b.textured = false;
  // The doorway is a dark panel set through the wall, not an opening.
  b.Box({0, 0.9f, 2.0f}, {0.5f, 0.9f, 0.05f});
  m.skin = {"wood", Rgb(0xffffff), Rgb(0xd0b890), 1, 1};
}

void Fence(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0x7a5a36);
  for (int i = 0; i < 3; ++i) b.Tube({-2.0f + i * 2.0f, 0, 0}, {-2.0f + i * 2.0f, 1.3f, 0}, 0.08f, 0.07f, 5);
  // The rails reach 0.05 past the centres of the end posts.
  for (float y : {0.5f, 1.05f}) b.Box({0, y, 0}, {2.05f, 0.06f, 0.03f});
  m.skin = {"wood", Rgb(0xffffff), Rgb(0xc0a890), 1, 2};
}

void Log(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0x6a4a2e);
  b.Tube({-1.5f, 0.3f, 0}, {1.5f, 0.3f, 0}, 0.3f, 0.27f, 8);
  m.skin = {"bark", Rgb(0xffffff), Rgb(0x9a8060), 1, 0};
}

void Crate(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = Rgb(0xa07a44);
  b.Box({0, 0.5f, 0}, Vec3(0.5f));
  b.color = Rgb(0x6a4a28);
  // The side boards stand out 0.01 in x and 0.02 in z, so their faces do not coincide with the box
  // there.
  for (int sx : {-1, 1}) b.Box({sx * 0.48f, 0.5f, 0}, {0.03f, 0.5f, 0.52f});
  m.skin = {"wood", Rgb(0xffffff), Rgb(0xc0a890), 1, 3};
}

void Bullet(Model& m) {
  MeshBuilder b(m.mesh);
  b.textured = false;
  b.color = Rgb(0xc8a040);
  b.Tube({0, 0, -0.04f}, {0, 0, 0.02f}, 0.012f, 0.012f, 10);
  b.color = Rgb(0xb87333);
  b.Tube({0, 0, 0.02f}, {0, 0, 0.05f}, 0.011f, 0.002f, 10);
  // A faint glowing trail so the slow bullet reads at a distance.
  b.glow = true;
  b.color = Rgb(0xfff0b0);
  // The trail widens from its far end to the rear of the case at z -0.04, so the bullet flies
  // towards +Z.
  b.Tube({0, 0, -0.12f}, {0, 0, -0.04f}, 0.002f, 0.009f, 6, false);
}

}  // namespace

void RegisterPropModels() {
  const ModelVariants numbered{true, false};
  auto add = [&](const char* kind, ModelBuilder build) {
    RegisterModelKind(kind, std::move(build), numbered);
  };
  // Gun already takes the model and a number, so it is registered directly. It alone passes
  // kGunCount, which matches the size of the look table its number indexes.
  RegisterModelKind("gun", Gun, ModelVariants{true, true, kGunCount});
  // The number is dropped here and in the similar lambdas below, so each variant of such a kind
  // has the same mesh.
  add("jeep", [](Model& m, int) { Jeep(m); });
  add("pine", [](Model& m, int) { Pine(m, false); });
  add("snow_pine", [](Model& m, int) { Pine(m, true); });
  add("tree", [](Model& m, int) { Broadleaf(m); });
  add("palm", [](Model& m, int) { Palm(m); });
  add("bush", [](Model& m, int) { Bush(m); });
  add("dead_tree", [](Model& m, int) { DeadTree(m); });
  add("cactus", [](Model& m, int) { Cactus(m); });
  add("grass", [](Model& m, int) { Grass(m); });
  add("fern", [](Model& m, int) { Fern(m); });
  add("rock", [](Model& m, int v) { Rock(m, v, 1.0f); });
  // Same builder at three times the size. The offset of 100 gives boulder n a different shape from
  // rock n instead of an enlarged copy.
  add("boulder", [](Model& m, int v) { Rock(m, v + 100, 3.0f); });
  add("water", [](Model& m, int) { Water(m); });
  add("tower", [](Model& m, int) { Tower(m); });
  add("hut", [](Model& m, int) { Hut(m); });
  add("fence", [](Model& m, int) { Fence(m); });
  add("log", [](Model& m, int) { Log(m); });
  add("crate", [](Model& m, int) { Crate(m); });
  add("bullet", [](Model& m, int) { Bullet(m); });
}

}  // namespace art
