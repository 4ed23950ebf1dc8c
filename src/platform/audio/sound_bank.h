#pragma once
// Named, generated sounds. A game registers a maker per name; each clip is made (mono, 22050 Hz)
// the first time it is asked for and shared afterwards.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

class SoundBank {
 public:
  static constexpr int kRate = 22050;
  using Maker = std::function<std::vector<float>()>;

  // Registers (or replaces) the maker of a named clip.
  static void Register(const std::string& name, Maker make);
  // The named clip; throws MissingReference for a name the bank does not know.
  static AudioClipPtr Get(const std::string& name);
  // The named clip, or null.
  static AudioClipPtr Find(const std::string& name);
  // Every registered name, in registration order.
  static const std::vector<std::string>& Names();
};

}  // namespace eng
