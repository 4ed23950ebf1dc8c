/*
 * Gates events on the stored usage-data setting. A missing key or a failed read counts as on,
 * since `on` starts true and the default is 1; the setter stores the choice before telling the
 * SDK.
 */
#include "services/analytics.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/storage/prefs.h"
#include "services/service_keys.h"

namespace services {

void Show_AnalyticsEvent(const std::string& eventName) noexcept {
  eng::CatchAll([&] {
    if (ShareUsageData()) eng::AnalyticsSdk(eng::Engine::Current()).LogEvent(eventName);
  });
}

bool ShareUsageData() {
  bool on = true;
  eng::CatchAll([&] { on = eng::Prefs::GetInt(kShareUsageDataKey, 1) != 0; });
  return on;
}

void SetShareUsageData(bool on) {
  eng::Prefs::SetInt(kShareUsageDataKey, on ? 1 : 0);
  eng::AnalyticsSdk(eng::Engine::Current()).SetCollectionEnabled(on);
}

}  // namespace services
