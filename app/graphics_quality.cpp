/*
 * Draws at the stored quality level, or at high while it measures one: Start decides which, Apply
 * opens a frame's timing and FrameDone closes it.
 */
#include "graphics_quality.h"

#include "platform/render/renderer.h"
#include "state/progress_store.h"

namespace app {

void GraphicsQuality::Start(eng::Renderer& renderer, bool measure) {
  measuring_ = measure && !eng::ParseQuality(store::Get(keys::GraphicsQuality, std::string())).has_value();
  renderer.SetDynamicResolution(measure);
  frames_ = 0;
  timedMs_ = 0;
  Apply(renderer);
}

void GraphicsQuality::Apply(eng::Renderer& renderer) {
  start_ = std::chrono::steady_clock::now();
  if (measuring_) {
    renderer.SetQuality(eng::QualityLevel::High);
    // Waits for 120 finished frames; timedMs_ holds just the last 90, hence the division by
    // kTimedFrames.
    if (frames_ < kWarmFrames + kTimedFrames) return;
    measuring_ = false;
    eng::QualityLevel level = eng::QualityForFrameTime(timedMs_ / kTimedFrames);
    store::Set(keys::GraphicsQuality, std::string(eng::QualityFor(level).name));
  }
  // Read after the write above, so a level just measured applies in this same call.
  auto stored = eng::ParseQuality(store::Get(keys::GraphicsQuality, std::string()));
  renderer.SetQuality(stored.value_or(eng::QualityLevel::Medium));
}

void GraphicsQuality::FrameDone() {
  if (!measuring_) return;
  if (++frames_ > kWarmFrames)
    timedMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace app
