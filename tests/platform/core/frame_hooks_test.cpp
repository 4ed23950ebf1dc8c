#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using eng::Engine;
using eng::GameObject;

std::vector<std::string>* g_log = nullptr;

// Notes its updates; may switch another component on or off from its own update.
class Ticker : public eng::Component {
  ENG_COMPONENT(Ticker)
 public:
  std::string label;
  eng::Component* toggle = nullptr;
  bool toggleTo = true;
  void OnUpdate() override {
    if (g_log) g_log->push_back(label);
    if (toggle) toggle->SetEnabled(toggleTo);
    toggle = nullptr;
  }
};

// Only a late update: never visited for the others.
class LateOnly : public eng::Component {
  ENG_COMPONENT(LateOnly)
 public:
  int late = 0;
  void OnLateUpdate() override { ++late; }
};

// No per-frame hook at all, as most of a scene's components (colliders, panels, texts).
class Quiet : public eng::Component {
  ENG_COMPONENT(Quiet)
};

struct FrameHooksTest : ::testing::Test {
  std::vector<std::string> log;
  Engine engine;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  Ticker* Make(const std::string& label) {
    auto* t = engine.CreateObject(label)->AddComponent<Ticker>();
    t->label = label;
    return t;
  }
  void Frame() {
    log.clear();
    engine.Frame(1.0 / 60);
  }
};

TEST_F(FrameHooksTest, HiddenObjectsAndHooklessComponentsAreNotVisited) {
  auto* hidden = engine.CreateObject("CutScene");
  for (int i = 0; i < 200; ++i) {
    auto* o = engine.CreateObject("Shot_" + std::to_string(i), hidden);
    o->AddComponent<Ticker>()->label = "hidden";
    o->AddComponent<Quiet>();
  }
  hidden->SetActive(false);
  for (int i = 0; i < 50; ++i) engine.CreateObject("Panel_" + std::to_string(i))->AddComponent<Quiet>();
  auto* late = engine.CreateObject("Late")->AddComponent<LateOnly>();
  Make("a");
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_EQ(engine.HookedCount(eng::kUpdateHook), 1u);
  EXPECT_EQ(engine.HookedCount(eng::kLateUpdateHook), 1u);
  EXPECT_EQ(engine.HookedCount(eng::kFixedUpdateHook), 0u);
  EXPECT_EQ(late->late, 1);

  hidden->SetActive(true);  // shown: its tickers start next frame and then run every frame
  Frame();
  Frame();
  EXPECT_EQ(log.size(), 201u);
  EXPECT_EQ(engine.HookedCount(eng::kUpdateHook), 201u);
  hidden->SetActive(false);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(FrameHooksTest, UpdatesRunInAttachOrderWhateverTheOrderTheyCameBackIn) {
  Ticker* a = Make("a");
  Make("b");
  Ticker* c = Make("c");
  Frame();
  c->SetEnabled(false);
  a->SetEnabled(false);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  c->SetEnabled(true);
  a->SetEnabled(true);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// As a walk over every component checking its flags: one switched on behind the current one
// runs this frame, one ahead of it waits for the next; one switched off before its turn does
// not run.
TEST_F(FrameHooksTest, SwitchingDuringTheUpdatesActsAsAWalkOverEveryComponent) {
  struct Case {
    const char* name;
    int from, target;
    bool on;
    std::vector<std::string> thisFrame;
  };
  const Case cases[] = {
      {"on behind", 0, 2, true, {"a", "b", "c"}},   {"on ahead", 2, 0, true, {"b", "c"}},
      {"off behind", 0, 2, false, {"a", "b"}},      {"off ahead", 2, 0, false, {"a", "b", "c"}},
      {"itself off", 1, 1, false, {"a", "b", "c"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    std::vector<Ticker*> t;
    for (const char* label : {"a", "b", "c"}) {
      auto* x = e.CreateObject(label)->AddComponent<Ticker>();
      x->label = label;
      t.push_back(x);
    }
    e.Frame(1.0 / 60);
    if (k.on) t[std::size_t(k.target)]->SetEnabled(false);
    t[std::size_t(k.from)]->toggle = t[std::size_t(k.target)];
    t[std::size_t(k.from)]->toggleTo = k.on;
    log.clear();
    e.Frame(1.0 / 60);
    EXPECT_EQ(log, k.thisFrame);
  }
}

TEST_F(FrameHooksTest, FoundComponentsFollowTheSceneAsItChanges) {
  auto* root = engine.CreateObject("Root");
  Ticker* a = Make("a");
  a->transform().SetParent(&root->transform(), false);
  Ticker* b = Make("b");
  using List = std::vector<Ticker*>;
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(), (List{a, b}));
  root->SetActive(false);
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(), (List{b}));
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(true), (List{a, b}));
  root->SetActive(true);
  Ticker* second = b->gameObject()->AddComponent<Ticker>();
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(), (List{a, b, second}));
  engine.Destroy(b);  // a queued destroy hides it at once
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(), (List{a, second}));
  engine.Destroy(a->gameObject());
  EXPECT_EQ(engine.FindObjectOfType<Ticker>(), second);
  engine.Frame(1.0 / 60);
  Ticker* c = Make("c");
  EXPECT_EQ(engine.FindObjectsOfType<Ticker>(), (List{second, c}));
  EXPECT_EQ(engine.FindObjectOfType<Quiet>(), nullptr);
}

}  // namespace

namespace {

struct Counter : eng::System {
  int value = 0;
};
// Looks another service up on its way out, as the audio and physics services do.
struct Leaving : eng::System {
  Engine* engine = nullptr;
  int* seen = nullptr;
  ~Leaving() override { *seen = engine->Service<Counter>().value; }
};

TEST(ServiceLookup, AReplacedServiceIsNeverAnsweredFromMemory) {
  Engine engine;
  engine.Service<Counter>().value = 1;
  EXPECT_EQ(engine.Service<Counter>().value, 1);
  auto fresh = std::make_unique<Counter>();
  fresh->value = 2;
  engine.SetService(std::move(fresh));
  EXPECT_EQ(engine.Service<Counter>().value, 2);
  EXPECT_EQ(engine.FindService<Counter>()->value, 2);
  EXPECT_EQ(engine.FindService<Leaving>(), nullptr);
}

TEST(ServiceLookup, ServicesGoingAtTheEndStillFindTheOthers) {
  int seen = 0;
  {
    Engine engine;
    engine.Service<Counter>().value = 5;  // made first, goes last
    auto& leaving = engine.Service<Leaving>();
    leaving.engine = &engine;
    leaving.seen = &seen;
  }
  EXPECT_EQ(seen, 5);
}

}  // namespace
