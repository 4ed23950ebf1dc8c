#pragma once
// Autoplay: plays levels headless with the bot and reports each as one JSON line
//   {"mode":"Campaign","level":3,"gun":6,"result":"won","seconds":41.2,"shots":9,"hits":6,
//    "kills":3,"health":200,"frames":2473}
// and, over several levels, a summary line. Levels run in child processes of the same binary,
// `jobs` at a time, each with its own data folder.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/game_modes.h"

namespace eng {
class Engine;
}

namespace autoplay {

struct LevelRef {
  Mode mode;
  int level;
};

// "all", "MODE" (every level of it) or "MODE:LEVEL"; MODE as in ModeInfo::name
// (case-insensitive). Nothing, with `error` set, for a bad choice.
std::optional<std::vector<LevelRef>> ParseLevelChoice(const std::string& choice, std::string& error);

// The gun a new player starts a level with (the game itself hands out its own in the Safari,
// daily-mission and Trophy Hunt modes).
int DefaultGun(LevelRef level);

struct Outcome {
  LevelRef level;
  int gun = 0;
  bool won = false;
  std::string result;  // "won", "lost", or why the run did not finish
  double seconds = 0;  // game seconds from the level's start to its end
  // From the countdown's start (the player has control) to the end, and how much of the
  // countdown was used by then (-1: the level has none).
  double played = 0, clockUsed = -1;
  // In a race with a rival hunter: the countdown used when the player went ahead for good (-1:
  // no race, or never ahead at the end).
  double leadAt = -1;
  int shots = 0, hits = 0, kills = 0, health = 0;
  int damage = 0;  // health lost to bites over the run
  long frames = 0;
  std::string Json() const;
};

// Picks the level and gun as the level list and the weapon screen write them, sets the device
// clock (`clock`, or now when empty, so the run does not read the wall clock later) and loads
// the level's scene. Returns the clock it set.
std::string StartLevel(eng::Engine& e, LevelRef level, int gun, const std::string& clock);

// Where to write a record of the run (record file and what its header needs from outside).
struct RecordTo {
  std::string file;
  std::uint64_t seed = 0;
  double dt = 1.0 / 60;
};

// Who plays: "perfect" (the exact bot that proves a level can be won) or "human" (a person's
// eyes, reaction and hands), with the person's own random seed.
struct Profile {
  bool human = false;
  std::uint64_t seed = 0;
};
// Nothing for an unknown name.
std::optional<Profile> ProfileNamed(const std::string& name);

// Plays one level in this engine (its scenes registered, its data folder fresh) until the
// result screen shows a verdict or `maxSeconds` of game time pass. `frame` runs one frame.
// `gun` < 0 plays the mode's default gun. Throws std::runtime_error when the record cannot be
// written.
Outcome PlayLevel(eng::Engine& e, LevelRef level, int gun, const std::function<void()>& frame,
                  double maxSeconds = 900, const RecordTo* record = nullptr, Profile profile = {});

struct RunSettings {
  std::string binary;                  // this program, to start children with
  std::vector<std::string> childArgs;  // passed on to every child (content, seed, dt)
  int jobs = 1;
  int gun = -1;
  // One seed per level entry (the same level may come several times): each child gets
  // `--seed` with it. Empty: the child arguments decide.
  std::vector<std::uint64_t> seeds;
  bool quiet = false;  // no lines printed; the caller reads them from RunChildren
};

// Runs every entry in child processes, `jobs` at a time; returns their report lines in the
// order given (a line saying how a child failed where it gave none).
std::vector<std::string> RunChildren(const std::vector<LevelRef>& levels, const RunSettings& s);

// Runs every level in child processes, prints one line per level in the order given and a
// summary line; returns 0 when every level was won, 1 otherwise.
int RunLevels(const std::vector<LevelRef>& levels, const RunSettings& s);

}  // namespace autoplay
