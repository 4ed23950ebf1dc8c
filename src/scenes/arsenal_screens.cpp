/*
 * Builds the menu's four gun screens, two for choosing a gun and two for choosing its skin, and
 * wires their controls to the two handlers that run them. BuildArsenalScreens registers the flat
 * pictures, puts the handlers on the controller, points them at the arsenal's data and then builds
 * the screens, sniper side first. One pair of builders serves both sides, with a row of kSides
 * supplying names and menu values. The builders fill the handlers' arrays as they go, so entry k
 * of a list, its stored object and the k in its click callback are the same number.
 */
#include "scenes/arsenal_screens.h"

#include "arsenal/persistable_so.h"
#include "frontend/gun_screen_memory.h"
#include "platform/ui/event_system.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "scenes/flow_ui.h"
#include "scenes/menu_icons.h"
#include "scenes/ui_theme.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec2;

// Selected_Menu values the controls lead to.
constexpr int kLoadingMenu = 4, kLevelSelectionCompaign = 7, kWeaponSelectionSniper = 5,
              kWeaponSelectionOther = 6;
constexpr int kCustomizePanelSniper = 19, kCustomizePanelOtherGun = 20;

constexpr eng::Color kListBack = ui_theme::kPanelLight;
constexpr eng::Color kEntryBack{0.30f, 0.40f, 0.31f, 1};
constexpr eng::Color kLockShade{0.05f, 0.06f, 0.05f, 0.72f};
constexpr eng::Color kCream = ui_theme::kCream;
constexpr eng::Color kAmber = ui_theme::kAmber;
// Fills both the frame around the main picture and the stand camera's background, so the rectangle
// that camera draws shows no edge inside the frame.
constexpr eng::Color kStandBack{0.05f, 0.09f, 0.07f, 1};

// Where the stand stands: far below the menu's world, so that only its own camera sees it.
constexpr eng::Vec3 kStandPosition{0, -300, 0};

constexpr int kPictureWidth = 512, kPictureHeight = 192;

// Makes an image whose offset places its centre, because the pivot is moved to the middle; the
// offsets used below count on that.
eng::Image* Picture(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset,
                    Vec2 size, eng::Color color = {1, 1, 1, 1}) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  eng::RectOf(o).pivot = {0.5f, 0.5f};
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  // Pictures let pointer events pass; List turns this back on for the view behind its entries.
  img->raycastTarget = false;
  return img;
}

eng::Text* Caption(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& text,
                   int size, Vec2 anchor, Vec2 offset, Vec2 box) {
  auto* t = flow_ui::Label(e, name, parent, text, size, anchor, offset, box);
  eng::RectOf(t->gameObject()).pivot = {0.5f, 0.5f};
  t->color = kCream;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// The lock badge of a list entry: child 0 of the entry, a tag beside the picture.
void LockBadge(eng::Engine& e, GameObject* entry, Vec2 offset, Vec2 size) {
  // This has to be the first thing put on an entry. The kit's buttons have no children when their
  // caption is empty, so the badge then becomes child 0.
  auto* lock = Picture(e, "lock", entry, {1, 0.5f}, offset, size, kLockShade);
  lock->sprite = "rounded";
  const float icon = size.y * 0.6f;
  Caption(e, "Text", lock->gameObject(), "LOCKED 锁定", ui_theme::Size(ui_theme::Type::Small), {0.5f, 0.5f},
          {icon * 0.5f, 0}, {size.x - icon, size.y})
      ->color = kAmber;
  menu_icons::Make(e, "lockIcon", lock->gameObject(), menu_icons::Icon::Lock, {0, 0.5f}, {icon * 0.5f + 8, 0},
                   icon, kAmber);
  lock->gameObject()->SetActive(false);
}

// A buy control: its caption (child 0), then the price pill (child 1) whose text is child 0.
GameObject* BuyButton(eng::Engine& e, const MenuKit& kit, const std::string& name, GameObject* parent,
                      std::function<void()> onClick) {
  auto* b = kit.button(name, parent, "BUY  购买", {0.5f, 0}, {240, 120}, {480, 140}, std::move(onClick));
  GameObject* btn = b->gameObject();
  // Child 0 is the caption, moved 90 to the left to make room for the pill, which covers the strip
  // from 185 to 15 short of the right edge.
  eng::RectOf(btn->transform().GetChild(0).gameObject()).anchoredPosition = {-90, 0};
  auto* pill = Picture(e, "price", btn, {1, 0.5f}, {-100, 0}, {170, 90}, {0, 0, 0, 0.35f});
  pill->sprite = "rounded";
  Caption(e, "Text", pill->gameObject(), "0", 40, {0.5f, 0.5f}, {22, 0}, {120, 80})->color = kAmber;
  // The coin comes after the price text, so the text stays child 0 of the pill.
  menu_icons::Make(e, "coinIcon", pill->gameObject(), menu_icons::Icon::Coin, {0, 0.5f}, {30, 0}, 44,
                   ui_theme::kCoin);
  btn->SetActive(false);
  return btn;
}

// The back control of a screen's title bar, named after the handlers' btnBack array.
GameObject* BackControl(GameObject* panel, bool sniper) {
  // The title bar is the panel's child 0 and the back control is taken to be the bar's first
  // child, so this works only for a screen made with a back target that isn't negative.
  GameObject* back = panel->transform().GetChild(0).GetChild(0).gameObject();
  back->name = std::string("btnBack_") + (sniper ? "0" : "1");
  return back;
}

// A vertical list in a masked view; returns the content to put entries on.
GameObject* List(eng::Engine& e, const std::string& name, GameObject* panel, int entries, float step,
                 eng::Ref<eng::ScrollRect>* scrollOut) {
  auto* view = Picture(e, name, panel, {0, 0.5f}, {340, -40}, {560, 640}, kListBack)->gameObject();
  view->GetComponent<eng::Image>()->sprite = "rounded";
  view->GetComponent<eng::Image>()->raycastTarget = true;  // wheel and drag over the gaps
  view->AddComponent<eng::Mask>();
  auto* content = e.CreateObject("Content", view);
  auto& crt = eng::RectOf(content);
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  // A width of 0 means as wide as the view, since the anchors stretch across it. The height is one
  // step per entry plus a margin of 20: 5 entries of 150 give 770, which is 130 more than the view
  // shows at once.
  crt.sizeDelta = {0, step * float(entries) + 20};
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = &crt;
  scroll->horizontal = false;
  scroll->movementType = eng::MovementType::Clamped;
  if (scrollOut) *scrollOut = scroll;
  return content;
}

// The arrows under a list: a click moves one entry, the down arrow held scrolls on while pressed.
void ScrollArrow(eng::Engine& e, const MenuKit& kit, const std::string& name, GameObject* panel,
                 std::function<void()> down, std::function<void()> up, std::function<void(int)> step) {
  // down and up are the press and the release of the lower arrow, not directions; the direction is
  // the sign given to step, -1 towards the first entry and 1 towards the last.
  auto* upArrow = kit.button(name + "Up", panel, "", {0, 0}, {210, 95}, {240, 100}, [step] { step(-1); });
  auto* arrow = kit.button(name, panel, "", {0, 0}, {470, 95}, {240, 100}, [step] { step(1); });
  for (auto [b, turn] : {std::pair{upArrow, 90.0f}, std::pair{arrow, -90.0f}})
    menu_icons::Make(e, "Icon", b->gameObject(), menu_icons::Icon::Next, {0.5f, 0.5f}, {0, 0}, 64,
                     ui_theme::kAmberDark)
        ->transform()
        .localRotation = eng::Euler(0, 0, turn);
  // The trigger works beside the button's own click, so a short tap on this arrow runs down(),
  // up() and step(1), while the upper arrow only steps.
  auto* trigger = arrow->gameObject()->AddComponent<eng::EventTrigger>();
  trigger->onPointerDown.AddListener([down](eng::PointerEventData&) { down(); });
  trigger->onPointerUp.AddListener([up](eng::PointerEventData&) { up(); });
}

// The large picture on the right; the stand's camera draws the 3-D gun over it.
eng::Image* MainPicture(eng::Engine& e, const std::string& name, GameObject* panel) {
  // The frame leaves a border of 40 at the sides and 30 above and below. With the aspect kept, a
  // registered picture of 512 by 192 fills the width of 1100 and comes out 412.5 high.
  auto* frame = Picture(e, name + "Frame", panel, {0.5f, 0.5f}, {300, 60}, {1180, 620}, kStandBack);
  frame->sprite = "rounded";
  auto* img = Picture(e, name, frame->gameObject(), {0.5f, 0.5f}, {0, 0}, {1100, 560});
  img->preserveAspect = true;
  return img;
}

struct SideLook {
  Armoury side;
  const char* panel;
  const char* title;
  const char* otherTab;  // caption of the tab to the other selection screen
  // Selected_Menu values: this side's gun screen, the other side's gun screen, and this side's
  // skin screen. The skin screen uses self as its back target.
  int self, other, customize;
  const char* entries;  // list entry names
  const char* scroll;
  const char* arrow;
};
// Index 0 is the sniper side and 1 the other guns. The screens are built in this order, and that
// gives each btnBack array the same numbering.
constexpr SideLook kSides[2] = {
    {Armoury::Sniper, "weaponSelectionSniper", "SNIPER RIFLES  狙击步枪", "GUNS  枪械",
     kWeaponSelectionSniper, kWeaponSelectionOther, kCustomizePanelSniper, "sniperGuns", "scrollRectSniper",
     "scrollArrowSniper"},
    {Armoury::Other, "weaponSelectionOther", "GUNS  枪械", "RIFLES  狙击步枪", kWeaponSelectionOther,
     kWeaponSelectionSniper, kCustomizePanelOtherGun, "otherGuns", "scrollRectOtherGun", "scrollArrowOther"},
};

// Builds one gun screen and stores its parts in the side's own fields of w. textures.weapons has
// to run parallel to data.weaponData, and each gun needs a first skin with a texture, because the
// entry's sprite name is read from there.
GameObject* BuildSelection(eng::Engine& e, const MenuKit& kit, WeaponsHandler* w, const SideLook& look,
                           WeaponsData& data, const WeaponsTexture& textures) {
  bool sniper = look.side == Armoury::Sniper;
  // The back control leads to the mode's level list; Set_BackBtn_Status points it there.
  GameObject* panel = kit.screen(look.panel, look.title, kLevelSelectionCompaign);
  w->btnBack.push_back(BackControl(panel, sniper));
  kit.menuButton(std::string("tab_") + look.panel, panel, look.otherTab, look.other, {0, 1}, {340, -205},
                 {560, 100});

  constexpr float kStep = 150;
  int count = int(data.weaponData.size());
  eng::Ref<eng::ScrollRect>& scroll = sniper ? w->scrollRectSniper : w->scrollRectOtherGun;
  GameObject* content = List(e, look.scroll, panel, count, kStep, &scroll);
  auto& entries = sniper ? w->sniperGuns : w->otherGuns;
  auto& sprites = sniper ? w->gunMainSprite : w->otherGunSprites;
  Armoury side = look.side;
  for (int k = 0; k < count; ++k) {
    // The offset is a margin of 20, then k steps, then half the height of 130: entry 0 sits at -85
    // and entry 1 at -235, with a gap of 20 between them. The callback copies side and k, so each
    // button keeps its own number.
    auto* b =
        kit.button(std::string(look.entries) + "_" + std::to_string(k), content, "", {0.5f, 1},
                   {0, -20 - kStep * float(k) - 65}, {520, 130}, [w, side, k] { w->Select_Gun(side, k); });
    GameObject* entry = b->gameObject();
    entry->GetComponent<eng::Image>()->color = kEntryBack;
    LockBadge(e, entry, {-125, -30}, {220, 46});
    const std::string& sprite = eng::At(eng::At(textures.weapons, k).skins, 0).texture->name;
    Picture(e, "picture", entry, {0, 0.5f}, {140, 0}, {240, 90})->sprite = sprite;
    Caption(e, "name", entry, data.weaponData[std::size_t(k)].name, 34, {1, 0.5f}, {-125, 22}, {230, 56});
    entries.push_back(entry);
    sprites.push_back(sprite);
  }
  Caption(e, "ownGunNote", panel, kOwnGunNote, 36, {0.5f, 0}, {300, 240}, {1180, 60})
      ->gameObject()
      ->SetActive(false);
  ScrollArrow(
      e, kit, look.arrow, panel, [w, side] { w->Scroll_Down(side); }, [w, side] { w->Scroll_Up(side); },
      [w, side](int entries) { w->Step_List(side, entries); });

  (sniper ? w->gunMain : w->gunMainOther) = MainPicture(e, sniper ? "gunMain" : "gunMainOther", panel);
  (sniper ? w->btnBuySniperGun : w->btnBuyOtherGun) =
      BuyButton(e, kit, sniper ? "btnBuySniperGun" : "btnBuyOtherGun", panel, [w, side] { w->Buy(side); });
  auto* customize = kit.menuButton(sniper ? "btnCustomizeSniperGun" : "btnCustomizeOtherGun", panel,
                                   "SKINS  皮肤", look.customize, {0.5f, 0}, {240, 120}, {440, 140});
  (sniper ? w->btnCustomizeSniperGun : w->btnCustomizeOtherGun) = customize->gameObject();
  auto* next = kit.menuButton(sniper ? "btnNextSniper" : "btnNextOtherGun", panel, "HUNT  出发", kLoadingMenu,
                              {1, 0}, {-230, 120}, {400, 140});
  (sniper ? w->btnNextSniper : w->btnNextOtherGun) = next->gameObject();
  // Added to the click that already takes the menu onwards, so leaving for the hunt from this
  // screen also calls RememberHuntGun.
  next->onClick.AddListener([] { gun_screens::RememberHuntGun(); });
  return panel;
}

// The skin screens' objects carry names of their own (sniperSkins_2, btnNextSniperSkin), so
// that each one can be found alone beside the selection screens' namesakes.
GameObject* BuildCustomize(eng::Engine& e, const MenuKit& kit, WeaponCustomizeHandler* c,
                           const SideLook& look, const WeaponsData& data) {
  bool sniper = look.side == Armoury::Sniper;
  GameObject* panel = kit.screen(sniper ? "customizePanelSniper" : "customizePanelOtherGun",
                                 sniper ? "RIFLE SKINS  步枪皮肤" : "GUN SKINS  枪械皮肤", look.self);
  c->btnBack.push_back(panel->transform().GetChild(0).GetChild(0).gameObject());

  // As many entries as the gun with the most skins; a gun with fewer hides the rest.
  std::size_t most = 0;
  // For guns with 3, 5 and 4 skins this gives 5, so the list has five entries whichever gun is
  // chosen. With no guns it stays 0 and the list is empty.
  for (const auto& g : data.weaponData) most = std::max(most, g.skins.size());
  constexpr float kStep = 120;
  GameObject* content =
      List(e, sniper ? "skinListSniper" : "skinListOther", panel, int(most), kStep, nullptr);
  auto& entries = sniper ? c->sniperGuns : c->otherGuns;
  Armoury side = look.side;
  for (std::size_t k = 0; k < most; ++k) {
    int skin = int(k);
    auto* b = kit.button(std::string(sniper ? "sniperSkins" : "otherSkins") + "_" + std::to_string(k),
                         content, "", {0.5f, 1}, {0, -20 - kStep * float(k) - 50}, {520, 100},
                         [c, side, skin] { c->Select_Skin(side, skin); });
    GameObject* entry = b->gameObject();
    entry->GetComponent<eng::Image>()->color = kEntryBack;
    LockBadge(e, entry, {-95, 0}, {170, 46});
    Caption(e, "number", entry, std::to_string(k + 1), 34, {0, 0.5f}, {40, 0}, {50, 60});
    // No sprite is set here, since an entry stands for a skin number of whichever gun is chosen
    // and not for one fixed picture.
    Picture(e, "picture", entry, {0.5f, 0.5f}, {-50, 0}, {250, 90});
    entries.push_back(entry);
  }

  (sniper ? c->gunMainSniper : c->gunMainOther) =
      MainPicture(e, sniper ? "gunMainSniper" : "gunMainOtherSkin", panel);
  (sniper ? c->btnBuySniperSkin : c->btnBuyOtherSkin) = BuyButton(
      e, kit, sniper ? "btnBuySniperSkin" : "btnBuyOtherSkin", panel, [c, side] { c->Buy_Skin(side); });
  auto* next = kit.menuButton(sniper ? "btnNextSniperSkin" : "btnNextOtherGunSkin", panel, "HUNT  出发",
                              kLoadingMenu, {1, 0}, {-230, 120}, {400, 140});
  (sniper ? c->btnNextSniper : c->btnNextOtherGun) = next->gameObject();
  return panel;
}

// Sets up a small 3-D scene with a camera of its own. The gun is the turntable's child and the
// disc is not, so turning the turntable moves the gun alone.
GunStand* BuildStand(eng::Engine& e) {
  auto* standObj = e.CreateObject("gunStand");
  standObj->transform().localPosition = kStandPosition;
  auto* stand = standObj->AddComponent<GunStand>();
  auto* base = e.CreateObject("standBase", standObj);
  base->transform().localPosition = {0, -0.16f, 0};
  base->transform().localScale = {0.75f, 0.03f, 0.75f};
  auto* baseModel = base->AddComponent<eng::ModelRenderer>();
  baseModel->model = "cylinder";
  baseModel->color = {0.35f, 0.30f, 0.22f, 1};
  baseModel->castShadow = false;
  auto* turner = e.CreateObject("turntable", standObj);
  auto* gun = e.CreateObject("gunModel", turner);
  auto* model = gun->AddComponent<eng::ModelRenderer>();
  model->castShadow = false;
  stand->gunModel = model;

  auto* camObj = e.CreateObject("standCamera");
  // The camera isn't a child of the stand, so the stand's position is added by hand. It is 0.06 up
  // and 1.2 back, and a tilt of 3 degrees drops about 0.063 over that distance, which aims it
  // almost exactly at the stand's origin.
  camObj->transform().localPosition = kStandPosition + eng::Vec3(0, 0.06f, -1.2f);
  camObj->transform().localRotation = eng::Euler(3, 0, 0);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->overUi = true;
  cam->overUiSortingOrder = 9;  // over the menu's panels, under its popup canvas (10) and adverts
  cam->depth = 10;
  cam->fieldOfView = 32;
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 8;
  cam->backgroundColor = kStandBack;
  cam->SetEnabled(false);  // until a screen with a picture is up
  stand->standCamera = cam;
  return stand;
}

}  // namespace

// Sprites are keyed by texture name, the same name the gun entries use. A skin without a texture
// is passed over, and a name already present is left as it is, so skins that share a texture don't
// make the pixels twice.
void RegisterGunSprites(const ArsenalAssets& arsenal) {
  for (const WeaponsTexture* t : {&arsenal.sniperTextures, &arsenal.otherGunTextures})
    for (const auto& gun : t->weapons)
      for (const auto& skin : gun.skins)
        if (skin.texture && !eng::SpriteImages::Find(skin.texture->name))
          eng::SpriteImages::Set(skin.texture->name, kPictureWidth, kPictureHeight,
                                 skin.texture->Pixels(kPictureWidth, kPictureHeight));
}

// The handlers keep pointers into arsenal as well as the saver pointer, so both have to outlive
// the controller's handlers.
ArsenalScreens BuildArsenalScreens(eng::Engine& e, GameObject* controller, ArsenalAssets& arsenal,
                                   PersistableSO* saver, const MenuKit& kit, bool withStand) {
  // Comes first so that the names given to the entries' pictures already have an image behind
  // them.
  RegisterGunSprites(arsenal);
  ArsenalScreens out;
  auto* w = out.weaponsHandler = controller->AddComponent<WeaponsHandler>();
  auto* c = out.weaponCustomizeHandler = controller->AddComponent<WeaponCustomizeHandler>();
  w->sniperGunsData = c->sniperGunsData = &arsenal.sniperGunsData;
  w->otherGunsData = c->otherGunsData = &arsenal.otherGunsData;
  c->sniperTextures = &arsenal.sniperTextures;
  c->otherGunTextures = &arsenal.otherGunTextures;
  w->saveDataBase = c->saveDataBase = saver;

  out.weaponSelectionSniper =
      BuildSelection(e, kit, w, kSides[0], arsenal.sniperGunsData, arsenal.sniperTextures);
  out.weaponSelectionOther =
      BuildSelection(e, kit, w, kSides[1], arsenal.otherGunsData, arsenal.otherGunTextures);
  out.customizePanelSniper = BuildCustomize(e, kit, c, kSides[0], arsenal.sniperGunsData);
  out.customizePanelOtherGun = BuildCustomize(e, kit, c, kSides[1], arsenal.otherGunsData);

  if (withStand) {
    out.gunStand = BuildStand(e);
    // This has to follow the four builders, because it reads the main pictures they stored. The
    // order is gun screens first and then skin screens, the sniper side leading in each pair.
    out.gunStand->pictures = {
        &eng::RectOf(w->gunMain->gameObject()), &eng::RectOf(w->gunMainOther->gameObject()),
        &eng::RectOf(c->gunMainSniper->gameObject()), &eng::RectOf(c->gunMainOther->gameObject())};
    w->gunStand = c->gunStand = out.gunStand;
  }
  return out;
}

}  // namespace game
