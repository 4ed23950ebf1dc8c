#pragma once
// Everything that answers a shot around the gun's own rules: the kick of the view and of the
// gun model, the flash's light, the muzzle's smoke, the echo of the scene, impact marks, the creature's
// flinch, the hit marker, the empty click and the reload sounds, and the magazine on the HUD. It only reads
// the gun (the last shot's report, the magazine, the reload flag), so the gun fires, counts and reloads
// exactly as before whether this is there or not.
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/visual/impact_marks.h"
#include "weapons/shot_report.h"

class Gun1;
class ShotHud;
namespace eng {
class PointLight;
}

class ShotFeedback : public eng::Component {
  ENG_COMPONENT(ShotFeedback)
 public:
  eng::Ref<Gun1> gun;                  // the gun on this object when unset
  eng::Ref<eng::GameObject> gunModel;  // kicked back and up on each shot
  eng::Ref<eng::PointLight> flashLight;
  eng::Ref<eng::ImpactMarks> marks;
  eng::Ref<ShotHud> hud;
  eng::AudioClipPtr echoSound, impactSound, killSound, emptySound, reloadDoneSound;
  float kickDegrees = 1.5f;  // peak upward turn of the view
  float kickBack = 0.06f;    // peak push of the gun model towards the player, in units
  eng::BurstKind groundBurst = eng::BurstKind::Dust;
  eng::Vec4 groundColor{0.62f, 0.52f, 0.38f, 1};
  eng::Vec4 sprayColor{0.55f, 0.03f, 0.03f, 1};
  // The puff a hip shot leaves at the muzzle (0: none); never through the scope, where it
  // would cloud the view.
  float smokeSize = 0;
  eng::Vec4 smokeColor{0.78f, 0.78f, 0.76f, 1};

  // Seconds a kick takes from the shot back to rest.
  static constexpr float kKickRecovery = 0.15f;
  // Share of the full kick at `age` seconds after a shot: all at once, then an eased return.
  static float KickAt(float age);

  void OnStart() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void Answer(const ShotReport& shot);
  void Play(const eng::AudioClipPtr& clip, float volume = 1);
  void ApplyKick(float share);
  int seenSerial_ = 0;
  bool wasReloading_ = false;
  double kickStart_ = -1;  // real time of the last shot
  double reloadStart_ = -1;
  eng::Vec3 modelBase_{0};
  eng::Quat modelBaseRotation_{1, 0, 0, 0};
  bool haveBase_ = false;
};
