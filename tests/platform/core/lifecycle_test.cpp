/*
 * Pins the order and timing of component hooks through creation, frames, activation, destruction
 * and reparenting, and checks transform maths and path lookup. Recorder components write tagged
 * lines through Note into the fixture's log, and the tests compare that log with the expected
 * sequence after running engine.Frame by hand. The log is reached through the global g_log, which
 * the fixture points at its own vector for the length of one test. Where only a later step
 * matters, a test clears the log first so that earlier hooks do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using eng::Engine;
using eng::GameObject;

// Null outside a test. TearDown resets it before the fixture's members are destroyed, so a hook
// that fires while the engine itself goes away writes nothing.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Records every hook it gets, tagged with its label.
class Recorder : public eng::Component {
  ENG_COMPONENT(Recorder)
 public:
  std::string label = "r";
  void OnCreate() override { Note(label + ".create"); }
  void OnEnable() override { Note(label + ".enable"); }
  void OnStart() override { Note(label + ".start"); }
  void OnFixedUpdate() override { Note(label + ".fixed"); }
  void OnUpdate() override { Note(label + ".update"); }
  void OnLateUpdate() override { Note(label + ".late"); }
  void OnDisable() override { Note(label + ".disable"); }
  void OnDestroy() override { Note(label + ".destroy"); }
};

struct LifecycleTest : ::testing::Test {
  std::vector<std::string> log;
  Engine engine;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  // The label is set only after AddComponent returns, so tests that check the create and enable
  // lines wrap this call in a BuildScope, which holds those hooks back until the scope closes.
  Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
    auto* o = engine.CreateObject(label, parent);
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(LifecycleTest, FrameOrderOfHooks) {
  // Each Frame call below advances by exactly one fixed step, so one fixed update per frame is
  // expected.
  engine.time().fixedDeltaTime = 1.0 / 60;
  {
    Engine::BuildScope scope(engine);
    Make("a");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));
  log.clear();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
  log.clear();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

class EndOfFrameWatcher : public Recorder {
  ENG_COMPONENT(EndOfFrameWatcher)
 public:
  // Suspends twice. The first wait resumes between the update and late update hooks, the second
  // after late update of that same frame, so one frame is enough to see both notes.
  eng::Routine Watch() {
    co_await eng::NextFrame();
    Note("routine.next-frame");
    co_await eng::EndOfFrame();
    Note("routine.end-of-frame");
  }
};

TEST_F(LifecycleTest, RoutinesResumeAfterUpdateAndEndOfFrameAfterLateUpdate) {
  auto* w = engine.CreateObject("w")->AddComponent<EndOfFrameWatcher>();
  w->label = "w";
  // Uses up the start hook, so the measured frame holds only the recurring hooks.
  engine.Frame(1.0 / 60);
  w->StartRoutine(w->Watch());
  log.clear();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"w.fixed", "w.update", "routine.next-frame", "w.late",
                                           "routine.end-of-frame"}));
}

TEST_F(LifecycleTest, BuildScopeDefersHooksUntilFieldsAreSet) {
  Recorder* r = nullptr;
  {
    Engine::BuildScope scope(engine);
    r = Make("x");
    // Make has already set "x"; the log must show this later name, because the hooks read the
    // label only when the scope closes.
    r->label = "late-name";
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"late-name.create", "late-name.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  Recorder* child = nullptr;
  GameObject* root = nullptr;
  {
    Engine::BuildScope scope(engine);
    root = engine.CreateObject("level");
    root->SetActive(false);
    child = Make("c", root);
  }
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(log.empty());
  // The child was never deactivated itself; its inactive parent is what keeps it asleep.
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  root->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable"}));
  log.clear();
  engine.Frame(1.0 / 60);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "c.start");
  // Start runs once only, across deactivation and reactivation.
  root->SetActive(false);
  root->SetActive(true);
  log.clear();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.start"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.update"), 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsCreateButNotEnableOrStart) {
  Recorder* r = nullptr;
  {
    Engine::BuildScope scope(engine);
    r = Make("d");
    r->SetEnabled(false);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"d.create"}));
  engine.Frame(1.0 / 60);
  // The one line is the create from before: the frame gave a disabled component neither start nor
  // update.
  EXPECT_EQ(log.size(), 1u);
  r->SetEnabled(true);
  engine.Frame(1.0 / 60);
  // Index 0 is the earlier create line, which is not repeated; enable comes before start.
  EXPECT_EQ(log[1], "d.enable");
  EXPECT_EQ(log[2], "d.start");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Recorder* r = Make("k");
  engine.Frame(1.0 / 60);
  eng::Ref<Recorder> ref(r);
  engine.Destroy(r->gameObject());
  EXPECT_TRUE(ref);  // still there until the frame ends
  log.clear();
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.back(), "k.destroy");
  // Read from the back, so whatever hooks the last frame runs before these two do not matter.
  EXPECT_EQ(log[log.size() - 2], "k.disable");
  EXPECT_THROW((void)ref->label, eng::MissingReference);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  Recorder* r = Make("k");
  eng::Ref<Recorder> ref(r);
  engine.Destroy(r->gameObject(), 0.5);
  // 20 frames are about 0.33 s, short of the 0.5 s delay; the 15 after them bring the total to
  // about 0.58 s.
  for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 15; ++i) engine.Frame(1.0 / 60);
  EXPECT_FALSE(ref);
}

class Thrower : public eng::Component {
  ENG_COMPONENT(Thrower)
 public:
  void OnUpdate() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AFailingHookIsLoggedAndOthersStillRun) {
  engine.CreateObject("bad")->AddComponent<Thrower>();
  Make("good");
  // The engine's log is reached through static calls and can hold lines from earlier tests, so it
  // is emptied before the frame under test.
  eng::Log::Clear();
  engine.Frame(1.0 / 60);
  EXPECT_NE(std::find(log.begin(), log.end(), "good.update"), log.end());
  // Passing 0 still returns lines, as the assertion below requires.
  auto lines = eng::Log::Last(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().text.find("Thrower.OnUpdate"), std::string::npos);
  EXPECT_NE(lines.back().text.find("boom"), std::string::npos);
}

// What a component's destroyed hook does to its own, dying object.
enum class OnItsWayOut { DestroySibling, AddComponent, CreateChild };

// Its destroyed hook changes the engine while its own object is being torn down, in one of three
// ways chosen by what. The sibling reference serves only the first way; made is written by the
// other two, so it must point at a live reference by then.
class Dying : public eng::Component {
  ENG_COMPONENT(Dying)
 public:
  OnItsWayOut what = OnItsWayOut::DestroySibling;
  eng::Ref<eng::Component> sibling;
  eng::Ref<eng::GameObject>* made = nullptr;  // the test's, so it outlives this component
  void OnDestroy() override {
    Note("dying.destroy");
    switch (what) {
      case OnItsWayOut::DestroySibling:
        // The sibling sits on the same dying object and so is due to go anyway; the test expects
        // exactly one destroy line for it.
        engine().Destroy(sibling.get());
        break;
      case OnItsWayOut::AddComponent: {
        auto* r = gameObject()->AddComponent<Recorder>();
        // A distinct label, so that a stray "late.update" line would reveal a component that
        // outlived its object.
        r->label = "late";
        *made = gameObject();
        break;
      }
      case OnItsWayOut::CreateChild: {
        auto* child = engine().CreateObject("Child", gameObject());
        child->AddComponent<Recorder>()->label = "child";
        *made = child;
        break;
      }
    }
  }
};

TEST_F(LifecycleTest, WhatADestroyedHookAddsGoesWithItsObject) {
  for (auto what : {OnItsWayOut::DestroySibling, OnItsWayOut::AddComponent, OnItsWayOut::CreateChild}) {
    SCOPED_TRACE(int(what));
    log.clear();
    auto* o = engine.CreateObject("Doomed");
    auto* d = o->AddComponent<Dying>();
    auto* r = o->AddComponent<Recorder>();
    r->label = "sib";
    // The hook writes here during the frame after Destroy, while this local is still in scope. In
    // the DestroySibling round it is never written and stays empty.
    eng::Ref<eng::GameObject> made;
    d->what = what;
    d->sibling = r;
    d->made = &made;
    engine.Frame(1.0 / 60);
    engine.Destroy(o);
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);  // nothing dangling is updated
    EXPECT_EQ(std::count(log.begin(), log.end(), "sib.destroy"), 1);
    EXPECT_FALSE(made);  // whatever the hook made is gone with the object
    EXPECT_EQ(std::count(log.begin(), log.end(), "late.update") +
                  std::count(log.begin(), log.end(), "child.update"),
              0);
    // Passing true includes inactive objects, so a leftover cannot escape the check by being
    // switched off.
    EXPECT_TRUE(engine.FindObjectsOfType<Recorder>(true).empty());
    EXPECT_EQ(engine.ObjectCount(), 0u);
  }
}

TEST_F(LifecycleTest, ReparentingAfterDestroyStillDestroysExactlyOnce) {
  // Moved out from under a dying parent: it still goes.
  auto* parent = engine.CreateObject("P");
  Recorder* leaving = Make("leaving", parent);
  // Moved under a dying object after both were destroyed: goes once, with it.
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  engine.Frame(1.0 / 60);
  // These three requests are still pending when the parents change below, since destruction waits
  // for the end of the frame. The object "leaving" is never named in a request; it is doomed only
  // through P.
  engine.Destroy(parent);
  engine.Destroy(a->gameObject());
  engine.Destroy(b->gameObject());
  leaving->transform().SetParent(nullptr);
  b->transform().SetParent(&a->transform());
  log.clear();
  engine.Frame(1.0 / 60);
  for (const char* l : {"leaving.destroy", "a.destroy", "b.destroy"})
    EXPECT_EQ(std::count(log.begin(), log.end(), l), 1) << l;
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, TransformHierarchyAndFind) {
  auto* a = engine.CreateObject("A");
  auto* b = engine.CreateObject("B", a);
  auto* c = engine.CreateObject("C", b);
  a->transform().localPosition = {1, 0, 0};
  a->transform().localRotation = eng::Euler(0, 90, 0);
  b->transform().localPosition = {0, 0, 2};
  // Turning a by 90 degrees about y carries b's local offset (0, 0, 2) onto the x axis as (2, 0,
  // 0); adding a's position (1, 0, 0) gives x = 3 and z = 0.
  auto p = b->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_EQ(engine.FindPath("A/B/C"), c);
  EXPECT_EQ(c->Path(), "A/B/C");
  EXPECT_EQ(&a->transform().GetChild(0), &b->transform());
  EXPECT_THROW(a->transform().GetChild(1), eng::IndexOutOfRange);
  // Reparent keeping the world pose.
  c->transform().SetPosition({5, 5, 5});
  c->transform().SetParent(nullptr);
  EXPECT_NEAR(c->transform().localPosition.y, 5, 1e-5);
  b->transform().LookAt(eng::Vec3{3, 0, 10});
  auto f = b->transform().forward();
  // b stands at (3, 0, 0), so the target (3, 0, 10) lies straight along z and forward becomes (0,
  // 0, 1).
  EXPECT_NEAR(f.z, 1, 1e-4);
}

}  // namespace
