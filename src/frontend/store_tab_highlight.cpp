/*
 * Polls the panels every frame and recolours the tabs from what it finds, so no opener has to
 * notify it and no selection is stored.
 */
#include "frontend/store_tab_highlight.h"

#include <cstddef>

#include "platform/core/errors.h"

void StoreTabHighlight::VisitFields(eng::FieldVisitor& v) {
  v.Visit("tabs", tabs);
  v.Visit("panels", panels);
  v.Visit("selectedColor", selectedColor);
  v.Visit("selectedTextColor", selectedTextColor);
  v.Visit("plainColor", plainColor);
  v.Visit("plainTextColor", plainTextColor);
}

void StoreTabHighlight::OnUpdate() { Refresh(); }

void StoreTabHighlight::Refresh() {
  eng::CatchAll([&] {
    // The shorter list sets the end, so a tab or panel without a partner is left alone, as is a
    // pair with an empty reference.
    for (std::size_t k = 0; k < tabs.size() && k < panels.size(); ++k) {
      if (!tabs[k] || !panels[k]) continue;
      bool on = panels[k]->activeSelf();
      tabs[k]->color = on ? selectedColor : plainColor;
      // The caption; the icon keeps its two tones.
      for (auto* t : tabs[k]->gameObject()->GetComponentsInChildren<eng::Text>(true))
        t->color = on ? selectedTextColor : plainTextColor;
    }
  });
}
