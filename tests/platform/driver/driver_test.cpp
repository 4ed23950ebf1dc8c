/*
 * Exercises the driver's text protocol end to end: one command line goes into Driver::Handle, one
 * line of JSON comes out, and the effect is then checked on the live engine. A fixture builds a
 * fresh engine, two tiny scenes and a driver for each test, and two small components give the
 * peek, poke and call commands something to act on. Tests mix driver lines with direct engine
 * calls, so an answer can be compared with the state it describes. Commands that change input or
 * wait for time depend on frames being run, either by the driver itself or by the test between two
 * lines.
 */
#include "platform/driver/driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/clock.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text_display.h"
#include "platform/ui/ui.h"

namespace {

using nlohmann::json;

// The target of peek, poke and call. It has one field for each kind of value the tests read or
// write, and one operation for each kind of argument. Its starting values matter: count 3, speed
// 1.5, mode B and ratio 0.5 are the base of the numbers expected further down.
class Probe : public eng::Component {
  ENG_COMPONENT(Probe)
 public:
  // Static, so it outlives the engine of each test. SetUp makes a new Probe but does not put this
  // back to 7, so the test that peeks 7 must do so before it pokes 9.
  static int counter;
  int count = 3;
  float speed = 1.5f;
  std::string label = "x";
  bool flag = false;
  enum class Mode { A, B, C } mode = Mode::B;
  eng::Ref<eng::GameObject> friendObject;
  eng::Vec3 target{};
  // Not owned; it points into an object of the current scene and is only compared while that scene
  // is loaded.
  eng::Transform* followed = nullptr;
  std::string lastAny;
  float ratio = 0.5f;
  Probe() {
    // The lambda's parameter type is the operation's declared type: a call converts its argument
    // to it or refuses. "Add 4" gives 7 from the initial 3, while "Add 1.5" is an error because
    // 1.5 is not an int.
    Expose("Add", [this](int n) { count += n; });
    Expose("Scale", [this](float f) { speed *= f; });
    Expose("MoveTo", [this](eng::Vec3 p) { target = p; });
    Expose("Follow", [this](eng::Transform* t) { followed = t; });
    // Taking std::any leaves the type to the caller, so this records what the driver made of the
    // bare text: "5" arrives as an int and "five" as a std::string.
    Expose("Note", [this](const std::any& a) {
      lastAny = a.type() == typeid(int) ? "int" : a.type() == typeid(std::string) ? "string" : "other";
    });
  }
  // Serves reading and writing alike: the visitor gets each field by reference and may change it.
  // The names given here are the ones used after the dot in "Probe.count".
  void VisitFields(eng::FieldVisitor& v) override {
    v.VisitReadOnly("doubled", long(count) * 2);  // long: the tests poke count up to the int edges
    float r = ratio;                              // kept within 0..1, as a slider's value is
    // The visitor works on a copy, and the clamped result is stored afterwards. Poking 2 therefore
    // leaves 1.0 in ratio, and the driver notices that the field does not read back as 2 and
    // reports an error.
    v.Visit("ratio", r);
    ratio = std::clamp(r, 0.0f, 1.0f);
    v.Visit("count", count);
    v.Visit("speed", speed);
    v.Visit("label", label);
    v.Visit("flag", flag);
    v.Visit("mode", mode);
    v.Visit("friendObject", friendObject);
  }
};
int Probe::counter = 7;

// Sits on an object whose parent is inactive, to test how a call is refused. Its operation does
// nothing, since only whether the call gets through matters.
class Sleeper : public eng::Component {
  ENG_COMPONENT(Sleeper)
 public:
  Sleeper() {
    Expose("Wake", [] {});
  }
};
// Statics are visited apart from the instance's fields, yet are peeked and poked with the same
// "Probe.counter" form.
ENG_STATIC_FIELDS(Probe) { v.Visit("counter", Probe::counter); }

// Every test gets its own engine and driver, with "Start" loaded and one frame already run.
struct DriverTest : ::testing::Test {
  std::filesystem::path dir;
  std::unique_ptr<eng::Engine> engine;
  // Refers to the engine, so it must be made after it and destroyed before it.
  std::unique_ptr<eng::Driver> driver;

  // A screen-space canvas named "Ui" at the reference size.
  eng::GameObject* UiCanvas() {
    auto* canvas = engine->CreateObject("Ui");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    return canvas;
  }

  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is cleared first, in case an earlier process with the same id left files behind.
    dir = std::filesystem::temp_directory_path() / ("primeval-driver-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // Set before the engine is built, so that nothing is stored in the real data folder during
    // start-up.
    eng::SetDataFolder(dir);
    engine = std::make_unique<eng::Engine>();
    // The first scene added has index 0, which is what LoadScene(0) below and the "scene" reply
    // rely on. Its tree has four nodes: Root, Root/Child, Root/Hidden and Root/Hidden/Panel.
    engine->scenes().Add("Start", [](eng::Engine& e) {
      auto* root = e.CreateObject("Root");
      auto* child = e.CreateObject("Child", root);
      child->AddComponent<Probe>()->friendObject = root;
      auto* hidden = e.CreateObject("Hidden", root);
      // Only Hidden itself is switched off. Panel stays active in its own right and is inactive
      // through its parent, so an error about it has to name Root/Hidden.
      hidden->SetActive(false);
      e.CreateObject("Panel", hidden)->AddComponent<Sleeper>();
    });
    engine->scenes().Add("Other", [](eng::Engine& e) { e.CreateObject("Elsewhere"); });
    // No hooks are supplied, so a command that needs a window, such as screenshot, has to answer
    // with an error.
    driver = std::make_unique<eng::Driver>(*engine, eng::Driver::Hooks{});
    eng::AddWorldCommands(*driver);
    engine->LoadScene(0);
    engine->Frame(1.0 / 60);
  }
  void TearDown() override {
    // The driver goes first because it uses the engine, and the folder goes last, once neither can
    // still write to it.
    driver.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Sends one line and parses the reply. Lines that get no reply must go to Handle directly,
  // because an empty string is not JSON and the parse would throw.
  json Ask(const std::string& line) {
    std::string reply = driver->Handle(line);
    // A reply has to stay on one line, as the protocol is read line by line.
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    return json::parse(reply);
  }
};

TEST_F(DriverTest, BlankAndCommentLinesGetNoReply) {
  EXPECT_EQ(driver->Handle(""), "");
  EXPECT_EQ(driver->Handle("   "), "");
  EXPECT_EQ(driver->Handle("# a comment"), "");
}

TEST_F(DriverTest, MalformedLinesAreErrorsAndTheDriverGoesOn) {
  // A command failing with something that is not a standard exception still gets its reply.
  driver->AddCommand("throws-anything",
                     [](const eng::Driver::Args&, const std::string&, eng::Driver::Json&) { throw 42; });
  // Covers unknown commands, missing arguments, text where a number belongs, names that do not
  // exist, and step counts that are negative, fractional or too large for an integer.
  for (const char* line :
       {"bogus", "step many", "load", "peek Probe", "pref set K int x", "net wifi", "until-scene Other",
        "get #Nobody", "wait -", "step 1e30", "step 2.5", "step -1", "throws-anything"}) {
    json r = Ask(line);
    EXPECT_FALSE(r["ok"].get<bool>()) << line;
    EXPECT_TRUE(r["error"].is_string()) << line;
  }
  EXPECT_TRUE(Ask("scene")["ok"].get<bool>());
}

// Numbers from outside must fit what they are written into, and waits are bounded like steps.
TEST_F(DriverTest, OutOfRangeNumbersAreRefused) {
  // 1e39 is past the largest float, about 3.4e38, and 3e9 is past the largest int, 2147483647.
  // Both must be refused rather than wrapped or turned into infinity.
  for (const char* line : {"poke Probe.speed 1e39", "poke Probe.speed -1e39", "poke Probe.count 3e9",
                           "poke Probe.count -3e9", "pref set Volume float 1e39", "wait 1e12", "wait -1",
                           "until-scene Other 1e12", "until-scene Other -1"}) {
    json r = Ask(line);
    EXPECT_FALSE(r["ok"].get<bool>()) << line;
    EXPECT_TRUE(r["error"].is_string()) << line;
  }
  auto* p = engine->FindObjectOfType<Probe>();
  // A refused line must leave no trace: the fields keep their initial values and the preference is
  // not created.
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->speed, 1.5f);
  EXPECT_FALSE(eng::Prefs::HasKey("Volume"));
  // The edges themselves are fine.
  EXPECT_TRUE(Ask("poke Probe.count 2147483647")["ok"].get<bool>());
  EXPECT_EQ(p->count, 2147483647);
  EXPECT_TRUE(Ask("poke Probe.count -2147483648")["ok"].get<bool>());
  // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
  // minus sign would have a wider type.
  EXPECT_EQ(p->count, -2147483647 - 1);
  EXPECT_TRUE(Ask("poke Probe.speed 3.4e38")["ok"].get<bool>());
  EXPECT_EQ(p->speed, 3.4e38f);
}

// However long the bad input, the error quotes only the start of it and says how long it was.
TEST_F(DriverTest, ErrorRepliesQuoteAShortPrefix) {
  const std::string big(1 << 20, 'x');
  std::string chinese;
  // Each character takes three bytes in UTF-8, so a prefix cut at a fixed number of bytes can
  // easily end inside one.
  for (int i = 0; i < 100000; ++i) chinese += "霸";
  for (const std::string& line :
       {big, "load " + big, "get " + big, "get #" + big, "get Root[" + big + "]", "poke Probe.count " + big,
        "poke Probe.label" + big + " 1", "peek " + big + ".x", "clock " + big, "pref set K int " + big,
        "pref set K float " + big, "axis X " + big, "until-scene " + big + " 1", "wait " + big,
        "load " + chinese, "aim " + chinese}) {
    std::string reply = driver->Handle(line);
    // Trimmed as well, so that a failure does not print a megabyte of input.
    SCOPED_TRACE(reply.substr(0, 120));
    EXPECT_LT(reply.size(), 400u);
    json r = json::parse(reply);
    EXPECT_FALSE(r["ok"].get<bool>());
    std::string error = r["error"];
    EXPECT_NE(error.find(" bytes)"), std::string::npos);
    // These three bytes are U+FFFD, the character put in place of broken UTF-8.
    EXPECT_EQ(error.find("\xEF\xBF\xBD"), std::string::npos) << "a character was cut in half";
  }
}

TEST_F(DriverTest, SceneStepWaitAndLoad) {
  json r = Ask("scene");
  EXPECT_EQ(r, json::parse(R"({"ok":true,"scene":"Start","index":0})"));
  long before = engine->frameCount();
  r = Ask("step 10");
  EXPECT_EQ(r["frames"].get<long>(), before + 10);
  EXPECT_DOUBLE_EQ(r["timeScale"].get<double>(), 1.0);
  r = Ask("wait 0.5");
  // Half a second at 60 frames a second is 30 frames, on top of the 10 just stepped, so real time
  // equals the total frame count divided by 60.
  EXPECT_NEAR(r["realtime"].get<double>(), (before + 10 + 30) / 60.0, 1e-6);
  r = Ask("load Other");
  EXPECT_EQ(r["scene"], "Other");
  // By the time load replies, the old scene's objects are already gone.
  EXPECT_FALSE(Ask("get Root")["ok"].get<bool>());
  EXPECT_FALSE(Ask("load Nowhere")["ok"].get<bool>());
}

TEST_F(DriverTest, UntilSceneWaitsOrTimesOut) {
  // Nothing has asked for "Other" yet, so the 0.2 seconds run out and the reply is an error.
  json r = Ask("until-scene Other 0.2");
  EXPECT_FALSE(r["ok"].get<bool>());
  engine->LoadScene("Other");
  r = Ask("until-scene Other 1");
  EXPECT_TRUE(r["ok"].get<bool>());
  EXPECT_EQ(r["scene"], "Other");
}

TEST_F(DriverTest, TreeListsNodes) {
  json r = Ask("tree");
  // Inactive objects are listed too, parents before their children.
  ASSERT_EQ(r["nodes"].size(), 4u);  // Root, Child, Hidden, Hidden/Panel
  EXPECT_EQ(r["nodes"][1]["path"], "Root/Child");
  EXPECT_EQ(r["nodes"][1]["components"][0], "Probe");
  EXPECT_FALSE(r["nodes"][2]["activeInHierarchy"].get<bool>());
  r = Ask("tree Root/Child");
  EXPECT_EQ(r["nodes"].size(), 1u);
}

TEST_F(DriverTest, PeekAndPokeFieldsIncludingStatics) {
  EXPECT_EQ(Ask("peek Probe.count")["value"], 3);
  // An enum is shown as its number, so Mode::B reads as 1.
  EXPECT_EQ(Ask("peek Probe.mode")["value"], 1);
  EXPECT_EQ(Ask("peek Probe.friendObject")["value"], "Root");
  EXPECT_EQ(Ask("peek Probe.counter")["value"], 7);
  EXPECT_TRUE(Ask("poke Probe.count 12")["ok"].get<bool>());
  // The value is the whole rest of the line, so a string may contain spaces without quotes.
  EXPECT_TRUE(Ask("poke Probe.label two words")["ok"].get<bool>());
  EXPECT_TRUE(Ask("poke Probe.flag true")["ok"].get<bool>());
  EXPECT_TRUE(Ask("poke Probe.counter 9")["ok"].get<bool>());
  auto* p = engine->FindObjectOfType<Probe>();
  EXPECT_EQ(p->count, 12);
  EXPECT_EQ(p->label, "two words");
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(Probe::counter, 9);
  EXPECT_FALSE(Ask("poke Probe.count lots")["ok"].get<bool>());
  // References to objects can be read but not poked.
  EXPECT_FALSE(Ask("poke Probe.friendObject Root")["ok"].get<bool>());
  EXPECT_FALSE(Ask("peek Probe.nothing")["ok"].get<bool>());
}

// A UI object's place in screen pixels from the top left, and whether any of it is seen: a hidden
// canvas or a mask that leaves nothing of it are not.
TEST_F(DriverTest, GetReportsAUiObjectsScreenRectangleAndWhetherItIsDrawn) {
  auto& e = *engine;
  e.Service<eng::InputSystem>().SetScreenSize(960, 540);  // half the reference
  auto* canvas = UiCanvas();
  auto* box = e.CreateObject("Box", canvas);
  // Anchored at the top left with y pointing up, so -20 means 20 down. At half scale the offset
  // (40, 20) and size (200, 100) become the rectangle 20, 10, 100, 50 expected below.
  eng::RectOf(box).Place({0, 1}, {40, -20}, {200, 100});
  box->AddComponent<eng::Image>();
  auto* list = e.CreateObject("List", canvas);
  eng::RectOf(list).Place({1, 0}, {0, 0}, {200, 200});
  list->AddComponent<eng::Image>();
  list->AddComponent<eng::Mask>();
  auto* row = e.CreateObject("Row", list);
  // The list reaches 100 units above its centre, while the row's centre is 400 above it and its
  // lower edge 375, so the mask leaves nothing of it.
  eng::RectOf(row).Place({0.5f, 0.5f}, {0, 400}, {100, 50});  // scrolled out of the list
  row->AddComponent<eng::Image>();
  e.Frame(1.0 / 60);

  json got = Ask("get Ui/Box");
  EXPECT_EQ(got["rect"], json::parse("[20.0, 10.0, 100.0, 50.0]"));
  EXPECT_TRUE(got["drawn"].get<bool>());
  EXPECT_FALSE(Ask("get Ui/List/Row")["drawn"].get<bool>()) << "masked away";
  canvas->GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_FALSE(Ask("get Ui/Box")["drawn"].get<bool>()) << "on a hidden canvas";
}

// A text reports whether it runs past its box, measured as drawn; the player's large text grows
// a text only as far as its box allows.
TEST_F(DriverTest, GetReportsWhetherATextOverflowsItsBox) {
  auto& e = *engine;
  e.Service<eng::InputSystem>().SetScreenSize(1280, 720);
  auto* canvas = UiCanvas();
  // Each box is 60 high with a font size of 40: one line fits, two do not. That is why the wrapped
  // text overflows although its width is kept.
  auto label = [&](const char* name, const char* text, float width, eng::HorizontalWrapMode wrap) {
    auto* o = e.CreateObject(name, canvas);
    eng::RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {width, 60});
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = 40;
    t->horizontalOverflow = wrap;
  };
  label("Short", "OK", 300, eng::HorizontalWrapMode::Overflow);
  label("Long", "FAR TOO LONG FOR THIS BOX", 300, eng::HorizontalWrapMode::Overflow);
  label("Wrapped", "TWO LINES WHERE ONE FITS", 300, eng::HorizontalWrapMode::Wrap);  // the second is cut
  e.Frame(1.0 / 60);
  EXPECT_FALSE(Ask("get Ui/Short")["overflows"].get<bool>());
  EXPECT_TRUE(Ask("get Ui/Long")["overflows"].get<bool>());
  EXPECT_TRUE(Ask("get Ui/Wrapped")["overflows"].get<bool>());
  // At 1.3 the font would be 52, still within the 60 of the box, so the short text stays inside.
  e.Service<eng::TextDisplay>().scale = 1.3f;
  EXPECT_FALSE(Ask("get Ui/Short")["overflows"].get<bool>());
  EXPECT_TRUE(Ask("get Ui/Long")["overflows"].get<bool>());
  // Indexing a missing key of a mutable json value gives null instead of throwing, so this also
  // holds when the reply has no such key.
  EXPECT_FALSE(Ask("get Ui")["overflows"].is_boolean()) << "only texts have it";
}

// `layout` names what spoils the screen now, by the driver's paths.
TEST_F(DriverTest, LayoutNamesTheFaultsOfTheScreenShown) {
  auto& e = *engine;
  e.Service<eng::InputSystem>().SetScreenSize(1280, 720);
  auto* canvas = UiCanvas();
  for (const char* name : {"Title", "Subtitle"}) {
    auto* o = e.CreateObject(name, canvas);
    eng::RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {600, 80});
    auto* t = o->AddComponent<eng::Text>();
    t->text = "HUNT";
    t->fontSize = 40;
  }
  e.Frame(1.0 / 60);
  json r = Ask("layout");
  // Both texts share one place, and the pair counts as one fault, not one for each text.
  ASSERT_EQ(r["faults"].size(), 1u) << r.dump();
  EXPECT_EQ(r["faults"][0]["fault"], "overlap");
  EXPECT_EQ(r["faults"][0]["first"], "Ui/Title");
  EXPECT_EQ(r["faults"][0]["second"], "Ui/Subtitle");
  // An inactive text cannot spoil the screen, so hiding one of the two clears the fault.
  e.FindPath("Ui/Subtitle")->SetActive(false);
  EXPECT_TRUE(Ask("layout")["faults"].empty());
}

TEST_F(DriverTest, PrefsGetAndSet) {
  json r = Ask("pref get Coins");
  EXPECT_EQ(r, json::parse(R"({"ok":true,"exists":false,"type":"none","value":null})"));
  EXPECT_TRUE(Ask("pref set Coins int 640")["ok"].get<bool>());
  EXPECT_TRUE(Ask("pref set Volume float 0.5")["ok"].get<bool>());
  EXPECT_TRUE(Ask("pref set Load_Scene string jungle day")["ok"].get<bool>());
  EXPECT_EQ(Ask("pref get Coins")["value"], 640);
  EXPECT_EQ(Ask("pref get Volume")["type"], "float");
  EXPECT_EQ(Ask("pref get Load_Scene")["value"], "jungle day");
  EXPECT_FALSE(Ask("pref set Coins int 2.5")["ok"].get<bool>());
  // The value is a whole number but exceeds the int range, so it is refused rather than truncated.
  EXPECT_FALSE(Ask("pref set Coins int 99999999999")["ok"].get<bool>());
  EXPECT_FALSE(Ask("pref set Coins blob 1")["ok"].get<bool>());
}

TEST_F(DriverTest, HashPathNeedsExactlyOneObject) {
  EXPECT_TRUE(Ask("tree #Child")["ok"].get<bool>());
  // "#Child" searches by name throughout the scene. This second Child, at the top level, makes the
  // name ambiguous, and the error gives the number of matches instead of picking one.
  engine->CreateObject("Child");
  json r = Ask("tree #Child");
  EXPECT_FALSE(r["ok"].get<bool>());
  EXPECT_NE(r["error"].get<std::string>().find("2 objects"), std::string::npos);
}

TEST_F(DriverTest, NetClockPauseLogAndQuit) {
  EXPECT_TRUE(Ask("net none")["ok"].get<bool>());
  EXPECT_TRUE(Ask("clock 2026-12-23T10:00:00")["ok"].get<bool>());
  EXPECT_FALSE(Ask("clock yesterday")["ok"].get<bool>());
  // With a zone: the time is local to it, the clock runs in UTC underneath.
  EXPECT_EQ(Ask("clock 2026-12-23T10:00:00 JST-9")["clock"], "2026-12-23T10:00:00");
  // In POSIX zone strings the sign counts westwards, so "JST-9" is nine hours ahead of UTC.
  // Switching the display to UTC shows the underlying time: 10:00 less 9 hours is 01:00.
  eng::WallClock::SetTimeZone("UTC0");
  EXPECT_EQ(eng::Clock::Now().Iso(), "2026-12-23T01:00:00");
  eng::WallClock::SetTimeZone("");
  EXPECT_FALSE(Ask("clock 2026-12-23T10:00:00 JST-9 extra")["ok"].get<bool>());
  EXPECT_TRUE(Ask("pause")["ok"].get<bool>());
  EXPECT_TRUE(engine->appPaused());
  EXPECT_TRUE(Ask("resume")["ok"].get<bool>());
  eng::Log::Debug("hello from the test");
  json r = Ask("log 1");
  ASSERT_EQ(r["lines"].size(), 1u);
  EXPECT_EQ(r["lines"][0], "debug: hello from the test");
  EXPECT_FALSE(Ask("screenshot out.png")["ok"].get<bool>());  // no window here
  EXPECT_TRUE(Ask("quit")["ok"].get<bool>());
  // quit only raises a flag for whoever runs the driver; the engine is still alive here.
  EXPECT_TRUE(driver->quitRequested());
}

TEST_F(DriverTest, StateOutsideGameplay) {
  json r = Ask("state");
  EXPECT_EQ(r["scene"], "Start");
  EXPECT_TRUE(r.contains("timeScale"));
  EXPECT_FALSE(r.contains("dinoCount"));
}

}  // namespace

#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace {

TEST_F(DriverTest, InputAxisAndUiCommands) {
  auto& in = engine->Service<eng::InputSystem>();
  EXPECT_TRUE(Ask("input down Fire1")["ok"].get<bool>());
  // Axis names may contain spaces, so the last word is the value and everything before it is the
  // name.
  EXPECT_TRUE(Ask("axis Mouse X 0.5")["ok"].get<bool>());
  EXPECT_TRUE(Ask("input press P")["ok"].get<bool>());
  // Injected input is seen by the game in the next frame, so a frame must run before the state is
  // checked, and again after the release below.
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(in.GetButton("Fire1"));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.5f);
  EXPECT_TRUE(in.GetKeyDown(eng::Key::P));
  EXPECT_TRUE(Ask("input up Fire1")["ok"].get<bool>());
  engine->Frame(1.0 / 60);
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_FALSE(Ask("input sideways Fire1")["ok"].get<bool>());
  EXPECT_FALSE(Ask("axis Mouse X lots")["ok"].get<bool>());

  // A button with a label: get reports its state, click runs its listeners.
  auto* root = engine->FindPath("Root");
  auto* canvasObj = engine->CreateObject("Canvas", root);
  canvasObj->AddComponent<eng::Canvas>();
  auto* btnObj = engine->CreateObject("PlayBtn", canvasObj);
  btnObj->AddComponent<eng::RectTransform>();
  btnObj->AddComponent<eng::Image>();
  auto* btn = btnObj->AddComponent<eng::Button>();
  int clicks = 0;
  // Captures a local by reference, so the button must not be clicked after this test returns.
  btn->onClick.AddListener([&] { ++clicks; });
  auto* label = engine->CreateObject("Label", btnObj);
  label->AddComponent<eng::RectTransform>();
  label->AddComponent<eng::Text>()->text = "开始";
  engine->Frame(1.0 / 60);
  json r = Ask("get Root/Canvas/PlayBtn");
  EXPECT_TRUE(r["interactable"].get<bool>());
  EXPECT_TRUE(r["enabled"].get<bool>());
  EXPECT_EQ(Ask("get #Label")["text"], "开始");
  EXPECT_TRUE(Ask("click #PlayBtn")["ok"].get<bool>());
  EXPECT_EQ(clicks, 1);
  btn->interactable = false;
  // A click obeys the same conditions as a player's: a button that is not interactable, or whose
  // object is inactive, refuses it. The count of 1 at the end proves that the listener did not
  // run.
  EXPECT_FALSE(Ask("click #PlayBtn")["ok"].get<bool>());
  btn->interactable = true;
  btnObj->SetActive(false);
  EXPECT_FALSE(Ask("click #PlayBtn")["ok"].get<bool>());
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(DriverTest, SameNamedSiblingsGetAnIndexInTheirPath) {
  auto* a = engine->CreateObject("Raptor");
  auto* b = engine->CreateObject("Raptor");
  engine->CreateObject("Head", b);
  // An inactive sibling still counts, so it keeps index 1 and its child is Raptor[1]/Head.
  b->SetActive(false);
  json tree = Ask("tree");
  std::vector<std::string> paths;
  for (auto& n : tree["nodes"]) paths.push_back(n["path"]);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "Raptor[0]"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "Raptor[1]/Head"), paths.end());
  EXPECT_EQ(Ask("get Raptor[1]")["active"], false);
  EXPECT_EQ(Ask("get Raptor[0]")["active"], true);
  EXPECT_EQ(Ask("get Raptor")["active"], true);  // no index: the first
  EXPECT_FALSE(Ask("get Raptor[2]")["ok"].get<bool>());
  EXPECT_FALSE(Ask("get Raptor[x]")["ok"].get<bool>());
  EXPECT_TRUE(Ask("get Root/Child")["ok"].get<bool>());  // unique names keep plain paths
  (void)a;
}

}  // namespace

namespace {

TEST_F(DriverTest, TheGameAskingToQuitEndsTheSession) {
  EXPECT_FALSE(driver->quitRequested());
  engine->RequestQuit();  // a Quit button
  EXPECT_TRUE(driver->quitRequested());
  long before = engine->frameCount();
  // Stepping after a quit is not an error; it succeeds without running a frame, as the unchanged
  // frame count shows.
  EXPECT_TRUE(Ask("step 10")["ok"].get<bool>());
  EXPECT_EQ(engine->frameCount(), before);  // no frames after the game has quit
}

}  // namespace

namespace {

TEST_F(DriverTest, CallReachesEveryExposedOperationWithTypedArguments) {
  EXPECT_TRUE(Ask("call Probe.Add 4")["ok"].get<bool>());
  EXPECT_TRUE(Ask("call Probe.Scale 2")["ok"].get<bool>());
  EXPECT_TRUE(Ask("call Probe.MoveTo 1,2.5,-3")["ok"].get<bool>());
  EXPECT_TRUE(Ask("call Probe.Follow Root")["ok"].get<bool>());
  EXPECT_TRUE(Ask("call Probe.Note 5")["ok"].get<bool>());
  auto* p = engine->FindObjectOfType<Probe>();
  // 3 plus the 4 of Add; speed is likewise 1.5 times the 2 of Scale.
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 3.0f);
  EXPECT_FLOAT_EQ(p->target.y, 2.5f);
  EXPECT_EQ(p->followed, &engine->FindPath("Root")->transform());
  EXPECT_EQ(p->lastAny, "int");
  EXPECT_TRUE(Ask("call Probe.Note five")["ok"].get<bool>());
  EXPECT_EQ(p->lastAny, "string");
  // Messages and delayed calls reach the same table, numbers converted to the declared type.
  EXPECT_TRUE(p->CallMethod("Add", std::any(2.0)));
  // The double 2.0 was converted to the int that Add declares: 7 + 2. A string is not converted,
  // even when it holds a number, and a direct caller gets an exception where a driver line gets an
  // error reply.
  EXPECT_EQ(p->count, 9);
  EXPECT_THROW(p->CallMethod("Add", std::any(std::string("2"))), std::invalid_argument);
  EXPECT_THROW(p->CallMethod("Add"), std::invalid_argument);

  // A line and a piece of text its error must contain, so the tests do not fix the full wording.
  struct Bad {
    const char* line;
    const char* says;
  };
  for (const Bad& b :
       {Bad{"call Probe.Add", "takes 1 argument(s): int, got 0"},
        Bad{"call Probe.Add 1.5", "bad argument 1 (int)"}, Bad{"call Probe.MoveTo 1,2", "expected X,Y,Z"},
        Bad{"call Probe.Follow Nowhere", "no object at"}, Bad{"call Probe.Fly", "Probe has no operation Fly"},
        Bad{"call Nobody.Wake", "no Nobody in scene"}}) {
    json r = Ask(b.line);
    EXPECT_FALSE(r["ok"].get<bool>()) << b.line;
    EXPECT_NE(r.value("error", "").find(b.says), std::string::npos) << b.line << ": " << r.dump();
  }
}

TEST_F(DriverTest, CallOnAnInactiveObjectNamesTheObjectToActivate) {
  json r = Ask("call Sleeper.Wake");
  EXPECT_FALSE(r["ok"].get<bool>());
  EXPECT_EQ(r["error"],
            "Sleeper on \"Root/Hidden/Panel\" is inactive: \"Root/Hidden\" is inactive (activate it first)");
  // With the parent active, Panel is active as well, leaving the component's own enabled flag as
  // the next possible reason for a refusal, with a message of its own.
  engine->FindPath("Root/Hidden")->SetActive(true);
  auto* s = engine->FindObjectOfType<Sleeper>();
  s->SetEnabled(false);
  EXPECT_EQ(Ask("call Sleeper.Wake")["error"], "Sleeper on \"Root/Hidden/Panel\" is disabled");
  s->SetEnabled(true);
  EXPECT_TRUE(Ask("call Sleeper.Wake")["ok"].get<bool>());
}

TEST_F(DriverTest, PokeRefusesWhatItCannotWrite) {
  EXPECT_EQ(Ask("peek Probe.doubled")["value"], 6);
  json r = Ask("poke Probe.doubled 10");
  EXPECT_FALSE(r["ok"].get<bool>());
  EXPECT_EQ(r["error"], "field doubled is read only (computed from other state)");
  EXPECT_EQ(Ask("peek Probe.doubled")["value"], 6);
  EXPECT_TRUE(Ask("poke Probe.ratio 0.25")["ok"].get<bool>());
  EXPECT_EQ(Ask("poke Probe.ratio 2")["error"], "field ratio did not take the value: it reads 1.0");
}

TEST_F(DriverTest, UnknownNamesAndOverlongRunsAreRefusedWithTheValidChoices) {
  struct Bad {
    std::string line;
    const char* says;
  };
  // The limits for steps and seconds agree: 36000 frames at 60 a second are 600 seconds, or 10
  // minutes. Each bad value here is just one past its limit.
  for (const Bad& b :
       {Bad{"input down Fier1", "unknown button (or key) \"Fier1\"; known: "},
        Bad{"axis Mouse Z 0.5", "unknown axis \"Mouse Z\"; known: \"Horizontal\""},
        Bad{"clock 2026-12-23T10:00:00 Mars/Olympus", "unknown time zone \"Mars/Olympus\""},
        Bad{"clock 2026-12-23T10:00:00 ../../etc/passwd", "unknown time zone"},
        Bad{"step 36001", "up to 36000 (10 minutes"}, Bad{"wait 601", "from 0 to 600 (10 minutes"},
        Bad{"until-scene Other 601", "from 0 to 600"}}) {
    json r = Ask(b.line);
    EXPECT_FALSE(r["ok"].get<bool>()) << b.line;
    EXPECT_NE(r.value("error", "").find(b.says), std::string::npos) << b.line << ": " << r.dump();
  }
  EXPECT_NE(Ask("input down Fier1")["error"].get<std::string>().find("\"Fire1\""), std::string::npos);
  // Accepted zones include region names and POSIX rules. "CET-1CEST,M3.5.0,M10.5.0/3" has summer
  // time from the last Sunday of March to the last Sunday of October, and "<+08>" needs its
  // brackets because the name contains a sign and digits.
  for (const char* zone : {"Asia/Shanghai", "UTC", "JST-9", "CET-1CEST,M3.5.0,M10.5.0/3", "<+08>-8"})
    EXPECT_TRUE(Ask(std::string("clock 2026-12-23T10:00:00 ") + zone)["ok"].get<bool>()) << zone;
  eng::WallClock::SetTimeZone("");
  // The limit itself is allowed, so this really runs ten minutes' worth of frames.
  EXPECT_TRUE(Ask("step 36000")["ok"].get<bool>());
}

}  // namespace
