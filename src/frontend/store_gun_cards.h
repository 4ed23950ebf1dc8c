#pragma once
// The store's gun pages follow the inventory: a purchase on a weapon screen or a wheel prize
// changes who owns what while the store stays built, so each page's price line is rewritten
// from the inventory whenever the page shows, and the gun in use says so.
#include <string>
#include <vector>

#include "arsenal/weapons_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

class StoreGunCards : public eng::Component {
  ENG_COMPONENT(StoreGunCards)
 public:
  struct Label {
    std::string text;
    bool locked = false;
    bool inUse = false;
    bool operator==(const Label&) const = default;
  };
  // What gun k's page says: its price while locked, "IN USE" for the gun in use, else owned.
  static Label LabelOf(const WeaponsData& data, int k);

  const WeaponsData* data = nullptr;        // a data asset: lives for the whole run
  std::vector<eng::Ref<eng::Text>> prices;  // by gun number
  eng::Color lockedColor, ownedColor, inUseColor;

  void OnUpdate() override { Refresh(); }
  void Refresh();
};
