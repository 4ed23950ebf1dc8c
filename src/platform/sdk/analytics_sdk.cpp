/*
 * Turns dependency and fetch states into the text of their enumerator names.
 */
#include "platform/sdk/analytics_sdk.h"

namespace eng {

const char* DependencyStatusName(DependencyStatus s) {
  // Indexed by the enum's numeric value, so the order must follow the declaration of
  // DependencyStatus.
  static const char* names[] = {"Available",           "UnavailableDisabled",   "UnavailableInvalid",
                                "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
                                "UnavailableUpdating", "UnavailableOther"};
  return names[int(s)];
}

const char* FetchStatusName(FetchStatus s) {
  return s == FetchStatus::Success ? "Success" : s == FetchStatus::Failure ? "Failure" : "Pending";
}

}  // namespace eng
