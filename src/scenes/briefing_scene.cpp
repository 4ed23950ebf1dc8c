/*
 * Assembles a gameplay scene's briefing from level and presentation data and wires it to one
 * Cut_Scene_Manager. Build makes a short-lived Builder, whose Run creates the manager first, then
 * fills its texts, vegetation rows and arsenal data, then adds the cut scenes, daily missions and
 * offers. Per-level groups are made for every level at once and left inactive; Safari instead gets
 * one cut scene for the stored level. The typewriter made by Briefing is handed to the Safari
 * Escape flight, which links itself and its skip button to it, so that order matters. Button
 * callbacks hold eng::Ref handles and test them before use.
 */
#include "scenes/briefing_scene.h"

#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/art.h"
#include "creatures/camera_rotate.h"
#include "creatures/customise_removal.h"
#include "creatures/dummy_motion.h"
#include "creatures/enviro_reposition.h"
#include "frontend/cs_cam_lerp.h"
#include "frontend/cut_scene_dinos.h"
#include "frontend/pointer_wording.h"
#include "frontend/type_writer_effect.h"
#include "gameplay/game_manager_script.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween_attention.h"
#include "platform/animation/tween_path.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/vegetation_group.h"
#include "scenes/arsenal_screens.h"
#include "scenes/creature_templates_data.h"
#include "scenes/flow_ui.h"
#include "state/progress_store.h"

namespace briefing_scene {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Names start at zero while levels start at one, so level 3 under "static_Levels" is called
// static_Levels_2.
std::string Indexed(const char* field, std::size_t i) { return std::string(field) + "_" + std::to_string(i); }

// Normal is each plant's own skin (no texture of the material's own); the daily missions get a
// drier, warmer tone over every plant.
const eng::Texture kTreeNormal[2] = {eng::Texture{}, eng::Texture{}};
const eng::Texture kTreeTonish[2] = {{"leaves", eng::Rgb(0xff9030), eng::Rgb(0xd06818), 2, 2},
                                     {"leaves", eng::Rgb(0xff8828), eng::Rgb(0xc86010), 2, 1}};

// Two tree materials, shared by alternate vegetation groups, so that the briefing's set-up
// retextures every tree of the scene at once.
void TreeMaterials(Cut_Scene_Manager& csm) {
  // The materials must exist before the loop below hands them to the vegetation groups. Both
  // texture lists have two entries, one for each material.
  csm.TreeMat = {eng::MakeMaterial("TreeMat_0"), eng::MakeMaterial("TreeMat_1")};
  csm.TreeTextureNormal.assign(std::begin(kTreeNormal), std::end(kTreeNormal));
  csm.TreeTextureTonish.assign(std::begin(kTreeTonish), std::end(kTreeTonish));
  eng::Ref<GameObject>* groups[] = {&csm.pine01,
                                    &csm.jungle_snow_Con_Trees,
                                    &csm.jungle_snow_Trees,
                                    &csm.jungle_snow_Trees_1,
                                    &csm.jungle_snow_Trees_2,
                                    &csm.jungle_snow_Trees_3};
  // Groups 0, 2 and 4 take TreeMat_0, groups 1, 3 and 5 take TreeMat_1. An empty slot, or an
  // object without a VegetationGroup, is passed over, but its index still counts, so the other
  // groups keep their material.
  for (std::size_t g = 0; g < 6; ++g)
    if (GameObject* o = groups[g]->get())
      if (auto* veg = o->GetComponent<eng::VegetationGroup>()) veg->material = csm.TreeMat[g % 2];
}

// Lives only for the length of one Build call, while the buttons it makes live on with the scene.
// Callbacks must therefore capture their own handles and never the Builder. Run sets csm and
// levels before it calls the methods that read them.
struct Builder {
  eng::Engine& e;
  const SceneRefs& refs;
  Cut_Scene_Manager* csm = nullptr;
  const content::LevelSet* levels = nullptr;  // what each level asks, for its cut scene
  // Made once for each Builder and given to every posed creature, in DinoType order, so that a
  // creature's dinoType and its template's place in the list agree.
  std::vector<eng::Template> templates = CutSceneTemplates();

  // Turns an authored height above the ground into a world height. Without environment settings
  // the point comes back unchanged, so its y is then taken as the world height.
  Vec3 Ground(const Vec3& p) const { return refs.env ? environment::OnGround(*refs.env, p) : p; }
  // The rounded, see-through card the briefing's words sit on over the scene.
  static void Veil(GameObject* panel) {
    auto* img = panel->AddComponent<eng::Image>();
    img->color = ui_theme::kVeil;
    img->sprite = ui_theme::kPanelSprite;
  }

  GameObject* Obj(const std::string& name, GameObject* parent, bool active = true) {
    auto* o = e.CreateObject(name, parent);
    if (!active) o->SetActive(false);
    return o;
  }
  // Only the position is fitted to the ground; the rotation is used as authored, so a model on a
  // slope does not tilt with it.
  GameObject* At(const std::string& name, GameObject* parent, const content::Pose& pose, bool active = true) {
    auto* o = Obj(name, parent, active);
    o->transform().SetPosition(Ground(pose.position));
    o->transform().SetRotation(eng::Euler(pose.rotation));
    return o;
  }
  GameObject* Camera(const std::string& name, GameObject* parent, const content::Pose& pose,
                     bool active = true) {
    auto* o = At(name, parent, pose, active);
    o->tag = "MainCamera";
    auto* cam = o->AddComponent<eng::Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 800;
    return o;
  }
  // The creature models of a cut scene under `parent`, each placed by its Cut_Scene_Dinos.
  GameObject* Dinos(GameObject* parent, const std::vector<content::CutSceneDino>& dinos) {
    // Stays null when the list is empty. Otherwise it is the first creature in list order, which
    // PerLevel uses as the pivot of its turning camera, so the order of the list decides what the
    // camera circles.
    GameObject* first = nullptr;
    for (std::size_t i = 0; i < dinos.size(); ++i) {
      auto& d = dinos[i];
      auto* o = At(Indexed("dinos", i), parent, d.pose);
      auto* place = o->AddComponent<Cut_Scene_Dinos>();
      place->Dinos = templates;
      place->dinoType = Cut_Scene_Dinos::DinoType(d.dinoType);
      // sizeValues is filled in only when the content gives a size; alterSize records which case
      // holds, so the two must be set together.
      place->alterSize = d.size.has_value();
      if (d.size) place->sizeValues = *d.size;
      if (!first) first = o;
    }
    return first;
  }

  // ------------------------------------------------------------ briefing panel
  TypeWriterEffect* Briefing(GameObject* cutScene, bool flight) {
    auto* canvas = flow_ui::MakeCanvas(e, "briefingCanvas", 8);
    // As a child of the cut scene the canvas shows and hides with it, and needs no switching of
    // its own.
    canvas->transform().SetParent(&cutScene->transform(), false);
    auto* panel = Obj("briefingPanel", canvas);
    // Tall enough that the objective sits between the title and the (pulsing) start button.
    eng::RectOf(panel).Place({0.5f, 0}, {0, 190}, {1500, 300});
    Veil(panel);
    flow_ui::Label(e, "title", panel, "MISSION", 40, {0.5f, 1}, {0, -36}, {600, 56})->color = ui_theme::kCoin;
    menu_icons::Make(e, "creatureIcon", panel, menu_icons::Icon::Creature, {0.5f, 1}, {-135, -64}, 56,
                     ui_theme::kCoin);
    // Starts empty. The manager gets this label here and the words for each mode and level through
    // the briefings that Run fills in.
    auto* text = flow_ui::Label(e, "text", panel, "", 50, {0.5f, 0.5f}, {0, 15}, {1400, 70});
    text->alignment = eng::TextAnchor::MiddleCenter;
    csm->text = text;

    auto* tw = Obj("TypeWriterEffect", panel)->AddComponent<TypeWriterEffect>();
    auto* typing = tw->gameObject()->AddComponent<eng::AudioSource>();
    typing->clip = art::FindSound("typing");
    typing->loop = true;
    // The clip loops, so the source is kept disabled until the typing begins; the typewriter's own
    // object carries it.
    typing->SetEnabled(false);
    tw->dontStartDesc = flight;  // the flight starts the typing when the jeep sets off
    csm->typeWriterEffect = tw;

    // Both start buttons share the callback below. It copies this handle, since the Builder is
    // gone by the time a button is pressed.
    eng::Ref<Cut_Scene_Manager> m = csm;
    auto start = [m] {
      if (m) m->Start_Level();
    };
    auto* btnStart =
        flow_ui::MakeButton(e, "btnStart", panel, "START", {0.5f, 0}, {0, 10}, {360, 100}, start);
    // Hidden at first, as is the hint version below. The typewriter is given both, so it can show
    // one or the other once the briefing may be left.
    btnStart->gameObject()->SetActive(false);
    tw->btnStart = btnStart->gameObject();
    // The first run: a pulsing start with a hint in its place.
    auto* hint = Obj("onboardingElement", panel, false);
    eng::RectOf(hint).Stretch();
    auto* hintBtn =
        flow_ui::MakeButton(e, "btnStartHint", hint, "START", {0.5f, 0}, {0, 10}, {360, 100}, start);
    hintBtn->gameObject()->AddComponent<eng::PulseTween>()->loops = -1;
    // Above the panel: inside it the hint sat on the objective's text.
    auto* hintText = flow_ui::Label(e, "hintText", hint, "", 34, {0.5f, 1}, {0, 60}, {900, 50});
    PointerWording::Add(hintText, "TAP START TO BEGIN THE HUNT");
    tw->onboardingElement = hint;
    return tw;
  }

  // ------------------------------------------------------------ per-level cut scenes
  void PerLevel(GameObject* cutScene, Mode m, const char* field, std::vector<eng::Ref<GameObject>>& list,
                const content::ModePresentation& show) {
    // Fills the list in level order, so the group for a level sits at index level - 1. Each group
    // is inactive, with its own creatures and camera, so a level is shown by switching on a single
    // object.
    auto* holder = Obj(field, cutScene);
    for (int lv = 1; lv <= Info(m).levelCount; ++lv) {
      const content::LevelPresentation& p = eng::Need(show.Level(lv), "level presentation");
      auto* root = Obj(Indexed(field, std::size_t(lv - 1)), holder, false);
      GameObject* first = Dinos(root, content::ObjectiveCutScene(p.dinos, levels->Find(m, lv)));
      // The camera is read without a check, so every level of a mode built here must have one in
      // its content. The creatures come first because the turn below needs one of them as its
      // target.
      auto* cam = Camera("cutSceneCamera", root, *p.camera);
      // A slow turn about the first creature (still on a low-end device).
      auto* turn = cam->AddComponent<CameraRotate>();
      turn->target = first;
      turn->speed = 2;
      list.emplace_back(root);
    }
  }

  void Safari(GameObject* cutScene, const content::ModePresentation& show) {
    auto* root = Obj("safari_Levels", cutScene, false);
    // One cut scene for every level, built for the level being loaded.
    const int level = store::Get(Info(Mode::Safari).levelKey, 1);
    Dinos(root, content::ObjectiveCutScene(show.dinos, levels->Find(Mode::Safari, level)));
    for (std::size_t i = 0; i < show.cameras.size(); ++i)
      csm->safariCameras.emplace_back(Camera(Indexed("safariCameras", i), root, show.cameras[i], false));
    csm->safari_Levels = root;
  }

  void SafariEscape(GameObject* cutScene, const content::ModePresentation& show, TypeWriterEffect* tw) {
    // The flight is required here whichever mode is being played, because Run always builds this
    // part.
    const content::FlightDef& f = *show.flight;
    auto* root = Obj("safariE_Levels", cutScene, false);
    csm->safariE_Levels = root;
    if (refs.hideInFlight) root->AddComponent<CustomiseRemoval>()->stuffToRemove = {refs.hideInFlight};

    auto* pathHolder = Obj("path", root);
    auto* cam = Camera("cutSceneCamera", root, f.start);
    auto* lerp = cam->AddComponent<CSCamLerp>();
    // path and speedValue run in parallel: entry i of both belongs to the same node. Add or skip
    // nodes in both together, or the later nodes take their neighbour's speed.
    for (std::size_t i = 0; i < f.path.size(); ++i) {
      lerp->path.emplace_back(At(Indexed("path", i), pathHolder, f.path[i].pose));
      lerp->speedValue.push_back(f.path[i].speed);
    }
    lerp->stopingNodes = f.stopingNodes;
    lerp->dinoInstNode = f.dinoInstNode;
    lerp->skipSpeed = f.skipSpeed;
    // The flight and the typewriter point at each other: the flight can start the typing, and the
    // typewriter can reach the camera. Both must exist by now, which is why Briefing runs earlier.
    lerp->typeWriterRef = tw;
    tw->camLerpRef = lerp;

    auto* groups = Obj("levelDinos", root);
    for (int lv = 1; lv <= Info(Mode::SafariEscape).levelCount; ++lv) {
      auto* g = Obj(Indexed("levelDinos", std::size_t(lv - 1)), groups, false);
      Dinos(g, content::ObjectiveCutScene(eng::Need(show.Level(lv), "level presentation").dinos,
                                          levels->Find(Mode::SafariEscape, lv)));
      lerp->levelDinos.emplace_back(g);
    }

    // The ride's opening: the cut scene's jeep sets off along the road.
    auto* jeep = Obj("dummyMotion", root);
    // The route needs at least one point. The jeep stands on the first one, which is also where
    // its tween begins, so it does not jump when it sets off.
    jeep->transform().SetPosition(Ground(f.jeepPath.front()));
    Obj("Model", jeep)->AddComponent<eng::ModelRenderer>()->model = "jeep";
    auto* drive = jeep->AddComponent<eng::PathTween>();
    for (auto& p : f.jeepPath) drive->points.push_back(Ground(p));
    // Neither the tween nor the dummyMotion below may run on its own, or the jeep would leave
    // while the scene is still waiting for the flight.
    drive->autoPlay = false;
    drive->speedBased = true;
    drive->speed = 6;
    drive->orientToPath = true;
    auto* animator = jeep->AddComponent<eng::Animator>();
    animator->AddParameter("walk", eng::AnimatorParameterType::Bool);
    auto* motion = jeep->AddComponent<dummyMotion>();
    motion->animComp = animator;
    motion->jeepPath = drive;
    motion->delayStart = 0.2f;
    motion->delayJeepStart = 0.5f;
    motion->SetEnabled(false);  // the flight starts it
    lerp->dummyMotionRef = motion;

    // The start button also clears the ride's cut-scene props off the road.
    if (EnviroReposition* tiles = refs.enviroTiles) {
      // Done only when the scene has roadside tiles. The jeep is registered before the listeners
      // are added, so it is already known when StartBtn is called.
      tiles->cutSceneProps = {jeep};
      eng::Ref<EnviroReposition> t = tiles;
      // The player may press either start button, so both get the listener, on top of their
      // Start_Level callback. The hint button is found by name: "btnStartHint" must match the name
      // used in Briefing.
      for (GameObject* start :
           {tw->btnStart.get(), tw->onboardingElement->transform().Find("btnStartHint")->gameObject()})
        start->GetComponent<eng::Button>()->onClick.AddListener([t] {
          if (t) t->StartBtn();
        });
    }

    // The typewriter's object sits directly under briefingPanel, so despite the variable's name
    // this is the panel, and the skip button is laid out against the panel and not the whole
    // screen.
    auto* canvas = tw->gameObject()->transform().parent()->gameObject();
    eng::Ref<CSCamLerp> l = lerp;
    auto* skip = flow_ui::MakeButton(e, "btnSkip", canvas, "SKIP", {1, 1}, {-40, -40}, {220, 90}, [l] {
      if (l) l->ForcedSkipped();
    });
    // Replaces the position passed to MakeButton. The offset is measured from the panel's top
    // right corner, and the positive 320 lifts the button clear above the panel.
    eng::RectOf(skip->gameObject()).Place({1, 1}, {-150, 320}, {220, 90});
    tw->btnSkip = skip->gameObject();
  }

  // ------------------------------------------------------------ daily missions
  void Daily(Mode m, const content::ModePresentation& show, GameObject* holder) {
    // Both daily lists share the objects: the timed reward's missions show the mission menu's.
    if (!csm->DailyMissionLevels.empty()) return;
    eng::Ref<Cut_Scene_Manager> mgr = csm;
    for (int lv = 1; lv <= Info(m).levelCount; ++lv) {
      // Every level of the mode must have a daily object, since it is read without a check.
      const content::DailyObject& d = *eng::Need(show.Level(lv), "level presentation").daily;
      auto* root = Obj(Indexed("DailyMissionLevels", std::size_t(lv - 1)), holder, false);
      At("object", root, d.pose)->AddComponent<eng::ModelRenderer>()->model = d.model;
      // Each mission has its own canvas under its own root, so switching on one root brings up the
      // object and its card together.
      auto* canvas = flow_ui::MakeCanvas(e, "missionCanvas", 8);
      canvas->transform().SetParent(&root->transform(), false);
      auto* panel = Obj("missionPanel", canvas);
      eng::RectOf(panel).Place({0.5f, 0}, {0, 170}, {900, 220});
      Veil(panel);
      flow_ui::Label(e, "title", panel, "DAILY MISSION " + std::to_string(lv), 50, {0.5f, 1}, {0, -45},
                     {800, 70});
      flow_ui::MakeButton(e, "btnStartMission", panel, "START", {0.5f, 0}, {0, 20}, {360, 100}, [mgr] {
        if (mgr) mgr->Start_Level();
      });
      csm->DailyMissionLevels.emplace_back(root);
    }
  }

  // ------------------------------------------------------------ offers
  GameObject* Popup(const char* name, const char* title, const char* line, bool won) {
    auto* root = flow_ui::MakeCanvas(e, name, 30);
    auto* canvas = root->GetComponent<eng::Canvas>();
    flow_ui::FullPanel(e, "background", root, {0, 0, 0, 0.6f});  // child 0
    auto* frame = Obj("frame", root);                            // child 1: the prize frame
    eng::RectOf(frame).Place({0.5f, 0.5f}, {0, 0}, {900, 640});
    auto* frameLook = frame->AddComponent<eng::Image>();
    frameLook->color = flow_ui::kPanelColor;
    frameLook->sprite = ui_theme::kPanelSprite;
    frame->AddComponent<eng::PopupTween>();
    // Leaves the picture without a sprite and the name blank: which gun or skin is shown is not
    // known while the popup is built.
    auto prize = [&](const char* n) {
      auto* img = Obj(n, frame);
      eng::RectOf(img).Place({0.5f, 0.5f}, {0, 50}, {560, 200});
      auto* image = img->AddComponent<eng::Image>();
      image->preserveAspect = true;
      // A light edge, so that a dark skin stands out from the dark frame.
      auto* edge = img->AddComponent<eng::Outline>();
      edge->effectColor = {0.85f, 0.85f, 0.75f, 0.6f};
      edge->effectDistance = {4, -4};
      // The name under the picture, above the offer's line.
      flow_ui::Label(e, "prizeName", img, "", 36, {0.5f, 0}, {0, -50}, {540, 50})->alignment =
          eng::TextAnchor::MiddleCenter;
      return image;
    };
    eng::Ref<Cut_Scene_Manager> m = csm;
    if (won) {
      // The prize sits fourth in the frame.
      flow_ui::Label(e, "title", frame, title, 60, {0.5f, 1}, {0, -60}, {800, 80});
      flow_ui::Label(e, "line", frame, line, 36, {0.5f, 0}, {0, 150}, {800, 60});
      flow_ui::MakeButton(e, "btnCollect", frame, "OK", {0.5f, 0}, {0, 40}, {300, 90}, [m] {
        if (m) m->CloseRewardAchieved();
      });
      prize("prizeImage");
    } else {
      // In an offer the picture is the frame's first child, index 0; in the won popup it follows
      // the title, line and button and has index 3. Moving one of these calls changes that index.
      prize("prizeImage");
      flow_ui::Label(e, "title", frame, title, 60, {0.5f, 1}, {0, -60}, {800, 80});
      flow_ui::Label(e, "line", frame, line, 36, {0.5f, 0}, {0, 150}, {800, 60});
      // The popup's object name also picks the reward. "rewarded_Video_Gun" leads to ShowRewardGun
      // and every other name to ShowRewardSkin, so renaming the gun popup in Run alone would
      // switch its reward.
      const bool gun = std::string(name) == "rewarded_Video_Gun";
      auto* watch =
          flow_ui::MakeButton(e, "btnWatch", frame, "WATCH", {0.5f, 0}, {-170, 40}, {300, 90}, [m, gun] {
            if (!m) return;
            if (gun)
              m->ShowRewardGun();
            else
              m->ShowRewardSkin();
          });
      flow_ui::WithIcon(e, watch, menu_icons::Icon::Video);
      flow_ui::MakeButton(e, "btnClose", frame, "NO THANKS", {0.5f, 0}, {170, 40}, {300, 90}, [m] {
        if (m) m->ClosePopup();
      });
    }
    // Hidden through its Canvas and not by deactivating the object, so the root stays active and
    // it is the Canvas that has to be enabled to show it.
    canvas->SetEnabled(false);
    return root;
  }

  Cut_Scene_Manager* Run(const content::LevelSet& levelSet, const content::Presentation& shows) {
    // Set before anything is built, because the cut scenes look up each level's objective through
    // it.
    levels = &levelSet;
    auto* mgrObj = Obj("Cut_Scene_Manager", nullptr);
    csm = mgrObj->AddComponent<Cut_Scene_Manager>();
    csm->gameManagerScript = refs.gameManager;
    csm->all_GamePlay_Objects = refs.gameplayRoot;
    csm->bottomBar = refs.bottomBar;
    csm->environmnet = refs.environment;
    for (auto* o : refs.hideOnLowEnd) csm->hide_Environment_Part.emplace_back(o);
    eng::Ref<GameObject>* groups[] = {&csm->pine01,
                                      &csm->jungle_snow_Con_Trees,
                                      &csm->jungle_snow_Trees,
                                      &csm->jungle_snow_Trees_1,
                                      &csm->jungle_snow_Trees_2,
                                      &csm->jungle_snow_Trees_3};
    // Matched purely by position, so this list must keep the order of refs.vegetation. It has to
    // run before TreeMaterials, which reads the same six fields and would otherwise find them
    // empty.
    for (std::size_t g = 0; g < 6; ++g) *groups[g] = refs.vegetation[g];
    TreeMaterials(*csm);

    auto& arsenal = e.Service<ArsenalAssets>();
    game::RegisterGunSprites(arsenal);  // the offers and the prize show the gun's picture
    // The manager gets addresses inside the arsenal service, not copies, so it sees later changes
    // and the service has to outlive it.
    csm->sniperData = &arsenal.sniperGunsData;
    csm->otherGunsData = &arsenal.otherGunsData;
    csm->sniperSkin = &arsenal.sniperTextures;
    csm->otherGunsSkin = &arsenal.otherGunTextures;
    auto* saver = Obj("PersistableSO", nullptr)->AddComponent<PersistableSO>();
    arsenal.ConfigureSaver(*saver);
    csm->saveData = saver;

    // The mode being played decides the scene's popup value.
    for (auto& info : AllModes()) {
      // Both lists are indexed by mode, then by level - 1. A level with no definition still adds
      // an empty text, and one with no presentation an unchanged vegetation row, so a gap at level
      // 2 does not shift level 3 from index 2.
      auto& texts = csm->briefings[std::size_t(info.mode)];
      auto& rows = csm->vegetation[std::size_t(info.mode)];
      // A null here is tolerated and the manager's popUps is left alone. The value is taken from a
      // mode only when its stored flag is set; should several flags be set, the last mode in
      // AllModes order wins.
      const content::ModePresentation* show = shows.Of(info.mode);
      for (int lv = 1; lv <= info.levelCount; ++lv) {
        const content::LevelDef* d = levels->Find(info.mode, lv);
        texts.push_back(d ? d->briefing : "");
        const content::LevelPresentation* p = show ? show->Level(lv) : nullptr;
        rows.push_back(p ? p->vegetation : kVegetationUnchanged);
      }
      // A free rifle or skin is no offer where the mode hands its own gun.
      if (show && store::Flag(info.flag) && !HandsItsOwnGun(info.mode)) csm->popUps = show->popUps;
    }

    // Built inactive, so everything parented below stays hidden, whatever its own state, until
    // this object is switched on.
    auto* cutScene = Obj("cut_Scene_Object", nullptr, false);
    csm->cut_Scene_Object = cutScene;
    // Affects only when the typing starts and whether the skip button shows. The flight's objects
    // are built in either case.
    const bool flight = store::Flag(keys::SafariEscapeMode);
    TypeWriterEffect* tw = Briefing(cutScene, flight);
    PerLevel(cutScene, Mode::Campaign, "static_Levels", csm->static_Levels,
             eng::Need(shows.Of(Mode::Campaign), "Campaign presentation"));
    PerLevel(cutScene, Mode::Adventure, "non_static_Levels", csm->non_static_Levels,
             eng::Need(shows.Of(Mode::Adventure), "Adventure presentation"));
    PerLevel(cutScene, Mode::AnimalHunt, "animalHunt_Levels", csm->animalHunt_Levels,
             eng::Need(shows.Of(Mode::AnimalHunt), "Animal Hunt presentation"));
    Safari(cutScene, eng::Need(shows.Of(Mode::Safari), "Safari presentation"));
    SafariEscape(cutScene, eng::Need(shows.Of(Mode::SafariEscape), "Safari Escape presentation"), tw);
    // The skip button is created by SafariEscape, so this must come after it. In other modes there
    // is no flight to skip.
    if (!flight) tw->btnSkip->SetActive(false);

    // Kept outside cut_Scene_Object, so that a mission's object and card can show while the cut
    // scene is off.
    auto* daily = Obj("DailyMissionLevels", nullptr);
    Daily(Mode::DailyMissionMenu, eng::Need(shows.Of(Mode::DailyMissionMenu), "presentation"), daily);

    csm->rewarded_Video_Gun =
        Popup("rewarded_Video_Gun", "FREE SNIPER", "Watch a video to win this rifle", false);
    csm->rewarded_Video_Skin =
        Popup("rewarded_Video_Skin", "FREE SKIN", "Watch a video to win this skin", false);
    csm->rewardAchieved = Popup("rewardAchieved", "YOU WON IT", "Ready in your rifle", true);
    return csm;
  }
};

}  // namespace

// Each entry is a function that builds a creature when called. The creature data is looked up at
// that moment and not here, so an unknown kind comes to light only when its template is used.
std::vector<eng::Template> CutSceneTemplates() {
  std::vector<eng::Template> out;
  for (int k = 0; k < Cut_Scene_Dinos::kKindCount; ++k) {
    const std::string kind = Cut_Scene_Dinos::KindName(Cut_Scene_Dinos::DinoType(k));
    out.push_back([kind](eng::Engine& e) {
      const auto& book = creature_data::Creatures();
      const creature_data::CreatureRecord& data = eng::Need(creature_data::Find(book, kind), "creature kind");
      eng::Engine::BuildScope scope(e);
      auto* root = e.CreateObject(kind + "_cutScene");
      auto* model = e.CreateObject("Model", root);
      // The creature's natural scale goes on the child, leaving the root's scale free: resizing
      // the root by 2 with a natural scale of 1.5 gives a model at 3.
      model->transform().localScale = Vec3(data.scale);
      auto* r = model->AddComponent<eng::ModelRenderer>();
      r->model = data.kind;
      auto* anim = root->AddComponent<eng::Animation>();
      const bool flies = data.flyer;
      // The clip is added under the same name that is selected on the next line; the two choices
      // must stay in step. Flyers are posed in flight, the rest stand idle.
      anim->AddClip({flies ? "fly" : "idle", flies ? book.clips.fly : book.clips.idle, 1, true});
      anim->clip = flies ? "fly" : "idle";
      return root;
    });
  }
  return out;
}

Cut_Scene_Manager* Build(eng::Engine& e, const SceneRefs& refs, const content::LevelSet& levels,
                         const content::Presentation& shows) {
  // The Builder holds refs by reference and levels by pointer, so both need to last only until Run
  // returns; the objects it made belong to the scene.
  Builder b{e, refs};
  return b.Run(levels, shows);
}

}  // namespace briefing_scene
