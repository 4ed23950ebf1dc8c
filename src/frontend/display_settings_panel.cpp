/*
 * Turns the reading settings page's buttons into writes of stored preferences. Each button
 * operation changes one setting and then calls Refresh, which rebuilds the rows from the stored
 * values, so the panel keeps no copy of a setting that could go stale. Refresh also runs on enable
 * and on each update, which picks up changes made elsewhere.
 */
#include "frontend/display_settings_panel.h"

#include <iterator>

#include "frontend/display_settings.h"
#include "frontend/player_settings_panel.h"
#include "platform/core/errors.h"
#include "state/accessibility.h"
#include "state/prefs_keys.h"
#include "state/progress_store.h"

DisplaySettingsPanel::DisplaySettingsPanel() {
  ExposeOperation("NextLanguage", &DisplaySettingsPanel::NextLanguage);
  ExposeOperation("NextTextSize", &DisplaySettingsPanel::NextTextSize);
  ExposeOperation("ToggleCaptions", &DisplaySettingsPanel::ToggleCaptions);
  ExposeOperation("ToggleColourBlind", &DisplaySettingsPanel::ToggleColourBlind);
  ExposeOperation("Refresh", &DisplaySettingsPanel::Refresh);
}

void DisplaySettingsPanel::VisitFields(eng::FieldVisitor& v) {
  v.Visit("language", language);
  v.Visit("textSize", textSize);
  v.Visit("captions", captions);
  v.Visit("colourBlind", colourBlind);
}

void DisplaySettingsPanel::OnEnable() { Refresh(); }
void DisplaySettingsPanel::OnUpdate() { Refresh(); }

void DisplaySettingsPanel::NextLanguage() {
  display::SetLanguage(display::NextLanguage(display::ChosenLanguage()));
  Refresh();
}

void DisplaySettingsPanel::NextTextSize() {
  int now = display::TextSizePercent();
  const auto n = std::size(display::kTextSizes);
  // The first size is also the fallback: a stored value that is not in the table matches nothing
  // in the loop, so the next press lands on entry 0. From the last entry, index n - 1, the
  // remainder of n by n is 0 and the cycle starts again.
  int next = display::kTextSizes[0];
  for (std::size_t i = 0; i < n; ++i)
    if (display::kTextSizes[i] == now) next = display::kTextSizes[(i + 1) % n];
  store::Set(keys::TextSize, next);
  Refresh();
}

void DisplaySettingsPanel::ToggleCaptions() {
  store::SetFlag(keys::Captions, !store::Flag(keys::Captions));
  Refresh();
}

void DisplaySettingsPanel::ToggleColourBlind() {
  store::SetFlag(keys::ColourBlind, !store::Flag(keys::ColourBlind));
  Refresh();
}

void DisplaySettingsPanel::Refresh() {
  eng::CatchAll([&] {
    if (language) language->text = display::LanguageName(display::ChosenLanguage());
    if (textSize) textSize->text = std::to_string(display::TextSizePercent()) + "%";
    ShowSwitch(captions, accessibility::CaptionsOn());
    ShowSwitch(colourBlind, accessibility::ColourBlind());
  });
}
