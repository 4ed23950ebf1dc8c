#pragma once
// The eight level lists of the menu: which levels are open, the chosen mode, level and
// gameplay scene written when a level is tapped, the green outline on the chosen level, the
// held scroll arrows, the once-per-visit scroll to the chosen level and the Trophy Hunt next
// button that leads to the rifle or the gun screen by level.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/scroll_rect.h"
#include "state/game_modes.h"

class MenuHandler;

class LevelsHandler : public eng::Component {
  ENG_COMPONENT(LevelsHandler)
 public:
  LevelsHandler();

  using ButtonList = std::vector<eng::Ref<eng::GameObject>>;  // element k: level k + 1
  ButtonList campaignLevels, adventureLevels, trophyHuntLevels, safariLevels, animalHuntLevels,
      safariEscapeLevels, DailyMissionLevels, DailyMissionLevelsMenu;
  eng::Ref<eng::GameObject> btnNextCampaign, btnNextAdventure, btnNextTrophyHunt, btnNextSafari,
      btnNextAnimalHunt, btnNextSafariEscape, btnNextDailyMission, btnNextDailyMissionMenu;
  eng::Ref<MenuHandler> menuHandlerRef;
  eng::Ref<eng::AudioSource> btnSound;
  bool levelSelected = false;
  eng::Ref<eng::GameObject> scrollObject;
  eng::Ref<eng::ScrollRect> scrollRectCamapign, scrollRectAdventure, scrollRectTrophyHunt, scrollRectSafari,
      scrollRectAnimalHunt, scrollRectSafariEscape, scrollRectDailyMission, scrollRectDailyMissionMenu;
  bool mouseDownCampaign = false, mouseDownAdventure = false, mouseDownTrophyHunt = false,
       mouseDownSafari = false, mouseDownAnimalHunt = false, mouseDownSafariEscape = false,
       mouseDownDailyMission = false;
  // The free-mission list's arrows move its own list (not the Daily Mission list).
  bool mouseDownDailyMissionMenu = false;
  bool mouseDown = false;
  bool autoScroll = false;
  bool flagCampaign = false, flagAnimalHunt = false, flagAdventure = false, flagSafariEscape = false,
       flagTrophyHunt = false, flagSafari = false, flagDailyMission = false, flagDailyMissionMenu = false;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- the families, one implementation per operation (named per mode when exposed)
  void OpenLevel(Mode m, int i);     // OpenLevel_<Mode>
  void CheckForLevel(Mode m);        // CheckForLevel_<Mode>
  void SetMode(Mode m);              // Set_<Mode>_Mode
  void SetScene(Mode m, int i);      // Set_Scene, Set_<Mode>_Scene
  void SetBtnNext(Mode m, bool on);  // Set_<Mode>_btnNext
  void ScrollDown(Mode m);           // Scroll_Down_<Mode>
  void ScrollUp(Mode m);             // Scroll_Up_<Mode>
  // The list one page (its visible width) to the right (+1) or the left (-1).
  void PageScroll(Mode m, int direction);
  void Set_TrophyHunt_btnNext_Status(int i);
  void ScrolltoSelectedLevel();
  // Scrolls the list the least that shows the level's button whole inside its mask.
  void ShowLevelWhole(Mode m, int level);
  // Locks and opens the buttons of the seven lists with progress keys.
  void LevelStatus();

  ButtonList& Levels(Mode m);
  eng::Ref<eng::GameObject>& BtnNext(Mode m);
  eng::Ref<eng::ScrollRect>& ScrollRectOf(Mode m);
  bool& HeldFlag(Mode m);
  bool& ScrolledOnce(Mode m);

 private:
  void AddOutline(Mode m);
  static void ShowWhole(eng::ScrollRect& s, eng::GameObject& button);
};
