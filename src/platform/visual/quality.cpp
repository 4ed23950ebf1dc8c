#include "platform/visual/quality.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

// clang-format off
constexpr std::array<QualitySettings, 3> kLevels = {{
    {QualityLevel::Low,    "low",    0,    0,  0, 0, false, 0.6f},
    {QualityLevel::Medium, "medium", 768,  45, 1, 2, true,  0.6f},
    {QualityLevel::High,   "high",   2048, 60, 4, 1, true,  0.8f},
}};
// clang-format on

// Frames averaged before the scale moves, and the band around the target it leaves alone.
constexpr int kSettleFrames = 20;
constexpr double kSlowerThan = 1.08, kFasterThan = 0.72;
constexpr float kStep = 0.1f;

}  // namespace

const QualitySettings& QualityFor(QualityLevel level) { return kLevels[std::size_t(level)]; }

std::optional<QualityLevel> ParseQuality(std::string_view name) {
  for (const auto& q : kLevels)
    if (name == q.name) return q.level;
  return std::nullopt;
}

QualityLevel QualityForFrameTime(double msPerFrame) {
  if (msPerFrame <= 0) return QualityLevel::Medium;  // nothing measured
  // Measured at high: a machine that holds 55 a second there keeps it (a 60 Hz screen's wait
  // for the refresh included); one that holds 30 runs medium, where the view may scale down.
  if (msPerFrame <= 1000.0 / 55) return QualityLevel::High;
  if (msPerFrame <= 1000.0 / 30) return QualityLevel::Medium;
  return QualityLevel::Low;
}

float ResolutionScaler::Update(double frameMs, float minScale) {
  if (frameMs <= 0) return scale_;
  averageMs_ += frameMs;
  if (++frames_ < kSettleFrames) return scale_;
  double avg = averageMs_ / frames_;
  averageMs_ = 0;
  frames_ = 0;
  if (avg > targetMs_ * kSlowerThan)
    scale_ -= kStep;
  else if (avg < targetMs_ * kFasterThan)
    scale_ += kStep;
  scale_ = std::clamp(scale_, std::min(minScale, 1.f), 1.f);
  return scale_;
}

}  // namespace eng
