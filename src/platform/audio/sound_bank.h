#pragma once
// The game's sounds. There are no sound files: every clip is synthesised the first time it is
// asked for (mono, 22050 Hz) and shared afterwards.
//
//   gun_shot sniper_shot reload bullet_fly bullet_hit    weapons
//   bite roar growl die footstep                         creatures and the player
//   jeep_engine                                          the ride (loops)
//   click coin_count typing star reward                  menus and result screens
//   music_loop                                           background music (loops)
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

class SoundBank {
 public:
  static constexpr int kRate = 22050;

  // The named clip; throws MissingReference for a name the bank does not know.
  static AudioClipPtr Get(const std::string& name);
  // The named clip, or null.
  static AudioClipPtr Find(const std::string& name);
  static const std::vector<std::string>& Names();
};

}  // namespace eng
