#include "scenes/save_notice.h"

#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "scenes/flow_ui.h"

namespace game {

void ShowSaveNoticeIfNeeded(eng::Engine& engine) {
  const std::string& why = engine.Service<eng::PrefsSystem>().store().memoryOnlyReason();
  if (why.empty() || !engine.FindAllNamed(kSaveNoticeName).empty()) return;
  // Above every screen, but a thin strip along the bottom edge, clear of the buttons and of the
  // countdown at the top of the gameplay screen.
  auto* canvas = flow_ui::MakeCanvas(engine, kSaveNoticeName, 900);
  auto* strip = engine.CreateObject("Strip", canvas);
  eng::RectOf(strip).Place({0.5f, 0}, {0, 6}, {1000, 52});
  auto* back = strip->AddComponent<eng::Image>();
  back->color = {0.45f, 0.08f, 0.05f, 0.85f};
  back->raycastTarget = false;  // never in the way of a tap
  auto* text =
      flow_ui::Label(engine, "NoticeText", strip, kSaveNoticeText, 30, {0.5f, 0.5f}, {0, 0}, {980, 46});
  text->color = {1, 0.93f, 0.8f, 1};
  engine.DontDestroyOnLoad(canvas);
  eng::Log::Warning(std::string("progress is not being saved this session (") + why + ")");
}

}  // namespace game
