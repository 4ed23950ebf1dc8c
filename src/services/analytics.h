#pragma once
// The one-line analytics call of the screens: every screen's Show_AnalyticsEvent(eventName)
// hands the name, without parameters, to the analytics SDK and swallows any failure. It
// neither waits for nor tests the SDK's readiness.
#include <string>

namespace services {

void Show_AnalyticsEvent(const std::string& eventName) noexcept;

}  // namespace services
