/*
 * Holds what images and texts share, plus the field lists of the drawable components. The drawn
 * colour is worked out on each call from the graphic's own colour, the tint of a selectable on its
 * object and the alpha of its canvas groups. Sprite sizes and pixels sit in two static maps keyed
 * by name; storing pixels also stores the size, which Image::SetNativeSize reads back.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace eng {

void VisitColor(FieldVisitor& v, const char* name, Color& c) {
  // The visitor works on local copies, and the colour is rebuilt from them below so that anything
  // it writes reaches c.
  Vec3 rgb{c};
  float a = c.a;
  v.Visit(name, rgb);
  v.Visit((std::string(name) + ".a").c_str(), a);
  c = Color(rgb, a);
}

void Graphic::VisitFields(FieldVisitor& v) {
  VisitColor(v, "color", color);
  v.Visit("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* Graphic::canvas() const {
  return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Color Graphic::EffectiveColor() const {
  Color c = color;
  if (const GameObject* o = gameObject()) {
    // Only the first enabled selectable on this object that targets the graphic tints it; tints do
    // not stack.
    for (auto* s : o->GetComponents<Selectable>())
      if (s->enabled() && s->TargetGraphic() == this) {
        c *= s->CurrentTint();
        break;
      }
    c.a *= CanvasGroup::AlphaAt(o);
  }
  return c;
}

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) return false;
  Canvas* c = canvas();
  return c && c->IsVisible();
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Visit("sprite", sprite);
  v.Visit("type", type);
  v.Visit("fillMethod", fillMethod);
  v.Visit("fillOrigin", fillOrigin);
  v.Visit("fillAmount", fillAmount);
  v.Visit("preserveAspect", preserveAspect);
}

float Image::ClampedFill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  auto size = SpriteSizes::Find(sprite);
  if (!size) return;
  RectTransform& rt = RectOf(gameObject());
  // Joined anchors take the parent's size out of the layout, leaving sizeDelta as the whole size.
  // With anchors at 0 and 1 in a 200-wide parent, a 64-wide sprite would come out 264 wide.
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = *size;
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Visit("text", text);
  v.Visit("fontSize", fontSize);
  v.Visit("fontStyle", fontStyle);
  v.Visit("alignment", alignment);
  v.Visit("horizontalOverflow", horizontalOverflow);
  v.Visit("verticalOverflow", verticalOverflow);
  v.Visit("lineSpacing", lineSpacing);
  v.Visit("resizeTextForBestFit", resizeTextForBestFit);
  v.Visit("resizeTextMinSize", resizeTextMinSize);
  v.Visit("resizeTextMaxSize", resizeTextMaxSize);
}

void Outline::VisitFields(FieldVisitor& v) {
  VisitColor(v, "effectColor", effectColor);
  Vec3 d{effectDistance, 0};
  v.Visit("effectDistance", d);
  effectDistance = Vec2(d);
  v.Visit("useGraphicAlpha", useGraphicAlpha);
}

void Mask::VisitFields(FieldVisitor& v) { v.Visit("showMaskGraphic", showMaskGraphic); }

namespace {
std::map<std::string, Vec2, std::less<>>& Sizes() {
  static std::map<std::string, Vec2, std::less<>> m;
  return m;
}
}  // namespace

void SpriteSizes::Set(const std::string& sprite, Vec2 size) { Sizes()[sprite] = size; }

std::optional<Vec2> SpriteSizes::Find(std::string_view sprite) {
  auto it = Sizes().find(sprite);
  if (it == Sizes().end()) return std::nullopt;
  return it->second;
}

void SpriteSizes::Clear() { Sizes().clear(); }

namespace {
std::map<std::string, SpriteImages::Pixels, std::less<>>& Images() {
  static std::map<std::string, SpriteImages::Pixels, std::less<>> m;
  return m;
}
std::uint64_t nextSerial = 1;
}  // namespace

void SpriteImages::Set(const std::string& sprite, int width, int height, std::vector<std::uint8_t> rgba) {
  // The serial counter is shared by all sprites and Clear does not reset it, so a replaced or
  // re-added picture gets a new number.
  Images()[sprite] = Pixels{width, height, std::move(rgba), nextSerial++};
  SpriteSizes::Set(sprite, Vec2(float(width), float(height)));
}

const SpriteImages::Pixels* SpriteImages::Find(std::string_view sprite) {
  auto it = Images().find(sprite);
  // The pointer stays valid while other sprites are added, as map nodes do not move, but Clear
  // ends it and Set on the same name overwrites what it points to.
  return it == Images().end() ? nullptr : &it->second;
}

void SpriteImages::Clear() { Images().clear(); }

}  // namespace eng
