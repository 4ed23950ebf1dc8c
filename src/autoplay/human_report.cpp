/*
 * Turns seeded runs of each level into one JSON line per level, then a line of totals. RunSeeds
 * queues the runs level by level, has RunChildren play them, and passes each level's slice of the
 * result lines through ReadRunLine and Summarise. The order of the queue is what ties a result
 * line back to its level and seed.
 */
#include "autoplay/human_report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/content/json.h"
#include "scenes/level_content.h"

namespace autoplay {
namespace {

constexpr double kNoCountdownSeconds = 300;

// Sorts its own copy and interpolates between the two nearest values: for 10, 20, 30, 40 and q =
// 0.25, `at` is 0.75 and the result 17.5.
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * double(v.size() - 1);
  const std::size_t lo = std::size_t(std::floor(at)), hi = std::size_t(std::ceil(at));
  return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// To `perStep` steps a unit (10: tenths), so the report prints short numbers.
double Round(double x, double perStep) { return std::round(x * perStep) / perStep; }

}  // namespace

RunLine ReadRunLine(const std::string& json) {
  RunLine r;
  eng::Json j = eng::Json::parse(json, nullptr, false);
  // The defaults have `verdict` false, so an unreadable line counts under `noVerdict` as well as
  // not won.
  if (!j.is_object()) return r;
  const std::string result = j.value("result", std::string());
  r.won = result == "won";
  r.verdict = r.won || result == "lost";
  r.played = j.value("played", j.value("seconds", 0.0));
  r.clockUsed = j.value("clockUsed", -1.0);
  r.leadAt = j.value("leadAt", -1.0);
  r.shots = j.value("shots", 0);
  r.hits = j.value("hits", 0);
  r.health = j.value("health", 0);
  r.damage = j.value("damage", 0);
  return r;
}

LevelSummary Summarise(LevelRef level, const std::vector<RunLine>& runs, double countdownSeconds) {
  LevelSummary s;
  s.level = level;
  s.seeds = int(runs.size());
  s.countdown = countdownSeconds;
  std::vector<double> times, used, shots, damage, hurt;
  int allShots = 0, allHits = 0;
  for (const RunLine& r : runs) {
    s.noVerdict += !r.verdict;
    if (r.won) {
      ++s.won;
      times.push_back(r.played);
      // The lead time takes precedence over the clock: a lead from 30 s of a 120 s countdown gives
      // 0.25, even if the clock ran out. Without a usable clock, 150 s of play gives 0.5.
      const double clock = r.leadAt >= 0 ? r.leadAt : r.clockUsed;
      used.push_back(countdownSeconds > 0 && clock >= 0 ? clock / countdownSeconds
                                                        : r.played / kNoCountdownSeconds);
    }
    // From here lost runs count too, unlike the times above.
    shots.push_back(r.shots);
    damage.push_back(r.damage);
    // Health and damage together stand for the full bar: 60 and 40 give 0.4.
    const int full = r.health + r.damage;
    hurt.push_back(full > 0 ? double(r.damage) / full : 0);
    allShots += r.shots;
    allHits += r.hits;
  }
  // Must come before the win rate, which divides by the number of runs.
  if (runs.empty()) return s;
  s.winRate = double(s.won) / double(runs.size());
  s.medianSeconds = Quantile(times, 0.5);
  s.spreadSeconds = Quantile(times, 0.75) - Quantile(times, 0.25);
  s.shots = Quantile(shots, 0.5);
  s.damage = Quantile(damage, 0.5);
  // Pooled over all runs, so a run with many shots weighs more. With no shots at all, the miss
  // term below adds nothing.
  s.accuracy = allShots > 0 ? double(allHits) / allShots : 1;
  s.clockShare = used.empty() ? 1 : std::min(1.0, Quantile(used, 0.5));
  const double pace = s.clockShare;
  // The weights add up to 1. A win rate of 0.8, pace 0.4, hurt 0.2 and accuracy 0.6 give 0.09 +
  // 0.12 + 0.03 + 0.04 = 0.28.
  s.difficulty = 0.45 * (1 - s.winRate) + 0.30 * pace + 0.15 * Quantile(hurt, 0.5) + 0.10 * (1 - s.accuracy);
  return s;
}

std::string LevelSummary::Json() const {
  eng::Json j;
  j["mode"] = Info(level.mode).name;
  j["level"] = level.level;
  j["seeds"] = seeds;
  j["won"] = won;
  j["winRate"] = Round(winRate, 100);
  j["medianSeconds"] = Round(medianSeconds, 10);
  j["spreadSeconds"] = Round(spreadSeconds, 10);
  // Kept to halves, since the median of an even number of runs can fall between two whole counts.
  j["shots"] = Round(shots, 2);
  j["accuracy"] = Round(accuracy, 100);
  j["damage"] = Round(damage, 1);
  j["countdown"] = Round(countdown, 1);
  j["clockShare"] = Round(clockShare, 100);
  j["difficulty"] = Round(difficulty, 1000);
  if (race) j["race"] = true;
  if (noVerdict) j["noVerdict"] = noVerdict;
  return j.dump();
}

bool IsRace(LevelRef level) {
  const content::LevelDef* d = content::Levels().Find(level.mode, level.level);
  return d && d->daily && d->daily->FriendAI;
}

double CountdownSeconds(LevelRef level) {
  const content::LevelDef* d = content::Levels().Find(level.mode, level.level);
  if (!d) return 0;
  // A daily timer overrides the level's own countdown; x is minutes and y seconds, so 2 and 30
  // give 150.
  if (d->daily) return d->daily->timer.x * 60 + d->daily->timer.y;
  auto ms = d->countdown.Resolve(content::TimerPresets());
  return ms ? ms->x * 60 + ms->y : 0;
}

int RunSeeds(const std::vector<LevelRef>& levels, const RunSettings& settings, int seeds,
             std::uint64_t firstSeed) {
  const auto t0 = std::chrono::steady_clock::now();
  RunSettings s = settings;
  s.quiet = true;
  std::vector<LevelRef> runs;
  s.seeds.clear();
  for (const LevelRef& l : levels)
    for (int k = 0; k < seeds; ++k) {
      runs.push_back(l);
      s.seeds.push_back(firstSeed + std::uint64_t(k));
    }
  const std::vector<std::string> lines = RunChildren(runs, s);
  int won = 0, noVerdict = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::vector<RunLine> per;
    for (int k = 0; k < seeds; ++k)
      per.push_back(ReadRunLine(lines[i * std::size_t(seeds) + std::size_t(k)]));
    LevelSummary sum = Summarise(levels[i], per, CountdownSeconds(levels[i]));
    sum.race = IsRace(levels[i]);
    won += sum.won;
    noVerdict += sum.noVerdict;
    std::printf("%s\n", sum.Json().c_str());
  }
  eng::Json summary;
  summary["summary"] = true;
  summary["levels"] = levels.size();
  summary["runs"] = runs.size();
  summary["won"] = won;
  summary["noVerdict"] = noVerdict;
  summary["jobs"] = std::max(1, s.jobs);
  summary["wallSeconds"] =
      Round(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10);
  std::printf("%s\n", summary.dump().c_str());
  std::fflush(stdout);
  return noVerdict == 0 ? 0 : 1;
}

}  // namespace autoplay
