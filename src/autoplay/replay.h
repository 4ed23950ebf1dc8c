#pragma once
// Recorded runs. A record file is text, one JSON object a line:
//   {"replay":1,"seed":11,"dt":0.016666,"build":"…","content":"…","clock":"…",
//    "mode":"Campaign","level":1,"gun":6}                 the run's set-up
//   {"f":130,"in":[["axis","Mouse X",0.42],["press","Fire2",1]]}   inputs before frame 130
//   {"f":180,"hash":{"time":"…","player":"…","creatures":"…","counters":"…"}}  every 60 frames
//   {"f":2470,"end":"won"}
// Inputs are written only when they change. A replay gives the inputs again, headless, and stops
// at the first frame whose world hash differs, naming the parts that differ.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay/hands.h"

namespace eng {
class Engine;
}

namespace autoplay {

// FNV-1a hashes of the parts of the world a run can go wrong in.
struct WorldHash {
  std::map<std::string, std::uint64_t> parts;  // "time", "player", "creatures", "counters"
};
WorldHash HashWorld(eng::Engine& e);

// The running binary's and the content folder's hashes, as hex.
std::string BuildHash();
std::string ContentHash();

constexpr long kHashEvery = 60;

struct RecordHeader {
  std::uint64_t seed = 0;
  double dt = 1.0 / 60;
  std::string build, content, clock;
  LevelRef level{Mode::Campaign, 1};
  int gun = -1;
};

class Recorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  Recorder(const std::string& file, const RecordHeader& header);
  void Inputs(long frame, const std::vector<HandEvent>& events);
  void Hash(long frame, const WorldHash& h);
  void End(long frame, const std::string& result);

 private:
  std::ofstream out_;
  std::string file_;
};

struct RecordedRun {
  RecordHeader header;
  std::map<long, std::vector<HandEvent>> inputs;
  std::map<long, WorldHash> hashes;
  long endFrame = 0;
};

// Reads a record file; on a broken one returns false with `error` naming the line.
bool ReadRecord(const std::string& file, RecordedRun& out, std::string& error);

// Plays a recorded run in this engine (scenes registered, data folder fresh). Prints one JSON
// line: {"replay":"same",...} or {"replay":"differs","frame":F,"differs":[...]}. Returns 0 when
// every hash matched, 1 at the first difference.
int Replay(eng::Engine& e, const RecordedRun& run, const std::function<void(double dt)>& frame);

}  // namespace autoplay
