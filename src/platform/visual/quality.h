#pragma once
// Quality levels of the 3-D view and the resolution scale that keeps a slow machine smooth.
// Low keeps every object and effect but draws no sun shadows and no grass.
#include <optional>
#include <string_view>

namespace eng {

enum class QualityLevel { Low, Medium, High };

struct QualitySettings {
  QualityLevel level;
  const char* name;   // as stored in preferences and printed by the bench
  int shadowMapSize;  // 0: no sun shadows
  float shadowRange;  // metres of the view covered by the shadow map
  int shadowTaps;     // filtered lookups per pixel (each a 2x2 comparison)
  int shadowEvery;    // frames one shadow map serves (creatures' shadows lag that much)
  bool grass;         // grass tufts around the player
  float minScale;     // the lowest resolution scale the view may drop to
};

const QualitySettings& QualityFor(QualityLevel level);
std::optional<QualityLevel> ParseQuality(std::string_view name);

// The level a machine gets on its first start, from the frame time measured at high quality.
QualityLevel QualityForFrameTime(double msPerFrame);

// Lowers the 3-D view's resolution while frames take longer than the target and raises it
// again when there is room, in steps, so a brief stall does not make the view swim.
class ResolutionScaler {
 public:
  explicit ResolutionScaler(double targetMs = 1000.0 / 60.0) : targetMs_(targetMs) {}
  // One frame's time; returns the scale to draw the next frame at.
  float Update(double frameMs, float minScale);
  float scale() const { return scale_; }
  void Reset() { scale_ = 1, averageMs_ = 0, frames_ = 0; }

 private:
  double targetMs_;
  float scale_ = 1;
  double averageMs_ = 0;
  int frames_ = 0;
};

}  // namespace eng
