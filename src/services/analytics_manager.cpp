/*
 * Brings up the analytics SDK and the remote configuration, and passes named events to the SDK.
 * AnalyticsManager checks the connection and the SDK's dependencies; a separate chain of callbacks
 * sets the configuration defaults, fetches, activates and at last stores one switch in the
 * preferences. Its log methods write a debug line if isDebuggable is set and reach the SDK only if
 * the shared usage setting allows it. SDK callbacks carry the component's life token, as they can
 * arrive after it is gone. AnalyticsEvents takes the shorter way through Show_AnalyticsEvent.
 */
#include "services/analytics_manager.h"

#include <any>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/sdk/connectivity.h"
#include "platform/storage/prefs.h"
#include "services/analytics.h"
#include "services/service_keys.h"

namespace {

// Asks for a check before reading the status; any answer but Connected counts as offline.
bool Connected(eng::Engine& e) {
  auto& checker = eng::Connectivity(e);
  checker.CheckNow();
  return checker.status() == eng::ConnectionStatus::Connected;
}

void DependencyError(eng::DependencyStatus s) {
  eng::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                  eng::DependencyStatusName(s));
}

}  // namespace

// ---------------------------------------------------------------- AnalyticsManager

AnalyticsManager* AnalyticsManager::Instance() {
  if (AnalyticsManager* a = _Instance.get()) return a;
  eng::Engine* e = eng::Engine::CurrentOrNull();
  AnalyticsManager* found = e ? e->FindObjectOfType<AnalyticsManager>() : nullptr;
  // Nothing is created here: with no engine or no such component in the scenes the result is null
  // and the cache stays empty, so the next call searches again.
  if (found) {
    _Instance = found;
    e->DontDestroyOnLoad(found->gameObject());
  }
  return found;
}

eng::AnalyticsBackend& AnalyticsManager::Sdk() const { return eng::AnalyticsSdk(engine()); }
eng::RemoteConfig& AnalyticsManager::Remote() const { return eng::RemoteConfigSdk(engine()); }

void AnalyticsManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("isDebuggable", isDebuggable);
  v.Visit("initializationDelay", initializationDelay);
}

void AnalyticsManager::OnStart() {
  eng::CatchAllLogged("AnalyticsManager", [&] {
    // With a delay of 0 or less both set-ups start at once. Otherwise the routine spaces them: a
    // delay of 3 runs the analytics set-up after 3 s and the remote configuration after 4.25 s.
    if (initializationDelay > 0) {
      InitServiceInstance();
    } else {
      InitializeAnalyticsService();
      InitializeRemoteConfig();
    }
  });
}

void AnalyticsManager::InitServiceInstance() { StartRoutine(DelayedInitialization()); }

eng::Routine AnalyticsManager::DelayedInitialization() {
  co_await eng::WaitSeconds{initializationDelay};
  InitializeAnalyticsService();
  co_await eng::WaitSeconds{1.25};
  InitializeRemoteConfig();
}

void AnalyticsManager::InitializeAnalyticsService() {
  if (!Connected(engine())) return;
  // The callback keeps this token and tests it before touching `this`, because the component may
  // be destroyed while the check is still running.
  auto life = Life();
  Sdk().CheckAndFixDependencies([this, life](eng::DependencyStatus s) {
    if (!life->alive) return;
    if (s != eng::DependencyStatus::Available) {
      DependencyError(s);
      // The retry takes the whole delayed routine, so the remote configuration is requested again
      // as well.
      InitServiceInstance();  // again after the delay, until the check succeeds
      return;
    }
    app = Sdk().DefaultApp();
    // From here on the log methods write their debug lines, whatever value the field held before.
    isDebuggable = true;
  });
}

void AnalyticsManager::InitializeRemoteConfig() {
  if (!Connected(engine())) return;
  auto life = Life();
  // The fetch starts from this callback, so "ad_restart" has its default of false before a remote
  // value is asked for.
  Remote().SetDefaults({{"ad_restart", false}}, [this, life](const eng::SdkTask&) {
    if (life->alive) FetchDataAsync();
  });
}

void AnalyticsManager::FetchDataAsync() {
  eng::Log::Debug("Fetching data...");
  auto life = Life();
  Remote().Fetch([this, life](const eng::SdkTask& task) {
    if (life->alive) FetchComplete(task);
  });
}

void AnalyticsManager::FetchComplete(const eng::SdkTask& fetchTask) {
  // This test and the next return before Activate, so an unfinished or failed fetch leaves the
  // stored switch as it was.
  if (!fetchTask.IsCompleted()) {
    eng::Log::Error("Retrieval hasn't finished.");
    return;
  }
  if (Remote().lastFetchStatus() != eng::FetchStatus::Success) {
    eng::Log::Error(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                    eng::FetchStatusName(Remote().lastFetchStatus()));
    return;
  }
  auto life = Life();
  // The switch is read in Activate's callback and not straight after the fetch, so that it comes
  // from the activated values.
  Remote().Activate([this, life](const eng::SdkTask&) {
    if (life->alive) GetParameterValues();
  });
}

void AnalyticsManager::GetParameterValues() {
  eng::Prefs::SetInt(services::kAdOnRestartKey, Remote().RemoteBool("ad_restart", false) ? 1 : 0);
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
  // Written before the setting is tested: the debug line appears even for an event the player has
  // chosen not to share.
  if (isDebuggable) eng::Log::Debug("LogEvent().eventName:  " + eventName);
  if (services::ShareUsageData()) Sdk().LogEvent(eventName);
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                int parameterValue) {
  if (isDebuggable)
    eng::Log::Debug("LogEvent().eventName:  " + eventName + " | parameterName:  " + parameterName +
                    " | (int)parameterValue:  " + std::to_string(parameterValue));
  // The int is widened to long long for the SDK's parameter list; the debug line above prints it
  // as it came.
  if (services::ShareUsageData()) Sdk().LogEvent(eventName, {{parameterName, (long long)parameterValue}});
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                const std::string& parameterValue) {
  if (isDebuggable)
    eng::Log::Debug("LogEvent().eventName:  " + eventName + " | parameterName:  " + parameterName +
                    " | (string)parameterValue:  " + parameterValue);
  if (services::ShareUsageData()) Sdk().LogEvent(eventName, {{parameterName, parameterValue}});
}

// Makes the same SDK call as LogEvent with these arguments; only the prefix of the debug line
// differs.
void AnalyticsManager::LogEventParameter(const std::string& eventName, const std::string& parameterName,
                                         int parameterValue) {
  if (isDebuggable)
    eng::Log::Debug("LogEventParameter().eventName:  " + eventName + " | parameterName:  " + parameterName +
                    " | (int)parameterValue:  " + std::to_string(parameterValue));
  if (services::ShareUsageData()) Sdk().LogEvent(eventName, {{parameterName, (long long)parameterValue}});
}

void AnalyticsManager::LogEventParameter(const std::string& eventName, const std::string& parameterName,
                                         const std::string& parameterValue) {
  if (isDebuggable)
    eng::Log::Debug("LogEventParameter().eventName:  " + eventName + " | parameterName:  " + parameterName +
                    " | (string)parameterValue:  " + parameterValue);
  if (services::ShareUsageData()) Sdk().LogEvent(eventName, {{parameterName, parameterValue}});
}

// ---------------------------------------------------------------- InitializeAnalytics

void InitializeAnalytics::OnStart() {
  eng::CatchAllLogged("InitializeAnalytics", [&] {
    auto life = Life();
    auto& sdk = eng::AnalyticsSdk(engine());
    sdk.CheckAndFixDependencies([this, life, &sdk](eng::DependencyStatus s) {
      if (!life->alive) return;
      // A failed check is only logged here; the retry belongs to AnalyticsManager.
      if (s == eng::DependencyStatus::Available)
        app = sdk.DefaultApp();
      else
        DependencyError(s);
    });
  });
}

// ---------------------------------------------------------------- AnalyticsEvents

AnalyticsEvents::AnalyticsEvents() {
  // The strings are the names the handlers are exposed under. They are separate from the method
  // names, so renaming a method must not change them while something is still bound to the old
  // name.
  Expose("InvokeAnalyticsEvent", [this](const std::string& a) { InvokeAnalyticsEvent(a); });
  Expose("EventCheckIfUnlocked", [this](const std::string& a) { EventCheckIfUnlocked(a); });
}

void AnalyticsEvents::VisitFields(eng::FieldVisitor& v) { v.VisitObject("LockedObject", LockedObject.get()); }

void AnalyticsEvents::OnStart() { InvokeAnalyticsEvent("ent_mainMenu"); }

void AnalyticsEvents::InvokeAnalyticsEvent(const std::string& eventName) {
  services::Show_AnalyticsEvent(eventName);
}

void AnalyticsEvents::EventCheckIfUnlocked(const std::string& eventName) {
  if (eng::Log::IsDebugBuild()) eng::Log::Debug("in here");
  // A LockedObject that is not set counts as unlocked, so the event is logged then too.
  if (LockedObject && LockedObject->activeInHierarchy()) return;
  InvokeAnalyticsEvent(eventName);
}
