#include "autoplay/bot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace autoplay {
namespace {

namespace in = eng::input_names;

constexpr double kForgetAfter = 8;  // seconds a creature out of sight stays in mind
constexpr float kLeadFrames = 2;    // the hand's lag between seeing and the shot

}  // namespace

void Bot::Remember(const PlayerView& v, double now, float dt) {
  for (const SeenCreature& c : v.creatures) {
    auto it = std::find_if(memory_.begin(), memory_.end(), [&](const Memory& m) { return m.root == c.root; });
    if (it == memory_.end()) {
      memory_.push_back({c.root, c.aimPoint, {0, 0, 0}, now, Wanted(c, now)});
      continue;
    }
    // Smoothed, so one jumpy frame does not swing the lead.
    if (dt > 0 && now - it->seenAt < 0.2) {
      eng::Vec3 vel = (c.aimPoint - it->position) / float(now - it->seenAt);
      it->velocity = it->velocity * 0.6f + vel * 0.4f;
    } else {
      it->velocity = {0, 0, 0};
    }
    it->position = c.aimPoint;
    it->seenAt = now;
  }
  // Looking straight at where one was without seeing it (gone, or lying dead): forget it.
  std::erase_if(memory_, [&](const Memory& m) {
    if (!m.root || now - m.seenAt > kForgetAfter) return true;
    eng::Vec3 d = m.position - v.eye;
    return now - m.seenAt > 0.5 && glm::length(d) > 0 &&
           glm::dot(glm::normalize(d), v.forward) > std::cos(glm::radians(10.0f));
  });
}

bool Bot::Wanted(const SeenCreature& c, double now) const {
  if (!s_.hunt.empty() && std::find(s_.hunt.begin(), s_.hunt.end(), c.kind) == s_.hunt.end()) return false;
  for (const Skip& k : skip_)
    if (k.root == c.root && now < k.until) return false;
  return true;
}

const Blip* Bot::CloseBehind(const PlayerView& v) const {
  const Blip* found = nullptr;
  for (const Blip& b : v.blips)
    if (b.distance < 2 * s_.keepAway && std::abs(b.bearing) > 40 && (!found || b.distance < found->distance))
      found = &b;
  return found;
}

bool Bot::Closing(const SeenCreature& c) const {
  for (const Memory& m : memory_)
    if (m.root == c.root)
      return glm::dot(m.velocity, view_.eye - m.position) > 0.5f * glm::length(m.velocity) * c.distance;
  return false;
}

const SeenCreature* Bot::ChooseTarget(const PlayerView& v) const {
  const SeenCreature* best = nullptr;
  float bestScore = 1e9f;
  for (const SeenCreature& c : v.creatures) {
    if (c.distance > s_.range || !Wanted(c, now_)) continue;
    float off = std::abs(AngleDelta(HeadingOf(v.forward), HeadingOf(c.aimPoint - v.eye)));
    // The one already in the sights stays; a biter close by comes first; else the quickest turn.
    float score = off / 20 + c.distance / 40;
    if (c.root == target_) score -= 2;
    if (c.biter && c.distance < 2 * s_.keepAway) score -= 4;
    // A person watches a meat-eater that comes for him long before it is close.
    if (aim_ && c.biter && c.distance < 5 * s_.keepAway && Closing(c)) score -= 3;
    if (score < bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

bool Bot::Settling(const PlayerView& v) {
  float heading = HeadingOf(v.forward);
  float moved = AngleDelta(lastHeading_, heading);
  lastHeading_ = heading;
  drift_ = drift_ * 0.9f + (moved - lastCommand_ * s_.lookPerFrame) * 0.1f;
  if (settleBudget_ > 0) --settleBudget_;
  if (settleFrames_ == 0 && settleBudget_ == 0 && std::abs(drift_) > 0.6f) {
    settleFrames_ = 1;
    calmFrames_ = 0;
  }
  if (settleFrames_ == 0) return false;
  // Wait till it has stood still a while; a view that keeps turning (the jeep cornering) gets
  // a few seconds at most.
  ++settleFrames_;
  calmFrames_ = std::abs(drift_) < 0.1f ? calmFrames_ + 1 : 0;
  // A person waits only a moment before aiming again.
  const int calm = aim_ ? 30 : 150, longest = aim_ ? 120 : 420;
  if (calmFrames_ > calm || settleFrames_ > longest) {
    settleFrames_ = 0;
    settleBudget_ = 300;
    return false;
  }
  return true;
}

void Bot::Steer(Hands& input, float wantHeading, float wantElevation, bool tracking) {
  float heading = HeadingOf(view_.forward), elevation = ElevationOf(view_.forward);
  float errH = AngleDelta(heading, wantHeading), errE = wantElevation - elevation;
  // Follow the target's own drift across the view, then close part of the gap each frame.
  float ffH = 0, ffE = 0;
  if (tracking && hadWant_) {
    ffH = AngleDelta(lastWantHeading_, wantHeading);
    ffE = wantElevation - lastWantElevation_;
  }
  lastWantHeading_ = wantHeading;
  lastWantElevation_ = wantElevation;
  hadWant_ = tracking;
  float x = std::clamp((ffH + 0.5f * errH) / s_.lookPerFrame, -s_.maxLook, s_.maxLook);
  float y = std::clamp((ffE + 0.5f * errE) / s_.lookPerFrame, -s_.maxLook, s_.maxLook);
  SendLook(input, x, y);
  if (std::abs(errH) < 0.6f && std::abs(errE) < 0.6f)
    ++alignedFrames_;
  else
    alignedFrames_ = 0;
}

void Bot::SendLook(Hands& input, float x, float y) {
  if (settling_) x = y = 0;
  lastCommand_ = x;
  // The stick gives up to full speed; a quicker turn is a flick of the mouse on top.
  auto send = [&](const char* axis, float value) {
    float held = std::clamp(value, -1.0f, 1.0f);
    input.SetAxis(axis, held);
    if (value != held) input.AddAxisDelta(axis, value - held);
  };
  send(in::kMouseX, x);
  send(in::kMouseY, y);
}

namespace {

// How wide a creature looks, from the spread of its visible body parts.
float BodyDegrees(const SeenCreature& c) {
  float spread = 0;
  for (const eng::Vec3& a : c.parts)
    for (const eng::Vec3& b : c.parts) spread = std::max(spread, glm::length(a - b));
  return c.distance > 0 ? glm::degrees(std::atan2(spread, c.distance)) : 0;
}

}  // namespace

bool Bot::HumanSteer(Hands& input, const eng::Vec3& point, float distance, float dt, float bodyDegrees) {
  const eng::Vec3 d = point - view_.eye;
  const float wantH = HeadingOf(d), wantE = ElevationOf(d);
  const float errH = AngleDelta(HeadingOf(view_.forward), wantH), errE = wantE - ElevationOf(view_.forward);
  float driftH = 0, driftE = 0;
  if (hadWant_ && dt > 0) {
    driftH = AngleDelta(lastWantHeading_, wantH) / dt;
    driftE = (wantE - lastWantElevation_) / dt;
  }
  lastWantHeading_ = wantH;
  lastWantElevation_ = wantE;
  hadWant_ = true;
  if (targetFrames_ == 1) aim_->NewTarget(errH, errE);
  const bool still = view_.scoped && stuckFrames_ == 0 && dodgeFrames_ == 0;
  HumanAim::Turn t = aim_->Follow(errH, errE, driftH, driftE, distance, still, dt);
  SendLook(input, t.h * dt / s_.lookPerFrame, t.e * dt / s_.lookPerFrame);
  if (std::abs(errH) < 0.6f && std::abs(errE) < 0.6f)
    ++alignedFrames_;
  else
    alignedFrames_ = 0;
  // The view will not go there (a seat that only turns so far): a person gives up on it.
  farFrames_ = !aim_->reacting() && std::hypot(errH, errE) > 4 ? farFrames_ + 1 : 0;
  return !settling_ && aim_->Fire(errH, errE, dt, bodyDegrees);
}

void Bot::Walk(Hands& input, const PlayerView& v, float forward, float side, bool run) {
  if (!v.onFoot) {
    forward = side = 0;
    run = false;
  }
  // Walking into a tree or a rock: hop and side-step for a moment.
  if (forward != 0 || run) {
    if (++stuckFrames_ >= 60) {
      if (glm::length(v.eye - stuckFrom_) < 1.0f) dodgeFrames_ = 45;
      stuckFrom_ = v.eye;
      stuckFrames_ = 0;
    }
  } else {
    stuckFrames_ = 0;
    stuckFrom_ = v.eye;
  }
  if (dodgeFrames_ > 0) {
    if (dodgeFrames_ == 45) input.PressButton(in::kJump);
    --dodgeFrames_;
    side = frame_ / 600 % 2 ? 1.0f : -1.0f;
    run = false;
    forward = 1;
  }
  input.SetAxis(in::kVertical, forward);
  input.SetAxis(in::kHorizontal, side);
  input.SetKey(eng::Key::R, run);
}

void Bot::Think(eng::Engine& e, Hands& input) {
  ++frame_;
  const double now = now_ = e.time().unscaledTime;
  const float dt = float(e.time().unscaledDeltaTime);

  // A start button (the briefing's) is pressed like any button.
  if (buttonCooldown_ > 0) --buttonCooldown_;
  if (buttonCooldown_ == 0)
    if (eng::GameObject* start = StartButtonOnScreen(e)) {
      input.Click(start);
      buttonCooldown_ = 30;
    }

  view_ = Look(e, s_.range);
  if (s_.human) sight_.Filter(e, view_);
  const PlayerView& v = view_;
  if (!v.camera) return;
  Remember(v, now, dt);
  settling_ = Settling(v);
  if (scopeCooldown_ > 0) --scopeCooldown_;

  const SeenCreature* t = ChooseTarget(v);
  // A person glances at the radar: something close behind him comes before what is in front.
  if (aim_ && !(t && t->biter && t->distance < 2 * s_.keepAway))
    if (const Blip* close = CloseBehind(v)) {
      target_ = nullptr;
      firing_ = false;
      input.SetButton(in::kFire1, false);
      if (v.scoped && scopeCooldown_ == 0) {
        input.PressButton(in::kFire2);
        scopeCooldown_ = 30;
      }
      Steer(input, HeadingOf(v.forward) + close->bearing, -3, false);
      Walk(input, v, -1, dodgeSide_, false);
      return;
    }
  if (t) {
    if (!(t->root == target_)) {
      target_ = t->root;
      targetFrames_ = 0;
      part_ = 0;
      alignedFrames_ = 0;
      lastContact_ = 0;
      hadWant_ = false;
    }
    ++targetFrames_;
    if (v.crosshairOnCreature) lastContact_ = targetFrames_;
    // Three seconds on one without the crosshair ever finding it (a person: two seconds
    // without the view getting near it): another one first.
    if (targetFrames_ - lastContact_ > 180 || farFrames_ > 120) {
      farFrames_ = 0;
      skip_.push_back({t->root, now + 5});
      std::erase_if(skip_, [&](const Skip& k) { return !k.root || now >= k.until; });
      target_ = nullptr;
    }
    auto mem =
        std::find_if(memory_.begin(), memory_.end(), [&](const Memory& m) { return m.root == t->root; });
    // Lined up on one part without the crosshair finding flesh: try the next part.
    if (alignedFrames_ > 20 && !v.crosshairOnCreature) {
      part_ = (part_ + 1) % int(t->parts.size());
      alignedFrames_ = 0;
    }
    eng::Vec3 point = t->parts[std::size_t(part_) % t->parts.size()];
    if (aim_) {
      firing_ = HumanSteer(input, point, t->distance, dt, BodyDegrees(*t));
    } else {
      if (mem != memory_.end()) point += mem->velocity * (kLeadFrames * std::max(dt, 1e-3f));
      eng::Vec3 d = point - v.eye;
      if (targetFrames_ > s_.reactionFrames)
        Steer(input, HeadingOf(d), ElevationOf(d), true);
      else
        Steer(input, HeadingOf(v.forward), ElevationOf(v.forward), false);
      firing_ = v.crosshairOnCreature;
    }
    input.SetButton(in::kFire1, firing_);

    // In a race with a rival the scope stays down: it hides the top bar, and the countdown in
    // it stops while the rival's count goes on.
    const bool scopeIn = !v.rival && t->distance > s_.scopeBeyond;
    const bool scopeOut = v.rival || t->distance < s_.unscopeWithin;
    if (scopeCooldown_ == 0 && ((!v.scoped && scopeIn) || (v.scoped && scopeOut))) {
      input.PressButton(in::kFire2);
      scopeCooldown_ = 30;
    }
    bool tooClose = t->biter && t->distance < s_.keepAway;
    // A person backs off a charge and steps aside out of its line, one way per charge.
    if (!tooClose) dodgeSide_ = frame_ / 240 % 2 ? 1.0f : -1.0f;
    Walk(input, v,
         tooClose                        ? -1.0f
         : t->distance > s_.range * 0.8f ? 1.0f
                                         : 0.0f,
         tooClose && aim_ ? dodgeSide_ : 0.0f, false);
    return;
  }

  // Nothing to shoot at: turn towards where one was, or where the radar shows one, or look round.
  target_ = nullptr;
  firing_ = false;
  input.SetButton(in::kFire1, false);
  if (v.scoped && scopeCooldown_ == 0) {
    input.PressButton(in::kFire2);  // a wider view to search with
    scopeCooldown_ = 30;
  }
  float wantHeading = HeadingOf(v.forward) + 40 * scanDirection_;
  float distance = 0;
  bool known = false;
  const Memory* recent = nullptr;
  for (const Memory& m : memory_)
    if ((!recent || m.seenAt > recent->seenAt) && m.wanted) recent = &m;
  if (recent) {
    eng::Vec3 d = recent->position - v.eye;
    wantHeading = HeadingOf(d);
    distance = glm::length(d);
    known = true;
  } else if (!v.blips.empty()) {
    const Blip* nearest = &v.blips.front();
    for (const Blip& b : v.blips)
      if (b.distance < nearest->distance) nearest = &b;
    wantHeading = HeadingOf(v.forward) + nearest->bearing;
    distance = nearest->distance;
    known = true;
  }
  if (!known && frame_ % 900 == 0) scanDirection_ = -scanDirection_;
  // Look a little below the horizon, where creatures walk.
  Steer(input, wantHeading, -3, false);
  float off = std::abs(AngleDelta(HeadingOf(v.forward), wantHeading));
  // With nothing in view a person walks towards the last sighting or the radar's blip: a creature
  // hidden by trees or fog close by is found by going nearer, not by staring.
  bool go = known && off < 30 && (distance > s_.range * 0.6f || v.creatures.empty());
  Walk(input, v, go ? 1.0f : 0.0f, 0, go && distance > 40);
}

}  // namespace autoplay
