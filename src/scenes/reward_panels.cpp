/*
 * Builds the spin wheel, the seven-day reward calendar and the free mission row for a host menu,
 * and returns their three components in Built. The builders lay out the visuals and hand objects,
 * texts and callbacks to SWManager, DailyReward and MyTimeRewardScript. Lists are filled in index
 * order, so entry k belongs to day or wheel element k + 1. Build has a fixed order: the pending
 * prize first, then the wheel, whose panel the calendar takes, then the listener that closes the
 * wheel through the calendar.
 */
#include "scenes/reward_panels.h"

#include <cmath>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/game_object.h"
#include "platform/visual/camera.h"
#include "rewards/prize_commit.h"
#include "rewards/rewardbtn_check.h"
#include "scenes/flow_ui.h"
#include "scenes/menu_icons.h"
#include "scenes/ui_theme.h"
#include "state/progress_store.h"

namespace reward_panels {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

constexpr Color kGold = ui_theme::kCoin;
constexpr Color kDark = ui_theme::kShade;
constexpr Color kTile = ui_theme::kPanelLight;
constexpr Color kCream = ui_theme::kCream;
constexpr Color kGreen = ui_theme::kGreen;
using ui_theme::Size;
using ui_theme::Type;

// Images made here ignore the pointer, so decoration does not swallow clicks meant for buttons.
// Callers that need a surface to stop clicks, such as the window frames and the mission row, turn
// raycastTarget back on.
eng::Image* Box(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color, const std::string& sprite = "") {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->sprite = sprite;
  img->raycastTarget = false;
  return img;
}

// The values index kLooks in PrizeIcon, so a new entry must take the same position in both.
enum class Icon { Coins, Rifle, Skin, Adventure };

// A prize picture, centred in `parent`, about `s` units across: the icons every screen shares.
void PrizeIcon(eng::Engine& e, GameObject* parent, Icon icon, float s) {
  struct Look {
    menu_icons::Icon icon;
    Color color;
  };
  static const Look kLooks[] = {
      {menu_icons::Icon::Coin, ui_theme::kCoin},       // Coins
      {menu_icons::Icon::Rifle, ui_theme::kCream},     // Rifle
      {menu_icons::Icon::Skin, ui_theme::kSkin},       // Skin
      {menu_icons::Icon::Creature, ui_theme::kCream},  // Adventure
  };
  const Look& l = kLooks[int(icon)];
  menu_icons::Make(e, "icon", parent, l.icon, {0.5f, 0.5f}, {0, 0}, s, l.color);
}

// A dark overlay over the whole canvas with a framed window in its middle.
GameObject* Window(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 size,
                   const std::string& title, GameObject** frameOut) {
  // Returns the overlay, which is the object to show or hide, and gives the frame through
  // frameOut, which is where callers put their content.
  auto* panel = flow_ui::FullPanel(e, name, parent, kDark, false);
  auto* frame =
      Box(e, "frame", panel, {0.5f, 0.5f}, {0, 0}, size, flow_ui::kPanelColor, ui_theme::kPanelSprite);
  frame->raycastTarget = true;
  flow_ui::EaseIn(panel);
  flow_ui::EaseIn(frame->gameObject(), 40, false);
  flow_ui::Label(e, "Title", frame->gameObject(), title, Size(Type::Title), {0.5f, 1}, {0, -60}, {size.x, 90})
      ->color = kGold;
  *frameOut = frame->gameObject();
  return panel;
}

// A small popup (won panel, already-won panel) with a text and one button.
GameObject* Popup(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& textName,
                  eng::Text** text, const std::string& button, std::function<void()> onClick) {
  // The label starts empty and comes back through text, to be filled when there is something to
  // tell. The button becomes a child of "frame" under the name passed in, a path that BuildWheel
  // relies on.
  auto* panel = flow_ui::FullPanel(e, name, parent, {0, 0, 0, 0.6f}, false);
  auto* frame =
      Box(e, "frame", panel, {0.5f, 0.5f}, {0, 0}, {900, 420}, ui_theme::kPanelLight, ui_theme::kPanelSprite);
  frame->raycastTarget = true;
  flow_ui::EaseIn(panel);
  flow_ui::EaseIn(frame->gameObject(), 40, false);
  *text = flow_ui::Label(e, textName, frame->gameObject(), "", Size(Type::Heading), {0.5f, 0.5f}, {0, 60},
                         {840, 160});
  (*text)->color = kCream;
  flow_ui::MakeButton(e, button, frame->gameObject(), "OK", {0.5f, 0}, {0, 90}, {280, 100},
                      std::move(onClick));
  return panel;
}

// Picture and caption of a day and nothing more: claimReward gets just the day number, so a prize
// changed there has to be changed here as well.
struct DayShow {
  Icon icon;
  const char* caption;
};
// Seven entries for kDays. A larger kDays would leave the added entries zeroed, with a null
// caption, and the tile row in BuildCalendar would no longer be centred.
const DayShow kCalendar[DailyReward::kDays] = {
    {Icon::Coins, "1000"},        {Icon::Skin, "M24 SKIN"}, {Icon::Rifle, "M1-10"},
    {Icon::Skin, "CHEYTAC SKIN"}, {Icon::Rifle, "M24A3"},   {Icon::Skin, "MOSIN SKIN"},
    {Icon::Rifle, "STEYR SCOUT"},
};

DailyReward* BuildCalendar(eng::Engine& e, const Hosts& h, WeaponsData* sniper, GameObject* wheelPanel) {
  GameObject* frame = nullptr;
  auto* panel = Window(e, "dailyrewardPanel", h.canvas, {1700, 760}, "DAILY REWARD  每日奖励", &frame);
  // On an object that is active from the start: the check runs when the scene starts.
  auto* host = e.CreateObject("DailyReward", h.controller);
  auto* reward = host->AddComponent<DailyReward>();
  auto* sound = host->AddComponent<eng::AudioSource>();
  sound->playOnAwake = false;
  sound->clip = eng::SoundBank::Find("reward");
  reward->rewardsound = sound;
  // The purse as it is now, not a bare 0 until the first claim.
  auto* coins = flow_ui::Label(e, "coinss_0", frame, std::to_string(store::Get(keys::Coins)),
                               Size(Type::Heading), {1, 1}, {-120, -60}, {300, 60});
  menu_icons::Make(e, "coinIcon", frame, menu_icons::Icon::Coin, {1, 1}, {-80, -90}, 56, ui_theme::kCoin);
  coins->alignment = eng::TextAnchor::MiddleRight;
  coins->color = kGold;
  // The component starts from the host's coin texts and adds the calendar's own label; h is const
  // and keeps its list as it was.
  reward->coinss = h.coinTexts;
  reward->coinss.push_back(coins);

  constexpr float kTileW = 210, kGap = 20;
  for (int d = 0; d < DailyReward::kDays; ++d) {
    // Day 4 is the middle: d - 3 times 230 puts the tile centres from -690 to 690, and with half a
    // tile more the row reaches 795 of the frame's 850 on each side.
    float x = (float(d) - 3) * (kTileW + kGap);
    auto* tile = Box(e, "shine_" + std::to_string(d), frame, {0.5f, 0.5f}, {x, -10}, {kTileW, 440}, kTile,
                     ui_theme::kPanelSprite);
    auto* t = tile->gameObject();
    flow_ui::Label(e, "day", t, "DAY " + std::to_string(d + 1), Size(Type::Body), {0.5f, 1}, {0, -40},
                   {kTileW, 60})
        ->color = kCream;
    auto* pictureHolder = e.CreateObject("picture", t);
    eng::RectOf(pictureHolder).Place({0.5f, 0.5f}, {0, 40}, {150, 150});
    PrizeIcon(e, pictureHolder, kCalendar[d].icon, 140);
    flow_ui::Label(e, "prize", t, kCalendar[d].caption, Size(Type::Caption), {0.5f, 0.5f}, {0, -60},
                   {kTileW, 40})
        ->color = kGold;
    // claimReward counts days from 1 while the lists below count from 0, so tile 0 claims day 1.
    int day = d + 1;
    auto* claim = flow_ui::MakeButton(
        e, "rewards_" + std::to_string(d), t, "CLAIM", {0.5f, 0}, {0, 22}, {170, 100},
        [reward, day] { reward->claimReward(day); }, kGreen);
    // Claim buttons start hidden and are handed over by position: rewards[d] and shine[d] must
    // mean the same day, so both pushes happen once per turn.
    claim->gameObject()->SetActive(false);
    reward->rewards.push_back(claim->gameObject());
    reward->shine.push_back(t);
  }
  flow_ui::MakeButton(e, "backRewardBtn", frame, "CLOSE", {0.5f, 0}, {0, 60}, {260, 100},
                      [reward] { reward->backRewardBtn(); });

  eng::Text* got = nullptr;
  // A child of the calendar panel, so it disappears with it, and made after the frame, so it lies
  // on top.
  reward->rewardsubPanel = Popup(e, "rewardsubPanel", panel, "gotReward", &got, "onSubreward",
                                 [reward] { reward->onSubreward(); });
  reward->gotReward = got;
  reward->dailyrewardPanel = panel;
  reward->dailyspin = wheelPanel;
  reward->sniperGunsData = sniper;
  reward->saveDataBase = h.saver;
  reward->weaponCustomizeHandler = h.skinScreen;
  reward->menuHandlerRef = h.menu;
  return reward;
}

struct ElementShow {
  Icon icon;
  const char* caption;
  Color color;
};
// Element k at k - 1, clockwise from the top.
const ElementShow kWheelShow[6] = {
    {Icon::Coins, "1000", {0.86f, 0.26f, 0.22f, 1}}, {Icon::Skin, "M24 SKIN", {0.95f, 0.55f, 0.15f, 1}},
    {Icon::Coins, "2000", {0.92f, 0.80f, 0.20f, 1}}, {Icon::Adventure, "ADVENTURE", {0.30f, 0.68f, 0.32f, 1}},
    {Icon::Coins, "3000", {0.22f, 0.50f, 0.86f, 1}}, {Icon::Rifle, "M1-10", {0.56f, 0.32f, 0.78f, 1}},
};

// SWManager sits on the wheel object, and slices and elements are that object's children, so they
// turn together. The rim around it, the marker and the buttons are outside the wheel and keep
// still.
SWManager* BuildWheel(eng::Engine& e, const Hosts& h, WeaponsData* sniper, GameObject** panelOut) {
  GameObject* frame = nullptr;
  auto* panel = Window(e, "dailyspin", h.canvas, {1300, 1000}, "SPIN WHEEL  幸运转盘", &frame);
  *panelOut = panel;

  constexpr float kWheel = 640, kRadius = 200;
  auto* rim = Box(e, "rim", frame, {0.5f, 0.5f}, {-200, -40}, {kWheel + 40, kWheel + 40},
                  {0.45f, 0.3f, 0.12f, 1}, "circle");
  auto* wheelObj = e.CreateObject("wheel", rim->gameObject());
  eng::RectOf(wheelObj).Place({0.5f, 0.5f}, {0, 0}, {kWheel, kWheel});
  auto* sw = wheelObj->AddComponent<SWManager>();
  sw->friction = 1.5f;
  for (int k = 0; k < 6; ++k) {
    // A sixth of a disc, centred on its element's direction.
    auto* seg = Box(e, "segment_" + std::to_string(k), wheelObj, {0.5f, 0.5f}, {0, 0}, {kWheel, kWheel},
                    kWheelShow[k].color, "disc");
    seg->type = eng::ImageType::Filled;
    seg->fillMethod = eng::FillMethod::Radial360;
    seg->fillAmount = 1.0f / 6.0f;
    // A slice of 60 degrees is centred by leading with half its width: slice 0 is turned by 30,
    // slice 1 by -30 and slice 2 by -90, so their centres fall at 0, 60 and 120 degrees clockwise
    // from the top.
    seg->transform().localRotation = eng::Euler(0, 0, 30.0f - 60.0f * float(k));
  }
  // A second loop, so that the elements come after all six slices among the wheel's children and
  // are drawn over them.
  for (int k = 0; k < 6; ++k) {
    float a = glm::radians(60.0f * float(k));
    auto* el = e.CreateObject(std::to_string(k + 1), wheelObj);
    el->tag = kSWElementTag;
    // Sine for x and cosine for y measure the angle clockwise from the top: k = 0 gives (0, 200),
    // k = 1 about (173, 100) and k = 3 (0, -200).
    eng::RectOf(el).Place({0.5f, 0.5f}, {kRadius * std::sin(a), kRadius * std::cos(a)}, {150, 150});
    // Turned along with its place on the wheel, so the picture stands upright once its element has
    // come to the top.
    el->transform().localRotation = eng::Euler(0, 0, -60.0f * float(k));
    auto* pic = e.CreateObject("picture", el);
    eng::RectOf(pic).Place({0.5f, 0.5f}, {0, 18}, {100, 100});
    PrizeIcon(e, pic, kWheelShow[k].icon, 96);
    flow_ui::Label(e, "prize", el, kWheelShow[k].caption, Size(Type::Small), {0.5f, 0.5f}, {0, -52},
                   {150, 34})
        ->color = kCream;
    auto* check =
        Box(e, "Checks_" + std::to_string(k), el, {0.5f, 0.5f}, {44, 44}, {60, 60}, kGreen, "check");
    check->gameObject()->SetActive(false);
    sw->Checks.push_back(check->gameObject());
  }
  // A child of the rim made after the wheel, so it covers the point where the slices meet and does
  // not spin.
  Box(e, "hub", rim->gameObject(), {0.5f, 0.5f}, {0, 0}, {110, 110}, {0.95f, 0.9f, 0.8f, 1}, "circle");
  // The win marker points down at the wheel's top.
  auto* bar =
      Box(e, kSWWinBar, frame, {0.5f, 0.5f}, {-200, -40 + kWheel / 2 + 30}, {70, 80}, kCream, "arrow");
  // The marker's offset works out at y 310, which is 30 above the wheel's top at 280, and it
  // shares the rim's x of -200. It has to follow if the rim is moved.
  bar->transform().localRotation = eng::Euler(0, 0, 180);

  auto* camObj = e.CreateObject("spinCam", panel);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->SetEnabled(false);  // only its axis is used: the wheel turns about it
  sw->spinCam = cam;

  auto* spin = flow_ui::MakeButton(
      e, "SpinButton_0", frame, "SPIN  旋转", {0.5f, 0.5f}, {400, 60}, {340, 130}, [sw] { sw->Spin(); },
      kGreen);
  sw->SpinButton.push_back(spin);
  auto* pulse = spin->gameObject()->AddComponent<eng::Animator>();
  pulse->AddState({"pulse", 1.0f, 1.0f, true});
  sw->animatorsRefs.push_back(pulse);
  auto* none = flow_ui::Label(e, "rewardNotAvailable", frame, "NO SPIN LEFT TODAY\n今天没有转盘次数", 34,
                              {0.5f, 0.5f}, {400, -90}, {440, 120});
  none->color = kCream;
  none->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
  sw->rewardNotAvailable = none->gameObject();
  // No handler yet: closing goes through the calendar, which does not exist at this point, so
  // Build adds the listener later.
  auto* back = flow_ui::MakeButton(e, "backBtn", frame, "CLOSE", {0.5f, 0}, {400, 70}, {260, 100}, nullptr);
  sw->backBtn = back;

  eng::Text* prizeText = nullptr;
  sw->spinsubPanel = Popup(e, "spinsubPanel", panel, "spinsubtxt", &prizeText, "closeSubSpinPanel",
                           [sw] { sw->closeSubSpinPanel(); });
  sw->spinsubtxt = prizeText;
  eng::Text* takenText = nullptr;
  GameObject* taken =
      Popup(e, "rewardTakenPanel", panel, "rewardTakenText", &takenText, "closeRewardTaken", {});
  takenText->text = "ALREADY WON  已经获得";
  // The handler needs the panel pointer that Popup returns, so Popup got an empty callback and the
  // listener is added now, by path. Renaming the frame or the button would break this lookup.
  taken->transform()
      .Find("frame/closeRewardTaken")
      ->gameObject()
      ->GetComponent<eng::Button>()
      ->onClick.AddListener([taken] { taken->SetActive(false); });
  sw->rewardTakenPanel = taken;

  auto* sound = wheelObj->AddComponent<eng::AudioSource>();
  sound->playOnAwake = false;
  sound->clip = eng::SoundBank::Find("reward");
  sw->rewardsound = sound;
  sw->coinss = h.coinTexts;
  sw->sniperGunsData = sniper;
  sw->saveDataBase = h.saver;
  sw->weaponCustomizeHandler = h.skinScreen;
  sw->menuHandlerRef = h.menu;
  return sw;
}

MyTimeRewardScript* BuildMissionRow(eng::Engine& e, const Hosts& h) {
  // A block: the title, the seven tiles, the countdown and the claim or video control.
  auto* row = Box(e, "freeMission", h.missionRow, h.missionRowAnchor, h.missionRowOffset, {600, 380},
                  {0.10f, 0.14f, 0.12f, 0.9f}, "panel");
  row->raycastTarget = true;
  auto* r = row->gameObject();
  flow_ui::Label(e, "Title", r, "FREE MISSION  免费任务", 36, {0.5f, 1}, {0, -20}, {560, 56})->color = kCream;

  // The tiles must exist when the component is created: it shows their status at once.
  constexpr float kTileSize = 74, kTileStep = 82;
  std::vector<eng::Ref<GameObject>> days;
  for (int d = 0; d < 7; ++d) {
    // The fourth tile is the middle: offsets run from -246 to 246 in steps of 82, which leaves 8
    // between tiles of 74 and ends 283 from the centre of a row 600 wide.
    auto* tile = Box(e, "Days_" + std::to_string(d), r, {0.5f, 1}, {(float(d) - 3) * kTileStep, -90},
                     {kTileSize, kTileSize}, kTile, "rounded");
    auto* t = tile->gameObject();
    flow_ui::Label(e, "day", t, std::to_string(d + 1), 36, {0.5f, 0.5f}, {0, 8}, {kTileSize, 50})->color =
        kCream;
    flow_ui::Label(e, "mission", t, "MISSION", 13, {0.5f, 0}, {0, 8}, {kTileSize, 20})->color = kGold;
    // Made last, so the dark sheet lies over the tile's number and caption.
    Box(e, "cover", t, {0.5f, 0.5f}, {0, 0}, {kTileSize, kTileSize}, {0, 0, 0, 0.65f}, "rounded");
    days.push_back(t);
  }
  auto* text = flow_ui::Label(e, "RemainingTimeText", r, "", 36, {0.5f, 0}, {0, 130}, {560, 56});
  text->color = kGold;
  // This button and the video button below share one position and size, so the two are meant to be
  // visible in turn, not together.
  auto* claim = flow_ui::MakeButton(e, "ClaimButton", r, "CLAIM  领取", {0.5f, 0}, {0, 20}, {320, 100},
                                    nullptr, kGreen);
  auto* holder = e.CreateObject("rewardBtn", r);
  eng::RectOf(holder).Stretch();
  // The check component is given its own object. As the video button is a child of it, hiding the
  // holder hides the button too without changing the button's own active flag.
  holder->AddComponent<RewardbtnCheck>()->rewardBtn = holder;
  auto* video = flow_ui::MakeButton(e, "ClaimVedioAdBtn", holder, "SKIP ▶ VIDEO", {0.5f, 0}, {0, 20},
                                    {320, 100}, nullptr);
  GameObject* adBreak = h.adBreak;
  if (!adBreak) {
    // A host that brings no ad break panel gets one on its canvas; otherwise the host's own is
    // used.
    adBreak = flow_ui::FullPanel(e, "adBreak", h.canvas, kDark, false);
    flow_ui::Label(e, "AdBreakText", adBreak, "Ad break...", 64, {0.5f, 0.5f}, {0, 0}, {900, 120});
  }

  // Created inactive so that every reference is set before its create and enable hooks run.
  auto* host = e.CreateObject("timeReward", h.controller);
  host->SetActive(false);
  auto* tr = host->AddComponent<MyTimeRewardScript>();
  tr->ClaimButton = claim;
  tr->ClaimVedioAdBtn = video;
  tr->RemainingTimeText = text;
  tr->Days = days;
  tr->adBreak = adBreak;
  tr->menuHandler = h.menu;
  tr->levelsHandler = h.levels;
  claim->onClick.AddListener([tr] { tr->ClickOnClaimReward(); });
  video->onClick.AddListener([tr] { tr->ClickOnClaimAd(); });
  // Has to stay after the assignments: a reference set below this line would come too late for the
  // hooks that run here.
  host->SetActive(true);
  return tr;
}

}  // namespace

Built Build(eng::Engine& e, const Hosts& h) {
  // Called for its effect alone, as the result is dropped: the buttons need an event system to
  // receive clicks.
  e.Service<eng::EventSystem>();
  auto& arsenal = e.Service<ArsenalAssets>();
  // Comes before the panels because BuildCalendar reads the purse once for its label; a prize paid
  // in afterwards would be missing from it. Without a saver the step is skipped.
  if (h.saver) rewards::FinishPendingPrize(*h.saver);
  Built b;
  GameObject* wheelPanel = nullptr;
  // The wheel goes first because this call sets wheelPanel, which the calendar needs. Both keep a
  // pointer to the same gun data inside the arsenal service.
  b.wheel = BuildWheel(e, h, &arsenal.sniperGunsData, &wheelPanel);
  b.dailyReward = BuildCalendar(e, h, &arsenal.sniperGunsData, wheelPanel);
  // The wheel's panel closes through the calendar component, as the menu's spin control opens it.
  DailyReward* reward = b.dailyReward;
  b.wheel->backBtn->onClick.AddListener([reward] { reward->closeSpinPanel(); });
  b.timeReward = BuildMissionRow(e, h);
  return b;
}

}  // namespace reward_panels
