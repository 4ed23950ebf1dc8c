/*
 * Reduces the platform's reachability value to a yes or no, read afresh each call.
 */
#include "services/network.h"

#include "platform/device/device.h"

namespace services {

bool InternetReachable() {
  auto r = eng::Device::Reachability();
  return r == eng::NetworkReachability::ViaCarrierDataNetwork ||
         r == eng::NetworkReachability::ViaLocalAreaNetwork;
}

}  // namespace services
