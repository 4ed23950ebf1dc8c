// The record file of a window session: every kind of device event comes back as it was
// written, the time step is written only when it changes, and a broken event line is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "autoplay/replay.h"

namespace {

namespace fs = std::filesystem;
using eng::DeviceEvent;
using K = DeviceEvent::Kind;

// The process id keeps two test processes running at once from writing the same file, and the name
// keeps the tests of one process apart.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("primeval-" + name + "-" + std::to_string(getpid()) + ".rec");
}

// Called once to write the record and again as the expected value for the data, so it must return
// the same contents on each call.
autoplay::RecordHeader WindowHeader() {
  autoplay::RecordHeader h;
  h.kind = autoplay::RecordKind::Window;
  h.seed = 5;
  h.clock = "2026-03-01T10:00:00";
  h.scene = "Menu";
  h.screenW = 2560, h.screenH = 1440;
  h.windowW = 1280, h.windowH = 720;
  h.memoryMB = 3000;
  h.offline = true;
  // The length 9 is given because a string built from the bare literal would end at the zero byte:
  // six letters plus the bytes 0, 1 and 255. They check that saved files come back as raw bytes,
  // not as text.
  h.data = {{"prefs.sqlite", std::string("SQLite\0\x01\xff", 9)}, {"inventory_0.pso", "abc"}};
  return h;
}

TEST(WindowRecord, EveryDeviceEventAndTheHeaderComeBackAsWritten) {
  std::vector<DeviceEvent> events;
  // Each event starts from a fresh DeviceEvent, so fields that fill leaves alone keep their
  // defaults. The comparison at the end covers those too, and would catch a reader that put a
  // value in the wrong field.
  auto add = [&](K k, auto&& fill) {
    DeviceEvent e;
    e.kind = k;
    fill(e);
    events.push_back(e);
  };
  add(K::Resized, [](DeviceEvent& e) { e.width = 2560, e.height = 1440; });
  add(K::Key, [](DeviceEvent& e) { e.key = eng::Key::F11, e.down = true; });
  // 0.1f has no exact binary form, so a writer that rounded to a few digits would fail the exact
  // comparison below.
  add(K::MouseButton,
      [](DeviceEvent& e) { e.button = eng::MouseButton::Right, e.down = true, e.x = 1.5f, e.y = 0.1f; });
  add(K::MouseMotion, [](DeviceEvent& e) { e.x = 640, e.y = 360, e.dx = -3.25f, e.dy = 1e-3f; });
  add(K::Wheel, [](DeviceEvent& e) { e.x = 10, e.y = 20, e.dy = -0.5f; });
  add(K::Finger, [](DeviceEvent& e) { e.pointer = 2, e.moved = true, e.x = 100, e.y = 200; });
  add(K::Finger, [](DeviceEvent& e) { e.pointer = 1, e.down = true, e.x = 5, e.y = 6; });
  add(K::GamepadButton,
      [](DeviceEvent& e) { e.pad = 3, e.padButton = eng::GamepadButton::Start, e.down = true; });
  add(K::GamepadAxis,
      [](DeviceEvent& e) { e.pad = 3, e.padAxis = eng::GamepadAxis::RightTrigger, e.value = 0.7f; });
  add(K::GamepadRemoved, [](DeviceEvent& e) { e.pad = 3; });
  // These kinds carry nothing but the kind itself.
  for (K k : {K::FocusLost, K::FocusGained, K::Minimized, K::Restored, K::Quit}) add(k, [](DeviceEvent&) {});

  auto file = TempFile("window-record");
  {
    // The inner block ends the recorder's life before the file is opened for reading.
    autoplay::Recorder rec(file.string(), WindowHeader());
    rec.Devices(0, 0.016, {events.begin(), events.begin() + 3});
    rec.Devices(1, 0.016, {});  // nothing changed: no line
    // The step is still 0.016, so this line holds the other twelve events and no new step.
    rec.Devices(2, 0.016, {events.begin() + 3, events.end()});
    // No events here, but the step goes from 0.016 to 0.02, and that alone earns a line.
    rec.Devices(3, 0.02, {});
    rec.End(4, "closed");
  }
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Five lines: the header, frames 0, 2 and 3, and the end. Frame 1 has none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;

  autoplay::RecordedRun run;
  std::string error;
  ASSERT_TRUE(autoplay::ReadRecord(file.string(), run, error)) << error;
  const auto& h = run.header;
  EXPECT_EQ(h.kind, autoplay::RecordKind::Window);
  EXPECT_EQ(h.scene, "Menu");
  EXPECT_EQ(h.screenW, 2560);
  EXPECT_EQ(h.windowH, 720);
  EXPECT_EQ(h.memoryMB, 3000);
  EXPECT_TRUE(h.offline);
  EXPECT_EQ(h.data, WindowHeader().data);
  EXPECT_EQ(run.endFrame, 4);
  // Only the frames where the step changed are listed; frames 1 and 2 run on with the 0.016 of
  // frame 0.
  EXPECT_EQ(run.steps, (std::map<long, double>{{0, 0.016}, {3, 0.02}}));
  // Events are kept by frame, so joining frames 0 and 2 restores the order in which they were
  // added.
  std::vector<DeviceEvent> back = run.devices[0];
  back.insert(back.end(), run.devices[2].begin(), run.devices[2].end());
  // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(back.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const DeviceEvent &a = events[i], &b = back[i];
    SCOPED_TRACE(std::string(eng::DeviceEventKindName(a.kind)));
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.button, a.button);
    EXPECT_EQ(b.down, a.down);
    EXPECT_EQ(b.moved, a.moved);
    EXPECT_EQ(b.pointer, a.pointer);
    EXPECT_EQ(b.pad, a.pad);
    EXPECT_EQ(b.padButton, a.padButton);
    EXPECT_EQ(b.padAxis, a.padAxis);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    // Floats go through the file exactly.
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.dx, a.dx);
    EXPECT_EQ(b.dy, a.dy);
    EXPECT_EQ(b.value, a.value);
  }
  fs::remove(file);
}

TEST(WindowRecord, BrokenLinesAreNamed) {
  const std::string header =
      R"({"replay":2,"kind":"window","seed":1,"clock":"2026-03-01T10:00:00","scene":"","screen":[640,360],)"
      R"("window":[640,360],"memory":100,"offline":false,"data":{}})";
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"unknown kind", R"({"replay":2,"kind":"robot","seed":1})", "line 1: kind must be"},
      {"no screen",
       R"({"replay":2,"kind":"window","seed":1,"scene":"","memory":1,"offline":false,"data":{}})",
       "line 1: a window header needs"},
      {"a way out of the data folder",
       R"({"replay":2,"kind":"window","seed":1,"scene":"","screen":[1,1],"window":[1,1],"memory":1,)"
       R"("offline":false,"data":{"../../home/x":"YQ=="}})",
       "not a plain file name"},
      {"data not base64",
       R"({"replay":2,"kind":"window","seed":1,"scene":"","screen":[1,1],"window":[1,1],"memory":1,)"
       R"("offline":false,"data":{"prefs.sqlite":"!!"}})",
       "not base64"},
      {"unknown event", header + "\n" + R"({"f":0,"dt":0.1,"dev":[["warp",1]]})", "line 2: a device event"},
      {"unknown key", header + "\n" + R"({"f":0,"dt":0.1,"dev":[["key","Hyper",1]]})", "line 2"},
      {"short motion", header + "\n" + R"({"f":0,"dt":0.1,"dev":[["motion",1,2]]})",
       "line 2: a motion event has 4"},
      {"huge resize", header + "\n" + R"({"f":0,"dt":0.1,"dev":[["resize",1,99999999]]})", "line 2"},
      {"bad step", header + "\n" + R"({"f":0,"dt":-1})", "line 2: dt must be"},
      {"no first step", header + "\n" + R"({"f":3,"dev":[["quit"]]})" + "\n" + R"({"f":4,"end":"closed"})",
       "first frame's dt"},
      {"autoplay inputs in a window record", header + "\n" + R"({"f":0,"in":[["press","Fire1",1]]})",
       "line 2: expected a frame's dt"},
  };
  auto file = TempFile("window-broken");
  for (const Case& c : cases) {
    // Opening the stream empties the file of the case before, and the temporary closes at the end
    // of the statement, so the text is on disk before ReadRecord opens it.
    std::ofstream(file) << c.text << "\n";
    // The run and the error are new for each case, so a message left from an earlier one cannot
    // satisfy the search.
    autoplay::RecordedRun run;
    std::string error;
    EXPECT_FALSE(autoplay::ReadRecord(file.string(), run, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
  fs::remove(file);
}

}  // namespace
