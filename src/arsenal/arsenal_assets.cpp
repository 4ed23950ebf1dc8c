/*
 * Loads both shipped inventory files and moves their data and pictures into the members, whose
 * addresses the saver is later given.
 */
#include "arsenal/arsenal_assets.h"

#include "platform/storage/files.h"

ArsenalAssets::ArsenalAssets() : ArsenalAssets(eng::ContentFolder()) {}

ArsenalAssets::ArsenalAssets(const std::filesystem::path& contentFolder) {
  auto folder = ArsenalContentFolder(contentFolder);
  ShippedInventory sniper = LoadShippedInventory(folder / kSniperRiflesFile);
  ShippedInventory other = LoadShippedInventory(folder / kOtherGunsFile);
  sniperGunsData = std::move(sniper.data);
  sniperTextures = std::move(sniper.textures);
  otherGunsData = std::move(other.data);
  otherGunTextures = std::move(other.textures);
}

void ArsenalAssets::ConfigureSaver(PersistableSO& saver) {
  saver.persisterName = kInventoryPersisterName;
  // These are addresses of members, so this object must outlive the saver's use of them.
  saver.objectsToPersist = {&sniperGunsData, &otherGunsData};
}
