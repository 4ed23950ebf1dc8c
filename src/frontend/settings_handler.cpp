/*
 * Keeps three stored flags, 1 for on and 0 for off, in step with the buttons and the audio. Each
 * press handler writes its flag and then runs the matching status method, which reads the flag
 * back and applies it, so the stored value decides everything and no copy is kept in the object.
 * Creation runs the same status methods after filling in the defaults.
 */
#include "frontend/settings_handler.h"

#include "platform/core/errors.h"
#include "platform/device/device.h"
#include "state/progress_store.h"

namespace {
void Show(eng::Ref<eng::GameObject>& on, eng::Ref<eng::GameObject>& off, bool isOn) {
  on->SetActive(isOn);
  off->SetActive(!isOn);
}
}  // namespace

SettingsHandler::SettingsHandler() {
  ExposeOperation("SoundOn", &SettingsHandler::SoundOn);
  ExposeOperation("SoundOff", &SettingsHandler::SoundOff);
  ExposeOperation("MusicOn", &SettingsHandler::MusicOn);
  ExposeOperation("MusicOff", &SettingsHandler::MusicOff);
  ExposeOperation("VibrationOn", &SettingsHandler::VibrationOn);
  ExposeOperation("VibrationOff", &SettingsHandler::VibrationOff);
  ExposeOperation("Sound_Status", &SettingsHandler::Sound_Status);
  ExposeOperation("Music_Status", &SettingsHandler::Music_Status);
  ExposeOperation("Vibration_Status", &SettingsHandler::Vibration_Status);
  ExposeOperation("AudioOn", &SettingsHandler::AudioOn);
  ExposeOperation("AudioOff", &SettingsHandler::AudioOff);
  ExposeOperation("EnableMusic", &SettingsHandler::EnableMusic);
  ExposeOperation("DisableMusic", &SettingsHandler::DisableMusic);
}

void SettingsHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("btnSoundOn", btnSoundOn);
  v.Visit("btnSoundOff", btnSoundOff);
  v.Visit("btnMusicOn", btnMusicOn);
  v.Visit("btnMusicOff", btnMusicOff);
  v.Visit("btnVibrationOn", btnVibrationOn);
  v.Visit("btnVibrationOff", btnVibrationOff);
  v.Visit("audioSource", audioSource);
}

void SettingsHandler::OnCreate() {
  eng::CatchAll([&] {
    // Missing keys must be filled before the status calls, which read with a fallback of 0 and
    // would show a first run as off. A stored 0 survives, because only absent keys are written.
    for (keys::IntKey k : {keys::Sound, keys::Music, keys::Vibration})
      if (!store::Has(k)) store::Set(k, 1);
    Sound_Status();
    Music_Status();
    Vibration_Status();
  });
}

void SettingsHandler::Sound_Status() {
  eng::CatchAll([&] {
    bool on = store::Get(keys::Sound, 0) == 1;
    Show(btnSoundOn, btnSoundOff, on);
    if (on)
      AudioOn();
    else
      AudioOff();
  });
}

void SettingsHandler::Music_Status() {
  eng::CatchAll([&] {
    bool on = store::Get(keys::Music, 0) == 1;
    Show(btnMusicOn, btnMusicOff, on);
    if (on)
      EnableMusic();
    else
      DisableMusic();
  });
}

void SettingsHandler::Vibration_Status() {
  eng::CatchAll([&] { Show(btnVibrationOn, btnVibrationOff, store::Get(keys::Vibration, 0) == 1); });
}

// With the flag at 1 the on-button is visible; a press stores 0, and Sound_Status then swaps the
// buttons and mutes the effects.
void SettingsHandler::SoundOn() {
  eng::CatchAll([&] {
    store::Set(keys::Sound, 0);
    Sound_Status();
  });
}
void SettingsHandler::SoundOff() {
  eng::CatchAll([&] {
    store::Set(keys::Sound, 1);
    Sound_Status();
  });
}
void SettingsHandler::MusicOn() {
  eng::CatchAll([&] {
    store::Set(keys::Music, 0);
    Music_Status();
  });
}
void SettingsHandler::MusicOff() {
  eng::CatchAll([&] {
    store::Set(keys::Music, 1);
    Music_Status();
  });
}
void SettingsHandler::VibrationOn() {
  eng::CatchAll([&] {
    store::Set(keys::Vibration, 0);
    Vibration_Status();
  });
}
void SettingsHandler::VibrationOff() {
  eng::CatchAll([&] {
    store::Set(keys::Vibration, 1);
    Vibration_Status();
    eng::Device::Vibrate();  // feedback that vibration is back on
  });
}

// Counting starts at 1 because element 0 is the music, which has its own switch. With an empty or
// one-element list the loop does nothing.
void SettingsHandler::AudioOn() {
  // Sources on hidden objects stay as they are.
  for (std::size_t i = 1; i < audioSource.size(); ++i)
    if (audioSource[i]->gameObject()->activeInHierarchy()) audioSource[i]->mute = false;
}

// Mutes hidden sources too, unlike the unmuting above, so an effect that is shown later stays
// silent while sound is off.
void SettingsHandler::AudioOff() {
  for (std::size_t i = 1; i < audioSource.size(); ++i) audioSource[i]->mute = true;
}

// Sets the starting state only: the source is not added to audioSource. Being static, it needs no
// handler at hand.
void SettingsHandler::FollowSoundSwitch(eng::AudioSource& effect) {
  // Absent only before the first settings handler ran, which writes 1.
  effect.mute = store::Get(keys::Sound, 1) != 1;
}

void SettingsHandler::EnableMusic() { eng::At(audioSource, 0)->Play(); }

void SettingsHandler::DisableMusic() { eng::At(audioSource, 0)->Stop(); }
