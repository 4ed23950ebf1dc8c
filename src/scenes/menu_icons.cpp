/*
 * Turns an Icon value into a root object of the asked size with a stack of tinted shapes as its
 * children. Make places the root, then a Builder adds pieces measured in fractions of the icon
 * size, so one recipe serves every size. Pieces are siblings drawn in the order they are created,
 * so each case lists the body first and the darker details that lie on it afterwards.
 */
#include "scenes/menu_icons.h"

#include "platform/core/math.h"

namespace menu_icons {

namespace {

// The state shared by the pieces of one icon: their parent, the scale, the main colour and a
// running number that gives each piece its own name (p0, p1 and so on).
struct Builder {
  eng::Engine& e;
  eng::GameObject* root;
  float s;  // icon size
  eng::Color c;
  int n = 0;

  // A piece at (x, y) in icon units (-0.5 .. 0.5), w x h, rotated `deg`.
  eng::Image* Piece(const char* sprite, float x, float y, float w, float h, float deg = 0,
                    eng::Color color = {-1, 0, 0, 0}) {
    auto* o = e.CreateObject("p" + std::to_string(n++), root);
    // Icon units become reference units here: in a lock of size 110 the ring at y 0.2 sits 22
    // above the centre and measures 61.6 x 66.
    eng::RectOf(o).Place({0.5f, 0.5f}, {x * s, y * s}, {w * s, h * s});
    if (deg != 0) o->transform().localRotation = eng::Euler(0, 0, deg);
    auto* img = o->AddComponent<eng::Image>();
    img->sprite = sprite;
    // A negative red, as in the default argument, stands for "use the icon's colour"; a real
    // colour never has one.
    img->color = color.x < 0 ? c : color;
    img->raycastTarget = false;
    return img;
  }
};

// Scales red, green and blue but keeps alpha, so the details of a half-transparent icon fade along
// with its body.
eng::Color Darker(eng::Color c, float f) { return {c.x * f, c.y * f, c.z * f, c.w}; }

}  // namespace

eng::GameObject* Make(eng::Engine& e, const std::string& name, eng::GameObject* parent, Icon icon,
                      eng::Vec2 anchor, eng::Vec2 offset, float size, eng::Color color) {
  auto* root = e.CreateObject(name, parent);
  eng::RectOf(root).Place(anchor, offset, {size, size});
  eng::RectOf(root).pivot = {0.5f, 0.5f};  // the offset places the centre
  Builder b{e, root, size, color};
  const eng::Color dark = Darker(color, 0.55f);
  // There is no default case: an Icon value without a recipe here gives an empty root, so a new
  // enumerator needs its own case.
  switch (icon) {
    case Icon::Coin:
      b.Piece("disc", 0, 0, 1, 1);
      b.Piece("ring", 0, 0, 0.72f, 0.72f, 0, dark);
      b.Piece("star", 0, 0, 0.42f, 0.42f, 0, dark);
      break;
    case Icon::Gear:
      // Each bar passes through the centre and shows at both ends, so four bars 45 degrees apart
      // make eight teeth. The 0.78 disc hides the middle and leaves 0.11 of each end visible.
      for (int k = 0; k < 4; ++k) b.Piece("", 0, 0, 0.2f, 1.0f, 45.0f * float(k));
      b.Piece("disc", 0, 0, 0.78f, 0.78f);
      b.Piece("disc", 0, 0, 0.34f, 0.34f, 0, dark);
      break;
    case Icon::Bag:
      // The ring reaches down to -0.03 and the body up to 0.21, so the body covers the ring's
      // lower part and the rest reads as a handle.
      b.Piece("ring", 0, 0.22f, 0.5f, 0.5f);
      b.Piece("rounded", 0, -0.12f, 0.86f, 0.66f);
      b.Piece("star", 0, -0.12f, 0.3f, 0.3f, 0, dark);
      break;
    case Icon::Star:
      b.Piece("star", 0, 0, 1, 1);
      break;
    case Icon::Grid:
      // k % 2 picks the column and k / 2 the row: k = 0 is lower left, k = 3 upper right. Centres
      // 0.48 apart with 0.4 tiles leave a gap of 0.08.
      for (int k = 0; k < 4; ++k)
        b.Piece("rounded", k % 2 ? 0.24f : -0.24f, k / 2 ? 0.24f : -0.24f, 0.4f, 0.4f);
      break;
    case Icon::Power:
      b.Piece("ring", 0, -0.05f, 0.86f, 0.86f);
      b.Piece("rounded", 0, 0.22f, 0.14f, 0.56f);
      break;
    case Icon::Lock:
      // As with the bag, the body drawn next hides the ring's lower end, leaving the shackle.
      b.Piece("ring", 0, 0.2f, 0.56f, 0.6f);
      b.Piece("rounded", 0, -0.15f, 0.8f, 0.6f);
      b.Piece("disc", 0, -0.13f, 0.16f, 0.16f, 0, dark);
      break;
    case Icon::Back:
      b.Piece("arrow", 0, 0, 0.8f, 0.8f, 90);
      break;
    case Icon::Next:
      b.Piece("arrow", 0, 0, 0.8f, 0.8f, -90);
      break;
    case Icon::Gift:
      b.Piece("rounded", 0, -0.12f, 0.86f, 0.62f);
      b.Piece("", 0, -0.12f, 0.16f, 0.62f, 0, dark);
      b.Piece("ring", -0.14f, 0.3f, 0.3f, 0.26f);
      b.Piece("ring", 0.14f, 0.3f, 0.3f, 0.26f);
      break;
    case Icon::Wheel:
      b.Piece("disc", 0, 0, 1, 1);
      // Three bars at 0, 60 and 120 degrees cut the disc into six segments; the hub drawn last
      // covers their crossing.
      for (int k = 0; k < 3; ++k) b.Piece("", 0, 0, 0.08f, 0.9f, 60.0f * float(k), dark);
      b.Piece("ring", 0, 0, 1, 1, 0, dark);
      b.Piece("disc", 0, 0, 0.2f, 0.2f, 0, dark);
      break;
    case Icon::Speaker:
      b.Piece("", -0.26f, 0, 0.24f, 0.36f);
      b.Piece("arrow", -0.04f, 0, 0.8f, 0.56f, 90);
      b.Piece("ring", 0.26f, 0, 0.36f, 0.56f);
      break;
    case Icon::Note:
      b.Piece("disc", -0.16f, -0.28f, 0.34f, 0.28f);
      b.Piece("", 0, 0.08f, 0.09f, 0.72f);
      b.Piece("", 0.14f, 0.38f, 0.3f, 0.1f, -20);
      break;
    case Icon::Vibrate:
      b.Piece("rounded", 0, 0, 0.42f, 0.8f);
      b.Piece("", -0.36f, 0, 0.06f, 0.46f);
      b.Piece("", 0.36f, 0, 0.06f, 0.46f);
      break;
    case Icon::Video:
      b.Piece("rounded", 0, 0, 1, 0.72f);
      b.Piece("arrow", 0.04f, 0, 0.4f, 0.36f, -90, dark);
      break;
    case Icon::Rifle:
      b.Piece("", 0.1f, 0.04f, 0.9f, 0.1f);
      b.Piece("rounded", -0.34f, -0.06f, 0.32f, 0.2f, -12);
      b.Piece("", 0.05f, 0.16f, 0.3f, 0.08f);
      b.Piece("", -0.05f, -0.1f, 0.06f, 0.18f);
      break;
    case Icon::Pistol:
      b.Piece("", 0.05f, 0.12f, 0.7f, 0.18f);
      b.Piece("rounded", -0.18f, -0.14f, 0.2f, 0.42f, -15);
      break;
    case Icon::Crosshair:
      b.Piece("ring", 0, 0, 0.8f, 0.8f);
      b.Piece("", 0, 0, 0.06f, 1);
      b.Piece("", 0, 0, 1, 0.06f);
      break;
    case Icon::Check:
      b.Piece("check", 0, 0, 0.9f, 0.9f);
      break;
    case Icon::Creature:  // a big-headed hunter on two legs, tail out behind
      b.Piece("arrow", -0.3f, 0.0f, 0.26f, 0.52f, 100);
      b.Piece("disc", -0.04f, 0.0f, 0.5f, 0.36f, 15);
      b.Piece("rounded", 0.17f, 0.14f, 0.2f, 0.26f, -30);
      b.Piece("rounded", 0.3f, 0.27f, 0.36f, 0.22f, -6);
      b.Piece("rounded", 0.2f, 0.0f, 0.16f, 0.06f, -35);
      b.Piece("rounded", -0.1f, -0.27f, 0.13f, 0.3f, 8);
      b.Piece("rounded", 0.07f, -0.27f, 0.13f, 0.3f, -8);
      // Has to follow the head, which spans 0.12 to 0.48 across before its tilt and would cover
      // it.
      b.Piece("disc", 0.33f, 0.31f, 0.06f, 0.06f, 0, dark);  // the eye
      break;
    case Icon::Skin:
      b.Piece("rounded", 0, 0, 0.86f, 0.86f);
      b.Piece("disc", -0.16f, 0.16f, 0.4f, 0.28f, 20, dark);
      b.Piece("disc", 0.18f, -0.14f, 0.36f, 0.4f, -15, dark);
      b.Piece("disc", 0.18f, 0.24f, 0.22f, 0.16f, 0, Darker(color, 0.8f));
      b.Piece("disc", -0.2f, -0.24f, 0.22f, 0.18f, 0, Darker(color, 0.8f));
      break;
    case Icon::Scope:
      // The end pieces overlap the tube by 0.03, and the two mounts overlap both tube and rail, so
      // no gaps show at any size.
      b.Piece("rounded", 0, 0.04f, 0.64f, 0.2f);
      b.Piece("rounded", -0.36f, 0.04f, 0.14f, 0.36f);
      b.Piece("rounded", 0.36f, 0.04f, 0.14f, 0.4f);
      b.Piece("", -0.12f, -0.14f, 0.06f, 0.18f);
      b.Piece("", 0.12f, -0.14f, 0.06f, 0.18f);
      b.Piece("", 0, -0.24f, 0.5f, 0.06f);
      break;
  }
  return root;
}

}  // namespace menu_icons
