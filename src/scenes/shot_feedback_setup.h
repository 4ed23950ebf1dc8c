#pragma once
// Builds what answers a shot in a gameplay scene: the gun's HUD pieces, the scene's impact
// marks and each gun's feedback, tuned to the gun and to the kind of place.
#include "platform/core/engine.h"
#include "scenes/environment.h"

class ShotHud;
namespace eng {
class Camera;
}

namespace shot_feedback {

// The magazine counter under the fire button (inside `controls`, so it hides with them), the
// hit markers over the crosshair and the scope's glow (on `canvas`).
ShotHud* BuildHud(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* controls);
// Gives every gun of a holder its feedback; the first call also makes the scene's marks.
void DressGuns(eng::Engine& e, eng::GameObject* holder, ShotHud* hud, environment::Kind place);

}  // namespace shot_feedback
