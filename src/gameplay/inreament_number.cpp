/*
 * Counts a text from one number to another, then shows the star panel and stops the counting
 * sound. OnStart may take the end value from the coins paid, OnUpdate advances the count, and
 * ReCount rewinds the elapsed time so that OnUpdate counts again.
 */
#include "gameplay/inreament_number.h"

#include <algorithm>
#include <string>

#include "gameplay/game_complete_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"

InreamentNumber::InreamentNumber() {
  Expose("ReCount", [this] { ReCount(); });
}

void InreamentNumber::VisitFields(eng::FieldVisitor& v) {
  v.Visit("t", t);
  v.Visit("timeElapsed", timeElapsed);
  v.Visit("lerpDuration", lerpDuration);
  v.Visit("countDinos", countDinos);
  v.Visit("startValue", startValue);
  v.Visit("endValue", endValue);
  v.Visit("valueToLerp", valueToLerp);
  v.Visit("activateStars", activateStars);
  v.Visit("audioSource", audioSource);
  v.Visit("GameCompleteManager", GameCompleteManager);
}

void InreamentNumber::OnStart() {
  eng::CatchAll([&] {
    t = gameObject()->GetComponent<eng::Text>();
    if (countDinos) endValue = float(GameCompleteManager->totalCoins);
  });
}

void InreamentNumber::OnUpdate() {
  eng::CatchAll([&] {
    // The extra 0.1 leaves room for a step at f = 1, which shows endValue exactly. Counting from 0
    // to 500 over 2, an elapsed time of 0.5 gives f = 0.25 and shows 125.
    if (timeElapsed < lerpDuration + 0.1f) {
      float f = lerpDuration > 0 ? std::clamp(timeElapsed / lerpDuration, 0.0f, 1.0f) : 1.0f;
      valueToLerp = startValue + (endValue - startValue) * f;
      t->text = std::to_string(int(valueToLerp));
      // A fixed step per frame, not the frame's duration: the count takes the same number of
      // frames however slow the device is.
      timeElapsed += float(eng::Time().fixedDeltaTime);
    } else {
      // Repeats on every update after the count, until ReCount resets timeElapsed.
      activateStars->SetActive(true);
      audioSource->Stop();
    }
  });
}

void InreamentNumber::ReCount() {
  eng::CatchAll([&] {
    startValue = float(GameCompleteManager->totalCoins);
    endValue = 2.0f * float(GameCompleteManager->totalCoins);
    timeElapsed = 0;
    lerpDuration = 2;
    valueToLerp = 0;
    audioSource->Play();
  });
}
