/*
 * Simulates connectivity checks from the device's reachability and the simulator settings.
 * CheckNow either answers at once or queues the answer for BeginFrame, and status_ keeps the
 * previous result until then.
 */
#include "platform/sdk/connectivity_sim.h"

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/sim_settings.h"

namespace eng {

ConnectionStatus ConnectivitySim::Answer() const {
  bool online = engine_.Service<DeviceState>().reachability != NetworkReachability::NotReachable;
  // Being offline takes precedence over `walledGarden`.
  if (!online) return ConnectionStatus::NoDNSConnection;
  return engine_.Service<SdkSimConfig>().values.walledGarden ? ConnectionStatus::WalledGarden
                                                             : ConnectionStatus::Connected;
}

void ConnectivitySim::CheckNow() {
  ++checks;
  double delay = engine_.Service<SdkSimConfig>().values.checkSeconds;
  // Without a delay the status is already updated when CheckNow returns.
  if (delay <= 0) {
    status_ = Answer();
    return;
  }
  // The network as it is when the answer comes back.
  queue_.Post([this] { status_ = Answer(); }, engine_.time().deviceTime + delay);
}

void ConnectivitySim::BeginFrame() { queue_.RunDue(engine_.time().deviceTime); }

}  // namespace eng
