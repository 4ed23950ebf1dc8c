#include "arsenal/worn_skin.h"

#include "platform/core/game_object.h"
#include "platform/visual/model_renderer.h"

void WornSkin::VisitFields(eng::FieldVisitor& v) {
  std::string materialName = material ? material->name : "";
  std::string wearing = worn_ ? worn_->name : "";
  v.VisitReadOnly("material", materialName);
  v.VisitReadOnly("wearing", wearing);
}

// At once when the gun comes out, so its first frame already shows the skin.
void WornSkin::OnEnable() { Dress(); }

void WornSkin::OnLateUpdate() { Dress(); }

void WornSkin::Dress() {
  if (!material) return;
  auto* model = gameObject()->GetComponent<eng::ModelRenderer>();
  if (!model) return;
  if (dressed_ && worn_ == material->mainTexture) return;
  worn_ = material->mainTexture;
  dressed_ = true;
  model->skin = worn_ ? GunSkinTexture(*worn_) : eng::Texture{};
}
