#pragma once
#include "platform/core/system.h"
#include "platform/sdk/connectivity.h"
#include "platform/sdk/sdk_queue.h"

namespace eng {

// Our checker: asks the device whether it is reachable; `checkSeconds` and `walledGarden` of
// the simulated SDKs' settings make it answer late or find a captive portal.
class ConnectivitySim : public System, public ConnectivityChecker {
 public:
  explicit ConnectivitySim(Engine& engine) : engine_(engine) {}
  void CheckNow() override;
  ConnectionStatus status() const override { return status_; }
  int checks = 0;

  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  ConnectionStatus Answer() const;
  Engine& engine_;
  SdkQueue queue_{"connectivity checker"};
  ConnectionStatus status_ = ConnectionStatus::PendingCheck;
};

}  // namespace eng
