#pragma once
// Analytics set-up and logging: AnalyticsManager initialises the analytics SDK (retrying until
// its dependencies are available), fetches the remote configuration into "AdOnRestart" and
// offers logging operations with debug lines; InitializeAnalytics is a bare dependency check;
// AnalyticsEvents logs "ent_mainMenu" when its object starts and button-bound events.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/analytics_sdk.h"

namespace eng {
class GameObject;
}

class AnalyticsManager : public eng::Component {
  ENG_COMPONENT(AnalyticsManager)
 public:
  static inline eng::Ref<AnalyticsManager> _Instance;
  bool isDebuggable = false;
  const eng::AnalyticsApp* app = nullptr;
  float initializationDelay = 0;

  // The singleton, found in the loaded scenes (and kept across scene loads) when not set.
  static AnalyticsManager* Instance();

  void OnStart() override;
  void InitializeAnalyticsService();
  void InitializeRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(const eng::SdkTask& fetchTask);
  void GetParameterValues();
  void InitServiceInstance();

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& parameterName, int parameterValue);
  void LogEvent(const std::string& eventName, const std::string& parameterName,
                const std::string& parameterValue);
  void LogEventParameter(const std::string& eventName, const std::string& parameterName, int parameterValue);
  void LogEventParameter(const std::string& eventName, const std::string& parameterName,
                         const std::string& parameterValue);

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine DelayedInitialization();
  eng::AnalyticsBackend& Sdk() const;
  eng::RemoteConfig& Remote() const;
};

class InitializeAnalytics : public eng::Component {
  ENG_COMPONENT(InitializeAnalytics)
 public:
  const eng::AnalyticsApp* app = nullptr;
  void OnStart() override;
};

class AnalyticsEvents : public eng::Component {
  ENG_COMPONENT(AnalyticsEvents)
 public:
  AnalyticsEvents();
  eng::Ref<eng::GameObject> LockedObject;

  void OnStart() override;
  void InvokeAnalyticsEvent(const std::string& eventName);
  // Logs the event only while the locked mark is hidden.
  void EventCheckIfUnlocked(const std::string& eventName);
  void VisitFields(eng::FieldVisitor& v) override;
};

struct AnalyticsEventsData {
  static constexpr const char* BtnModeSelection = "BtnModeSelection";
};

ENG_RESET_WITH_ENGINE(AnalyticsManager, _Instance);
