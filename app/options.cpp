/*
 * Turns the command line into an Options value, driven by one table that also prints the help.
 * ParseOptions walks argv, finds each word's table entry, works out where its value comes from and
 * hands that to the entry's apply function, which checks and stores it. The first mistake ends the
 * parse with a message and no Options. Whether options fit together is not judged here; main turns
 * down pairs such as --replay with --record.
 */
#include "options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace app {
namespace {

// One row of the table. apply writes the value into Options and returns false to reject it; a flag
// gets an empty string.
struct OptionInfo {
  const char* name;
  const char* arg;  // nullptr: a flag
  const char* help;
  std::function<bool(Options&, const std::string&)> apply;
  bool argOptional = false;  // the value may be left out (the next word is another option)
};

// The whole text must be one finite number: "0.5s" leaves end on the 's' and fails, and "inf" or
// "nan" fails isfinite. The empty check is needed because strtod on "" leaves end at the
// terminator. out is written even on failure, which does no harm as ParseOptions then drops the
// Options.
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0 && !s.empty() && std::isfinite(out);
}

bool ToLong(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == 0 && !s.empty();
}

// Built on the first call and kept, so ParseOptions can hold a pointer to an entry. The order here
// is the order of the help text. Flag entries return the assigned true, which counts as accepted;
// the file, folder and name entries refuse an empty value, so "--script=" is an error.
const std::vector<OptionInfo>& Table() {
  static const std::vector<OptionInfo> table = {
      {"--headless", nullptr, "run without a window or audio device",
       [](Options& o, const std::string&) { return o.headless = true; }},
      {"--driver", nullptr, "read driver commands on standard input, one JSON reply line each",
       [](Options& o, const std::string&) { return o.driver = true; }},
      {"--script", "FILE", "read driver commands from FILE",
       [](Options& o, const std::string& v) { return !(o.script = v).empty(); }},
      {"--data", "DIR", "keep saved progress in DIR instead of the user's data folder",
       [](Options& o, const std::string& v) { return !(o.data = v).empty(); }},
      {"--content", "DIR",
       "read game content from DIR (default: $PRIMEVAL_CONTENT, else <bin>/../share/primeval/content)",
       [](Options& o, const std::string& v) { return !(o.content = v).empty(); }},
      {"--check-content", nullptr, "check every content file, list every mistake and exit (1 on a mistake)",
       [](Options& o, const std::string&) { return o.checkContent = true; }},
      {"--dt", "SECONDS", "fixed frame time of headless runs (default 1/60)",
       [](Options& o, const std::string& v) { return ToDouble(v, o.dt) && o.dt > 0 && o.dt <= 1; }},
      {"--seed", "N", "seed of the game's random source",
       [](Options& o, const std::string& v) {
         long long n;
         if (!ToLong(v, n) || n < 0) return false;
         o.seed = (unsigned long long)n;
         return true;
       }},
      {"--memory", "MB", "pretend the device has MB of system memory",
       [](Options& o, const std::string& v) {
         long long n;
         // The upper bound, 2^30, keeps the cast to int in range.
         if (!ToLong(v, n) || n < 0 || n > 1 << 30) return false;
         o.memoryMB = int(n);
         return true;
       }},
      {"--offline", nullptr, "start with no network",
       [](Options& o, const std::string&) { return o.offline = true; }},
      {"--clock", "YYYY-MM-DDTHH:MM:SS", "start the device's local clock at this time",
       [](Options& o, const std::string& v) { return !(o.clock = v).empty(); }},
      {"--scene", "NAME", "start in scene NAME instead of build index 0",
       [](Options& o, const std::string& v) { return !(o.scene = v).empty(); }},
      {"--screenshot", "FILE", "window mode: write the last of --frames frames to FILE as PNG",
       [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
      {"--frames", "N", "run N frames, then quit",
       [](Options& o, const std::string& v) {
         long long n;
         // A negative count is refused, so -1 in Options can only mean that no count was given.
         if (!ToLong(v, n) || n < 0) return false;
         o.frames = long(n);
         return true;
       }},
      {"--showcase", nullptr, "show every creature kind and gun on a turntable",
       [](Options& o, const std::string&) { return o.showcase = true; }},
      {"--fullscreen", nullptr, "start full screen (F11 toggles)",
       [](Options& o, const std::string&) { return o.fullscreen = true; }},
      {"--size", "WxH", "window size (default 1280x720)",
       [](Options& o, const std::string& v) {
         // %n stores how many characters were read and is not counted in sscanf's result.
         // "1280x720" gives 2 with used at 8, the full length; "1280x720px" also gives 2, but 8 is
         // short of 10, so it is refused.
         int used = 0;
         return std::sscanf(v.c_str(), "%dx%d%n", &o.width, &o.height, &used) == 2 &&
                std::size_t(used) == v.size() && o.width >= 320 && o.height >= 200;
       }},
      {"--verbose", nullptr, "echo debug log lines to standard error",
       [](Options& o, const std::string&) { return o.verbose = true; }},
      {"--autoplay", "[MODE[:LEVEL]|all]",
       "play levels headless with the bot, one JSON line per level and a summary (default all)",
       [](Options& o, const std::string& v) {
         // An empty value is what ParseOptions passes when the word after --autoplay is missing or
         // another option.
         o.autoplay = v.empty() ? "all" : v;
         return o.headless = true;
       },
       true},
      {"--gun", "N", "autoplay with gun N (default: each mode's own)",
       [](Options& o, const std::string& v) {
         // -1, the mark for each mode's own gun, cannot be typed; leaving the option out selects
         // it.
         long long n;
         if (!ToLong(v, n) || n < 0 || n > 13) return false;
         o.gun = int(n);
         return true;
       }},
      {"--jobs", "N", "autoplay N levels at once, each in its own process",
       [](Options& o, const std::string& v) {
         long long n;
         if (!ToLong(v, n) || n < 1 || n > 256) return false;
         o.jobs = int(n);
         return true;
       }},
      {"--profile", "perfect|human",
       "autoplay's player: the exact bot (default) or one with a person's sight, reaction and aim",
       [](Options& o, const std::string& v) { return (o.profile = v) == "perfect" || v == "human"; }},
      {"--seeds", "N",
       "autoplay each level N times (seeds from --seed on) and report per level: win rate, times, "
       "shots, accuracy, damage, difficulty",
       [](Options& o, const std::string& v) {
         // Starts at 1 because 0 in Options stands for a plain single play, without the per-level
         // report.
         long long n;
         if (!ToLong(v, n) || n < 1 || n > 1000) return false;
         o.seeds = int(n);
         return true;
       }},
      {"--wall-clock", nullptr, "window: wall-clock frame times even with --driver, --script or --frames",
       [](Options& o, const std::string&) { return o.wallClock = true; }},
      {"--record", "FILE",
       "write the window session's device input and world hashes to FILE (with --autoplay "
       "MODE:LEVEL: the bot's)",
       [](Options& o, const std::string& v) { return !(o.record = v).empty(); }},
      {"--replay", "FILE",
       "play a recorded run (window or autoplay) back headless; stop at the first frame that differs",
       [](Options& o, const std::string& v) {
         o.headless = true;
         return !(o.replay = v).empty();
       }},
      {"--version", nullptr, "print the version and the hash of the content it reads, then exit",
       [](Options& o, const std::string&) { return o.version = true; }},
      {"--help", nullptr, "print this help", [](Options& o, const std::string&) { return o.help = true; }},
  };
  return table;
}

}  // namespace

// Words are applied in order, so a repeated option keeps its last value: "--seed 1 --seed 2"
// leaves 2.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--data=a=b" gives the value "a=b".
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    const OptionInfo* info = nullptr;
    // Names must match in full, with no abbreviations, which keeps --seed and --seeds apart.
    for (auto& t : Table())
      if (a == t.name) info = &t;
    if (!info) {
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
    // Tests inlineValue rather than the text, so "--help=" is refused too although its value is
    // empty.
    if (!info->arg && inlineValue) {
      error = a + " takes no value";
      return std::nullopt;
    }
    // "--autoplay --jobs 4" comes here: value stays empty and i does not move, so --jobs is read
    // as the next option. In "--autoplay all" the next word has no leading "--" and is taken as
    // the value below.
    if (info->arg && !inlineValue && info->argOptional &&
        (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)) {
      // left out
    } else if (info->arg && !inlineValue) {
      if (i + 1 >= argc) {
        error = a + " needs " + info->arg;
        return std::nullopt;
      }
      // Steps i past the value so that the loop does not read it as an option.
      value = argv[++i];
    }
    if (!info->apply(o, value)) {
      error = "bad value for " + a + ": " + value;
      return std::nullopt;
    }
  }
  return o;
}

std::string HelpText() {
  std::ostringstream out;
  out << "usage: primeval [options]\n\nPrimeval Safari, a first-person hunting game.\n\noptions:\n";
  for (auto& t : Table()) {
    std::string left = std::string(t.name) + (t.arg ? std::string(" ") + t.arg : "");
    out << "  " << left;
    // Pads the left part to 30 characters to line up the help column; a longer one would still get
    // the single space that follows.
    for (std::size_t i = left.size(); i < 30; ++i) out << ' ';
    out << ' ' << t.help << "\n";
  }
  return out.str();
}

}  // namespace app
