#pragma once
// The store screen's tabs: each tab shows its panel; the watch-video tab pays coins for a
// rewarded video through the menu.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class MenuHandler;

class StoreHandler : public eng::Component {
  ENG_COMPONENT(StoreHandler)
 public:
  enum class Tabs { WatchVideo, SniperRifles, OtherGuns };

  StoreHandler();

  eng::Ref<eng::GameObject> watchVideoPanel, sniperRiflesPanel, otherGunsPanel;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<MenuHandler> menuHandler;
  Tabs tabs = Tabs::WatchVideo;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void HideAll_Panels();
  // A name that is not a tab hides every panel and plays no sound.
  void OpenPanel(const std::string& name);
  static const char* TabName(Tabs t);
};
