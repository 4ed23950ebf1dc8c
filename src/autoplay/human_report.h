#pragma once
// Several seeds of every level and one report line per level:
//   {"mode":"Campaign","level":3,"seeds":5,"won":4,"winRate":0.8,"medianSeconds":41.2,
//    "spreadSeconds":6.1,"shots":9,"accuracy":0.62,"damage":40,"countdown":120,"difficulty":0.31}
// then a summary line. `difficulty` (0 easy to 1 hard) weighs, in this order:
//   0.45 x the share of runs lost,
//   0.30 x the median share of the countdown used to win (1 when none was won; a level without
//          a countdown is measured against five minutes of play; a race with a rival, which
//          always runs to the countdown's end, counts the share used until the player went
//          ahead of the rival for good: how long the race was in doubt),
//   0.15 x the median share of the player's health lost to bites,
//   0.10 x the share of shots that missed.
// Times are taken over the won runs from the moment the countdown starts (the briefing and
// cut scene before it are not play); the spread is the distance between their quartiles.
#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"

namespace autoplay {

struct RunLine {
  bool won = false;
  bool verdict = false;   // won or lost on the result screen (not a crash or a run out of time)
  double played = 0;      // seconds from the countdown's start to the end
  double clockUsed = -1;  // of the countdown (-1: none)
  int shots = 0, hits = 0, health = 0, damage = 0;
  double leadAt = -1;  // a race: of the countdown, when the player went ahead of the rival for good
};
// One child's report line; a line that is no report reads as a lost run.
RunLine ReadRunLine(const std::string& json);

struct LevelSummary {
  LevelRef level{Mode::Campaign, 1};
  int seeds = 0, won = 0;
  int noVerdict = 0;  // runs that crashed or never reached the result screen
  bool race = false;  // a race with a rival to the last second: it always takes the whole countdown
  double winRate = 0, medianSeconds = 0, spreadSeconds = 0;
  double shots = 0, accuracy = 0, damage = 0;
  double countdown = 0;   // seconds; 0 when the level has none
  double clockShare = 1;  // median share of it used by the won runs
  double difficulty = 0;
  std::string Json() const;
};

LevelSummary Summarise(LevelRef level, const std::vector<RunLine>& runs, double countdownSeconds);

// Whether the level is a race against a rival hunter, won or lost at the countdown's end.
bool IsRace(LevelRef level);

// The level's countdown in seconds as its file sets it (the daily missions' timer); 0 for none.
double CountdownSeconds(LevelRef level);

// Plays every level `seeds` times with seeds `firstSeed`, `firstSeed` + 1, ... in child
// processes, prints a line per level in the order given and a summary line; returns 0 when
// every run reached a verdict (a lost run is a figure of the report, not a fault).
int RunSeeds(const std::vector<LevelRef>& levels, const RunSettings& s, int seeds, std::uint64_t firstSeed);

}  // namespace autoplay
