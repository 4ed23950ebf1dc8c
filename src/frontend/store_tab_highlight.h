#pragma once
// Marks the store tab whose panel is up: its background and caption take the selected colours
// (the icon keeps its own), the other tabs the plain ones. It follows the panels, so every way of
// opening one (a tab, the menu, the driver) shows the same.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class StoreTabHighlight : public eng::Component {
  ENG_COMPONENT(StoreTabHighlight)
 public:
  // tabs[k] opens panels[k].
  std::vector<eng::Ref<eng::Image>> tabs;
  std::vector<eng::Ref<eng::GameObject>> panels;
  eng::Color selectedColor, selectedTextColor, plainColor, plainTextColor;

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
  // Colours each tab by whether its panel is active.
  void Refresh();
};
