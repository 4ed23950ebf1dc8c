#include "arsenal/gun_stand.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/visual/models.h"

void GunStand::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gunModel", gunModel);
  v.Visit("degreesPerSecond", degreesPerSecond);
  v.Visit("standCamera", standCamera);
  v.Visit("pictures", pictures);
}

void GunStand::Show(int gun, const PatternTexture* skin) {
  eng::ModelRenderer& r = *gunModel;
  gun_ = gun;
  r.model = eng::GunKind(gun);
  r.skin = skin ? GunSkinTexture(*skin) : eng::Texture{};
}

void GunStand::OnUpdate() {
  angle_ = std::fmod(angle_ + degreesPerSecond * float(engine().time().unscaledDeltaTime), 360.f);
  if (gunModel) gunModel->transform().localRotation = eng::Euler(0, angle_, 0);
}

void GunStand::OnLateUpdate() {
  if (!standCamera) return;
  const eng::RectTransform* shown = nullptr;
  for (const auto& p : pictures)
    if (p && p->gameObject()->activeInHierarchy()) {
      shown = p.get();
      break;
    }
  standCamera->SetEnabled(shown != nullptr);
  if (!shown) return;
  float w = float(std::max(1, eng::Screen::width())), h = float(std::max(1, eng::Screen::height()));
  eng::Rect r = shown->ScreenRect(int(w), int(h));
  standCamera->viewportRect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

eng::Texture GunSkinTexture(const PatternTexture& t) {
  eng::Texture out;
  switch (t.pattern) {
    case SkinPattern::Solid:
      out.pattern = "noise";
      break;
    case SkinPattern::Stripes:
    case SkinPattern::Tiger:
      out.pattern = "stripes";
      break;
    case SkinPattern::Camo:
      out.pattern = "camo";
      break;
    case SkinPattern::Digital:
      out.pattern = "checker";
      break;
  }
  out.colorA = t.baseColor;
  out.colorB = t.accentColor;
  out.scale = t.pattern == SkinPattern::Digital ? 8.f : 2.f;
  out.seed = int(std::hash<std::string>{}(t.name) & 0xffff);
  return out;
}
