/*
 * Sets the connection status from the device's reachability in one synchronous step, so a check
 * yields only Connected or NoDNSConnection.
 */
#include "platform/sdk/connectivity.h"

#include "platform/core/engine.h"
#include "platform/device/device.h"

namespace eng {

const char* ConnectionStatusName(ConnectionStatus s) {
  // Indexed by the enum's value; keep both in the same order.
  static const char* names[] = {"PendingCheck", "NoDNSConnection", "WalledGarden", "Connected"};
  return names[int(s)];
}

void ConnectivityChecker::CheckNow() {
  ++checks;
  bool online = engine_.Service<DeviceState>().reachability != NetworkReachability::NotReachable;
  status_ = online ? ConnectionStatus::Connected : ConnectionStatus::NoDNSConnection;
}

}  // namespace eng
