#include "services/analytics.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/sdk/analytics_sim.h"
#include "state/progress_store.h"

namespace services {

void Show_AnalyticsEvent(const std::string& eventName) noexcept {
  eng::CatchAll([&] {
    if (ShareUsageData()) eng::Engine::Current().Service<eng::AnalyticsSim>().Log(eventName);
  });
}

bool ShareUsageData() {
  bool on = true;
  eng::CatchAll([&] { on = store::Get(keys::ShareUsageData, 1) != 0; });
  return on;
}

void SetShareUsageData(bool on) {
  store::Set(keys::ShareUsageData, on ? 1 : 0);
  eng::Engine::Current().Service<eng::AnalyticsSim>().SetCollectionEnabled(on);
}

}  // namespace services
