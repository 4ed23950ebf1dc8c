// The gameplay scene builder: world and navigation mesh, heads-up display, the two player
// controllers with their gun holders, the jeep, and every level of every mode.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "arsenal/arsenal_assets.h"
#include "arsenal/worn_skin.h"
#include "art/art.h"
#include "controls/bindings_page.h"
#include "controls/controls_overlay.h"
#include "controls/level_hold.h"
#include "controls/player_controls.h"
#include "controls/tutorial_hints.h"
#include "creatures/clear_cam_rotate.h"
#include "creatures/clear_environ.h"
#include "creatures/offsetmove.h"
#include "gameplay/combine_escape_count.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "gameplay/sound_captions.h"
#include "gameplay/timer.h"
#include "gameplay/trigger_game_over.h"
#include "platform/animation/tween_attention.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/scope_overlay.h"
#include "platform/visual/terrain_visual.h"
#include "platform/visual/vegetation_group.h"
#include "scenes/bindings_page_ui.h"
#include "scenes/briefing_scene.h"
#include "scenes/bullet_time_setup.h"
#include "scenes/creature_templates.h"
#include "scenes/environment.h"
#include "scenes/flow_ui.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/gun_templates.h"
#include "scenes/hud_extras.h"
#include "scenes/hud_layout.h"
#include "scenes/hud_theme.h"
#include "scenes/jeep_template.h"
#include "scenes/level_content.h"
#include "scenes/services_scene.h"
#include "scenes/shot_feedback_setup.h"
#include "scenes/sound_switches.h"
#include "services/ads_manager.h"
#include "state/accessibility.h"
#include "state/game_modes.h"
#include "weapons/damage_manager.h"
#include "weapons/game_layers.h"
#include "weapons/gun1.h"
#include "weapons/mouse_look1.h"
#include "weapons/player_health_bar.h"
#include "weapons/player_movement.h"
#include "weapons/weapon_switching.h"

namespace gameplay_scene {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Array elements are named after their field and index.
std::string Indexed(const char* field, int i) { return std::string(field) + "_" + std::to_string(i); }

// Level uses this to decide whether to read the definition's jeep block. It reads that block
// without a check, so a definition for either of these two modes must carry one.
bool JeepMode(Mode m) { return m == Mode::Safari || m == Mode::SafariEscape; }

// The seat's starting angle of each Safari Escape level.
std::vector<float> SeatYaws(const content::LevelSet& set) {
  // The list holds one angle per level number, so level lv sits at index lv - 1. The zero pushed
  // for a missing level keeps the later ones in step: with level 2 of 3 missing, the result is
  // {yaw1, 0, yaw3}.
  std::vector<float> out;
  for (int lv = 1; lv <= Info(Mode::SafariEscape).levelCount; ++lv)
    if (const content::LevelDef* d = set.Find(Mode::SafariEscape, lv))
      out.push_back(d->jeep->seatYaw);
    else
      out.push_back(0);  // left out by a broken file: never played
  return out;
}

// Builds one gameplay scene step by step, with its fields as the hand-over between steps: a step
// stores the objects it made, and later steps wire them into scripts. The pointers start as null,
// so a step that moves ahead of the one filling its fields would pass on nulls. The builder lives
// just as long as the build, which is why button handlers capture engine references and not the
// builder.
struct Builder {
  // The scene name and the settings are kept as references, not copied, so both must outlive the
  // builder.
  Builder(eng::Engine& engine, const std::string& scene, const environment::Settings& settings)
      : e(engine), sceneName(scene), env(settings) {}
  eng::Engine& e;
  const std::string& sceneName;
  const environment::Settings& env;
  GameManagerScript* gm = nullptr;
  SettingsHandler* switches = nullptr;  // the pause panel's sound switches
  LevelManager* lm = nullptr;
  GameObject* sniper = nullptr;
  GameObject* walker = nullptr;
  // Filled by Jeep and read by CreatureRefs and Level, so the jeep has to be built before the
  // levels are.
  jeep_template::JeepParts jeep;
  // Controller copies this pointer into the references of its guns, so it must be set before
  // Players runs.
  BulletTimeController* bulletTime = nullptr;
  RandomAnimalManager* roaming = nullptr;
  // Stays null outside the savannah scene, and Briefing passes it on as it is.
  EnviroReposition* enviroTiles = nullptr;
  GameObject* hudCanvas = nullptr;
  // The root of everything the briefing's start switches on.
  GameObject* gameplayRoot = nullptr;
  GameObject* environmnet = nullptr;
  std::array<GameObject*, 6> vegetation{};
  GameObject* rocks = nullptr;
  GameObject* bottomBar = nullptr;
  // Made just for the savannah scene; in the others it stays null.
  GameObject* chaser = nullptr;
  eng::Text* killCount = nullptr;
  GameObject* targetedText = nullptr;
  GameObject* aiKilledObject = nullptr;
  eng::Text* aiKilledText = nullptr;
  GameObject* btnZoom = nullptr;
  GameObject* topBar = nullptr;
  GameObject* crossHair = nullptr;
  GameObject* crossHairZoom = nullptr;
  ShotHud* shotHud = nullptr;
  eng::Slider* zoomSlider = nullptr;
  std::optional<Mode> playedMode_;  // the level the scene is built for
  // Levels count from 1, so 0 matches none of them until Levels has read the real number.
  int playedLevel_ = 0;
  GameObject* lookArea = nullptr;
  // Filled by Hint in call order and read back by position in Controls: 0 is fire, 1 is run, 2 is
  // move.
  std::vector<eng::Ref<eng::RectTransform>> hintLabels;

  Vec3 Ground(const Vec3& p) const { return environment::OnGround(env, p); }

  GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    auto* o = e.CreateObject(name, parent);
    if (!active) o->SetActive(false);
    return o;
  }
  // The pose's position goes through Ground before it is used, so the object may end up at another
  // height than the one written in the level data. Position and rotation are set after parenting,
  // through the setters and not as local values.
  GameObject* At(const std::string& name, GameObject* parent, const content::Pose& pose, bool active = true) {
    auto* o = Obj(name, parent, active);
    o->transform().SetPosition(Ground(pose.position));
    o->transform().SetRotation(eng::Euler(pose.rotation));
    return o;
  }
  // The points become children named point_0, point_1 and so on, in the order of travel. An empty
  // list gives an object without children, which Levels uses to hold the place of a missing level.
  GameObject* Route(const std::string& name, GameObject* parent, const std::vector<Vec3>& points) {
    auto* r = Obj(name, parent);
    for (std::size_t k = 0; k < points.size(); ++k)
      Obj("point_" + std::to_string(k), r)->transform().SetPosition(Ground(points[k]));
    return r;
  }

  // ---------------------------------------------------------------- world
  void World() {
    art::RegisterArt();
    auto* sun = Obj("Directional Light");
    auto* light = sun->AddComponent<eng::Light>();
    auto* settings = Obj("RenderSettings")->AddComponent<eng::RenderSettings>();
    eng::ApplyEnvironment(sceneName, *settings, light);

    const float half = environment::kTerrainSize * 0.5f;
    const int res = environment::kTerrainResolution;
    // One height grid feeds the drawn terrain, its collider and the navigation mesh. Changing the
    // heights for one of them alone would leave feet, shots or walking creatures off the visible
    // ground.
    std::vector<float> heights = environment::HeightGrid(env);
    auto* terrain = Obj("Terrain");
    // Moving the terrain back by half its side puts world zero in the middle. The tree circle, the
    // rocks and the stream are all placed around that point.
    terrain->transform().SetPosition({-half, 0, -half});
    auto* tv = terrain->AddComponent<eng::TerrainVisual>();
    tv->width = tv->depth = res;
    tv->cellSize = environment::kCell;
    tv->heights = heights;
    tv->environment = sceneName;
    tv->version = 1;
    terrain->AddComponent<eng::TerrainCollider>()->SetHeights(res, res, environment::kCell, heights);

    // The navigation mesh over the whole ground (kept in the data folder after the first bake).
    eng::NavBakeSettings nav = environment::GroundNavSettings();
    nav.useCache = true;
    auto report = e.Service<eng::NavMeshSystem>().Bake(environment::GroundNavSource(heights), nav);
    // A failed bake is logged and the build goes on, so the scene still opens, but without a fresh
    // mesh for whatever walks on it.
    if (!report.ok) eng::Log::Error("gameplay scene " + sceneName + ": navigation mesh: " + report.error);

    // Vegetation groups the briefing switches per level, and the rocks.
    const auto& look = eng::GetEnvironment(sceneName);
    const char* groups[] = {"pine01",
                            "jungle_snow_Con_Trees",
                            "jungle_snow_Trees",
                            "jungle_snow_Trees_1",
                            "jungle_snow_Trees_2",
                            "jungle_snow_Trees_3"};
    environmnet = Obj("environmnet");
    // The plant kinds are joined into one comma-separated string, so "pine" and "birch" become
    // "pine,birch". An environment that lists no plants falls back to pine, so the groups never
    // get an empty list.
    std::string plants;
    for (auto& p : look.plants) plants += (plants.empty() ? "" : ",") + p;
    if (plants.empty()) plants = "pine";
    for (int g = 0; g < 6; ++g) {
      auto* o = Obj(groups[g], environmnet);
      vegetation[std::size_t(g)] = o;
      // The six groups stand 60 degrees apart on a circle of radius 70 around the centre. Group 0
      // is at x 0, z 70, and group 1 is at about x 60.6, z 35.
      float angle = float(g) * 60.0f;
      o->transform().SetPosition({std::sin(glm::radians(angle)) * 70, 0, std::cos(glm::radians(angle)) * 70});
      auto* veg = o->AddComponent<eng::VegetationGroup>();
      veg->kinds = plants;
      // The division is between whole numbers if the setting is one, so 25 trees give 12 in a
      // group. The number applies to a single group, and the total on show depends on how many
      // groups are switched on.
      veg->count = env.trees / 2;
      veg->areaSize = {110, 0, 110};
      veg->clearRadius = 20;
      // Multiplying by ten leaves room for the group number, so groups differ within a scene and
      // between scenes with different seeds: seed 3 gives 30 to 35, seed 4 gives 40 to 45.
      veg->seed = env.seed * 10 + g;
      veg->tint = look.plantTint;
    }
    // The member keeps the object, which Briefing later lists for hiding on low-end devices. The
    // local variable of the same name below is the vegetation component, hence the explicit this.
    this->rocks = Obj("rocks", environmnet);
    auto* rocks = this->rocks->AddComponent<eng::VegetationGroup>();
    rocks->kinds = "rock";
    rocks->count = env.rocks;
    rocks->areaSize = {240, 0, 240};
    rocks->clearRadius = 30;
    rocks->seed = env.seed;

    // A stream along the western edge; its water drifts with the game clock.
    auto* stream = Obj("stream", environmnet);
    stream->transform().SetPosition(Ground({-112, 0.05f, 0}));
    stream->transform().localScale = {10, 1, 220};
    stream->AddComponent<eng::ModelRenderer>()->model = "water";
    auto* drift = stream->AddComponent<offsetmove>();
    drift->move = offsetmove::Move::y;
    drift->scrollSpeed = 0.05f;
  }

  // ---------------------------------------------------------------- heads-up display
  eng::GameObject* Hint(const char* name, GameObject* parent, const char* text, Vec2 anchor, Vec2 offset,
                        eng::Ref<eng::Canvas>& field) {
    auto* o = Obj(name, parent);
    eng::RectOf(o).Stretch();
    auto* c = o->AddComponent<eng::Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 3;
    // The hint is hidden by disabling its canvas while its object stays active. The caller's field
    // receives that canvas, so showing the hint means enabling it, not activating an object.
    c->SetEnabled(false);
    hintLabels.push_back(
        &eng::RectOf(flow_ui::Label(e, "Text", o, text, 40, anchor, offset, {600, 80})->gameObject()));
    field = c;
    return o;
  }

  GameObject* ImageAt(const char* name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                      eng::Color color, bool active = true) {
    auto* o = Obj(name, parent, active);
    eng::RectOf(o).Place(anchor, offset, size);
    o->AddComponent<eng::Image>()->color = color;
    return o;
  }

  // A caption across an on-screen control; it takes no clicks of its own.
  void ButtonLabel(GameObject* control, const char* caption) {
    // The label takes the control's size at the moment of the call, so the control must already
    // have been placed.
    flow_ui::Label(e, "Label", control, caption, 34, {0.5f, 0.5f}, {0, 0}, eng::RectOf(control).sizeDelta);
  }

  // Needs the game manager, the level manager and the gameplay root, and fills the manager's
  // references as it goes. Controls and Players read the controls made here, so they have to run
  // afterwards.
  void Hud() {
    auto* canvas = flow_ui::MakeCanvas(e, "gameplayCanvas", 0);
    canvas->transform().SetParent(&gameplayRoot->transform(), false);
    gm->gameplayCanvas = canvas;
    hudCanvas = canvas;
    // Dragging anywhere else turns the view.
    auto* look = flow_ui::Group(e, "lookArea", canvas);
    look->AddComponent<eng::Image>()->color = eng::colors::kClear;
    look->AddComponent<eng::TouchLookArea>();
    lookArea = look;

    HudTopBar(canvas);
    HudCentre(canvas);
    HudControls(canvas);
    // Runs once the bars, the centre and the controls exist, and before the hints and the
    // objective line are added, so those are not yet on the canvas when it gets to work.
    hud_theme::Dress(e, canvas);
    // Keep these three calls in this order: Controls picks the hint labels by index, and swapping
    // two calls would put one action's text on another's hint.
    Hint("tapToFire", canvas, "TAP TO FIRE", {1, 0}, {-200, 330}, gm->tapToFire);
    Hint("tapToRun", canvas, "TAP TO RUN", {1, 0}, {-200, 560}, gm->tapToRun);
    Hint("dragToMove", canvas, "DRAG TO MOVE", {0, 0}, {260, 460}, gm->dragToMove);
    hud_extras::BuildObjectiveLine(e, canvas);

    // Overlays outside the gameplay canvas.
    HudOverlays();
    PausePanel();
    AdBreak();
    gm->all_SceneObjects = {canvas};
  }

  // Health, countdown, kills, the rival's kills and the pause button.
  void HudTopBar(GameObject* canvas) {
    topBar = flow_ui::Group(e, "topBar", canvas);
    // Health and kills beside the top bar: the scope hides the bar, and a scoped player must
    // still see both.
    const auto& hp = hud_layout::kHealthBar;
    auto* health =
        ImageAt("healthBar", canvas, hp.anchor, hp.offset, hp.size, accessibility::PlayerHealthColour());
    // A filled image can be drawn in part, which lets the health script show the remaining share
    // without resizing the bar.
    health->GetComponent<eng::Image>()->type = eng::ImageType::Filled;
    health->AddComponent<PlayerHealthBar>()->bar = health->GetComponent<eng::Image>();
    gm->healthBar = health;
    // Beside the top bar, not in it: the scope hides the top bar, and the countdown must go on
    // counting under the scope (only hiding the bar itself, as the guided level does, stops it).
    auto* timerBar = ImageAt("timerBar", canvas, {0.5f, 1}, {0, -30}, {260, 70}, {0, 0, 0, 0.45f});
    auto* timerText = timerBar->AddComponent<eng::Text>();
    timerText->fontSize = 48;
    timerText->alignment = eng::TextAnchor::MiddleCenter;
    auto* timer = timerBar->AddComponent<Timer>();
    timer->minutes = 5;  // as built; the level set-up (or the mission) sets the real countdown
    gm->timerBar = timerBar;

    auto* remaining = ImageAt("dinoRemainingPanel", canvas, {1, 1}, {-200, -30}, {260, 70}, {0, 0, 0, 0.45f});
    gm->dinoRemainingPanel = remaining;
    killCount = flow_ui::Label(e, "killCount", remaining, "0", 44, {0, 0.5f}, {20, 0}, {100, 60});
    // The total has a group of its own inside the panel, so a level can hide it and leave the kill
    // count in view. Level gives the group and the total's text to the level's script separately.
    targetedText = Obj("TargetedText", remaining);
    eng::RectOf(targetedText).Stretch();
    lm->totalDinos = flow_ui::Label(e, "totalDinos", targetedText, "/ 0", 44, {1, 0.5f}, {-20, 0}, {130, 60});
    // Starts switched off; the level's script gets both the panel and its number, for levels that
    // have a rival.
    aiKilledObject =
        ImageAt("AIKilledDinosObject", topBar, {1, 1}, {-200, -110}, {260, 60}, {0.3f, 0, 0, 0.5f}, false);
    flow_ui::Label(e, "rivalLabel", aiKilledObject, "AI", 32, {0, 0.5f}, {20, 0}, {80, 50});
    aiKilledText =
        flow_ui::Label(e, "AIKilledDinosText", aiKilledObject, "0", 40, {1, 0.5f}, {-20, 0}, {100, 50});

    auto* pause = flow_ui::MakeButton(e, "btnpause", topBar, "II", {1, 1}, {-40, -30}, {80, 80}, nullptr);
    // The handler holds a checked reference instead of the raw pointer, so a press after the
    // manager is gone does nothing. The pause panel's buttons follow the same pattern.
    pause->onClick.AddListener([gmRef = eng::Ref<GameManagerScript>(gm)] {
      if (gmRef) gmRef->Pause();
    });
    gm->btnpause = pause->gameObject();
  }

  void HudCentre(GameObject* canvas) {
    // Captions of the creatures' voices (a setting): low in the middle, over the scope too.
    auto* captionPanel =
        ImageAt("soundCaption", canvas, {0.5f, 0}, {0, 330}, {980, 72}, {0, 0, 0, 0.6f}, false);
    // The script sits on the canvas and not on the caption panel, because the panel starts
    // switched off and a script on it would be off as well.
    auto* captions = canvas->AddComponent<SoundCaptions>();
    captions->panel = captionPanel;
    captions->caption =
        flow_ui::Label(e, "captionText", captionPanel, "", 40, {0.5f, 0.5f}, {0, 0}, {960, 64});
    captions->caption->alignment = eng::TextAnchor::MiddleCenter;

    crossHair = ImageAt("crossHair", canvas, {0.5f, 0.5f}, {0, 0}, {40, 40}, {1, 1, 1, 0.8f});
    crossHair->GetComponent<eng::Image>()->sprite = "ring";
    crossHairZoom = flow_ui::Group(e, "crossHairZoom", canvas, false);
    crossHairZoom->AddComponent<eng::ScopeOverlay>();
  }

  void HudControls(GameObject* canvas) {
    // The controls along the bottom: an offer at the start hides them with this canvas.
    bottomBar = flow_ui::Group(e, "bottomBar", canvas);
    bottomBar->AddComponent<eng::Canvas>();
    auto* fire = ImageAt("btnFire", bottomBar, {1, 0}, {-160, 160}, {220, 220}, {0.85f, 0.2f, 0.15f, 0.8f});
    eng::AddFireButton(fire);
    gm->btnFire = fire;
    ButtonLabel(fire, "FIRE");
    btnZoom = ImageAt("btnZoom", bottomBar, {1, 0}, {-380, 120}, {150, 150}, {0.2f, 0.5f, 0.85f, 0.8f});
    eng::AddScopeButton(btnZoom);
    ButtonLabel(btnZoom, "SCOPE");
    shotHud = shot_feedback::BuildHud(e, canvas, bottomBar);
    // The slider hangs on the main canvas and not on the bottom bar, so hiding the bar's canvas
    // does not take it along. It starts off, and the guns of both players receive the same slider.
    auto* sliderObj = ImageAt("mainSlider", canvas, {1, 0.5f}, {-60, 0}, {40, 400}, {0, 0, 0, 0.4f});
    zoomSlider = sliderObj->AddComponent<eng::Slider>();
    zoomSlider->direction = eng::SliderDirection::BottomToTop;
    // The range is in fields of view, so the bottom end is the narrowest view and the strongest
    // zoom, and moving up widens the view.
    zoomSlider->minValue = guns::kScopeMinFieldOfView;
    zoomSlider->maxValue = guns::kScopeMaxFieldOfView;
    sliderObj->SetActive(false);

    auto* run = ImageAt("btnRun", bottomBar, {1, 0}, {-160, 400}, {150, 150}, {0.3f, 0.7f, 0.3f, 0.8f});
    eng::AddRunButton(run);
    // With automatic play off, the button keeps still until something starts the pulse; the
    // joystick is set up in the same way.
    run->AddComponent<eng::PulseTween>()->autoPlay = false;
    gm->btnRun = run;
    ButtonLabel(run, "RUN");
    auto* stick = ImageAt("btnJoyStick", bottomBar, {0, 0}, {220, 220}, {300, 300}, {1, 1, 1, 0.25f});
    stick->AddComponent<eng::Joystick>()->radius = 150;
    stick->AddComponent<eng::PulseTween>()->autoPlay = false;
    gm->btnJoyStick = stick;
    gm->non_SniperControllers = {stick, run};
  }

  // The pain flash, the attack warning and the level-complete message.
  void HudOverlays() {
    // The sorting orders stack the canvases: gameplay 0, hints 3, pain 5, message 6, pause 10, ad
    // break 20, controls overlay 30. A new canvas needs a number that fits this order, or it will
    // cover a panel that should be usable.
    auto* pain = flow_ui::MakeCanvas(e, "PainUI", 5);
    // The flash fills the screen above the gameplay canvas. If its image took part in hit tests,
    // it would swallow presses meant for the fire button and the joystick while it shows.
    flow_ui::FullPanel(e, "painImage", pain, {0.6f, 0, 0, 0.35f})->GetComponent<eng::Image>()->raycastTarget =
        false;
    pain->SetActive(false);
    gm->PainUI = pain;
    hud_extras::BuildAttackWarning(e, gameplayRoot);

    auto* msg = flow_ui::MakeCanvas(e, "compMssg", 6);
    hud_extras::Backing(e, msg, {0, 0}, {1000, 180});
    flow_ui::Label(e, "Text", msg, "LEVEL COMPLETE", 90, {0.5f, 0.5f}, {0, 0}, {1200, 160});
    msg->SetActive(false);
    gm->compMssg = msg;
  }

  void PausePanel() {
    auto* panel = flow_ui::MakeCanvas(e, "PausePanel", 10);
    flow_ui::FullPanel(e, "background", panel, ui_theme::kShade);
    flow_ui::Card(e, "card", panel, {0.5f, 0.5f}, {0, -30}, {820, 790});
    flow_ui::Label(e, "Title", panel, "PAUSED", 80, {0.5f, 0.5f}, {0, 250}, {800, 120});
    eng::Ref<GameManagerScript> g = gm;
    flow_ui::MakeButton(e, "ResumeBtn", panel, "RESUME", {0.5f, 0.5f}, {0, 80}, {420, 110},
                        [g] {
                          if (g) g->Resume();
                        })
        ->gameObject()
        ->AddComponent<eng::BackButton>();
    flow_ui::MakeButton(e, "RestartBtn", panel, "RESTART", {0.5f, 0.5f}, {0, -50}, {420, 110}, [g] {
      if (g) g->Restart();
    });
    flow_ui::MakeButton(e, "MainMenuBtn", panel, "MAIN MENU", {0.5f, 0.5f}, {0, -180}, {420, 110}, [g] {
      if (g) g->MainMenu();
    });
    // Kept in a field because the sounds do not all exist yet; Run hands the switches to Collect
    // at the very end.
    switches = sound_switches::Build(e, panel, {0.5f, 0.5f}, {0, -320});
    panel->SetActive(false);
    gm->PausePanel = panel;
  }

  void AdBreak() {
    auto* adBreak = flow_ui::MakeCanvas(e, "adBreak", 20);
    flow_ui::FullPanel(e, "background", adBreak, {0, 0, 0, 0.85f});
    flow_ui::Label(e, "Text", adBreak, "Ad Break", 70, {0.5f, 0.5f}, {0, 0}, {800, 120});
    adBreak->SetActive(false);
    gm->adBreak = adBreak;
  }

  // ---------------------------------------------------------------- desktop and controller
  void Controls() {
    // The script sits on the root, which stays active, and the panel below it starts switched off.
    // That way the script is still alive to open the panel. This step reads the buttons and hint
    // labels that Hud made.
    auto* root = flow_ui::MakeCanvas(e, "ControlsOverlay", 30);
    auto* overlay = root->AddComponent<controls::ControlsOverlay>();
    auto* panel = flow_ui::FullPanel(e, "panel", root, {0.03f, 0.06f, 0.05f, 0.9f}, false);
    // Right of the hunt's banner, which stays up over the overlay.
    flow_ui::Label(e, "Title", panel, "操作说明 Controls", 64, {0.5f, 1}, {120, -90}, {1200, 100});
    // The columns start 560 units apart and are 540 wide, which leaves a gap of 20 between
    // neighbours. The headings, the names and these positions share one index, and the overlay's
    // three text fields are later filled from the same order.
    const Vec2 heads[] = {{-600, -190}, {-40, -190}, {520, -190}};
    const char* headTexts[] = {"操作 Action", "键盘 / 鼠标 Keyboard / Mouse", "手柄 Controller"};
    const char* names[] = {"actions", "keyboard", "controller"};
    eng::Text* columns[3] = {};
    for (int c = 0; c < 3; ++c) {
      auto* head = flow_ui::Label(e, std::string(names[c]) + "Head", panel, headTexts[c], 36, {0.5f, 1},
                                  heads[c], {540, 60});
      head->color = flow_ui::kButtonColor;
      head->alignment = eng::TextAnchor::MiddleLeft;
      // The body text is placed 70 units under its heading, at -190 - 70 = -260, and starts empty;
      // the overlay gets the text objects to fill.
      columns[c] = flow_ui::Label(e, names[c], panel, "", 34, {0.5f, 1}, heads[c] + Vec2(0, -70), {540, 660});
      columns[c]->alignment = eng::TextAnchor::UpperLeft;
      columns[c]->lineSpacing = 1.15f;
    }
    overlay->panel = panel;
    overlay->actionsText = columns[0];
    overlay->keyboardText = columns[1];
    overlay->controllerText = columns[2];
    // Below the buttons: the columns fill the space above them.
    overlay->placeText = flow_ui::Label(e, "placeNote", panel, "", 32, {0.5f, 0}, {0, 24}, {1700, 56});
    overlay->placeText->color = {1, 0.8f, 0.35f, 1};
    eng::Ref<controls::ControlsOverlay> ov = overlay;
    flow_ui::MakeButton(e, "CloseBtn", panel, "关闭 Close (F1)", {0.5f, 0}, {260, 90}, {420, 100},
                        [ov] {
                          if (ov) ov->Hide();
                        })
        ->gameObject()
        ->AddComponent<eng::BackButton>();
    // The page is made before its button because the button's handler captures it. That would
    // leave the button on top, so the page is moved to the last place once the button exists.
    auto* page = bindings_ui::BuildBindingsPage(e, panel);
    flow_ui::MakeButton(e, "RemapBtn", panel, "按键设置 Remap", {0.5f, 0}, {-260, 90}, {420, 100},
                        [p = eng::Ref<controls::BindingsPage>(page)] {
                          if (p) p->gameObject()->SetActive(true);
                        });
    // The page draws over the overlay's own buttons.
    page->transform().SetSiblingIndex(panel->transform().childCount() - 1);

    auto* pc = Obj("PlayerControls")->AddComponent<controls::PlayerControls>();
    pc->gameManager = gm;
    pc->overlay = overlay;
    // The overlay and the player controls refer to each other, so both must exist before either
    // link can be set.
    overlay->playerControls = pc;
    auto* hold = pc->gameObject()->AddComponent<controls::LevelHold>();
    hold->gameManager = gm;
    hold->overlay = overlay;
    for (GameObject* o :
         {lookArea, gm->btnFire.get(), btnZoom, gm->btnRun.get(), gm->btnJoyStick.get(), gm->btnpause.get()})
      pc->touchControls.push_back(o);
    // This list differs from the touch controls: the look area and the pause button are left out
    // and the zoom slider is added. The hint labels join it below, so a hint moves to the same
    // side as the control it explains.
    for (GameObject* o :
         {gm->btnFire.get(), btnZoom, gm->btnRun.get(), gm->btnJoyStick.get(), zoomSlider->gameObject()})
      pc->mirrored.push_back(&eng::RectOf(o));
    for (auto& label : hintLabels) pc->mirrored.push_back(label);
    auto* hints = pc->gameObject()->AddComponent<controls::TutorialHints>();
    hints->playerControls = pc;
    auto text = [](eng::RectTransform* label) { return label->gameObject()->GetComponent<eng::Text>(); };
    hints->fire = text(hintLabels[0].get());
    hints->run = text(hintLabels[1].get());
    hints->move = text(hintLabels[2].get());
  }

  // ---------------------------------------------------------------- players
  GameObject* Controller(const char* name, bool isSniper) {
    // Both players start switched off under the gameplay root. Their guns are wired to the same
    // crosshair, scope view and zoom slider, so having the two active together would make them
    // compete for one display.
    auto* root = Obj(name, gameplayRoot, false);
    root->tag = "Player";
    // Out of the way of shots and camera rails; the bite-sound bands start at 194 of 200.
    root->layer = weapons::kPlayerLayer;
    auto* health = root->AddComponent<DamageManager>();
    health->hp = 200;
    health->IsPlayer = true;
    root->AddComponent<eng::AudioSource>()->playOnAwake = false;
    // The sniper gets no character controller and no movement script, so it can turn and shoot but
    // not walk. This is also why Jeep has to add a capsule before the seated player can set off
    // the roadside triggers.
    if (!isSniper) {
      auto* cc = root->AddComponent<eng::CharacterController>();
      cc->height = 1.8f;
      cc->radius = 0.4f;
      // A height of 1.8 around a centre at 0.9 spans 0 to 1.8, so the root's own position is at
      // the feet. The ground check stays at that origin, and the eyes at 1.7 are just below the
      // top.
      cc->center = {0, 0.9f, 0};
      auto* move = root->AddComponent<PlayerMovement>();
      move->controller = cc;
      move->groundCheck = Obj("groundCheck", root);
    }

    auto* camObj = Obj("FPSCamera", root);
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {0, 1.7f, 0};
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = Gun1::kNormalFieldOfView;
    cam->farClipPlane = 800;
    camObj->AddComponent<MouseLook1>()->playerBody = root;
    auto* gunCamObj = Obj("GunCamera", camObj);
    auto* gunCam = gunCamObj->AddComponent<eng::Camera>();
    // The gun camera draws after the main one and clears nothing but depth, so the gun appears
    // over the world and is not cut off by a wall close to the player. The near plane of 0.01 and
    // far plane of 5 suit a model held about half a unit away.
    gunCam->depth = 1;
    gunCam->clearDepthOnly = true;
    gunCam->nearClipPlane = 0.01f;
    gunCam->farClipPlane = 5;

    auto* holder = Obj("GunHolder", camObj);
    holder->transform().localPosition = {0.22f, -0.22f, 0.45f};
    auto* switching = holder->AddComponent<WeaponSwitching>();
    switching->btnZoom = btnZoom;
    switching->topBar = topBar;
    guns::GunSceneRefs refs;
    refs.fpsCam = cam;
    refs.gunCamera = gunCam;
    refs.crossHair = crossHair;
    refs.crossHairZoom = crossHairZoom;
    refs.mainSlider = zoomSlider;
    refs.levelManager = lm;
    refs.bulletTimeController = bulletTime;
    // The holder must be filled first: the two dressing steps below work on the guns it creates,
    // and the first of them finds each gun by its child index.
    guns::BuildGunHolder(e, holder, refs);
    DressInventoryGuns(holder);
    shot_feedback::DressGuns(e, holder, shotHud, env.kind);
    return root;
  }

  // The guns a player owns wear their material: sniper rifles 6-11, the other guns 0-5.
  void DressInventoryGuns(GameObject* holder) {
    auto& arsenal = e.Service<ArsenalAssets>();
    // The child order of the holder decides which list is used: child 3 reads entry 3 of the other
    // guns, and child 7 reads entry 7 - 6 = 1 of the sniper rifles. A gun whose list is too short
    // is skipped and keeps its own look. Reordering the guns in the holder would put materials on
    // the wrong models.
    for (int n = 0; n < 12; ++n) {
      const WeaponsTexture& set = n >= 6 ? arsenal.sniperTextures : arsenal.otherGunTextures;
      const std::size_t k = std::size_t(n >= 6 ? n - 6 : n);
      if (k >= set.weapons.size()) continue;
      auto& model = eng::Need(holder->transform().GetChild(n).Find("Model"), "gun model");
      model.gameObject()->AddComponent<WornSkin>()->material = set.weapons[k].material;
    }
  }

  void Players() {
    sniper = Controller("Sniper_Controller", true);
    walker = Controller("Walker_Controller", false);
    gm->Sniper_Controller = sniper;
    gm->Walker_Controller = walker;
  }

  void Jeep(const content::LevelSet& set) {
    // The savannah scene is the one with the escape ride, so its jeep alone is built with the list
    // of seat angles.
    const bool escape = env.kind == environment::Kind::Savannah;
    jeep = jeep_template::BuildJeep(e, gameplayRoot, escape, escape ? SeatYaws(set) : std::vector<float>{});
    // The seat is optional, and the sniper is placed in it just when the jeep has one; the player
    // must therefore have been built already.
    if (jeep.seat) jeep_template::SetSeatedPlayer(jeep, sniper);
    lm->jeep = jeep.jeep;
    // From here on the steps belong to the escape ride, so in other scenes the chaser and the
    // turning view are never made.
    if (!escape) return;

    // The seated player's body: the roadside tiles move on when it leaves one of their triggers.
    auto* body = sniper->AddComponent<eng::CapsuleCollider>();
    body->radius = 0.5f;
    body->height = 1.8f;
    body->center = {0, 0.9f, 0};

    // A beast runs after the jeep from behind once the ride is under way: of a kind the level
    // does not hunt, and off the line between the seat and the hunt.
    const content::LevelDef* played = nullptr;
    // The mode and level are looked up again here because the fields for them are filled by
    // Levels, which runs later. If another mode is active, the definition stays null and the
    // chaser's kind is chosen without one.
    if (FirstActiveMode(order::kLevelSetup) == Mode::SafariEscape)
      played = set.Find(Mode::SafariEscape, CurrentLevel(Mode::SafariEscape, keys::kLevelFallbackSetup));
    auto* mark = jeep_template::BuildChaserMark(e, jeep);
    chaser = jeep_template::BuildJeepChaser(e, gameplayRoot, jeep_template::ChaserKindFor(played),
                                            Ground({0, 0, -135}), 4, 6, mark);

    // Switched on at a Safari Escape win: a view of the clearing from above the road, turning
    // slowly while the message shows; the chaser is gone from it.
    auto* view = Obj("clearCutSceneObjs_0", nullptr, false);
    view->transform().SetPosition(Ground({0, 30, -40}));
    view->transform().LookAt(Ground({0, 0, 20}));
    // Depth 2 puts this view above the gun camera's 1, so once it is switched on it covers what
    // the player's cameras draw.
    view->AddComponent<eng::Camera>()->depth = 2;
    auto* pivot = Obj("clearingCentre", nullptr);
    // The pivot is the same point the view looks at, and it is a separate object so it does not
    // turn with the camera. Before ground height is counted, the view is 60 units away and 30 up,
    // which means it looks down at about 27 degrees.
    pivot->transform().SetPosition(Ground({0, 0, 20}));
    auto* turn = view->AddComponent<ClearCamRotate>();
    turn->target = pivot;
    turn->speed = 6;
    auto* clear = view->AddComponent<ClearEnviron>();
    clear->enviroExras = {chaser};
    clear->clear = true;
    gm->clearCutSceneObjs = {view};
  }

  // ---------------------------------------------------------------- levels
  creature_templates::SceneRefs CreatureRefs(const content::LevelDef& d) const {
    // Copies the pointers as they are now, so the players and the jeep must be ready before the
    // first call. The jeep's start is set just for definitions with a jeep block and otherwise
    // keeps its default.
    creature_templates::SceneRefs refs;
    refs.sniperPlayer = sniper;
    refs.walkerPlayer = walker;
    refs.levelManager = lm;
    refs.jeep = jeep.jeep;
    if (d.jeep) refs.jeepStart = Ground(d.jeep->start.position);
    refs.env = &env;
    return refs;
  }

  // Builds one level in full: its counting script, spawners, flyers and escape volumes, under a
  // root that starts switched off. The root is named by index, so level 3 ends in _2. Players,
  // jeep and the heads-up display must exist, since the script and the spawners are given
  // references to them.
  GameObject* Level(const content::LevelDef& d, GameObject* holder) {
    const Mode m = d.mode;
    auto* root = Obj(Indexed(LevelManager::ArraysOf(m).rootsField, d.level - 1), holder, false);
    auto* t = root->AddComponent<DinoCountScript>();
    t->thiscount = d.thiscount;
    t->text = killCount;
    t->isMultiMission = d.waves.isMultiMission;
    t->butSingleWave = d.waves.butSingleWave;
    t->dinosUntil1stWave = d.waves.dinosUntil1stWave;
    t->dinosUntil2ndWave = d.waves.dinosUntil2ndWave;
    t->haltPoint1stWave = d.waves.haltPoint1stWave;
    t->haltPoint2ndWave = d.waves.haltPoint2ndWave;
    t->firstWaveIsJeepStatic = d.waves.firstWaveIsJeepStatic;
    t->secondWaveIsJeepStatic = d.waves.secondWaveIsJeepStatic;
    t->TargetedText = targetedText;
    t->AIKilledDinosObject = aiKilledObject;
    t->AIKilledDinosText = aiKilledText;
    t->TotalDinos = lm->totalDinos;
    if (JeepMode(m)) {
      t->isSafari = true;
      t->jeepAiRef = jeep.ai;
      // The turning seat of the Safari Escape jeep (only that scene's jeep has one).
      if (m == Mode::SafariEscape && jeep.rotateAgain) t->playertoRotateAgainRef = jeep.rotateAgain;
      t->jeepLoopPath = d.jeep->jeepLoopPath;
      t->alterJeepSpeed = d.jeep->alterJeepSpeed;
      t->speedValue = d.jeep->speedValue;
    }
    // The daily settings are copied just when the definition has them; other levels keep the
    // script's defaults.
    if (d.daily) {
      t->DailyMission = true;
      t->timer = d.daily->timer;
      t->TargetBase = d.daily->TargetBase;
      t->NumberOfTargets = d.daily->NumberOfTargets;
      t->FriendAI = d.daily->FriendAI;
      t->DummyTime = d.daily->DummyTime;
      t->SpawnDinosAfterKills = d.daily->SpawnDinosAfterKills;
    }

    const creature_templates::SceneRefs refs = CreatureRefs(d);
    for (std::size_t k = 0; k < d.creatures.size(); ++k) {
      auto& c = d.creatures[k];
      auto* spawner = creature_templates::BuildSpawner(e, c, root, refs, Indexed("creatures", int(k)));
      // A creature of wave 1 or 2 is also listed with its wave. One with another wave number, such
      // as 0, is still built but joins neither list. Flyers follow the same rule and are appended
      // to the same lists.
      if (c.wave == 1) t->firstWave.push_back(spawner);
      if (c.wave == 2) t->secondWave.push_back(spawner);
    }
    if (d.daily)
      for (std::size_t k = 0; k < d.daily->hidden.size(); ++k) {
        content::CreatureDef hidden = d.daily->hidden[k];
        auto* spawner =
            creature_templates::BuildSpawner(e, hidden, root, refs, Indexed("DinosInHierarchy", int(k)));
        // Hidden creatures are built in full and then switched off. The script's list is how they
        // are reached when it is time to wake them.
        spawner->SetActive(false);
        t->DinosInHierarchy.push_back(spawner);
      }
    for (std::size_t k = 0; k < d.flyers.size(); ++k) {
      auto& f = d.flyers[k];
      auto* flyer = creature_templates::BuildFlyer(e, f, root, refs, Indexed("flyers", int(k)));
      if (f.wave == 1) t->firstWave.push_back(flyer);
      if (f.wave == 2) t->secondWave.push_back(flyer);
    }
    if (d.noRandAnimals && roaming) creature_templates::MarkNoRandAnimals(root, roaming);
    for (std::size_t k = 0; k < d.escapes.size(); ++k) {
      auto& x = d.escapes[k];
      // A volume that names no wave works from the start. One named after a wave starts switched
      // off and is handed to the script below, which has one slot per wave, so a wave should name
      // a single volume.
      auto* vol = At(Indexed("escape", int(k)), root, x.pose, x.switchedBy.empty());
      auto* box = vol->AddComponent<eng::BoxCollider>();
      box->isTrigger = true;
      box->size = x.size;
      // Raising the centre by half the height stands the box on its position instead of sinking it
      // halfway: with a height of 4 the centre is at 2 and the box spans 0 to 4.
      box->center = {0, x.size.y * 0.5f, 0};
      auto* trig = vol->AddComponent<TriggerGameOver>();
      trig->noOfChances = x.noOfChances;
      trig->alterWaveCount = x.alterWaveCount;
      trig->dinoCountRef = t;
      trig->combineCountLevel = x.combineCountLevel;
      if (x.switchedBy == "firstWave") t->firstWaveCollider = vol;
      if (x.switchedBy == "secondWave") t->SecondWaveCollider = vol;
    }
    if (d.sharedEscapes) root->AddComponent<CombineEscapeCount>()->tEscapedCount = *d.sharedEscapes;
    return root;
  }

  void Levels(const content::LevelSet& set) {
    // Without an active mode both fields keep their empty values, so no level matches below and
    // all roots stay empty.
    if (auto mode = FirstActiveMode(order::kLevelSetup)) {
      playedMode_ = *mode;
      playedLevel_ = CurrentLevel(*mode, keys::kLevelFallbackSetup);
    }
    auto* holder = Obj("levels", lm->gameObject());
    auto* points = Obj("spawnPoints");
    auto* routes = Obj("jeepRoutes");
    for (auto& info : AllModes()) {
      const Mode m = info.mode;
      auto* modeHolder = Obj(info.name, holder);
      LevelManager::Level_Mode record;
      record.modeName = info.name;
      const LevelManager::ModeArrays& arrays = LevelManager::ArraysOf(m);
      // The lists for roots, plans, spawn points and routes are read by level index, so a pass
      // must add an entry to each list the mode uses: level 3 is index 2 in all of them. The
      // branch for a missing level adds placeholders for this reason, and a new list needs an
      // entry in both branches.
      for (int lv = 1; lv <= info.levelCount; ++lv) {
        const content::LevelDef* found = set.Find(m, lv);
        if (!found) {
          // Left out by a broken file: an empty root keeps the indices, and the build refuses to
          // play it (UnavailableLevel), so it is never set up.
          lm->LevelsOf(m).push_back(Obj(Indexed(arrays.rootsField, lv - 1), modeHolder, false));
          lm->levelPlans[std::size_t(m)].emplace_back();
          if (m != Mode::DailyMissionMenu)
            lm->SpawnPointsOf(m).push_back(At(Indexed(arrays.spawnsField, lv - 1), points, content::Pose{}));
          if (arrays.routes)
            (lm->*arrays.routes).push_back(Route(Indexed(arrays.routesField, lv - 1), routes, {}));
          // Leaving here also skips the record at the end of the loop, so a missing level is not
          // listed as belonging to this scene.
          continue;
        }
        const content::LevelDef& d = *found;
        // Only the level being played gets its creatures; the other roots stay empty (a level
        // change loads the scene again), which keeps the scene a quarter of the size.
        const bool played = playedMode_ == m && playedLevel_ == lv;
        lm->LevelsOf(m).push_back(played ? Level(d, modeHolder)
                                         : Obj(Indexed(arrays.rootsField, lv - 1), modeHolder, false));
        lm->levelPlans[std::size_t(m)].push_back(content::PlanOf(d));

        if (arrays.routes) {
          // In modes with routes the jeep's start is the spawn point and the level's own spawn
          // entry is not read. The other branch reads that entry without a check, so a definition
          // there must have one.
          lm->SpawnPointsOf(m).push_back(At(Indexed(arrays.spawnsField, lv - 1), points, d.jeep->start));
          auto* route = Route(Indexed(arrays.routesField, lv - 1), routes, d.jeep->route);
          (lm->*arrays.routes).push_back(route);
        } else if (m != Mode::DailyMissionMenu) {
          // Both daily modes share one list of spawn points: the mode menu's missions give them.
          lm->SpawnPointsOf(m).push_back(At(Indexed(arrays.spawnsField, lv - 1), points, *d.spawn));
        }
        // The record lists just the levels set in this scene, by number and not by position: if
        // levels 2 and 5 belong here, entries 0 and 1 hold "2" and "5". The kind is either snow or
        // jungle, so the savannah counts as jungle.
        if (d.scene == sceneName)
          record.level.push_back({std::to_string(lv), env.kind == environment::Kind::Snow
                                                          ? LevelManager::EnvironmentType::snow
                                                          : LevelManager::EnvironmentType::jungle});
      }
      lm->levelMode.push_back(std::move(record));
    }
  }

  // The order of these steps matters. Hud needs both managers, Controls needs the buttons from
  // Hud, Players needs those and the bullet-time controller, and Jeep needs the sniper. Levels
  // needs the players, the jeep and the roaming animals, and Briefing passes on the finished
  // scenery.
  void Run(const content::LevelSet& set, const std::vector<Vec2>& presets) {
    game::BuildServices(e);
    World();
    gm = Obj("GameManager")->AddComponent<GameManagerScript>();
    // The set-up runs when the gameplay is switched on (at once in Trophy Hunt, at the start
    // button after a cut scene), so the countdown and the creatures wait for the briefing.
    gameplayRoot = Obj("all_GamePlay_Objects");
    lm = Obj("LevelManager", gameplayRoot)->AddComponent<LevelManager>();
    gm->levelManager = lm;
    lm->timer = presets;
    auto* music = Obj("music");
    auto* source = music->AddComponent<eng::AudioSource>();
    source->clip = art::FindSound("music_loop");
    source->loop = true;
    gm->music = music;
    Hud();
    Controls();
    // Placed between the display and the players: it needs the canvas, and the guns made in
    // Players need the controller it returns.
    bulletTime = bullet_time::BuildBulletTimeSetup(e, {hudCanvas, nullptr});
    Players();
    Jeep(set);
    roaming = creature_templates::BuildRoamingAnimals(e, Obj("roamingAnimals"), env);
    creature_templates::BuildMinimap(e, hudCanvas);
    if (env.kind == environment::Kind::Savannah)
      enviroTiles = jeep_template::BuildEnviroTiles(e, Obj("environmentTiles"), Ground({0, 0, -100}),
                                                    {0, 0, 1}, 6, 40, &env);
    Levels(set);
    Briefing(set);
    // Comes last so that the players, the jeep and the creatures are already in the scene. The
    // music source is passed separately from the rest.
    sound_switches::Collect(e, *switches, source);
  }

  // Hands the briefing what earlier steps stored, so it must run after them. The roaming animals
  // are set for hiding in flight in the savannah scene alone, and the reference stays null if none
  // were built.
  void Briefing(const content::LevelSet& set) {
    briefing_scene::SceneRefs refs;
    refs.gameManager = gm;
    refs.gameplayRoot = gameplayRoot;
    refs.bottomBar = bottomBar;
    refs.environment = environmnet;
    refs.vegetation = vegetation;
    refs.hideOnLowEnd = {rocks};
    if (env.kind == environment::Kind::Savannah)
      refs.hideInFlight = roaming ? roaming->gameObject() : nullptr;
    refs.enviroTiles = enviroTiles;
    refs.env = &env;
    briefing_scene::Build(e, refs, set, content::Presentations());
  }
};

}  // namespace

// The level about to be played when a broken file left it out: its mistakes, else nothing.
std::optional<std::string> UnavailableLevel(const content::LevelSet& set) {
  auto mode = FirstActiveMode(order::kLevelSetup);
  if (!mode) return std::nullopt;
  const int lv = CurrentLevel(*mode, keys::kLevelFallbackSetup);
  // Reports just one case: a level number within the mode's range that has no definition. A number
  // outside the range gives no message here, and neither does a level that was found.
  if (lv < 1 || lv > Info(*mode).levelCount || set.Find(*mode, lv)) return std::nullopt;
  std::string why = std::string(Info(*mode).name) + " level " + std::to_string(lv) + " cannot be played";
  // Mistakes recorded for this level are added on lines of their own, along with those marked 0,
  // which are not tied to one level. For level 4, entries with 4 and 0 are shown and one with 5 is
  // left out.
  for (const auto& err : content::LevelErrors())
    if (err.level == lv || err.level == 0) why += std::string("\n") + err.what();
  return why;
}

// What the window shows instead of the level: the mistake and a way back to the menu.
void BuildUnavailableLevel(eng::Engine& e, const std::string& why) {
  // None of the builder's steps run in this case, so the screen needs a camera of its own.
  auto* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<eng::Camera>()->backgroundColor = {0.05f, 0.07f, 0.06f, 1};
  auto* canvas = flow_ui::MakeCanvas(e, "Canvas", 0);
  flow_ui::Label(e, "unavailableText", canvas, why, 40, {0.5f, 0.6f}, {0, 0}, {1700, 600});
  // The menu scene is chosen when the button is pressed, not when it is built.
  flow_ui::MakeButton(e, "MenuBtn", canvas, "MENU", {0.5f, 0.2f}, {0, 0}, {420, 130},
                      [&e] { e.LoadScene(scenes::MenuVariant()); });
}

void Build(eng::Engine& e, const std::string& sceneName) {
  const environment::Settings& env = eng::Need(environment::Of(sceneName), "gameplay scene settings");
  // Content first: a level that a broken file left out is not built at all.
  const content::LevelSet& set = content::Levels();
  if (auto why = UnavailableLevel(set)) {
    BuildUnavailableLevel(e, *why);
    // Thrown after the message screen is complete, so the way back to the menu is already in place
    // when the caller learns that the build failed. Nothing of the level itself is created.
    throw content::ContentError("levels/", 0, "", *why);
  }
  const std::vector<Vec2>& presets = content::TimerPresets();
  // The builder is a local, gone when this function returns, so objects in the scene must not keep
  // its address.
  Builder b(e, sceneName, env);
  b.Run(set, presets);
}

// A bare result screen, a camera and one line of text, with no button and no link to the game's
// state. It needs nothing from the builder.
void BuildStandInGameComplete(eng::Engine& e) {
  auto* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<eng::Camera>()->backgroundColor = {0.03f, 0.05f, 0.04f, 1};
  auto* canvas = flow_ui::MakeCanvas(e, "Canvas", 0);
  flow_ui::Label(e, "Text", canvas, "LEVEL RESULT", 80, {0.5f, 0.5f}, {0, 0}, {1200, 160});
}

}  // namespace gameplay_scene

// Adds one scene per environment entry, under the entry's own build index, all sharing the same
// build function. Scenes are not built here; the registered functions do that when they are
// called.
void RegisterGameplayScenes(eng::SceneRegistry& scenes) {
  // The name is copied into each function because it runs long after this loop has ended, and the
  // builder then keeps a reference to it for the whole build.
  for (auto& env : environment::All())
    scenes.Add(
        env.scene, [name = std::string(env.scene)](eng::Engine& e) { gameplay_scene::Build(e, name); },
        env.buildIndex);
  // Registered just when no scene holds the name yet, so a fuller result scene takes precedence if
  // it was added before this call.
  if (!scenes.Find(scenes::kGameComplete))
    scenes.Add(scenes::kGameComplete, gameplay_scene::BuildStandInGameComplete, scenes::kGameCompleteIndex);
}
