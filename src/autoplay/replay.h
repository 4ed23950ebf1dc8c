#pragma once
// Recorded runs. A record file is text, one JSON object a line. The first line is the run's
// set-up; "kind" says whose inputs follow (files of version 1 are autoplay records):
//   {"replay":2,"kind":"autoplay","seed":11,"dt":0.016666,"build":"…","content":"…",
//    "clock":"…","mode":"Campaign","level":1,"gun":6}
//   {"replay":2,"kind":"window","seed":11,"build":"…","content":"…","clock":"…","scene":"",
//    "screen":[1280,720],"window":[1280,720],"memory":7940,"offline":false,
//    "data":{"prefs.sqlite":"<base64>",…}}            the data folder's files at the start
// Then, per frame, only what changed, given before that frame runs:
//   {"f":130,"in":[["axis","Mouse X",0.42],["press","Fire2",1]]}      the bot's hands
//   {"f":130,"dt":0.0171,"dev":[["motion",640,360,3,-1],["key","W",1]]} a window's devices
//   {"f":180,"hash":{"time":"…","player":"…","creatures":"…","counters":"…",…}} every 60 frames
//   {"f":2470,"end":"won"}
// A window frame's "dt" is its time step, written when it differs from the frame before. A
// replay gives the inputs again, headless, and stops at the first frame whose world hash
// differs, naming the parts that differ.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay/hands.h"
#include "platform/input/device_event.h"

namespace eng {
class Engine;
}

namespace autoplay {

// FNV-1a hashes of the parts of the world a run can go wrong in.
struct WorldHash {
  // "time", "player", "creatures", "counters", "prefs" (the saved progress), "objects" (which
  // objects exist and are active: the menus' panels)
  std::map<std::string, std::uint64_t> parts;
};
WorldHash HashWorld(eng::Engine& e);

// The running binary's and the content folder's hashes, as hex.
std::string BuildHash();
std::string ContentHash();

constexpr long kHashEvery = 60;

enum class RecordKind { Autoplay, Window };

struct RecordHeader {
  RecordKind kind = RecordKind::Autoplay;
  std::uint64_t seed = 0;
  double dt = 1.0 / 60;  // autoplay: every frame's time step
  std::string build, content, clock;
  // Autoplay
  LevelRef level{Mode::Campaign, 1};
  int gun = -1;
  // Window sessions: where the game started and the device it ran on.
  std::string scene;                        // start scene ("": build index 0)
  int screenW = 0, screenH = 0;             // drawable pixels at the start
  int windowW = 0, windowH = 0;             // window points (their ratio is the display's scale)
  int memoryMB = 0;                         // the device's memory as the game read it
  bool offline = false;                     // no network
  std::map<std::string, std::string> data;  // the data folder's files at the start, by name
};

// The data folder's files as a window session starts (saved progress, inventories, settings;
// not the analytics log or caches), for its header.
std::map<std::string, std::string> SnapshotDataFolder();
// Writes a header's files into the (fresh) data folder before the replay's engine opens it.
bool RestoreDataFolder(const std::map<std::string, std::string>& files, std::string& error);

class Recorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  Recorder(const std::string& file, const RecordHeader& header);
  void Inputs(long frame, const std::vector<HandEvent>& events);
  // A window frame: its time step (written when it changed) and its device events.
  void Devices(long frame, double dt, const std::vector<eng::DeviceEvent>& events);
  void Hash(long frame, const WorldHash& h);
  void End(long frame, const std::string& result);

 private:
  std::ofstream out_;
  std::string file_;
  double lastDt_ = -1;
  bool flushFrames_ = false;  // window sessions: each frame on disk before it runs
};

// Records a window session: taps the engine's device input from construction on. Per frame,
// BeforeFrame writes the events applied since the last frame and the frame's time step, and
// AfterFrame a world hash every 60 frames.
class SessionRecorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  SessionRecorder(eng::Engine& e, const std::string& file, const RecordHeader& header);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  void BeforeFrame(double dt);
  void AfterFrame();
  void End(const std::string& result);

 private:
  eng::Engine& e_;
  Recorder rec_;
  std::vector<eng::DeviceEvent> pending_;
  long frame_ = 0;
  bool ended_ = false;
};

struct RecordedRun {
  RecordHeader header;
  std::map<long, std::vector<HandEvent>> inputs;
  std::map<long, std::vector<eng::DeviceEvent>> devices;
  std::map<long, double> steps;  // window: time step from that frame on
  std::map<long, WorldHash> hashes;
  long endFrame = 0;
  // A window session that stopped without its end line (the game crashed or was killed): it
  // replays as far as it was written, which is where a crash report wants to be.
  bool cutShort = false;
};

// Reads a record file; on a broken one returns false with `error` naming the line.
bool ReadRecord(const std::string& file, RecordedRun& out, std::string& error);

// How a replay runs a frame: `frame` runs one of `dt` seconds; `device` applies one recorded
// device event of a window session the way the window does.
struct ReplayHooks {
  std::function<void(double dt)> frame;
  std::function<void(const eng::DeviceEvent&)> device;
};

// Plays a recorded run in this engine (scenes registered, data folder fresh). Prints one JSON
// line: {"replay":"same",...} or {"replay":"differs","frame":F,"differs":[...]}. Returns 0 when
// every hash matched, 1 at the first difference. A record of another build or content is
// played all the same, with a warning on standard error.
int Replay(eng::Engine& e, const RecordedRun& run, const ReplayHooks& hooks);

}  // namespace autoplay
