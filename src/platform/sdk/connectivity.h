#pragma once
// The connectivity checker: a check looks up a well-known host and classifies the answer.
// The status changes only when a check runs; until the first one it is pending.
#include "platform/core/system.h"

namespace eng {

class Engine;

enum class ConnectionStatus { PendingCheck, NoDNSConnection, WalledGarden, Connected };
const char* ConnectionStatusName(ConnectionStatus s);

class ConnectivityChecker : public System {
 public:
  explicit ConnectivityChecker(Engine& engine) : engine_(engine) {}
  // Checks now (our device answers at once).
  void CheckNow();
  ConnectionStatus status() const { return status_; }
  int checks = 0;

 private:
  Engine& engine_;
  ConnectionStatus status_ = ConnectionStatus::PendingCheck;
};

}  // namespace eng
