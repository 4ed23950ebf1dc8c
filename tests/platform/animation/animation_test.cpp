/*
 * Drives clip playback and parameter-driven states by stepping an engine in fixed frames of 1/60
 * s, so results depend on frame counts and not on the machine's speed. Tests set up components,
 * call Play, CrossFade or a parameter setter, run some frames, then read the pose or state back.
 * The first half works on a creature with four clips; the second half derives its fixture from the
 * first and adds an object whose states follow triggers and bools. Time checks keep a few frames
 * of margin around each boundary, because clips advance in whole frames.
 */
#include "platform/animation/animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"

namespace {

constexpr double kDt = 1.0 / 60;

// GoogleTest builds a new fixture for each test, so clips, time scale and playing state never
// carry over. The engine is declared first because the initializer of dino uses it.
struct AnimationFixture : ::testing::Test {
  eng::Engine engine;
  eng::GameObject* dino = engine.CreateObject("Dino");
  eng::Animation* anim = nullptr;

  void SetUp() override {
    anim = dino->AddComponent<eng::Animation>();
    anim->AddClip({"walk", 1.0f, 1, true});
    anim->AddClip({"run", 0.8f, 1, true});
    anim->AddClip({"bite", 1.0f, 1, false});
    anim->AddClip({"die", 2.0f, 1, false});
  }
  // Rounds to a whole number of frames, so that a quotient just under an integer does not lose
  // one: 0.1 s is 6 frames and 0.25 s is 15.
  void Run(double seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) engine.Frame(kDt);
  }
};

// A clip that plays once stops after length / speed seconds of game time; a looping one never.
TEST_F(AnimationFixture, ClipStopsAfterLengthOverSpeed) {
  // The stop time is length / speed: 1 s at speed 0.5 lasts 2 s. The last case has the length and
  // speed of the first, so the loop flag alone makes the difference.
  struct Case {
    float length, speed;
    bool loop;
    double stopsAt;  // < 0: never
  } cases[] = {{1, 2, false, 0.5}, {1, 1, false, 1.0}, {1, 0.5f, false, 2.0}, {1, 2, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " speed " << c.speed << " loop " << c.loop);
    // The name is reused on each pass, so the looping case works only if adding a clip under a
    // known name puts the new settings in force.
    anim->AddClip({"fly", c.length, 1, c.loop});
    (*anim)["fly"].speed = c.speed;
    ASSERT_TRUE(anim->Play("fly"));
    // Looks 0.05 s (3 frames) before the expected end, and the Run(0.1) below then lands 3 frames
    // after it. For a stop at 0.5 s the checks fall at 0.45 s and 0.55 s. A looping clip is
    // watched for 3 s, six times its 0.5 s pass.
    double before = c.stopsAt < 0 ? 3.0 : c.stopsAt - 0.05;
    Run(before);
    EXPECT_TRUE(anim->IsPlaying("fly"));
    EXPECT_TRUE(anim->isPlaying());
    if (c.stopsAt >= 0) {
      Run(0.1);
      EXPECT_FALSE(anim->IsPlaying("fly"));
      EXPECT_FALSE(anim->isPlaying());
      // It rests on its last frame, so the renderer keeps the end pose.
      EXPECT_EQ(anim->pose().clip, "fly");
      EXPECT_FLOAT_EQ(anim->pose().normalizedTime, 1.0f);
    }
    anim->Stop();
  }
}

TEST_F(AnimationFixture, PlayingAClipAgainDoesNotRewindIt) {
  anim->Play("walk");
  Run(0.25);
  float t0 = anim->normalizedTime();
  EXPECT_NEAR(t0, 0.25f, 0.02f);
  // Creatures ask for their clip every frame; it must keep moving.
  for (int i = 0; i < 15; ++i) {
    anim->Play("walk");
    engine.Frame(kDt);
  }
  // 15 frames before the loop and 15 in it make 0.5 s of a 1 s clip. If Play rewound a running
  // clip, this would stay close to zero.
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimationFixture, PlayReplacesTheClipAndUnknownNamesChangeNothing) {
  anim->Play("walk");
  Run(0.1);
  EXPECT_TRUE(anim->Play("run"));
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_EQ(anim->currentClip(), "run");

  // No clip of this name exists here, since the fixture adds only walk, run, bite and die. Play
  // reports that by returning false and leaves the current clip running, while the index operator
  // below throws.
  EXPECT_FALSE(anim->Play("fly"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_EQ(anim->currentClip(), "run");
  EXPECT_THROW((*anim)["fly"].speed = 2, eng::MissingReference);
}

TEST_F(AnimationFixture, ClipsRunOnGameTime) {
  anim->Play("bite");
  engine.time().timeScale = 0;
  // 120 frames at scale 0 add no game time, so even a 1 s clip that plays once is still at its
  // start.
  Run(2);
  EXPECT_TRUE(anim->IsPlaying("bite"));
  EXPECT_FLOAT_EQ((*anim)["bite"].time, 0);
  engine.time().timeScale = 0.5;
  Run(1.5);
  EXPECT_TRUE(anim->IsPlaying("bite"));  // 0.75 s of game time into a 1 s clip
  // 36 more frames at half speed add 0.3 s, which brings the clip to 1.05 s and past its end.
  Run(0.6);
  EXPECT_FALSE(anim->IsPlaying("bite"));
}

TEST_F(AnimationFixture, DefaultClipPlaysOnFirstEnableOnly) {
  eng::GameObject* bird = engine.CreateObject("Bird");
  // The object is hidden while it is set up, so that the first enable comes after the clips and
  // the default clip name are in place.
  bird->SetActive(false);
  auto* a = bird->AddComponent<eng::Animation>();
  a->AddClip({"fly", 1, 1, true});
  a->AddClip({"die", 1, 1, false});
  a->clip = "fly";
  bird->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("fly"));

  // Hidden and shown again (the pause menu does this), it keeps its clip.
  a->Play("die");
  bird->SetActive(false);
  bird->SetActive(true);
  EXPECT_EQ(a->currentClip(), "die");
  EXPECT_FALSE(a->IsPlaying("fly"));

  // Play() without a name is the default clip.
  EXPECT_TRUE(a->Play());
  EXPECT_TRUE(a->IsPlaying("fly"));
}

TEST_F(AnimationFixture, StopHoldsThePoseAndNothingAdvancesWhileDisabled) {
  anim->Play("run");
  Run(0.2);
  // 0.2 s into a 0.8 s clip is a quarter of the way. Stop must keep this value and not reset it to
  // the start.
  float held = anim->pose().normalizedTime;
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  Run(0.5);
  EXPECT_EQ(anim->pose().clip, "run");
  EXPECT_FLOAT_EQ(anim->pose().normalizedTime, held);

  anim->Play("walk");
  // Disabled before a frame has run, so the clip's time must still be exactly 0 after the wait.
  // Enabling it again lets the clip go on without another Play.
  anim->SetEnabled(false);
  Run(0.5);
  EXPECT_FLOAT_EQ((*anim)["walk"].time, 0);
  anim->SetEnabled(true);
  Run(0.5);
  EXPECT_NEAR((*anim)["walk"].time, 0.5f, 0.02f);
}

TEST_F(AnimationFixture, CrossFadeBlendsThenStopsTheOldClip) {
  anim->Play("walk");
  Run(0.2);
  ASSERT_TRUE(anim->CrossFade("run", 0.4f));
  // Halfway through the 0.4 s fade both clips count as playing. The pose names the incoming clip
  // as clip and the outgoing one as fromClip, with blend as the share of the incoming one: 0.2 /
  // 0.4 = 0.5.
  Run(0.2);
  EXPECT_TRUE(anim->IsPlaying("walk"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_EQ(anim->pose().clip, "run");
  EXPECT_EQ(anim->pose().fromClip, "walk");
  EXPECT_NEAR(anim->pose().blend, 0.5f, 0.05f);
  // 0.5 s after the fade began it is over: the old clip is dropped, fromClip is empty and blend
  // rests at 1. Walk loops, so it would not have ended by itself.
  Run(0.3);
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_TRUE(anim->pose().fromClip.empty());
  EXPECT_FLOAT_EQ(anim->pose().blend, 1);
}

// ---- Animator

struct AnimatorFixture : AnimationFixture {
  eng::Animator* gun = nullptr;
  // Replaces the base SetUp without calling it, so anim stays null and the creature has no clips
  // in these tests. Use gun here, or call the base version first.
  void SetUp() override {
    gun = engine.CreateObject("Gun")->AddComponent<eng::Animator>();
    gun->AddTriggerState("Fire", 0.3f);
    gun->AddBoolState("Reload", 1.0f, false);
  }
};

TEST_F(AnimatorFixture, TriggerPlaysItsStateOnceAndIsUsedUp) {
  engine.Frame(kDt);
  EXPECT_EQ(gun->currentState(), "Idle");
  // Setting a trigger only stores it. The next frame enters the state and clears the trigger,
  // which is why a frame runs between the two sets of checks.
  gun->SetTrigger("Fire");
  EXPECT_TRUE(gun->IsTriggerSet("Fire"));
  engine.Frame(kDt);
  EXPECT_EQ(gun->currentState(), "Fire");
  EXPECT_FALSE(gun->IsTriggerSet("Fire"));
  Run(0.25);
  EXPECT_EQ(gun->currentState(), "Fire");
  // With the 15 frames above this makes about 0.35 s, past the 0.3 s state, so the animator falls
  // back to Idle without being told.
  Run(0.1);
  EXPECT_EQ(gun->currentState(), "Idle");

  // Fired again while firing: the state starts over.
  gun->SetTrigger("Fire");
  engine.Frame(kDt);
  Run(0.2);
  gun->SetTrigger("Fire");
  engine.Frame(kDt);
  EXPECT_EQ(gun->currentState(), "Fire");
  // Without a restart the state time would be over 0.2 s here, so the small value shows that the
  // second trigger began the state anew.
  EXPECT_LT(gun->stateTime(), 0.05f);
}

TEST_F(AnimatorFixture, BoolStateLastsWhileTheBoolIsSet) {
  gun->SetBool("Reload", true);
  Run(1.5);  // longer than the clip: held
  EXPECT_EQ(gun->currentState(), "Reload");
  EXPECT_TRUE(gun->GetBool("Reload"));
  gun->SetBool("Reload", false);
  engine.Frame(kDt);
  EXPECT_EQ(gun->currentState(), "Idle");
}

TEST_F(AnimatorFixture, ParametersAreRecordedWithTheirTypes) {
  auto* jeep = engine.CreateObject("Jeep")->AddComponent<eng::Animator>();
  jeep->SetTrigger("Shut");
  jeep->SetBool("walk", true);
  jeep->SetFloat("speed", 2.5f);
  jeep->SetInteger("gear", 3);
  Run(0.5);
  // No states: nothing consumes the trigger.
  EXPECT_TRUE(jeep->IsTriggerSet("Shut"));
  EXPECT_TRUE(jeep->GetBool("walk"));
  EXPECT_FLOAT_EQ(jeep->GetFloat("speed"), 2.5f);
  EXPECT_EQ(jeep->GetInteger("gear"), 3);
  // An animator with no states reports an empty name, not the Idle that the gun reports.
  EXPECT_TRUE(jeep->currentState().empty());

  // The wrong type leaves the parameter alone.
  jeep->SetBool("Shut", false);
  EXPECT_TRUE(jeep->IsTriggerSet("Shut"));
  EXPECT_FALSE(jeep->GetBool("Shut"));
  jeep->ResetTrigger("Shut");
  EXPECT_FALSE(jeep->IsTriggerSet("Shut"));
  EXPECT_FALSE(jeep->GetBool("missing"));
}

}  // namespace
