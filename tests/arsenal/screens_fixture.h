/*
 * Gives each test a fresh engine on a folder named after the test, so state passes between app
 * runs only through that folder. SetUp clears the folder and calls Launch, which registers the
 * store, then the inventories, then runs Build and one frame. Build points both handlers at the
 * same inventory data, so a gun bought on one screen is in use on the other. Tests act through the
 * handler pointers, then read back visibility, price text and the menu's counters. The raw
 * pointers belong to the current engine, and Launch replaces them.
 */
#pragma once
// The menu's controller object with just what the gun and skin screens touch: the two
// handlers, the inventory saver, a click sound and a menu that records what it was asked.
// Panels are bare objects laid out the way the handlers expect (badges on child 0, price texts
// on child 0 of child 1, skin pictures on child 2). Relaunch() starts a new app run on the same
// data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "arsenal/persistable_so.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "state/progress_store.h"

// The counts run from the creation of this component, so they add up over a whole test, and
// Relaunch starts them again at zero on a new menu.
class RecordingMenu : public eng::Component, public ArsenalMenu {
  ENG_COMPONENT(RecordingMenu)
 public:
  int coinRefreshes = 0;
  int alerts = 0;
  // Keyed by button: a second call for the same button overwrites its target, so the map's size is
  // the number of different buttons set.
  std::map<eng::GameObject*, int> backTargets;

  void Set_Coins() override { ++coinRefreshes; }
  void ShowNotEnoughCoins() override { ++alerts; }
  void SetBackTarget(eng::GameObject& button, int selectedMenu) override {
    backTargets[&button] = selectedMenu;
  }
};

struct ScreensTest : ::testing::Test {
  // Six matches the gun count of each shipped inventory. Indexes 0 to 5 are valid, and a gun with
  // fewer than six skins leaves spare skin entries.
  static constexpr int kEntries = 6;

  std::filesystem::path folder;
  std::unique_ptr<eng::Engine> engine;
  ArsenalAssets* assets = nullptr;
  eng::GameObject* controller = nullptr;
  WeaponsHandler* weapons = nullptr;
  WeaponCustomizeHandler* skins = nullptr;
  RecordingMenu* menu = nullptr;
  PersistableSO* saver = nullptr;

  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("screens_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::SetDataFolder(folder);
    eng::Log::SetEcho(false, false);
    Launch();
  }
  void TearDown() override {
    // Dropped here and not left to the destructor, so that the engine shuts down while log echo is
    // still off.
    engine.reset();
    eng::Log::SetEcho(true, false);
  }

  // A new app run: shipped inventories, the store and files of the data folder.
  void Launch() {
    engine = std::make_unique<eng::Engine>();
    engine->SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
    assets = &engine->SetService(
        std::make_unique<ArsenalAssets>(std::filesystem::path(PRIMEVAL_SOURCE_DIR) / "content"));
    Build();
    Frames(1);  // scene start
  }
  void Relaunch() {
    // Launch's assignment destroys the old engine only after the new one is constructed, so
    // without this reset two would briefly exist at once.
    engine.reset();  // the menu going away saves the inventories
    Launch();
  }
  void Frames(int n) {
    // A fixed step of a sixtieth of a second keeps the tests independent of real time.
    for (int k = 0; k < n; ++k) engine->Frame(1.0 / 60);
  }

  eng::GameObject* Obj(const std::string& name, eng::GameObject* parent, bool active = true) {
    auto* o = engine->CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }
  // A buy control: caption on child 0, price text on child 0 of child 1.
  eng::GameObject* BuyButton(const std::string& name, eng::GameObject* parent) {
    // Creation order sets the child index. Caption must come before Price, because PriceOf reads
    // the text at child 0 of child 1.
    auto* b = Obj(name, parent);
    Obj("Caption", b);
    auto* price = Obj("Price", b);
    Obj("Text", price)->AddComponent<eng::Text>();
    return b;
  }
  eng::Image* Picture(const std::string& name, eng::GameObject* parent) {
    return Obj(name, parent)->AddComponent<eng::Image>();
  }

  void Build() {
    // The scope lasts until Build returns, so all components are added and wired inside it and
    // before Launch runs the first frame.
    eng::Engine::BuildScope scope(*engine);
    controller = engine->CreateObject("GameController");
    controller->AddComponent<eng::AudioSource>()->playOnAwake = false;
    menu = controller->AddComponent<RecordingMenu>();
    saver = controller->AddComponent<PersistableSO>();
    assets->ConfigureSaver(*saver);
    weapons = controller->AddComponent<WeaponsHandler>();
    skins = controller->AddComponent<WeaponCustomizeHandler>();
    // The handlers get addresses inside assets, not copies, so a test sees in assets exactly what
    // a handler wrote.
    weapons->sniperGunsData = skins->sniperGunsData = &assets->sniperGunsData;
    weapons->otherGunsData = skins->otherGunsData = &assets->otherGunsData;
    skins->sniperTextures = &assets->sniperTextures;
    skins->otherGunTextures = &assets->otherGunTextures;

    auto* canvas = Obj("Canvas", nullptr);
    for (int k = 0; k < kEntries; ++k) {
      for (auto* list : {&weapons->sniperGuns, &weapons->otherGuns}) {
        auto* e =
            Obj((list == &weapons->sniperGuns ? "sniperGuns_" : "otherGuns_") + std::to_string(k), canvas);
        // Lock has to be the first child of gun and skin entries alike, since Badge reads child 0
        // of either.
        Obj("Lock", e);
        list->push_back(e);
      }
      for (auto* list : {&skins->sniperGuns, &skins->otherGuns}) {
        auto* e = Obj("skin_" + std::to_string(k), canvas);
        Obj("Lock", e);
        Obj("Caption", e);
        Picture("Picture", e);
        list->push_back(e);
      }
      // Picture lists grow in step with the entries, so index k means gun k in both and index 6
      // has no picture.
      weapons->gunMainSprite.push_back("sniper picture " + std::to_string(k));
      weapons->otherGunSprites.push_back("other picture " + std::to_string(k));
    }
    weapons->gunMain = Picture("gunMain", canvas);
    weapons->gunMainOther = Picture("gunMainOther", canvas);
    weapons->btnNextSniper = Obj("btnNextSniper", canvas);
    weapons->btnNextOtherGun = Obj("btnNextOtherGun", canvas);
    weapons->btnBack = {Obj("btnBack_0", canvas), Obj("btnBack_1", canvas)};
    weapons->btnBuySniperGun = BuyButton("btnBuySniperGun", canvas);
    weapons->btnBuyOtherGun = BuyButton("btnBuyOtherGun", canvas);
    weapons->btnCustomizeSniperGun = Obj("btnCustomizeSniperGun", canvas);
    weapons->btnCustomizeOtherGun = Obj("btnCustomizeOtherGun", canvas);
    skins->gunMainSniper = Picture("gunMainSniper", canvas);
    skins->gunMainOther = Picture("gunMainOther", canvas);
    skins->btnNextSniper = Obj("skinNextSniper", canvas);
    skins->btnNextOtherGun = Obj("skinNextOtherGun", canvas);
    skins->btnBuySniperSkin = BuyButton("btnBuySniperSkin", canvas);
    skins->btnBuyOtherSkin = BuyButton("btnBuyOtherSkin", canvas);
  }

  static bool Shown(const eng::Ref<eng::GameObject>& o) { return o->activeSelf(); }
  static bool Badge(const eng::Ref<eng::GameObject>& entry) {
    return entry->transform().GetChild(0).gameObject()->activeSelf();
  }
  static std::string PriceOf(const eng::Ref<eng::GameObject>& btnBuy) {
    return btnBuy->transform().GetChild(1).GetChild(0).gameObject()->GetComponent<eng::Text>()->text;
  }
};
