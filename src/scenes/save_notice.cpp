#include "scenes/save_notice.h"

#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "platform/storage/save_status.h"
#include "scenes/flow_ui.h"

namespace game {

namespace {

// Above every screen, but a thin strip along the bottom edge, below the menu's button labels
// and clear of the countdown at the top of the gameplay screen.
eng::GameObject* MakeNotice(eng::Engine& engine) {
  auto* canvas = flow_ui::MakeCanvas(engine, kSaveNoticeName, 900);
  auto* strip = engine.CreateObject("Strip", canvas);
  eng::RectOf(strip).Place({0.5f, 0}, {0, 2}, {1100, 32});
  auto* back = strip->AddComponent<eng::Image>();
  back->color = {0.45f, 0.08f, 0.05f, 0.85f};
  back->raycastTarget = false;  // never in the way of a tap
  auto* text = flow_ui::Label(engine, "NoticeText", strip, "", 26, {0.5f, 0.5f}, {0, 0}, {1080, 30});
  text->color = {1, 0.93f, 0.8f, 1};
  engine.DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace

std::string SaveNoticeText(eng::Engine& engine) {
  auto& status = engine.Service<eng::SaveStatus>();
  if (std::string flash = status.FlashAt(engine.time().unscaledTime, kSaveFlashSeconds); !flash.empty())
    return flash;
  const eng::PrefStore& store = engine.Service<eng::PrefsSystem>().store();
  if (!store.memoryOnlyReason().empty()) return kSaveNoticeText;
  if (store.failing()) return kSaveFailingText;
  return status.Problem();
}

void SaveNoticeSystem::Refresh() {
  std::string text = SaveNoticeText(engine_);
  if (text.empty() && !shown_) return;  // the usual frame: nothing to look up
  auto found = engine_.FindAllNamed(kSaveNoticeName);
  eng::GameObject* notice = found.empty() ? nullptr : found.front();
  shown_ = !text.empty();
  if (!shown_) {
    if (notice) notice->SetActive(false);
    return;
  }
  if (!notice) notice = MakeNotice(engine_);
  auto* label = notice->GetComponentInChildren<eng::Text>(true);
  if (label->text != text || !notice->activeSelf()) {
    eng::Log::Warning("save notice: " + text);
    label->text = text;
    notice->SetActive(true);
  }
}

void ShowSaveNoticeIfNeeded(eng::Engine& engine) { engine.Service<SaveNoticeSystem>().Refresh(); }

}  // namespace game
