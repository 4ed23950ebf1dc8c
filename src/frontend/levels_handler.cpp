/*
 * Runs the menu's level lists with one implementation per operation, taking the mode as a
 * parameter; a table of member pointers finds the fields that belong to that mode. CheckForLevel
 * picks the stored level and passes it to OpenLevel, which stores mode, level and scene and moves
 * the green outline. The outline is shared with MenuHandler through its outlineComp, so whoever
 * adds a new one must first destroy the old. OnUpdate moves the lists whose arrow is held and
 * serves the one-shot autoScroll request that MenuHandler sets.
 */
#include "frontend/levels_handler.h"

#include <algorithm>
#include <string>

#include "frontend/menu_handler.h"
#include "frontend/open_menu.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/ui/selectable.h"
#include "state/menu_modes.h"
#include "state/progress_store.h"

namespace {

using List = LevelsHandler::ButtonList LevelsHandler::*;
using Obj = eng::Ref<eng::GameObject> LevelsHandler::*;
using Scroll = eng::Ref<eng::ScrollRect> LevelsHandler::*;
using Flag = bool LevelsHandler::*;

// The fields of each list, in the order of Mode.
struct ListFields {
  List levels;
  Obj next;
  Scroll scroll;
  // True from ScrollDown to ScrollUp, while the list's arrow is pressed.
  Flag held;
  // Set once ScrolltoSelectedLevel has dealt with the list, so later requests leave the player's
  // own scroll position alone.
  Flag once;
};
// Indexed by the integer value of Mode with no check of the row, so a new mode must be added here
// at the same place as in the enum. A row out of place would still compile and quietly drive
// another mode's list.
const ListFields kFields[kModeCount] = {
    {&LevelsHandler::campaignLevels, &LevelsHandler::btnNextCampaign, &LevelsHandler::scrollRectCamapign,
     &LevelsHandler::mouseDownCampaign, &LevelsHandler::flagCampaign},
    {&LevelsHandler::adventureLevels, &LevelsHandler::btnNextAdventure, &LevelsHandler::scrollRectAdventure,
     &LevelsHandler::mouseDownAdventure, &LevelsHandler::flagAdventure},
    {&LevelsHandler::trophyHuntLevels, &LevelsHandler::btnNextTrophyHunt,
     &LevelsHandler::scrollRectTrophyHunt, &LevelsHandler::mouseDownTrophyHunt,
     &LevelsHandler::flagTrophyHunt},
    {&LevelsHandler::safariLevels, &LevelsHandler::btnNextSafari, &LevelsHandler::scrollRectSafari,
     &LevelsHandler::mouseDownSafari, &LevelsHandler::flagSafari},
    {&LevelsHandler::animalHuntLevels, &LevelsHandler::btnNextAnimalHunt,
     &LevelsHandler::scrollRectAnimalHunt, &LevelsHandler::mouseDownAnimalHunt,
     &LevelsHandler::flagAnimalHunt},
    {&LevelsHandler::safariEscapeLevels, &LevelsHandler::btnNextSafariEscape,
     &LevelsHandler::scrollRectSafariEscape, &LevelsHandler::mouseDownSafariEscape,
     &LevelsHandler::flagSafariEscape},
    {&LevelsHandler::DailyMissionLevels, &LevelsHandler::btnNextDailyMission,
     &LevelsHandler::scrollRectDailyMission, &LevelsHandler::mouseDownDailyMission,
     &LevelsHandler::flagDailyMission},
    {&LevelsHandler::DailyMissionLevelsMenu, &LevelsHandler::btnNextDailyMissionMenu,
     &LevelsHandler::scrollRectDailyMissionMenu, &LevelsHandler::mouseDownDailyMissionMenu,
     &LevelsHandler::flagDailyMissionMenu},
};

// A fixed step per frame, whatever the frame time.
constexpr float kHeldScrollStep = 0.03f;
constexpr eng::Color kOutlineGreen{0, 1, 0, 1};
// Room kept between a level brought into view and the edge of the list's mask, in canvas units.
constexpr float kWholeMargin = 20;

}  // namespace

LevelsHandler::LevelsHandler() {
  // Registers the operations under names built per mode. The lambdas capture the copy m, not the
  // loop's reference, and forward to the shared implementation.
  for (const MenuModeInfo& mi : MenuModes()) {
    Mode m = mi.mode;
    std::string piece = mi.piece;
    ExposeOperation<int>("OpenLevel_" + piece, [this, m](int i) { OpenLevel(m, i); });
    ExposeOperation<>(std::string("CheckForLevel_") + mi.checkName, [this, m] { CheckForLevel(m); });
    ExposeOperation<>(mi.setModeName, [this, m] { SetMode(m); });
    ExposeOperation<int>(mi.sceneName, [this, m](int i) { SetScene(m, i); });
    // A mode with a null btnNextName gets no operation for its next button.
    if (mi.btnNextName) ExposeOperation<bool>(mi.btnNextName, [this, m](bool on) { SetBtnNext(m, on); });
    ExposeOperation<>("Scroll_Down_" + piece, [this, m] { ScrollDown(m); });
    ExposeOperation<>("Scroll_Up_" + piece, [this, m] { ScrollUp(m); });
  }
  ExposeOperation("Set_TrophyHunt_btnNext_Status", &LevelsHandler::Set_TrophyHunt_btnNext_Status);
  ExposeOperation("ScrolltoSelectedLevel", &LevelsHandler::ScrolltoSelectedLevel);
}

// These accessors apply the mode's member pointer to this object and return references, so callers
// read and write the real fields. The mode must be a valid row index of kFields.
LevelsHandler::ButtonList& LevelsHandler::Levels(Mode m) { return this->*kFields[int(m)].levels; }
eng::Ref<eng::GameObject>& LevelsHandler::BtnNext(Mode m) { return this->*kFields[int(m)].next; }
eng::Ref<eng::ScrollRect>& LevelsHandler::ScrollRectOf(Mode m) { return this->*kFields[int(m)].scroll; }
bool& LevelsHandler::HeldFlag(Mode m) { return this->*kFields[int(m)].held; }
bool& LevelsHandler::ScrolledOnce(Mode m) { return this->*kFields[int(m)].once; }

void LevelsHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("campaignLevels", campaignLevels);
  v.Visit("adventureLevels", adventureLevels);
  v.Visit("trophyHuntLevels", trophyHuntLevels);
  v.Visit("safariLevels", safariLevels);
  v.Visit("animalHuntLevels", animalHuntLevels);
  v.Visit("safariEscapeLevels", safariEscapeLevels);
  v.Visit("DailyMissionLevels", DailyMissionLevels);
  v.Visit("DailyMissionLevelsMenu", DailyMissionLevelsMenu);
  v.Visit("btnNextCampaign", btnNextCampaign);
  v.Visit("btnNextAdventure", btnNextAdventure);
  v.Visit("btnNextTrophyHunt", btnNextTrophyHunt);
  v.Visit("btnNextSafari", btnNextSafari);
  v.Visit("btnNextAnimalHunt", btnNextAnimalHunt);
  v.Visit("btnNextSafariEscape", btnNextSafariEscape);
  v.Visit("btnNextDailyMission", btnNextDailyMission);
  v.Visit("btnNextDailyMissionMenu", btnNextDailyMissionMenu);
  v.Visit("menuHandlerRef", menuHandlerRef);
  v.Visit("btnSound", btnSound);
  v.Visit("levelSelected", levelSelected);
  v.Visit("scrollObject", scrollObject);
  v.Visit("scrollRectCamapign", scrollRectCamapign);
  v.Visit("scrollRectAdventure", scrollRectAdventure);
  v.Visit("scrollRectTrophyHunt", scrollRectTrophyHunt);
  v.Visit("scrollRectSafari", scrollRectSafari);
  v.Visit("scrollRectAnimalHunt", scrollRectAnimalHunt);
  v.Visit("scrollRectSafariEscape", scrollRectSafariEscape);
  v.Visit("scrollRectDailyMission", scrollRectDailyMission);
  v.Visit("scrollRectDailyMissionMenu", scrollRectDailyMissionMenu);
  v.Visit("mouseDownCampaign", mouseDownCampaign);
  v.Visit("mouseDownAdventure", mouseDownAdventure);
  v.Visit("mouseDownTrophyHunt", mouseDownTrophyHunt);
  v.Visit("mouseDownSafari", mouseDownSafari);
  v.Visit("mouseDownAnimalHunt", mouseDownAnimalHunt);
  v.Visit("mouseDownSafariEscape", mouseDownSafariEscape);
  v.Visit("mouseDownDailyMission", mouseDownDailyMission);
  v.Visit("mouseDownDailyMissionMenu", mouseDownDailyMissionMenu);
  v.Visit("mouseDown", mouseDown);
  v.Visit("autoScroll", autoScroll);
  v.Visit("flagCampaign", flagCampaign);
  v.Visit("flagAnimalHunt", flagAnimalHunt);
  v.Visit("flagAdventure", flagAdventure);
  v.Visit("flagSafariEscape", flagSafariEscape);
  v.Visit("flagTrophyHunt", flagTrophyHunt);
  v.Visit("flagSafari", flagSafari);
  v.Visit("flagDailyMission", flagDailyMission);
  v.Visit("flagDailyMissionMenu", flagDailyMissionMenu);
}

void LevelsHandler::OnCreate() {
  eng::CatchAll([&] { btnSound = gameObject()->GetComponent<eng::AudioSource>(); });
}

void LevelsHandler::OnStart() {
  eng::CatchAll([&] {
    // A handler already wired through the fields is kept; the lookup on the same object is the
    // fallback.
    if (!menuHandlerRef) menuHandlerRef = gameObject()->GetComponent<MenuHandler>();
  });
  LevelStatus();
}

void LevelsHandler::LevelStatus() {
  for (const ModeInfo& info : AllModes()) {
    // The free mission is opened by the timed reward: its buttons keep their scene state.
    if (info.mode == Mode::DailyMissionMenu) continue;
    // Caught per list, so a missing button or child in one list ends that list's pass but not
    // those of the lists after it.
    eng::CatchAll([&] {
      // A fresh store gets the value 1, which opens the first level of the list.
      if (!store::Has(info.completedKey)) store::Set(info.completedKey, 1);
      ButtonList& list = Levels(info.mode);
      for (std::size_t k = 0; k < list.size(); ++k) {
        int n = store::Get(info.completedKey, keys::kCompletedFallbackMenu);
        // The stored number counts the open levels, while k counts from 0. With n = 3, buttons 0
        // to 2 (levels 1 to 3) are open and button 3 (level 4) is the first locked one.
        bool locked = int(k) > n - 1;
        eng::GameObject& b = *list[k];
        eng::Need(b.GetComponent<eng::Button>(), "level button").interactable = !locked;
        // The third child is shown only on locked buttons, so the order of a level button's
        // children matters.
        b.transform().GetChild(2).gameObject()->SetActive(locked);
      }
    });
  }
}

void LevelsHandler::SetMode(Mode m) {
  eng::CatchAll([&] { WriteModeFlags(m); });
}

void LevelsHandler::SetScene(Mode m, int i) {
  eng::CatchAll([&] {
    // A level outside the table writes nothing; Safari Escape plays every level in one scene.
    if (m != Mode::SafariEscape && (i < 1 || i > Info(m).levelCount)) return;
    store::Set(keys::Load_Scene, SceneForLevel(m, i));
  });
}

// Expects the stored level to be up to date and the former outline to be gone: it reads the level
// back from the store and overwrites menu.outlineComp without destroying what was there. It
// catches nothing itself; OpenLevel does.
void LevelsHandler::AddOutline(Mode m) {
  MenuHandler& menu = *menuHandlerRef;
  if (store::Get(keys::LowEndDevice, 0) == 1) return;
  int key = CurrentLevel(m, keys::kLevelFallbackMenu);
  // Levels count from 1 and the list from 0, so level 4 is element 3.
  eng::GameObject& button = *eng::At(Levels(m), long(key) - 1);
  auto* outline = button.AddComponent<eng::Outline>();
  outline->effectColor = kOutlineGreen;
  outline->effectDistance = {5, -5};
  menu.outlineComp = outline;
}

// Mode and level are stored before AddOutline runs, because AddOutline finds its button through
// the stored level. Setting levelSelected first makes later CheckForLevel calls keep this choice.
void LevelsHandler::OpenLevel(Mode m, int i) {
  eng::CatchAll([&] {
    levelSelected = true;
    SetMode(m);
    SetCurrentLevel(m, i);
    // The free mission stores its scene before the outline work, so a throw there cannot skip it.
    // In the other modes the scene follows the outline and is not written if that step throws.
    bool sceneFirst = m == Mode::DailyMissionMenu;
    if (sceneFirst) SetScene(m, i);
    MenuHandler& menu = *menuHandlerRef;
    // Removed before AddOutline replaces the pointer; otherwise the old button would stay outlined
    // with nothing left pointing to its outline.
    if (menu.outlineComp) {
      engine().Destroy(menu.outlineComp.get());
      menu.outlineComp = nullptr;
    }
    AddOutline(m);
    if (!sceneFirst) SetScene(m, i);
    if (m == Mode::TrophyHunt) Set_TrophyHunt_btnNext_Status(i);
    if (btnSound) btnSound->Play();
  });
}

// Makes sure a list has a chosen level when it is shown. The mode flags are written before the
// level is looked at, so they are set even when the Campaign list then returns without a pick.
// Otherwise a stored level of 0 becomes level 1 and goes through OpenLevel like a tap.
void LevelsHandler::CheckForLevel(Mode m) {
  eng::CatchAll([&] {
    if (levelSelected) return;
    SetMode(m);
    int key = CurrentLevel(m, keys::kLevelFallbackMenu);
    if (key == 0) {
      // Before onboarding the Campaign list waits for its first-run pick.
      if (m == Mode::Campaign && store::Get(keys::OnBoarded, 0) != 1) return;
      key = 1;
    }
    OpenLevel(m, key);
  });
}

void LevelsHandler::SetBtnNext(Mode m, bool on) {
  eng::CatchAll([&] { BtnNext(m)->SetActive(on); });
}

void LevelsHandler::Set_TrophyHunt_btnNext_Status(int i) {
  eng::CatchAll([&] {
    if (i < 1 || i > 10) return;  // from level 11 on the target stays as it was
    auto& target = eng::Need(btnNextTrophyHunt->GetComponent<OpenMenu>(), "OpenMenu").openMenu;
    // Odd levels lead to the rifles and even ones to the other guns: level 3 opens the sniper
    // screen, level 4 the other one.
    target = i % 2 == 1 ? Selected_Menu::WeaponSelectionSniper : Selected_Menu::WeaponSelectionOther;
  });
}

// Down and Up here are the press and release of the arrow, not directions. The press only raises
// flags; the movement itself happens in OnUpdate. The common mouseDown flag also makes
// MenuHandler::Choose_Menu ignore clicks until the release.
void LevelsHandler::ScrollDown(Mode m) {
  eng::CatchAll([&] {
    HeldFlag(m) = true;
    mouseDown = true;
    if (btnSound) btnSound->Play();
  });
}

void LevelsHandler::ScrollUp(Mode m) {
  eng::CatchAll([&] {
    HeldFlag(m) = false;
    mouseDown = false;
  });
}

void LevelsHandler::PageScroll(Mode m, int direction) {
  eng::CatchAll([&] {
    eng::ScrollRect& s = eng::Need(ScrollRectOf(m).get(), "level list");
    eng::RectTransform& view = s.viewport ? *s.viewport : eng::RectOf(s.gameObject());
    const float viewW = view.rect().width;
    const float contentW = eng::Need(s.content.get(), "level list content").rect().width;
    if (btnSound) btnSound->Play();
    // When the content fits the view there is nothing to scroll, and the division below would have
    // a zero or negative divisor.
    if (contentW <= viewW) return;
    s.StopMovement();
    // A normalized position of 0 to 1 spans the hidden width, not the whole content. With content
    // 3000 wide and a view of 1000, a page is 1000 / 2000 = 0.5, so two presses go from one end to
    // the other.
    float page = viewW / (contentW - viewW);
    s.SetHorizontalNormalizedPosition(
        std::clamp(s.horizontalNormalizedPosition() + float(direction) * page, 0.0f, 1.0f));
  });
}

void LevelsHandler::OnUpdate() {
  for (const ModeInfo& info : AllModes()) {
    if (!HeldFlag(info.mode)) continue;
    eng::CatchAll([&] {
      eng::ScrollRect& s = *ScrollRectOf(info.mode);
      // The step is a share of the scrollable range, so a long list moves faster in pixels than a
      // short one; either is crossed in about 34 frames.
      s.SetHorizontalNormalizedPosition(s.horizontalNormalizedPosition() + kHeldScrollStep);
    });
  }
  // Cleared after one try whether or not the scroll succeeded, since ScrolltoSelectedLevel catches
  // its own failures.
  if (autoScroll) {
    ScrolltoSelectedLevel();
    autoScroll = false;
  }
}

void LevelsHandler::ScrolltoSelectedLevel() {
  eng::CatchAll([&] {
    auto mode = ModeOfSelected(menuHandlerRef->selected_Mode);
    if (!mode) return;
    bool& once = ScrolledOnce(*mode);
    if (once) return;
    int level = CurrentLevel(*mode, keys::kLevelFallbackMenu);
    // Levels 1 to 3 cause no movement, yet the list is still marked as done below. A throw before
    // that mark leaves it unset, so the next request tries again.
    if (level > 3) {
      eng::ScrollRect& s = *ScrollRectOf(*mode);
      // The steps are added to the current position: level 5 moves the list on by three steps,
      // level 4 by two.
      s.SetHorizontalNormalizedPosition(s.horizontalNormalizedPosition() +
                                        float(level - 2) * MenuInfo(*mode).autoScrollStep);
      // The step per level suits the long lists; on a short one it leaves the last buttons
      // cut by the mask, so the list moves on until the stored level shows whole.
      ShowWhole(s, *eng::At(Levels(*mode), long(level) - 1));
    }
    once = true;
  });
}

void LevelsHandler::ShowLevelWhole(Mode m, int level) {
  eng::CatchAll([&] { ShowWhole(*ScrollRectOf(m), *eng::At(Levels(m), long(level) - 1)); });
}

// Compares button and mask in screen pixels, then converts the distance to canvas units and to a
// share of the scroll range. Example: a view 1000 units wide covers 2000 pixels from 0, so the
// margin is 40 pixels. A button ending at 2100 gives a shift of 140 pixels, which is 70 units, and
// with a range of 1400 the position grows by 0.05.
void LevelsHandler::ShowWhole(eng::ScrollRect& s, eng::GameObject& button) {
  eng::RectTransform& view = s.viewport ? *s.viewport : eng::RectOf(s.gameObject());
  const float viewW = view.rect().width;
  const float range = eng::Need(s.content.get(), "level list content").rect().width - viewW;
  const eng::Rect shown = view.ScreenRect(), b = eng::RectOf(&button).ScreenRect();
  // Both values are divisors below; a list that fits its mask or has no width on screen is left as
  // it is.
  if (range <= 0 || shown.width <= 0) return;
  const float margin = kWholeMargin * shown.width / viewW;
  float shift = 0;  // screen pixels the content must move left
  // The right edge is tested first, so it wins if button and margins are wider than the mask. The
  // left case gives a negative shift, which moves the list back; a button already whole gives 0.
  if (b.xMax() + margin > shown.xMax())
    shift = b.xMax() + margin - shown.xMax();
  else if (b.xMin() - margin < shown.xMin())
    shift = b.xMin() - margin - shown.xMin();
  const float units = shift * viewW / shown.width;
  s.SetHorizontalNormalizedPosition(std::clamp(s.horizontalNormalizedPosition() + units / range, 0.0f, 1.0f));
}
