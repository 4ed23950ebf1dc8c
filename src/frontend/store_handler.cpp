/*
 * Switches between three panels by name. OpenPanel hides them all, compares the name with TabName
 * for each entry of kTabs, records the tab and shows its panel, so at most one is left showing.
 */
#include "frontend/store_handler.h"

#include <optional>

#include "frontend/menu_handler.h"
#include "platform/core/errors.h"

namespace {
// A new tab needs an entry here, a name in TabName and a branch in OpenPanel's choice of panel;
// without the entry its name is never matched.
constexpr StoreHandler::Tabs kTabs[] = {StoreHandler::Tabs::WatchVideo, StoreHandler::Tabs::SniperRifles,
                                        StoreHandler::Tabs::OtherGuns};
}

const char* StoreHandler::TabName(Tabs t) {
  switch (t) {
    case Tabs::WatchVideo:
      return "WatchVideo";
    case Tabs::SniperRifles:
      return "SniperRifles";
    case Tabs::OtherGuns:
      return "OtherGuns";
  }
  return "";
}

StoreHandler::StoreHandler() {
  ExposeOperation("HideAll_Panels", &StoreHandler::HideAll_Panels);
  ExposeOperation<std::string>("OpenPanel", [this](std::string name) { OpenPanel(name); });
}

void StoreHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("watchVideoPanel", watchVideoPanel);
  v.Visit("sniperRiflesPanel", sniperRiflesPanel);
  v.Visit("otherGunsPanel", otherGunsPanel);
  v.Visit("audioSource", audioSource);
  v.Visit("menuHandler", menuHandler);
  v.Visit("tabs", tabs);
}

void StoreHandler::OnStart() {
  eng::CatchAll([&] {
    // Both references are looked up on this component's own object, replacing whatever the fields
    // held before.
    audioSource = gameObject()->GetComponent<eng::AudioSource>();
    menuHandler = gameObject()->GetComponent<MenuHandler>();
  });
}

void StoreHandler::HideAll_Panels() {
  eng::CatchAll([&] {
    for (auto* p : {&watchVideoPanel, &sniperRiflesPanel, &otherGunsPanel})
      if (*p) (*p)->SetActive(false);
  });
}

void StoreHandler::OpenPanel(const std::string& name) {
  eng::CatchAll([&] {
    HideAll_Panels();
    std::optional<Tabs> tab;
    for (Tabs t : kTabs)
      if (name == TabName(t)) tab = t;
    // By now the panels are hidden, while tabs still holds the previous tab.
    if (!tab) return;
    tabs = *tab;
    eng::Ref<eng::GameObject>& panel = tabs == Tabs::WatchVideo     ? watchVideoPanel
                                       : tabs == Tabs::SniperRifles ? sniperRiflesPanel
                                                                    : otherGunsPanel;
    panel->SetActive(true);
    if (audioSource) audioSource->Play();
  });
}
