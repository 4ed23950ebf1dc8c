/*
 * Computes world poses on demand by walking the parent chain; only local values are stored, so
 * moving a parent needs no update of its children. The world setters convert back into the
 * parent's space before storing. SetParent keeps both sides of the link in step, the child's
 * parent_ and the parent's children_, and then passes changes in destruction and active state on
 * to the engine. The chain must stay free of loops, or these walks would not end.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace eng {

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  // Each ancestor's matrix goes on the left, so a point passes through this transform first and
  // the root last.
  for (GameObject* p = parent_; p; p = p->transform().parent_) m = p->transform().LocalMatrix() * m;
  return m;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return Vec3(parent_->transform().LocalToWorld() * Vec4(localPosition, 1));
}

void Transform::SetPosition(const Vec3& p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  localPosition = Vec3(parent_->transform().WorldToLocal() * Vec4(p, 1));
}

Quat Transform::rotation() const {
  Quat q = localRotation;
  for (GameObject* p = parent_; p; p = p->transform().parent_) q = p->transform().localRotation * q;
  return q;
}

void Transform::SetRotation(const Quat& q) {
  // The world rotation is parent * local, so local is inverse(parent) * q. Normalizing keeps
  // rounding errors from building up.
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * q) : q;
}

// Multiplies scales axis by axis and ignores rotations, so it is exact only while the axes of the
// chain line up.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (GameObject* p = parent_; p; p = p->transform().parent_) s *= p->transform().localScale;
  return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1));
}

// Works on the world position in both cases. In Self space the delta is rotated but not scaled, so
// 2 forward is 2 world units even under a parent scaled by 3.
void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + rotation() * delta);
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat r = AngleAxis(degrees, axis);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * r);
  else
    SetRotation(glm::normalize(r * rotation()));
}

void Transform::Rotate(const Vec3& e, Space space) {
  Quat r = Euler(e);
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * r);
  else
    SetRotation(glm::normalize(r * rotation()));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // A target at this position gives no direction; returning keeps the present rotation, where
  // LookRotation would give the identity.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* np = newParent ? newParent->owner_ : nullptr;
  if (np == parent_) return;
  // Meeting the owner above the new parent would close a loop. The check comes before any change,
  // so a throw leaves the hierarchy as it was.
  for (GameObject* p = np; p; p = p->transform().parent_)
    if (p == owner_) throw std::invalid_argument("cannot parent an object under itself");
  // The world pose has to be read before parent_ changes, since these calls walk the old chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->transform().children_;
    sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
  }
  parent_ = np;
  if (np) np->transform().children_.push_back(owner_);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = np ? np->transform().lossyScale() : Vec3(1);
    // World scale 6 under a parent scale of 2 gives a local 3. On an axis where the parent's scale
    // is 0 the world value is kept, avoiding a division by zero.
    localScale = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
  }
  Engine& e = owner_->engine();
  // Destroy follows the hierarchy at the end of the frame: moved under a dying parent it goes
  // with it; moved out from under one it still goes, on its own.
  if (np && np->destroying_ && !owner_->destroying_) {
    e.MarkDestroying(owner_);
  } else if (owner_->destroying_ && !(np && np->destroying_)) {
    e.destroyQueue_.emplace_back(owner_, owner_->Life());
  }
  // A root has no parent to switch it off, so it is treated as being under an active one.
  e.RefreshActive(owner_, np ? np->activeInHierarchy() : true);
}

Transform& Transform::GetChild(int index) const { return At(children_, index)->transform(); }

// An empty path gives this transform itself. Each name follows only the first matching child that
// is not being destroyed: with two children "a", "a/b" looks for "b" under the first alone.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (GameObject* c : cur->children_)
      if (!c->destroying() && c->name == part) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->transform().children_;
  return int(std::find(sib.begin(), sib.end(), owner_) - sib.begin());
}

// The index counts the list without this object: in A, B, C, moving A to 1 gives B, A, C. Values
// past the ends are clamped, and a root is left alone.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->transform().children_;
  sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, owner_);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = &t->parent_->transform();
  return t;
}

}  // namespace eng
