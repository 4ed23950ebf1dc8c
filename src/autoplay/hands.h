#pragma once
// The bot's hands: every input it gives goes through here, to the virtual input and the UI's
// event system, and is written down per frame when a run is recorded, so that a replay can
// give the same inputs again without the bot.
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace autoplay {

struct HandEvent {
  enum class Kind { Axis, AxisDelta, Button, Press, Key, Click };
  Kind kind = Kind::Axis;
  std::string name;  // axis or button name, key name, or the clicked object's path
  float value = 0;   // axis value; 1 or 0 for buttons and keys
};

const char* KindName(HandEvent::Kind k);
// Nothing for an unknown name.
bool KindFromName(const std::string& name, HandEvent::Kind& out);

class Hands {
 public:
  explicit Hands(eng::Engine& e) : e_(e) {}

  void SetAxis(const char* axis, float value);
  void AddAxisDelta(const char* axis, float delta);
  void SetButton(const char* button, bool down);
  void PressButton(const char* button);
  void SetKey(eng::Key key, bool down);
  void Click(eng::GameObject* target);

  // Gives an input again (a replay); false when it cannot (a click on nothing, a bad key).
  bool Apply(const HandEvent& ev);

  // The inputs given since the last call (only changes of held values).
  std::vector<HandEvent> TakeFrame();

 private:
  void Note(HandEvent ev);
  eng::Engine& e_;
  std::vector<HandEvent> frame_;
  std::vector<HandEvent> held_;  // last value of each held axis, button and key
};

}  // namespace autoplay
