#pragma once
// What a player has in front of him: the creatures he can see through the view camera (on
// screen, not hidden behind terrain or rocks, with their visible pose), what the crosshair is
// over, the minimap's blips and the buttons and panels on screen. The bot decides from this
// alone; it reads no game counter or field.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class Camera;
class Engine;
}  // namespace eng

namespace autoplay {

struct SeenCreature {
  eng::Ref<eng::GameObject> root;
  std::string kind;              // what it is, as the player recognises it by its look
  eng::Vec3 aimPoint{0, 0, 0};   // the body part the player would aim at
  std::vector<eng::Vec3> parts;  // every visible body part, for a second try
  float distance = 0;
  bool biter = false;  // a meat-eater: it comes for the player
  bool flyer = false;
};

struct Blip {
  float bearing = 0;   // degrees from where the view looks, positive to the right
  float distance = 0;  // metres, as far as the radar's scale tells
};

struct PlayerView {
  eng::Camera* camera = nullptr;
  eng::Vec3 eye{0, 0, 0};
  eng::Vec3 forward{0, 0, 1};
  std::vector<SeenCreature> creatures;  // alive and in sight
  std::vector<Blip> blips;              // the minimap (empty where the mode has none)
  bool crosshairOnCreature = false;     // the crosshair covers a live creature's body
  float crosshairDistance = 0;
  bool scoped = false;     // the scope's overlay is up
  bool onFoot = false;     // the movement stick is on screen
  bool hurt = false;       // the red flash of a bite
  bool rival = false;      // a rival hunter's count is on screen (a race against the clock)
  std::string targetText;  // the target counter as shown ("2" and "/ 5")
};

// Looks at the current scene as the player sees it. `range` limits the crosshair test to the
// gun's reach.
PlayerView Look(eng::Engine& e, float range);

// A live, clickable button on screen whose label or name says it starts the level (the
// briefing's start button), or a resume button of a pause panel left open; null when none.
eng::GameObject* StartButtonOnScreen(eng::Engine& e);

// Heading (degrees about the vertical, +Z is 0 and +X is 90) and elevation (positive up).
float HeadingOf(const eng::Vec3& d);
float ElevationOf(const eng::Vec3& d);
// Difference of two angles in degrees, in [-180, 180).
float AngleDelta(float from, float to);

}  // namespace autoplay
