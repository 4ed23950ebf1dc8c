#pragma once
// The command line of the game binary.
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool driver = false;
  std::string script;
  std::string data;
  std::string content;
  double dt = 1.0 / 60;
  std::optional<unsigned long long> seed;
  std::optional<int> memoryMB;
  bool offline = false;
  std::string clock;
  std::string scene;
  std::string screenshot;
  long frames = -1;  // headless without a driver: frames to run (-1: until quit)
  bool showcase = false;
  bool fullscreen = false;
  bool wallClock = false;  // window: wall-clock frame times even when driven or counted
  int width = 1280, height = 720;
  bool checkContent = false;  // check every content file, list every mistake and exit
  bool verbose = false;
  std::optional<std::string> autoplay;  // levels for the bot: "all", "MODE" or "MODE:LEVEL"
  int gun = -1;                         // autoplay's gun (-1: each mode's default)
  int jobs = 1;                         // autoplay's levels at once
  std::string profile = "perfect";      // autoplay's player: "perfect" or "human"
  int seeds = 0;                        // autoplay: play each level this many times (0: once)
  std::string record;                   // file to write the run's inputs and hashes to
  std::string replay;                   // file of a recorded run to play back
  bool help = false;
  bool version = false;  // print the version and the content's hash, then exit
};

// Parses argv; on a mistake returns nothing and fills `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string HelpText();

}  // namespace app
