#pragma once
// The preference keys the services write themselves (the state module's key list names them
// from here, so each name is spelled once).
namespace services {

// The remote switch "ad_restart", 1 or 0.
inline constexpr const char* kAdOnRestartKey = "AdOnRestart";
// The player's "share usage data" setting: 0 = no analytics events and no local event log.
inline constexpr const char* kShareUsageDataKey = "Primeval_ShareUsageData";

}  // namespace services
