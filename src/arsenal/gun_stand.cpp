#include "arsenal/gun_stand.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/visual/models.h"

void GunStand::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gunModel", gunModel);
  v.Visit("degreesPerSecond", degreesPerSecond);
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
