#pragma once
// One app run on a data folder, as the arsenal tests need it: the store, the shipped
// inventories, and the scene's saver (its enable loads the inventory files).
#include <filesystem>
#include <memory>

#include "arsenal/arsenal_assets.h"
#include "platform/core/engine.h"
#include "platform/storage/prefs.h"

struct AppRun {
  eng::Engine engine;
  ArsenalAssets* assets;
  PersistableSO* saver;
  explicit AppRun(const std::filesystem::path& folder) {
    engine.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
    assets = &engine.SetService(
        std::make_unique<ArsenalAssets>(std::filesystem::path(PRIMEVAL_SOURCE_DIR) / "content"));
    eng::Engine::BuildScope scope(engine);
    saver = engine.CreateObject("GameController")->AddComponent<PersistableSO>();
    assets->ConfigureSaver(*saver);
  }
};
