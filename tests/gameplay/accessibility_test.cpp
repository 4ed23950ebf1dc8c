// Settings for players who cannot hear or tell red from green. Captions of the creatures' voices:
// which sounds are captioned and from which side, and in a level as built, a creature's bite
// sound shows its caption only while the setting is on. The colour-blind palette reaches the
// health bars and the minimap's blips of a level.
#include "state/accessibility.h"

#include <gtest/gtest.h>

#include "creatures/map_marker.h"
#include "frontend/briefing_start.h"
#include "gameplay/level_manager.h"
#include "gameplay/sound_captions.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/visual/camera.h"
#include "scenes/gameplay_scenes.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/prefs_keys.h"
#include "state/progress_store.h"

namespace {

TEST(SoundCaptions, NameTheVoiceAndItsSide) {
  const eng::Vec3 north{0, 0, 1};
  struct Case {
    const char* clip;
    eng::Vec3 offset;
    const char* caption;
  } cases[] = {
      {"roar", {0, 0, 20}, "咆哮 Roar · 前方 ahead"},
      {"growl", {0, 2, -15}, "低吼 Growl · 身后 behind you"},
      {"bite", {6, 0, 1}, "撕咬 Bite · 右侧 to your right"},
      {"roar", {-9, 0, -2}, "咆哮 Roar · 左侧 to your left"},
      {"bite", {0.5f, 0, 0.5f}, "撕咬 Bite"},  // at the player: no side
      {"gun_shot", {0, 0, 5}, ""},             // the player's own sounds are not captioned
      {"footstep", {0, 0, -5}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundCaptions::Describe(c.clip, c.offset, north), c.caption) << c.clip;
  // Turned to face east, what was to the right is ahead.
  EXPECT_EQ(SoundCaptions::Describe("bite", {6, 0, 0}, {1, 0, 0}), "撕咬 Bite · 前方 ahead");
}

class CaptionsInALevel : public GameTest {
 protected:
  CaptionsInALevel() {
    RegisterGameplayScenes(E().scenes());
    for (const char* s : {scenes::kMenu, scenes::kMenu1GB})
      if (!E().scenes().Find(s)) E().scenes().Add(s, [](eng::Engine&) {});
  }
  void Start(Mode m) {
    WriteModeFlags(m);
    SetCurrentLevel(m, 1);
    E().LoadScene("jungle day");
    Frames(1);
    PressStart(E(), 2);
  }
  eng::Color Colour(const char* name, eng::GameObject* under = nullptr) {
    for (auto* o : E().FindAllNamed(name))
      if (!under || o->transform().IsChildOf(under->transform()))
        if (auto* img = o->GetComponent<eng::Image>()) return img->color;
    ADD_FAILURE() << "no image " << name;
    return {};
  }
  eng::AudioSource& CreatureVoice() {
    auto* lm = E().FindObjectOfType<LevelManager>();
    EXPECT_FALSE(lm->dinoList.empty());
    return *lm->dinoList.front()->GetComponent<eng::AudioSource>();
  }
  eng::GameObject* Panel() { return E().FindAllNamed("soundCaption").front(); }
};

TEST_F(CaptionsInALevel, ACreaturesVoiceShowsItsCaptionWhileTheSettingIsOn) {
  Start(Mode::Campaign);
  CreatureVoice().Play();
  Frames(1);
  EXPECT_FALSE(Panel()->activeSelf());  // off by default

  store::SetFlag(keys::Captions, true);
  CreatureVoice().Play();
  Frames(1);
  ASSERT_TRUE(Panel()->activeInHierarchy());
  std::string text = Panel()->GetComponentInChildren<eng::Text>()->text;
  EXPECT_NE(text.find("Roar"), std::string::npos) << text;        // the Tyrannosaurus roars
  EXPECT_NE(text.find("前方 ahead"), std::string::npos) << text;  // level 1 opens facing it
  Frames(60 * 3);
  EXPECT_FALSE(Panel()->activeSelf());  // gone after a few seconds
}

TEST_F(CaptionsInALevel, TheColourBlindPaletteReachesHealthBarsAndBlips) {
  store::SetFlag(keys::ColourBlind, true);
  Start(Mode::Adventure);  // a minimap
  auto* lm = E().FindObjectOfType<LevelManager>();
  ASSERT_FALSE(lm->dinoList.empty());
  eng::GameObject* creature = lm->dinoList.front().get();
  EXPECT_EQ(Colour("healthBar", creature), accessibility::CreatureHealthColour());
  EXPECT_EQ(Colour("healthBar", E().FindAllNamed("gameplayCanvas").front()),
            accessibility::PlayerHealthColour());
  EXPECT_EQ(creature->GetComponent<MapMarker>()->color, accessibility::BlipColour(creature->tag));
  EXPECT_EQ(accessibility::CreatureHealthColour(), (eng::Color{0.90f, 0.60f, 0.0f, 1}));  // orange, not red
  EXPECT_EQ(accessibility::PlayerHealthColour(), (eng::Color{0.0f, 0.45f, 0.70f, 1}));    // blue
  EXPECT_NE(accessibility::BlipColour("Carnivorous"), accessibility::BlipColour("Herbivorous"));
}

}  // namespace
