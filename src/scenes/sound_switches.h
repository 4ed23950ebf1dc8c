#pragma once
// The sound and music switches of scenes other than the menu: a small row of on/off buttons
// and the SettingsHandler that applies the stored switches to the scene's audio sources, so
// the menu's settings hold everywhere.
#include "frontend/settings_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace sound_switches {

// The buttons, at `offset` from `anchor` of `parent`; the handler on an object of its own.
// Call Collect once the scene's sources exist; each press collects them again.
SettingsHandler* Build(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset);
// Lists `music` first, then every other audio source of the scene built so far.
void Collect(eng::Engine& e, SettingsHandler& settings, eng::AudioSource* music);

}  // namespace sound_switches
