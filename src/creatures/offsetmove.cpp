/*
 * Derives the texture offset anew each frame from the clock and the chosen direction, so nothing
 * accumulates between frames.
 */
#include "creatures/offsetmove.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/progress_store.h"

void offsetmove::OnStart() {
  rend = gameObject()->GetComponent<eng::ModelRenderer>();
  if (store::Flag(keys::LowEndDevice))
    if (auto* source = gameObject()->GetComponent<eng::AudioSource>()) source->mute = true;
}

void offsetmove::OnUpdate() {
  // At speed 0.2, ten seconds give an offset of 2.
  const float t = float(eng::Time().time) * scrollSpeed;
  eng::Vec2 offset;
  switch (move) {
    case Move::x:
      offset = {t, 0};
      break;
    case Move::y:
      offset = {0, t};
      break;
    case Move::negative_x:
      offset = {-t, 0};
      break;
    case Move::negative_y:
      offset = {0, -t};
      break;
    // A value outside the enum, as loaded data might hold, leaves the texture where it is.
    default:
      return;
  }
  rend->GetMaterial().textureOffset = offset;
}

void offsetmove::VisitFields(eng::FieldVisitor& v) {
  v.Visit("scrollSpeed", scrollSpeed);
  v.Visit("move", move);
  v.Visit("rend", rend);
}
