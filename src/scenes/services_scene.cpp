/*
 * Reads the ad identifiers from JSON and builds the ad, fallback-ad and analytics objects, all
 * kept across scene loads. BuildServices makes sure of the display settings first, then returns if
 * the current ad manager already belongs to this engine. Otherwise it loads the identifiers,
 * clears the static instance pointers and creates the objects in turn, copying the identifiers
 * into the ad manager. Those statics are shared by every engine in the process, which is why the
 * engine is compared and not just the pointer.
 */
#include "scenes/services_scene.h"

#include "frontend/display_settings.h"
#include "platform/content/content_reader.h"
#include "platform/core/log.h"
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/storage/files.h"
#include "scenes/flow_ui.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "services/analytics_manager.h"
#include "services/fallback_ads.h"

namespace game {

bool ReadAdIdentifiers(const std::filesystem::path& file, AdIdentifiers& ids) {
  auto bytes = eng::ReadFileBytes(file);
  if (!bytes) {
    eng::Log::Error("services configuration " + file.string() + ": cannot be read; defaults used");
    return false;
  }
  // Unit and App values must match their ad-id pattern; Plain accepts any non-empty text.
  enum Form { Unit, App, Plain };
  struct Field {
    const char* name;
    std::string AdIdentifiers::*member;
    Form form;
  };
  // Pairs each JSON key with the member it fills; the names can differ, as rewardedVideoId fills
  // rewardedId. A new key belongs here and in the ads.Keys list below.
  static const Field fields[] = {
      {"appId", &AdIdentifiers::appId, App},
      {"bannerId", &AdIdentifiers::bannerId, Unit},
      {"rectBannerId", &AdIdentifiers::rectBannerId, Unit},
      {"interstitialId", &AdIdentifiers::interstitialId, Unit},
      {"appOpenId", &AdIdentifiers::appOpenId, Unit},
      {"rewardedVideoId", &AdIdentifiers::rewardedId, Unit},
      {"rewardedInterstitialId", &AdIdentifiers::rewardedInterstitialId, Unit},
      {"testDeviceId", &AdIdentifiers::testDeviceId, Plain},
      {"fallbackGameId", &AdIdentifiers::fallbackGameId, Plain},
  };
  // All or nothing: a file with any mistake leaves the identifiers as they were.
  AdIdentifiers read = ids;
  // A ContentError from parsing or from a field check skips the final assignment, so fields
  // already put into the working copy are dropped with it.
  try {
    eng::ContentDoc doc(*bytes, file.string());
    eng::ContentValue root = doc.Root();
    root.Keys({"ads"});
    eng::ContentValue ads = root.Need("ads");
    ads.Keys({"testMode", "appId", "bannerId", "rectBannerId", "interstitialId", "appOpenId",
              "rewardedVideoId", "rewardedInterstitialId", "testDeviceId", "fallbackGameId"});
    read.testMode = ads.Bool("testMode", read.testMode);
    for (const Field& f : fields) {
      auto v = ads.Find(f.name);
      // An absent key keeps the value passed in: a file holding only bannerId changes the banner
      // and nothing else.
      if (!v) continue;
      std::string text = v->NonEmptyText();
      if (f.form == Unit && !eng::IsAdUnitId(text)) v->Fail("expected the form publisher/unit");
      if (f.form == App && !eng::IsAdAppId(text)) v->Fail("expected the form publisher~app");
      read.*f.member = text;
    }
  } catch (const eng::ContentError& e) {
    eng::Log::Error(std::string("services configuration ") + e.what() +
                    "; the previous identifiers are kept");
    return false;
  }
  ids = read;
  return true;
}

// The data-folder file is read second, so its fields win. Results can be ignored because a failed
// read leaves ids untouched; if both fail, test mode stays on and the identifiers stay empty.
AdIdentifiers LoadAdIdentifiers() {
  AdIdentifiers ids;
  ReadAdIdentifiers(eng::ContentFolder() / "services.json", ids);
  // With an error code, exists reports failure as false instead of throwing. Checking first also
  // keeps a missing override, the normal case, out of the error log.
  std::error_code ec;
  auto local = eng::DataFolder() / "services.json";
  if (std::filesystem::exists(local, ec)) ReadAdIdentifiers(local, ids);
  return ids;
}

void EnsureDisplaySettings(eng::Engine& engine) {
  if (engine.FindObjectOfType<DisplaySettings>(true)) return;
  eng::Engine::BuildScope scope(engine);
  auto* reading = engine.CreateObject("DisplaySettings");
  reading->AddComponent<DisplaySettings>();
  engine.DontDestroyOnLoad(reading);
}

void BuildServices(eng::Engine& engine) {
  EnsureDisplaySettings(engine);
  if (AdsManager* a = AdsManager::Instance.get(); a && &a->engine() == &engine) return;
  AdIdentifiers ids = LoadAdIdentifiers();
  eng::Engine::BuildScope scope(engine);
  AdsManager::Instance = nullptr;
  FallbackAds::_instance = nullptr;
  AnalyticsManager::_Instance = nullptr;

  auto* obj = engine.CreateObject("AdsManager");
  auto* ads = obj->AddComponent<AdsManager>();
  ads->TestMode = ids.testMode;
  ads->AppID = ids.appId;
  ads->BannerID = ids.bannerId;
  ads->RectBannerId = ids.rectBannerId;
  ads->InterstitialID = ids.interstitialId;
  ads->AppOpenAds = ids.appOpenId;
  ads->RewardedVideoID = ids.rewardedId;
  ads->RewardInterId = ids.rewardedInterstitialId;
  ads->TestDeviceId = ids.testDeviceId;
  ads->FallbackGameId = ids.fallbackGameId;
  eng::Log::Debug("ad service: app " + eng::MaskedId(ids.appId) + (ids.testMode ? ", test mode" : ""));

  // The ad-break overlay: a canvas over the game, enabled while the countdown runs.
  auto* breakObj = flow_ui::MakeCanvas(engine, "AdsBreak", 31000);
  // As a child of the ad object, the overlay is kept across scene loads along with it.
  breakObj->transform().SetParent(&obj->transform(), false);
  flow_ui::FullPanel(engine, "Curtain", breakObj, {0, 0, 0, 0.8f});
  flow_ui::Label(engine, "AdsBreakText", breakObj, "Ad Break", 72, {0.5f, 0.5f}, {0, 90}, {800, 120});
  auto* timer = flow_ui::Label(engine, "Timer", breakObj, "3", 140, {0.5f, 0.5f}, {0, -60}, {400, 180});
  auto* canvas = breakObj->GetComponent<eng::Canvas>();
  // Only the canvas component is switched off; its object stays active and the ad manager holds
  // the canvas and the timer text.
  canvas->SetEnabled(false);
  ads->AdsBreak = canvas;
  ads->Timer = timer;
  AdsManager::Instance = ads;
  // These flags are static as well, so they are set again for each newly built manager.
  AdsManager::initializeOnce = true;
  AdsManager::AsDKInitialized = false;
  engine.DontDestroyOnLoad(obj);

  auto* second = engine.CreateObject("FallbackAds");
  second->AddComponent<FallbackAds>();
  engine.DontDestroyOnLoad(second);

  auto* analytics = engine.CreateObject("AnalyticsManager");
  analytics->AddComponent<AnalyticsManager>()->initializationDelay = 2;
  analytics->AddComponent<InitializeAnalytics>();
  engine.DontDestroyOnLoad(analytics);
  eng::AnalyticsSdk(engine).SetCollectionEnabled(services::ShareUsageData());
}

// Unlike the services above, this object is not kept across scene loads, so each menu scene needs
// its own call.
void PlaceMenuAnalytics(eng::Engine& engine, eng::GameObject* lockedObject) {
  auto* events = engine.CreateObject("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
  events->LockedObject = lockedObject;
}

}  // namespace game
