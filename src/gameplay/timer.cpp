#include "gameplay/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

std::string Timer::TwoDigits(float value) {
  // Held to a range a long can round and negate (a poked or runaway countdown can be anything).
  constexpr double kLimit = 1e9;
  double clamped = std::isnan(value) ? 0.0 : std::clamp(double(value), -kLimit, kLimit);
  // Halves round away from zero, as the "00" pattern does.
  long v = std::lround(clamped);
  char buf[24];
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02ld" : "%02ld", v < 0 ? -v : v);
  return buf;
}

std::string Timer::Format(float m, float s) { return TwoDigits(m) + ":" + TwoDigits(s); }

void Timer::OnStart() {
  eng::CatchAll([&] {
    CounterText = gameObject()->GetComponent<eng::Text>();
    Once = true;
  });
}

void Timer::OnUpdate() {
  eng::CatchAll([&] {
    if (timeOver) {
      minutes = 0;
      seconds = 0;
      if (Once) {
        eng::Log::Debug("TIme");
        GameManagerScript::Instance->GameOverFunc(GameOverReason::TimeUp);
        Once = false;
      }
    } else {
      seconds -= float(engine().time().deltaTime);
      if (seconds <= 0) {
        minutes -= 1;
        seconds = 59;
        if (minutes < 0) timeOver = true;
      }
    }
    // The frame the minutes drop below zero shows the end, not "-01:59".
    CounterText->text = timeOver ? Format(0, 0) : Format(minutes, seconds);
  });
}

void Timer::VisitFields(eng::FieldVisitor& v) {
  v.Visit("CounterText", CounterText);
  v.Visit("seconds", seconds);
  v.Visit("minutes", minutes);
  v.Visit("timeOver", timeOver);
  v.Visit("Once", Once);
  // The countdown as shown (read only), for the driver and tests.
  std::string shown = CounterText ? CounterText->text : std::string();
  v.VisitReadOnly("text", shown);
}
