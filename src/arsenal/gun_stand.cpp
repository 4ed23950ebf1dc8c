/*
 * Keeps a table of what each screen shows and dresses one shared model from it. Show writes the
 * table at any time, while OnLateUpdate finds the screen that is up, dresses the model when that
 * changes and fits the camera to its picture. OnUpdate only turns the model's parent.
 */
#include "arsenal/gun_stand.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/visual/models.h"

namespace {
constexpr float kSideOn = 90;
}  // namespace

void GunStand::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gunModel", gunModel);
  v.Visit("degreesPerSecond", degreesPerSecond);
  v.Visit("standCamera", standCamera);
  v.Visit("pictures", pictures);
}

void GunStand::Show(int screen, int gun, const PatternTexture* skin) {
  if (screen < 0) return;
  // Screens may report in any order; skipped slots keep gun -1, for which Dress leaves the model
  // as it was.
  if (std::size_t(screen) >= shown_.size()) shown_.resize(std::size_t(screen) + 1);
  shown_[std::size_t(screen)] = {gun, skin};
  if (screen == current_) Dress(shown_[std::size_t(screen)]);
}

int GunStand::gunShown() const {
  return current_ >= 0 && std::size_t(current_) < shown_.size() ? shown_[std::size_t(current_)].gun : -1;
}

void GunStand::Dress(const Shown& s) {
  eng::ModelRenderer& r = *gunModel;
  angle_ = kSideOn;  // each new gun or skin is first seen from the side
  if (s.gun < 0) return;
  r.model = art::GunKind(s.gun);
  r.skin = s.skin ? GunSkinTexture(*s.skin) : eng::Texture{};
  const eng::Bounds& b = eng::GetModel(r.model).mesh.bounds;
  eng::Vec3 middle = (b.min + b.max) * 0.5f;
  // Bounds from -1 to 3 along x have their middle at 1, so the model moves to x -1 and turns about
  // its own centre.
  r.transform().localPosition = {-middle.x, 0, -middle.z};
}

void GunStand::OnUpdate() {
  angle_ = std::fmod(angle_ + degreesPerSecond * float(engine().time().unscaledDeltaTime), 360.f);
  if (eng::Transform* turner = gunModel ? gunModel->transform().parent() : nullptr)
    turner->localRotation = eng::Euler(0, angle_, 0);
}

void GunStand::OnLateUpdate() {
  if (!standCamera) return;
  int up = -1;
  // The lowest-numbered active picture wins.
  for (std::size_t k = 0; k < pictures.size() && up < 0; ++k)
    if (pictures[k] && pictures[k]->gameObject()->activeInHierarchy()) up = int(k);
  if (up != current_) {
    current_ = up;
    if (up >= 0 && std::size_t(up) < shown_.size()) Dress(shown_[std::size_t(up)]);
  }
  standCamera->SetEnabled(up >= 0);
  if (up < 0) return;
  float w = float(std::max(1, eng::Screen::width())), h = float(std::max(1, eng::Screen::height()));
  eng::Rect r = pictures[std::size_t(up)]->ScreenRect(int(w), int(h));
  // The viewport is in fractions of the screen: a picture starting at 480 of 1920 pixels gives
  // 0.25.
  standCamera->viewportRect = {r.x / w, r.y / h, r.width / w, r.height / h};
}
