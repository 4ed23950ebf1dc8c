// Fuzzes the inventory-file reader: any bytes must be either rejected with a reason, leaving the
// asset untouched, or applied so that saving and reading back gives the same inventory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "arsenal/inventory_file.h"
#include "arsenal/weapons_data.h"

namespace {

WeaponsData Shipped() {
  WeaponsData d;
  for (int g = 0; g < 6; ++g) {
    WeaponsData::Weapons gun{"gun" + std::to_string(g), g == 0, g != 0, kFactoryGunPrices[g], {}};
    for (int s = 0; s < 3 + (g == 0 ? 2 : 0); ++s)
      gun.skins.push_back({"skin" + std::to_string(s), s == 0, s != 0, 500 * s});
    d.weaponData.push_back(std::move(gun));
  }
  return d;
}

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "inventory fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const WeaponsData shipped = Shipped();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string error;
  auto text = inventory_file::DecodeStringRecord(bytes, &error);
  if (!text && error.empty()) Broken("rejected without a reason");
  if (text && inventory_file::DecodeStringRecord(inventory_file::EncodeStringRecord(*text), nullptr) != *text)
    Broken("string record does not round-trip");

  WeaponsData asset = shipped;
  error.clear();
  if (!inventory_file::ApplyFile(bytes, asset, &error)) {
    if (error.empty()) Broken("apply failed without a reason");
    if (!asset.SameValues(shipped)) Broken("a rejected file changed the asset");
    return 0;
  }
  if (!text) Broken("applied a file whose record was rejected");

  // Whatever was accepted must survive a save and a load.
  std::string saved = inventory_file::EncodeAsset(asset);
  WeaponsData again = shipped;
  if (!inventory_file::ApplyFile(saved, again, &error)) Broken("a saved file does not read back");
  if (!again.SameValues(asset)) Broken("a saved file reads back different");
  return 0;
}
