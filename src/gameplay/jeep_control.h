#pragma once
// What the level set-up and the objective tracker need of the jeep of the Safari modes. The jeep
// lives in the creatures module above this one: JeepAi implements JeepControl, and the Safari
// Escape jeep's playertoRotateAgain implements JeepSeatTurn.
namespace eng {
class Transform;
}

class JeepControl {
 public:
  virtual ~JeepControl() = default;
  // Appends the children of wayPoint, in order, to the route.
  virtual void Set_WayPoint(eng::Transform* wayPoint) = 0;
  // The next halt: the jeep stops at point stoppingPoint - 1.
  virtual void Set_stoppingPoint(int point) = 0;
  // A request to drive on from the halt.
  virtual void Set_continueAgain(bool on) = 0;
  // Loop the route, never halt.
  virtual void Set_dontStop(bool on) = 0;
};

class JeepSeatTurn {
 public:
  virtual ~JeepSeatTurn() = default;
  // The first wave is done: the seat turns back.
  virtual void Set_Now(bool on) = 0;
};
