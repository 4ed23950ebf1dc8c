#include "scenes/sound_switches.h"

#include <string>

#include "scenes/flow_ui.h"

namespace sound_switches {

namespace {
constexpr eng::Color kOn = ui_theme::kGreen;
constexpr eng::Color kOff = ui_theme::kLocked;
}  // namespace

SettingsHandler* Build(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 offset) {
  auto* row = e.CreateObject("soundSwitches", parent);
  eng::RectOf(row).Place(anchor, offset, {620, 110});
  // On an object of its own that is always active: the buttons may sit on a hidden panel, but
  // the switches apply when the scene starts.
  auto* s = e.CreateObject("settingsHandler")->AddComponent<SettingsHandler>();
  struct Pair {
    const char* on;
    const char* off;
    const char* label;
    menu_icons::Icon icon;
    void (SettingsHandler::*pressOn)();
    void (SettingsHandler::*pressOff)();
    eng::Ref<eng::GameObject> SettingsHandler::*onField;
    eng::Ref<eng::GameObject> SettingsHandler::*offField;
  };
  const Pair pairs[] = {
      {"btnSoundOn", "btnSoundOff", "SOUND", menu_icons::Icon::Speaker, &SettingsHandler::SoundOn,
       &SettingsHandler::SoundOff, &SettingsHandler::btnSoundOn, &SettingsHandler::btnSoundOff},
      {"btnMusicOn", "btnMusicOff", "MUSIC", menu_icons::Icon::Note, &SettingsHandler::MusicOn,
       &SettingsHandler::MusicOff, &SettingsHandler::btnMusicOn, &SettingsHandler::btnMusicOff},
  };
  float x = 0;
  for (const Pair& p : pairs) {
    // A press reaches the sources made since the scene was built too (creatures, bullets).
    auto press = [s](void (SettingsHandler::*f)()) {
      return [s, f] {
        Collect(s->engine(), *s, s->audioSource.empty() ? nullptr : s->audioSource[0].get());
        (s->*f)();
      };
    };
    auto* on = flow_ui::MakeButton(e, p.on, row, std::string(p.label) + " ON", {0, 0.5f}, {x, 0}, {300, 100},
                                   press(p.pressOn), kOn);
    auto* off = flow_ui::MakeButton(e, p.off, row, std::string(p.label) + " OFF", {0, 0.5f}, {x, 0},
                                    {300, 100}, press(p.pressOff), kOff);
    flow_ui::WithIcon(e, on, p.icon);
    flow_ui::WithIcon(e, off, p.icon);
    s->*p.onField = on->gameObject();
    s->*p.offField = off->gameObject();
    x += 320;
  }
  // Vibration has no button here; its state is shown in the menu's settings.
  auto* vibration = e.CreateObject("vibrationSwitch", row);
  vibration->SetActive(false);
  s->btnVibrationOn = e.CreateObject("btnVibrationOn", vibration);
  s->btnVibrationOff = e.CreateObject("btnVibrationOff", vibration);
  return s;
}

void Collect(eng::Engine& e, SettingsHandler& settings, eng::AudioSource* music) {
  settings.audioSource.clear();
  settings.audioSource.push_back(music);
  for (auto* a : e.FindObjectsOfType<eng::AudioSource>(true))
    if (a != music) settings.audioSource.push_back(a);
}

}  // namespace sound_switches
