#include "gameplay/sound_captions.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/visual/camera.h"
#include "state/accessibility.h"

namespace {

struct Captioned {
  const char* clip;
  const char* words;
};
// The creatures' voices: what warns of an attack.
constexpr Captioned kCaptioned[] = {{"roar", "咆哮 Roar"}, {"growl", "低吼 Growl"}, {"bite", "撕咬 Bite"}};

// Sounds nearer than this come from the player's own place: no side.
constexpr float kBesideMetres = 1.5f;

}  // namespace

std::string SoundCaptions::Describe(const std::string& clip, const eng::Vec3& offset,
                                    const eng::Vec3& forward) {
  const char* words = nullptr;
  for (const Captioned& c : kCaptioned)
    if (clip == c.clip) words = c.words;
  if (!words) return "";
  eng::Vec2 to{offset.x, offset.z}, ahead{forward.x, forward.z};
  if (glm::length(to) < kBesideMetres || glm::length(ahead) < 1e-4f) return words;
  to = glm::normalize(to);
  ahead = glm::normalize(ahead);
  const float along = glm::dot(to, ahead);
  // Right of the view is where ahead turns clockwise seen from above (x right, z forward).
  const float right = ahead.y * to.x - ahead.x * to.y;
  const char* side = along > 0.7f    ? "前方 ahead"
                     : along < -0.7f ? "身后 behind you"
                     : right > 0     ? "右侧 to your right"
                                     : "左侧 to your left";
  return std::string(words) + " · " + side;
}

void SoundCaptions::OnLateUpdate() {
  eng::CatchAll([&] {
    const double now = engine().time().unscaledTime;
    bool on = accessibility::CaptionsOn();
    eng::Camera* cam = eng::Camera::main();
    auto* audio = engine().FindService<eng::AudioSystem>();
    if (on && cam && audio && caption) {
      const eng::Vec3 here = cam->transform().position();
      const eng::Vec3 forward = cam->transform().forward();
      for (const auto& s : audio->StartedThisFrame()) {
        std::string line = Describe(s.clip->name(), s.position - here, forward);
        if (line.empty()) continue;
        caption->text = line;
        shownUntil_ = now + holdSeconds;
      }
    }
    const bool show = on && now < shownUntil_;
    if (panel && panel->activeSelf() != show) panel->SetActive(show);
  });
}

void SoundCaptions::VisitFields(eng::FieldVisitor& v) {
  v.Visit("caption", caption);
  v.Visit("panel", panel);
  v.Visit("holdSeconds", holdSeconds);
}
