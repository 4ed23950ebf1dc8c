#pragma once
// Turns its object about the vertical axis and, when asked, plays each creature clip in turn
// on the model below it, so that every side and pose of a model can be judged.
#include <string>

#include "platform/core/component.h"

namespace eng {

class Turntable : public Component {
  ENG_COMPONENT(Turntable)
 public:
  float degreesPerSecond = 25;
  bool cycleClips = true;
  float secondsPerClip = 3;
  float clipLength = 1.2f;  // seconds per loop of a clip

  // The clip and normalised time shown at a moment (cycling walk, run, idle, bite, die).
  static void ClipAt(double t, float secondsPerClip, float clipLength, std::string& clip, float& clipTime);

  void OnUpdate() override;
  void VisitFields(FieldVisitor& v) override {
    v.Visit("degreesPerSecond", degreesPerSecond);
    v.Visit("cycleClips", cycleClips);
    v.Visit("secondsPerClip", secondsPerClip);
    v.Visit("clipLength", clipLength);
  }

 private:
  double elapsed_ = 0;
};

}  // namespace eng
