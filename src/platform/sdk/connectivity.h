#pragma once
// The connectivity checker: a check looks up a well-known host and classifies the answer.
// The status changes only when a check answers; until the first answer it is pending. A check
// may answer later (at a frame boundary); meanwhile the last answer stands.

namespace eng {

class Engine;

enum class ConnectionStatus { PendingCheck, NoDNSConnection, WalledGarden, Connected };
const char* ConnectionStatusName(ConnectionStatus s);

class ConnectivityChecker {
 public:
  virtual ~ConnectivityChecker() = default;
  // Starts a check.
  virtual void CheckNow() = 0;
  virtual ConnectionStatus status() const = 0;
};

// The checker in use: the one plugged in (UseSdks in sdk.h), else ConnectivitySim.
ConnectivityChecker& Connectivity(Engine& engine);

}  // namespace eng
