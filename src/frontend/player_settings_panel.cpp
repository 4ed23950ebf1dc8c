/*
 * Runs a settings page that keeps no values of its own. An operation reads the stored setting,
 * works out the next value, writes it and calls Refresh, which redraws the slider and captions
 * from what is stored. Slider movement takes the same path through a listener attached in
 * OnCreate. Usage sharing is the exception in storage: it is read and set through the analytics
 * service.
 */
#include "frontend/player_settings_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/visual/quality.h"
#include "services/analytics.h"
#include "state/progress_store.h"

namespace {

constexpr eng::Color kOnColor{0.38f, 0.78f, 0.33f, 1};
constexpr eng::Color kOffColor{0.55f, 0.55f, 0.52f, 1};

// A key that was never set reads as 0, so its first toggle stores 1; any stored value other than 1
// also turns into 1.
void Toggle(keys::IntKey k) { store::Set(k, store::Get(k, 0) == 1 ? 0 : 1); }

}  // namespace

// A missing caption is skipped, and a caption whose parent has no image still gets its text.
void ShowSwitch(eng::Ref<eng::Text>& caption, bool on) {
  if (!caption) return;
  caption->text = on ? "ON 开" : "OFF 关";
  // The button behind the caption carries the switch colour.
  if (auto* parent = caption->transform().parent())
    if (auto* img = parent->gameObject()->GetComponent<eng::Image>()) img->color = on ? kOnColor : kOffColor;
}

PlayerSettingsPanel::PlayerSettingsPanel() {
  ExposeOperation("SetLookSensitivity", &PlayerSettingsPanel::SetLookSensitivity);
  ExposeOperation("ToggleInvertY", &PlayerSettingsPanel::ToggleInvertY);
  ExposeOperation("ToggleLeftHanded", &PlayerSettingsPanel::ToggleLeftHanded);
  ExposeOperation("NextFrameRateCap", &PlayerSettingsPanel::NextFrameRateCap);
  ExposeOperation("NextGraphicsQuality", &PlayerSettingsPanel::NextGraphicsQuality);
  ExposeOperation("ToggleFullscreen", &PlayerSettingsPanel::ToggleFullscreen);
  ExposeOperation("ToggleTouchControls", &PlayerSettingsPanel::ToggleTouchControls);
  ExposeOperation("ToggleShareUsageData", &PlayerSettingsPanel::ToggleShareUsageData);
  ExposeOperation("Refresh", &PlayerSettingsPanel::Refresh);
}

void PlayerSettingsPanel::VisitFields(eng::FieldVisitor& v) {
  v.Visit("lookSensitivity", lookSensitivity);
  v.Visit("lookSensitivityValue", lookSensitivityValue);
  v.Visit("invertY", invertY);
  v.Visit("leftHanded", leftHanded);
  v.Visit("frameRateCap", frameRateCap);
  v.Visit("graphicsQuality", graphicsQuality);
  v.Visit("fullscreen", fullscreen);
  v.Visit("touchControls", touchControls);
  v.Visit("shareUsageData", shareUsageData);
}

void PlayerSettingsPanel::OnCreate() {
  eng::CatchAll([&] {
    lookSensitivity->minValue = kMinSensitivity;
    lookSensitivity->maxValue = kMaxSensitivity;
    // Attached after the limits, so a value change caused by setting them cannot reach
    // SetLookSensitivity and overwrite the stored speed.
    lookSensitivity->onValueChanged.AddListener([this](float v) { SetLookSensitivity(v); });
  });
  // Outside the guarded block, so the captions are still filled in when the slider setup throws.
  Refresh();
}

void PlayerSettingsPanel::SetLookSensitivity(float value) {
  eng::CatchAll([&] {
    // NaN would pass through clamp unchanged, because its comparisons are false, and end up in the
    // store.
    if (!std::isfinite(value)) return;
    float v = std::clamp(value, kMinSensitivity, kMaxSensitivity);
    // For example 1.26 becomes 12.6, rounds to 13 and is kept as 1.3. Both limits are whole
    // tenths, so rounding cannot leave the range.
    v = std::round(v * 10) / 10;  // tenths: the slider shows one decimal
    // A drag reports many values that round to the same tenth; only a changed one is written.
    if (store::Get(keys::LookSensitivity, keys::kLookSensitivityFallback) != v)
      store::Set(keys::LookSensitivity, v);
    // Runs even when nothing was written, so the handle moves to the rounded value.
    Refresh();
  });
}

void PlayerSettingsPanel::ToggleInvertY() {
  Toggle(keys::InvertY);
  Refresh();
}
void PlayerSettingsPanel::ToggleLeftHanded() {
  Toggle(keys::LeftHanded);
  Refresh();
}
void PlayerSettingsPanel::ToggleFullscreen() {
  Toggle(keys::Fullscreen);
  Refresh();
}
void PlayerSettingsPanel::ToggleTouchControls() {
  Toggle(keys::TouchControls);
  Refresh();
}

void PlayerSettingsPanel::ToggleShareUsageData() {
  // Guarded apart from Refresh, which then shows the state the service really holds even if the
  // change threw.
  eng::CatchAll([&] { services::SetShareUsageData(!services::ShareUsageData()); });
  Refresh();
}

void PlayerSettingsPanel::NextFrameRateCap() {
  int now = store::Get(keys::FrameRateCap, 0);
  // Stays at 0, no cap, when the stored number is not in the list, such as 45.
  int next = kFrameCaps[0];
  const int n = int(std::size(kFrameCaps));
  // 60 leads to 120, and 120 at index 3 wraps through (3 + 1) % 4 to 0.
  for (int i = 0; i < n; ++i)
    if (kFrameCaps[i] == now) next = kFrameCaps[(i + 1) % n];
  store::Set(keys::FrameRateCap, next);
  Refresh();
}

namespace {
// The level shown and stepped from: medium until the first start has measured one.
eng::QualityLevel StoredQuality() {
  return eng::ParseQuality(store::Get(keys::GraphicsQuality, std::string()))
      .value_or(eng::QualityLevel::Medium);
}
}  // namespace

void PlayerSettingsPanel::NextGraphicsQuality() {
  // Relies on the levels being numbered 0 to 2 in the order of kShown in Refresh: medium 1 goes to
  // high 2, then back to low 0. A new level means changing both places.
  int next = (int(StoredQuality()) + 1) % 3;
  store::Set(keys::GraphicsQuality, std::string(eng::QualityFor(eng::QualityLevel(next)).name));
  Refresh();
}

void PlayerSettingsPanel::Refresh() {
  eng::CatchAll([&] {
    float s = store::Get(keys::LookSensitivity, keys::kLookSensitivityFallback);
    // Setting the value without notifying keeps the listener from calling SetLookSensitivity,
    // which would call Refresh again.
    if (lookSensitivity) lookSensitivity->SetValueWithoutNotify(s);
    if (lookSensitivityValue) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1fx", double(s));
      lookSensitivityValue->text = buf;
    }
    ShowSwitch(invertY, store::Flag(keys::InvertY));
    ShowSwitch(leftHanded, store::Flag(keys::LeftHanded));
    ShowSwitch(fullscreen, store::Flag(keys::Fullscreen));
    ShowSwitch(touchControls, store::Flag(keys::TouchControls));
    ShowSwitch(shareUsageData, services::ShareUsageData());
    if (frameRateCap) {
      int cap = store::Get(keys::FrameRateCap, 0);
      frameRateCap->text = cap == 0 ? "NONE 不限" : std::to_string(cap) + " FPS";
    }
    if (graphicsQuality) {
      static constexpr const char* kShown[] = {"LOW 低", "MEDIUM 中", "HIGH 高"};
      graphicsQuality->text = kShown[int(StoredQuality())];
    }
  });
}
