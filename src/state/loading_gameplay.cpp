#include "state/loading_gameplay.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "services/ads_manager.h"
#include "services/network.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

void loadingGamePlay::VisitFields(eng::FieldVisitor& v) {
  v.Visit("loadSlider", loadSlider);
  v.Visit("loadTime", loadTime);
}

void loadingGamePlay::OnStart() {
  eng::CatchAll([&] {
    loadSlider->SetValue(0);
    if (services::InternetReachable())
      if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowRectBanner();
  });
}

void loadingGamePlay::OnUpdate() {
  eng::CatchAll([&] {
    loadSlider->SetValue(loadSlider->value() + float(eng::Time().deltaTime) * loadTime);
    // The load takes effect at the start of the next frame; ask once.
    if (loadSlider->value() >= 0.95f && !loading_) {
      loading_ = true;
      std::string scene = store::Get(keys::Load_Scene);
      // A damaged or hand-edited store must not leave the player on this panel for ever.
      if (!engine().scenes().Find(scene)) {
        eng::Log::Error("Load_Scene names no scene ('" + scene + "'); back to the menu");
        scene = scenes::MenuVariant();
      }
      engine().LoadScene(scene);
    }
  });
}
