/*
 * Turns the ad SDK's enums into names for logs and records, and checks or masks ad identifiers.
 * The tables in AdPositionName and the ErrorName overloads are indexed by the enum's number, so
 * their order is tied to the declarations in ad_sdk.h, while AdFormatName uses a switch and does
 * not depend on order. IsAdUnitId and IsAdAppId share one parser and differ only in the separator
 * they pass.
 */
#include "platform/sdk/ad_sdk.h"

#include <cctype>

namespace eng {

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::SmartBanner:
      return "smartBanner";
    case AdFormat::RectBanner:
      return "rectBanner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::AppOpen:
      return "appOpen";
  }
  return "?";
}

bool IsFullScreen(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial ||
         f == AdFormat::AppOpen;
}

const char* AdPositionName(AdPosition p) {
  static const char* names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                "BottomLeft", "BottomRight", "Center"};
  return names[int(p)];
}

const char* AppStateName(AppState s) { return s == AppState::Foreground ? "Foreground" : "Background"; }

const char* ErrorName(SecondaryInitError e) {
  static const char* n[] = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
  return n[int(e)];
}
const char* ErrorName(SecondaryLoadError e) {
  static const char* n[] = {"UNKNOWN",          "INITIALIZE_FAILED", "INTERNAL_ERROR",
                            "INVALID_ARGUMENT", "NO_FILL",           "TIMEOUT"};
  return n[int(e)];
}
const char* ErrorName(SecondaryShowError e) {
  static const char* n[] = {"UNKNOWN",          "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR",
                            "INVALID_ARGUMENT", "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR"};
  return n[int(e)];
}

namespace {

// Takes a non-empty publisher of letters, digits, '-' or '_', then the separator, then at least
// one digit and nothing but digits. "pub-0000000000000000/1000000001" passes with '/' and fails
// with '~'; "SIMULATOR" has no separator and fails with both.
bool IdParts(const std::string& id, char sep) {
  auto at = id.find(sep);
  if (at == std::string::npos || at == 0 || at + 1 == id.size()) return false;
  if (id.find_first_of("/~", at + 1) != std::string::npos) return false;
  for (std::size_t i = at + 1; i < id.size(); ++i)
    if (id[i] < '0' || id[i] > '9') return false;
  for (char c : id.substr(0, at))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

bool IsAdUnitId(const std::string& id) { return IdParts(id, '/'); }
bool IsAdAppId(const std::string& id) { return IdParts(id, '~'); }

// Keeps the length: a 20-character id shows 4 characters, 12 stars and 4 characters. With 8 or
// fewer the two ends would reveal the whole id, so it becomes all stars.
std::string MaskedId(const std::string& id) {
  if (id.size() <= 8) return std::string(id.size(), '*');
  return id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4);
}

}  // namespace eng
