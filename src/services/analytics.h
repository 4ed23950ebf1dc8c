#pragma once
// The one-line analytics call of the screens: every screen's Show_AnalyticsEvent(eventName)
// hands the name, without parameters, to the analytics SDK and swallows any failure. It
// neither waits for nor tests the SDK's readiness.
//
// The player's "share usage data" setting (on unless switched off) decides whether events
// reach the SDK at all; switching it off also removes the local event log.
#include <string>

namespace services {

void Show_AnalyticsEvent(const std::string& eventName) noexcept;

bool ShareUsageData();
void SetShareUsageData(bool on);

}  // namespace services
