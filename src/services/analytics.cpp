#include "services/analytics.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/sdk/analytics_sim.h"

namespace services {

void Show_AnalyticsEvent(const std::string& eventName) noexcept {
  eng::CatchAll([&] { eng::Engine::Current().Service<eng::AnalyticsSim>().Log(eventName); });
}

}  // namespace services
