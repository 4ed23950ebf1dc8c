/*
 * Names connection states by enum value, so the table follows the enum's order.
 */
#include "platform/sdk/connectivity.h"

namespace eng {

const char* ConnectionStatusName(ConnectionStatus s) {
  static const char* names[] = {"PendingCheck", "NoDNSConnection", "WalledGarden", "Connected"};
  return names[int(s)];
}

}  // namespace eng
