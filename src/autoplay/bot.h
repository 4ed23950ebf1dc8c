#pragma once
// The autoplay bot: plays a level as a player would, from what is on screen (player_view.h),
// through the named inputs a player has (look axes, fire, scope, walk, run, jump) and the
// buttons on screen. It turns at a human look speed, leads moving targets, scopes in at range,
// keeps away from biting creatures and walks to creatures it cannot reach from where it is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/hands.h"
#include "autoplay/human_aim.h"
#include "autoplay/human_sight.h"
#include "autoplay/player_view.h"
#include "platform/core/math.h"

namespace eng {
class Engine;
}  // namespace eng

namespace autoplay {

struct BotSettings {
  float range = 100;                 // the gun's reach, from the shop's card
  float scopeBeyond = 45;            // metres: scope in for targets further than this
  float unscopeWithin = 25;          // and out again for closer ones
  float keepAway = 12;               // metres a biter may come before the bot backs off
  float lookPerFrame = 100.0f / 60;  // degrees the view turns per frame at full stick
  float maxLook = 1.8f;              // the quickest turn, in full sticks (a mouse flick)
  int reactionFrames = 8;            // a new target is seen before the hand moves
  std::vector<std::string> hunt;     // kinds the briefing asks for (empty: any creature)
  // Plays as a person: sees only what shows on screen, reacts, turns and aims with a person's
  // limits (human_sight.h, human_aim.h). Off: the quick, exact bot that proves a level can be won.
  bool human = false;
  std::uint64_t seed = 0;  // the person's own random source
};

class Bot {
 public:
  explicit Bot(BotSettings s = {}) : s_(s) {
    if (s_.human) aim_.emplace(s_.seed);
  }

  // Looks at the screen and sets this frame's inputs; call before each frame.
  void Think(eng::Engine& e, Hands& hands);

  // What the bot saw last (the referee counts hits from it).
  const PlayerView& view() const { return view_; }
  bool firing() const { return firing_; }

 private:
  struct Memory {
    eng::Ref<eng::GameObject> root;
    eng::Vec3 position{0, 0, 0};
    eng::Vec3 velocity{0, 0, 0};
    double seenAt = 0;
    bool wanted = true;
  };
  void Remember(const PlayerView& v, double now, float dt);
  const SeenCreature* ChooseTarget(const PlayerView& v) const;
  bool Closing(const SeenCreature& c) const;           // it heads for the player
  const Blip* CloseBehind(const PlayerView& v) const;  // a radar blip near by, out of view
  void Steer(Hands& in, float wantHeading, float wantElevation, bool tracking);
  void Walk(Hands& in, const PlayerView& v, float forward, float side, bool run);
  // The person's turn and trigger finger on a target point; returns whether fire is pressed.
  bool HumanSteer(Hands& in, const eng::Vec3& point, float distance, float dt, float bodyDegrees);
  void SendLook(Hands& in, float x, float y);

  BotSettings s_;
  PlayerView view_;
  HumanSight sight_;
  std::optional<HumanAim> aim_;
  float dodgeSide_ = 1;
  int farFrames_ = 0;  // frames the person's view has stayed well off the target
  std::vector<Memory> memory_;
  struct Skip {
    eng::Ref<eng::GameObject> root;
    double until = 0;
  };
  std::vector<Skip> skip_;  // targets the crosshair would not settle on, left alone a while
  bool Wanted(const SeenCreature& c, double now) const;
  eng::Ref<eng::GameObject> target_;
  int targetFrames_ = 0;
  int lastContact_ = 0;
  double now_ = 0;
  int part_ = 0;
  int alignedFrames_ = 0;
  float lastWantHeading_ = 0, lastWantElevation_ = 0;
  bool hadWant_ = false;
  bool firing_ = false;
  int scopeCooldown_ = 0;
  int buttonCooldown_ = 0;
  float scanDirection_ = 1;
  // Getting unstuck on foot.
  eng::Vec3 stuckFrom_{0, 0, 0};
  int stuckFrames_ = 0;
  int dodgeFrames_ = 0;
  long frame_ = 0;
  // The view turning by itself (a seat swinging round): hands off until it has settled.
  float lastHeading_ = 0, lastCommand_ = 0;
  float drift_ = 0;
  int settleFrames_ = 0, calmFrames_ = 0, settleBudget_ = 0;
  bool settling_ = false;
  bool Settling(const PlayerView& v);
};

}  // namespace autoplay
