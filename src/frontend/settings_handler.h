#pragma once
// The sound, music and vibration switches: kept in the store, shown as the matching on or off
// button, and applied to the scene's audio sources (element 0 the music, the rest effects).
// Every scene with audio carries one, so the switches hold everywhere.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class SettingsHandler : public eng::Component {
  ENG_COMPONENT(SettingsHandler)
 public:
  SettingsHandler();

  eng::Ref<eng::GameObject> btnSoundOn, btnSoundOff, btnMusicOn, btnMusicOff, btnVibrationOn, btnVibrationOff;
  std::vector<eng::Ref<eng::AudioSource>> audioSource;

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // The on-button shows while the switch is on, so pressing it turns the switch off.
  void SoundOn();
  void SoundOff();
  void MusicOn();
  void MusicOff();
  void VibrationOn();
  void VibrationOff();
  void Sound_Status();
  void Music_Status();
  void Vibration_Status();
  void AudioOn();
  void AudioOff();
  void EnableMusic();
  void DisableMusic();

  // An effect source made while the scene runs (a spawned creature, a bullet) starts muted or
  // not as the stored switch says, like the sources the handler was given.
  static void FollowSoundSwitch(eng::AudioSource& effect);
};
