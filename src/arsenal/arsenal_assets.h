#pragma once
// The two inventories and their pictures, loaded once from the shipped content and shared by every
// scene for the whole run: engine.Service<ArsenalAssets>(). Scene builders point the arsenal
// components at these objects and set up the scene's saver with ConfigureSaver.
#include <filesystem>

#include "arsenal/persistable_so.h"
#include "arsenal/shipped_inventory.h"
#include "platform/core/system.h"

// The stem of the inventory files; with ConfigureSaver's order it names inventory_0.pso (sniper
// rifles) and inventory_1.pso (other guns). Saved games depend on both: never change them.
inline constexpr const char* kInventoryPersisterName = "inventory";

class ArsenalAssets : public eng::System {
 public:
  // From eng::ContentFolder(). Throws ContentError on a broken file.
  ArsenalAssets();
  explicit ArsenalAssets(const std::filesystem::path& contentFolder);

  WeaponsData sniperGunsData;
  WeaponsData otherGunsData;
  WeaponsTexture sniperTextures;
  WeaponsTexture otherGunTextures;

  // Both inventories, sniper rifles first.
  void ConfigureSaver(PersistableSO& saver);
};
