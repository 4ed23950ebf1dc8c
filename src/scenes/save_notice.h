#pragma once
// The notice that progress is not being saved, over every screen along the bottom edge: while the
// preference store cannot use its file (it cannot be opened, or only read), while its commits
// fail (a full or failing disk), while an inventory is played from memory, and for a few seconds
// after a purchase was refused for want of a save.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/system.h"

namespace game {

inline constexpr const char* kSaveNoticeName = "SaveNotice";
inline constexpr const char* kSaveNoticeText = "Progress cannot be saved: playing on memory only";
inline constexpr const char* kSaveFailingText =
    "Progress is not reaching the disk (full or failing): retrying";
// How long a refused purchase's reason stays up.
inline constexpr double kSaveFlashSeconds = 4;

// What the notice says now; "" when all is well.
std::string SaveNoticeText(eng::Engine& engine);

// Keeps the notice in step with the savers, once a frame after the store has committed: made
// (once, kept across scene loads) when first needed, hidden while all is well.
class SaveNoticeSystem : public eng::System {
 public:
  explicit SaveNoticeSystem(eng::Engine& engine) : engine_(engine) {}
  void EndFrame() override { Refresh(); }
  int Order() const override { return 1001; }  // after the store's commit
  void Refresh();

 private:
  eng::Engine& engine_;
  bool shown_ = false;
};

// Starts the notice's watch and shows it at once when something is wrong already.
void ShowSaveNoticeIfNeeded(eng::Engine& engine);

}  // namespace game
