#pragma once
// The three objects that live for the whole run: the ad service with its ad-break overlay, the
// second ad network and the analytics manager. Identifiers come from content/services.json,
// overridden field by field by services.json in the data folder.
#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace game {

struct AdIdentifiers {
  bool testMode = true;
  std::string appId, bannerId, rectBannerId, interstitialId, appOpenId, rewardedId, rewardedInterstitialId;
  std::string testDeviceId, fallbackGameId;
};

// Reads `file` over `ids`; a broken file or field is reported (file and field named) and `ids`
// stay as they were. Returns false when anything was wrong.
bool ReadAdIdentifiers(const std::filesystem::path& file, AdIdentifiers& ids);
// The shipped identifiers with the player's data-folder overrides.
AdIdentifiers LoadAdIdentifiers();

// The object that applies the player's language and text size, once per engine (it survives
// scene loads); BuildServices makes it too.
void EnsureDisplaySettings(eng::Engine& engine);

// Creates the services once per engine (later calls find them).
void BuildServices(eng::Engine& engine);

// The menu's analytics object: logs "ent_mainMenu" when it starts.
void PlaceMenuAnalytics(eng::Engine& engine, eng::GameObject* lockedObject = nullptr);

}  // namespace game
