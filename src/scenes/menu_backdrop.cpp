#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/art.h"
#include "art/camera_drift.h"
#include "art/gameplay_preview.h"
#include "menu_parts_internal.h"
#include "platform/animation/animation.h"
#include "platform/ui/event_system.h"
#include "platform/visual/model_renderer.h"
#include "scenes/content_check.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "services/analytics_manager.h"
#include "state/loading_gameplay.h"
#include "state/progress_store.h"

namespace game::menu_ui {

namespace {

// Slider units per second: the loading bar is full enough after 0.95 / 0.5 = 1.9 s.
constexpr float kLoadTime = 0.5f;

// Set once the broken-content notice has been shown: once a run, not after every hunt.
struct BrokenContentNoticeShown : eng::System {};

}  // namespace

eng::GameObject* BuildBackdrop(eng::Engine& e, bool light) {
  auto* env = e.CreateObject("environment");
  if (light) return env;  // low-memory devices use the flat backdrop image instead
  auto* ground = e.CreateObject("Ground", env);
  ground->transform().localScale = {80, 0.2f, 80};
  ground->AddComponent<eng::ModelRenderer>()->color = {0.28f, 0.45f, 0.2f, 1};
  auto* rex = e.CreateObject("Tyrannosaurus_Rex", env);
  rex->transform().localPosition = {2, 0.1f, 14};
  rex->transform().localRotation = eng::Euler(0, 200, 0);
  rex->AddComponent<eng::ModelRenderer>()->model = "Tyrannosaurus_Rex";
  auto* anim = rex->AddComponent<eng::Animation>();
  anim->AddClip({"idle", 3, 1, true});
  anim->clip = "idle";
  // Herds crossing the far plain and a flyer overhead keep the backdrop alive.
  struct Far {
    const char* kind;
    eng::Vec3 at;
    float radius, speed;
    const char* clip;
  };
  for (const Far& f :
       {Far{"Triceratops", {-16, 0.1f, 38}, 6, 1.4f, "walk"},
        Far{"Brachiosaurus", {18, 0.1f, 48}, 7, 1.1f, "walk"},
        Far{"Velociraptor", {-4, 0.1f, 30}, 9, 4.5f, "run"}, Far{"Pteranodon", {6, 16, 42}, 14, 5, "fly"}}) {
    auto* c = e.CreateObject(std::string(f.kind) + "_far", env);
    c->transform().localPosition = f.at;
    c->AddComponent<eng::ModelRenderer>()->model = f.kind;
    auto* w = c->AddComponent<art::PreviewWalker>();
    w->radius = f.radius;
    w->speed = f.speed;
    w->clip = f.clip;
  }
  for (int k = 0; k < 6; ++k) {
    auto* tree = e.CreateObject("Tree_" + std::to_string(k), env);
    tree->transform().localPosition = {-18.0f + 7.0f * float(k), 0.1f, 26.0f + float(k % 2) * 5};
    tree->AddComponent<eng::ModelRenderer>()->model = "pine";
  }
  return env;
}

GameObject* BuildLoadingPanel(eng::Engine& e, GameObject* parent) {
  auto* panel = flow_ui::FullPanel(e, "loadingMenu", parent, {0.02f, 0.04f, 0.03f, 0.97f}, false);
  const auto& title = hud_layout::kLoadingTitle;
  Text(e, "LoadingText", panel, "LOADING THE HUNT...  狩猎加载中", Size(Type::Title), title.anchor,
       title.offset, title.size);
  auto* sliderObj = e.CreateObject("loadSlider", panel);
  const auto& bar = hud_layout::kLoadingBar;
  eng::RectOf(sliderObj).Place(bar.anchor, bar.offset, bar.size);
  sliderObj->AddComponent<eng::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
  auto* fill = e.CreateObject("Fill", sliderObj);
  eng::RectOf(fill).Stretch();
  fill->AddComponent<eng::Image>()->color = kAmber;
  auto* slider = sliderObj->AddComponent<eng::Slider>();
  slider->interactable = false;  // a progress bar, not a control
  slider->fillRect = &eng::RectOf(fill);
  auto* loader = panel->AddComponent<loadingGamePlay>();
  loader->loadSlider = slider;
  loader->loadTime = kLoadTime;
  return panel;
}

// The notice a tap on a level that cannot be played shows.
void BuildLevelUnavailableNotice(MenuParts& p) {
  eng::Engine& e = p.e;
  GameObject* dialog = nullptr;
  p.levelUnavailable =
      Popup(e, "levelUnavailable", p.popups, {1300, 640}, "LEVEL UNAVAILABLE  关卡不可用", "", &dialog);
  p.levelUnavailableBody = dialog->transform().GetChild(2).gameObject()->GetComponent<eng::Text>();
  p.levelUnavailableBody->fontSize = Size(Type::Caption);
  CloseBtn(e, p.levelUnavailable, dialog, "levelUnavailableOk", "OK  好的");
  p.menu->notices.push_back(p.levelUnavailable);
}

// Names every broken file over the main menu, once a run.
void BuildBrokenContentNotice(MenuParts& p) {
  eng::Engine& e = p.e;
  auto files = content::BrokenFiles(content::StartupContentErrors());
  if (files.empty()) return;
  GameObject* dialog = nullptr;
  std::string list;
  for (const auto& f : files) list += (list.empty() ? "" : "\n") + f;
  auto* notice = Popup(e, "brokenContent", p.popups, {1300, 700}, "BROKEN CONTENT  内容有误",
                       "These files have mistakes; the levels in them are unavailable:\n"
                       "以下文件有误，其中的关卡无法游玩：\n" +
                           list,
                       &dialog);
  dialog->transform().GetChild(2).gameObject()->GetComponent<eng::Text>()->fontSize = Size(Type::Body);
  CloseBtn(e, notice, dialog, "brokenContentOk", "OK  好的");
  p.menu->notices.push_back(notice);
  notice->SetActive(!e.FindService<BrokenContentNoticeShown>());
  e.Service<BrokenContentNoticeShown>();
  // Over the other popups (a new mode's greeting), under the ad break's curtain.
  notice->transform().SetSiblingIndex(p.menu->adBreak->transform().GetSiblingIndex());
}

// A level that cannot be built: greyed, marked, and a tap explains instead of choosing it.
void MarkUnavailable(MenuParts& p, eng::Button* b, const std::string& why) {
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([popup = p.levelUnavailable, body = p.levelUnavailableBody, why] {
    body->text = why;
    popup->SetActive(true);
  });
  b->gameObject()->GetComponent<eng::Image>()->color = kLocked;
  auto* mark = Box(p.e, "unavailable", b->gameObject(), {0.5f, 1}, {0, -40}, {196, 64}, kRed, "rounded");
  mark->raycastTarget = false;
  Text(p.e, "Text", mark->gameObject(), "UNAVAILABLE\n不可用", Size(Type::Small), {0.5f, 0.5f}, {0, 0},
       {190, 60}, kCream)
      ->fontStyle = eng::FontStyle::Bold;
}

}  // namespace game::menu_ui
