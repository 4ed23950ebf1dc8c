/*
 * Plays levels of the game with a bot and reports how each went, in this process or spread over
 * child processes. PlayLevel sets a level up through StartLevel, then on each gameplay frame lets
 * the Bot act through Hands, runs the frame and has the Referee read the game's numbers, until the
 * result screen gives a verdict or a limit ends the run. Outcome::Json turns the result into one
 * JSON line. RunChildren starts the given binary once per entry with its own data folder, and
 * Finish picks that line out of the child's output, so the line's shape ties both sides together.
 * RunLevels counts the won lines and derives the exit code from them.
 */
#include "autoplay/autoplay.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "autoplay/bot.h"
#include "autoplay/replay.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/timer.h"
#include "platform/content/json.h"
#include "platform/core/engine.h"
#include "platform/device/child_process.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/storage/files.h"
#include "platform/ui/graphic.h"
#include "scenes/level_content.h"
#include "state/progress_store.h"
#include "weapons/character_damage.h"
#include "weapons/damage_manager.h"
#include "weapons/gun1.h"

namespace autoplay {
namespace {

using JsonDoc = eng::Json;

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char holds for
  // non-ASCII bytes where char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Case is ignored on both sides, and the first mode that matches wins.
std::optional<Mode> ModeNamed(const std::string& name) {
  for (const ModeInfo& m : AllModes())
    if (Lower(m.name) == Lower(name)) return m.mode;
  return std::nullopt;
}

// The shop's card of a gun: how far it reaches.
float GunRange(int gun) {
  char name[32];
  // Two digits with a leading zero, so gun 6 reads gun_06.json.
  std::snprintf(name, sizeof name, "gun_%02d.json", gun);
  std::ifstream in(eng::ContentFolder() / "guns" / name);
  // Parsed without exceptions and with comments allowed. A missing or broken file gives a value
  // that is not an object, which falls through to the range of 100.
  JsonDoc doc = JsonDoc::parse(in, nullptr, false, true);
  return doc.is_object() && doc.contains("range") && doc["range"].is_number() ? doc["range"].get<float>()
                                                                              : 100;
}

// Keeps the score for the report line. It reads the game's own numbers, which the bot never
// sees: the bot plays from the screen, the referee writes down what happened.
class Referee {
 public:
  // Call once after each gameplay frame: shots, hits and damage come from comparing this frame's
  // values with those kept from the last one, so a change is counted once. The timers are read
  // before the race check, which needs this frame's clockUsed.
  void AfterFrame(eng::Engine& e) {
    Gun1* gun = nullptr;
    for (Gun1* g : e.FindObjectsOfType<Gun1>())
      if (g->isActiveAndEnabled()) gun = g;
    // Every shot sets the gun's next allowed time (at most one shot a frame at 60 Hz).
    if (gun && gun->nextTimeToFire != lastNextFire_ && gun->nextTimeToFire > 0) ++shots;
    // A hit is a creature losing health or falling (the slow-motion shot lands frames later).
    for (CharacterDamage* c : e.FindObjectsOfType<CharacterDamage>()) {
      auto it = std::find_if(health_.begin(), health_.end(),
                             [&](const Health& h) { return h.creature.get() == c; });
      // A creature seen for the first time only sets the baseline; its starting health is no hit.
      if (it == health_.end()) {
        health_.push_back({c, c->hitPoints, c->die});
        continue;
      }
      // One hit at most per creature and frame, even if it loses health and falls in the same one.
      // The fall counts only on the frame where die turns true.
      if (c->hitPoints < it->hitPoints || (c->die && !it->die)) ++hits;
      it->hitPoints = c->hitPoints;
      it->die = c->die;
    }
    // With no active gun the old value stays, so a gun that is hidden and comes back with the same
    // time adds no shot.
    lastNextFire_ = gun ? gun->nextTimeToFire : lastNextFire_;
    // Keeps the highest count seen, so a later drop of the static counter does not lower the
    // result.
    kills = std::max(kills, DinoCountScript::dinoCount);
    for (Timer* t : e.FindObjectsOfType<Timer>())
      if (t->isActiveAndEnabled()) {
        // Countdown left in seconds: 2 minutes and 30 seconds give 150. Negative minutes count as
        // zero.
        const double left = std::max(0.0f, t->minutes) * 60 + t->seconds;
        // The first sighting of an active timer fixes the start time and the full length; -1 means
        // none was seen yet.
        if (clockFrom < 0) {
          clockFrom = e.time().unscaledTime;
          clockFull = left;
        }
        // With 150 s at the start and 110 s left, 40 s are used. Once time is over the whole
        // length counts as used, whatever the timer still shows.
        clockUsed = t->timeOver ? clockFull : clockFull - left;
      }
    for (DinoCountScript* d : e.FindObjectsOfType<DinoCountScript>())
      if (d->isActiveAndEnabled() && d->FriendAI) {
        race = true;
        // The race is decided with a second left; the rival's later kills change nothing.
        if (clockFull - clockUsed <= 1) continue;
        // A tie counts as not ahead and clears the mark, so leadAt holds the start of the last
        // unbroken lead: ahead at 20, tied at 35, ahead again at 50 leaves 50.
        if (DinoCountScript::dinoCount <= d->AIKilledDinos)
          leadAt = -1;
        else if (leadAt < 0)
          leadAt = std::max(0.0, clockUsed);
      }
    for (eng::GameObject* p : e.FindGameObjectsWithTag("Player"))
      if (p->activeInHierarchy())
        if (auto* hp = p->GetComponent<DamageManager>()) {
          // Only losses add up: from 200 to 150 adds 50, and healing back takes nothing off.
          // Health is clamped at zero, so a fall from 30 to -20 adds 30 and later frames add
          // nothing. The first reading is only a baseline.
          if (seenHealth_ && hp->hp < health) damage += health - std::max(0, hp->hp);
          health = std::max(0, hp->hp);
          seenHealth_ = true;
        }
  }
  int shots = 0, hits = 0, kills = 0, health = 0, damage = 0;
  double clockFrom = -1, clockFull = 0, clockUsed = -1;  // the level's countdown, where it has one
  bool race = false;                                     // a rival hunter counts against the player
  double leadAt = -1;  // of the countdown, since when the player has been ahead of the rival

 private:
  struct Health {
    eng::Ref<CharacterDamage> creature;
    float hitPoints = 0;
    bool die = false;
  };
  std::vector<Health> health_;
  float lastNextFire_ = 0;
  bool seenHealth_ = false;
};

// Several objects may share a name, so one active object among them is enough.
bool Shown(eng::Engine& e, const char* name) {
  for (eng::GameObject* o : e.FindAllNamed(name))
    if (o->activeInHierarchy()) return true;
  return false;
}

}  // namespace

std::optional<std::vector<LevelRef>> ParseLevelChoice(const std::string& choice, std::string& error) {
  std::vector<LevelRef> out;
  if (choice.empty() || Lower(choice) == "all") {
    for (const ModeInfo& m : AllModes())
      for (int l = 1; l <= m.levelCount; ++l) out.push_back({m.mode, l});
    return out;
  }
  // Without a colon the position is npos, and substr then takes the whole choice as the mode name.
  auto colon = choice.find(':');
  std::string name = choice.substr(0, colon);
  auto mode = ModeNamed(name);
  if (!mode) {
    error = "unknown mode " + name + " (one of";
    for (const ModeInfo& m : AllModes()) error += std::string(" ") + m.name;
    error += ", or all)";
    return std::nullopt;
  }
  const int count = Info(*mode).levelCount;
  if (colon == std::string::npos) {
    for (int l = 1; l <= count; ++l) out.push_back({*mode, l});
    return out;
  }
  std::string num = choice.substr(colon + 1);
  char* end = nullptr;
  long level = std::strtol(num.c_str(), &end, 10);
  // The *end test rejects trailing text such as "3x". A number too large for long is clamped by
  // strtol and fails the upper bound.
  if (num.empty() || *end || level < 1 || level > count) {
    error = "level of " + name + " must be 1 to " + std::to_string(count) + ", not " + num;
    return std::nullopt;
  }
  out.push_back({*mode, int(level)});
  return out;
}

int DefaultGun(LevelRef level) {
  switch (level.mode) {
    case Mode::Safari:
    case Mode::SafariEscape:
      return 12;
    case Mode::DailyMission:
    case Mode::DailyMissionMenu:
      return 13;
    case Mode::TrophyHunt:
      // The level chooses: a sniper rifle on odd levels, the selected other gun on even ones.
      return level.level % 2 ? 6 : 0;
    default:
      return 6;  // the first sniper rifle, what a new player has chosen
  }
}

std::string Outcome::Json() const {
  JsonDoc j;
  // This key has to lead the line, because Finish finds a child's report by the text {"mode".
  j["mode"] = Info(level.mode).name;
  j["level"] = level.level;
  j["gun"] = gun;
  j["result"] = result;
  // Rounded to two decimals: 41.2345 becomes 41.23.
  j["seconds"] = std::round(seconds * 100) / 100;
  j["played"] = std::round(played * 100) / 100;
  j["clockUsed"] = std::round(clockUsed * 100) / 100;
  // Left out altogether when there is no lead to report, unlike clockUsed, which is written as -1.
  if (leadAt >= 0) j["leadAt"] = std::round(leadAt * 100) / 100;
  j["shots"] = shots;
  j["hits"] = hits;
  j["kills"] = kills;
  j["health"] = health;
  j["damage"] = damage;
  j["frames"] = frames;
  return j.dump();
}

std::string StartLevel(eng::Engine& e, LevelRef level, int gun, const std::string& clock) {
  if (gun < 0) gun = DefaultGun(level);
  // The mode flags, level and gun are written before LoadScene, so the scene finds them in place
  // when it starts.
  WriteModeFlags(level.mode);
  SetCurrentLevel(level.mode, level.level);
  store::Set(keys::Gun, gun);
  // The wall clock restarts from a known moment and runs on the engine's clock, so the run
  // repeats exactly.
  auto& wall = e.Service<eng::WallClock>();
  eng::DateTime t;
  // A clock that cannot be parsed is treated like an empty one: the current time is used.
  if (clock.empty() || !eng::DateTime::Parse(clock, t)) t = wall.Now();
  wall.Set(t);
  e.LoadScene(SceneForLevel(level.mode, level.level));
  return t.Iso();
}

Outcome PlayLevel(eng::Engine& e, LevelRef level, int gun, const std::function<void()>& frame,
                  double maxSeconds, const RecordTo* record, Profile profile) {
  Outcome out;
  out.level = level;
  std::string clock = StartLevel(e, level, gun, "");
  std::unique_ptr<Recorder> rec;
  if (record) {
    RecordHeader h;
    h.seed = record->seed;
    h.dt = record->dt;
    h.build = BuildHash();
    h.content = ContentHash();
    h.clock = clock;
    h.level = level;
    // Still the number the caller asked for, negative for the default; StartLevel resolved only
    // its own copy.
    h.gun = gun;
    rec = std::make_unique<Recorder>(record->file, h);
  }
  // Resolved here as well, to serve as the fallback when the store is read below.
  if (gun < 0) gun = DefaultGun(level);
  long f = 0;
  // One frame runs before the bot exists, so that the level can put its own gun in the store. It
  // is frame 0 and has no recorded inputs; the loop's first inputs are those of frame 1.
  frame();
  ++f;
  // Read back rather than assumed, since the bot's range must fit the gun really in use.
  out.gun = store::Get(keys::Gun, gun);

  BotSettings settings;
  settings.range = GunRange(out.gun);
  // The player has read the briefing: these are the kinds to hunt.
  if (const content::LevelDef* def = content::Levels().Find(level.mode, level.level))
    for (const auto& [kind, count] : def->objective) settings.hunt.push_back(kind);
  settings.human = profile.human;
  settings.seed = profile.seed;
  Bot bot(settings);
  Hands hands(e);
  Referee referee;
  // Taken after the first frame, so out.frames leaves that one out while f includes it.
  const long startFrame = e.frameCount();
  const double start = e.time().unscaledTime;
  // The time limits run on the device's time: an advert holds the game's clocks.
  const double deviceStart = e.time().deviceTime;
  double end = -1;
  // Stands unless one of the exits in the loop replaces it.
  out.result = "out of time";
  // PRIMEVAL_AUTOPLAY_TRACE=1: a line a second of what the bot sees and where the creatures are.
  const char* traceEnv = std::getenv("PRIMEVAL_AUTOPLAY_TRACE");
  const bool trace = traceEnv && *traceEnv == '1';
  while (e.time().deviceTime - deviceStart < maxSeconds && !e.quitRequested()) {
    // Sampled before the frame runs, so the frame that leaves the level still reaches the referee
    // and the game seconds.
    bool playing = scenes::IsGameplay(e.activeSceneName());
    if (playing) bot.Think(e, hands);
    // As a player does: wait for an advert's close button, then click it.
    if (eng::GameObject* close = e.Find("AdClose"); close && close->activeInHierarchy()) hands.Click(close);
    // Stored under f before the frame runs, as these are the inputs that frame will consume. The
    // hash below comes after the increment, so it describes the world once f frames have run.
    if (rec) rec->Inputs(f, hands.TakeFrame());
    frame();
    ++f;
    if (rec && f % kHashEvery == 0) rec->Hash(f, HashWorld(e));
    // The creature positions printed here come straight from the engine and go only to stderr; the
    // bot does not get them.
    if (playing && trace && e.frameCount() % 60 == 0) {
      const PlayerView& v = bot.view();
      std::fprintf(
          stderr,
          "t=%.1f eye=(%.0f,%.0f,%.0f) heading=%.0f elev=%.0f seen=%zu blips=%zu scoped=%d foot=%d fire=%d |",
          e.time().unscaledTime - start, v.eye.x, v.eye.y, v.eye.z, HeadingOf(v.forward),
          ElevationOf(v.forward), v.creatures.size(), v.blips.size(), v.scoped, v.onFoot, bot.firing());
      for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"})
        for (eng::GameObject* o : e.FindGameObjectsWithTag(tag)) {
          // d points from the player's eye to the creature: h is its heading, to compare with the
          // player's own, and d its distance.
          eng::Vec3 p = o->transform().position(), d = p - v.eye;
          std::fprintf(stderr, " %s%s(%.0f,%.0f,%.0f h%.0f d%.0f)", o->name.c_str(),
                       o->activeInHierarchy() ? "" : "-off", p.x, p.y, p.z, HeadingOf(d), glm::length(d));
        }
      eng::GameObject* ai = e.Find("AIKilledDinosText");
      auto* aiText = ai ? ai->GetComponent<eng::Text>() : nullptr;
      std::fprintf(stderr, " | target %s ai %s\n", v.targetText.c_str(), aiText ? aiText->text.c_str() : "-");
    }
    if (playing) {
      referee.AfterFrame(e);
      out.seconds = e.time().unscaledTime - start;
    }
    if (e.activeSceneName() == scenes::kGameComplete) {
      // Remembers when the result screen first appeared, so the 30 seconds of waiting for a panel
      // start there and not at the level's start.
      if (end < 0) end = e.time().deviceTime;
      // The verdict is the panel the result screen opens (after its ad break).
      if (Shown(e, "completePanel") || Shown(e, "overPanel")) {
        out.won = Shown(e, "completePanel");
        out.result = out.won ? "won" : "lost";
        break;
      }
      if (e.time().deviceTime - end > 30) {
        out.result = "no verdict on the result screen";
        break;
      }
    } else if (!playing && e.time().deviceTime - deviceStart > 5) {
      // Reached only after the first 5 seconds, which leaves time for the level's scene to become
      // active after loading.
      out.result = "left for " + e.activeSceneName();
      break;
    }
  }
  out.frames = e.frameCount() - startFrame;
  if (rec) rec->End(f, out.result);
  out.shots = referee.shots;
  out.hits = std::min(referee.hits, referee.shots);  // a slow-motion shot wounds, then kills
  out.kills = referee.kills;
  out.health = referee.health;
  out.damage = referee.damage;
  out.clockUsed = referee.clockUsed;
  if (referee.race) out.leadAt = referee.leadAt;
  // Takes off the time before the countdown appeared: 41 s in all with the timer first seen at 6 s
  // gives 35. Without a timer it equals seconds.
  out.played = referee.clockFrom < 0 ? out.seconds : out.seconds - (referee.clockFrom - start);
  return out;
}

namespace {

struct Child {
  eng::ChildProcess process;
  std::filesystem::path data;
};

// The level goes over as MODE:LEVEL, the form ParseLevelChoice reads. `entry` is the position in
// the list, not the level number, so repeats of one level can each have their own seed.
Child Spawn(const RunSettings& s, LevelRef l, std::size_t entry) {
  Child c;
  c.data = eng::MakeTempFolder("primeval-autoplay");
  std::vector<std::string> args = {s.binary, "--autoplay",
                                   std::string(Info(l.mode).name) + ":" + std::to_string(l.level), "--data",
                                   c.data.string()};
  if (s.gun >= 0) args.insert(args.end(), {"--gun", std::to_string(s.gun)});
  args.insert(args.end(), s.childArgs.begin(), s.childArgs.end());
  if (entry < s.seeds.size()) args.insert(args.end(), {"--seed", std::to_string(s.seeds[entry])});
  c.process = eng::StartChild(args);
  return c;
}

// The child's report line, or a line saying how it failed.
std::string Finish(Child& c, LevelRef l) {
  // The child must have ended before its data folder is removed. A failed removal is ignored
  // through ec, so it cannot cost the report.
  std::string ended = eng::WaitChild(c.process);
  std::error_code ec;
  std::filesystem::remove_all(c.data, ec);
  const std::string& out = c.process.output;
  auto pos = out.rfind("{\"mode\"");
  // The last report in the output wins, even if the child ended badly afterwards. With no newline
  // after it, the count is larger than what is left and substr takes the rest.
  if (pos != std::string::npos) return out.substr(pos, out.find('\n', pos) - pos);
  Outcome o;
  o.level = l;
  o.result = ended.empty() ? "exited 0 without a result" : ended + " without a result";
  // A crash text is kept as it is, without the "without a result" ending.
  if (ended.rfind("crashed", 0) == 0) o.result = ended;
  return o.Json();
}

}  // namespace

std::optional<Profile> ProfileNamed(const std::string& name) {
  if (Lower(name) == "perfect") return Profile{};
  if (Lower(name) == "human") return Profile{true, 0};
  return std::nullopt;
}

std::vector<std::string> RunChildren(const std::vector<LevelRef>& levels, const RunSettings& s) {
  std::vector<std::string> lines(levels.size());
  // Sized once and never grown, because `reading` holds pointers into it.
  std::vector<Child> running(levels.size());
  std::vector<bool> done(levels.size(), false);
  std::size_t next = 0, printed = 0, active = 0;
  // At least one job, or no child would ever start and the loop would not end.
  const int jobs = std::max(1, s.jobs);
  while (printed < levels.size()) {
    while (active < std::size_t(jobs) && next < levels.size()) {
      running[next] = Spawn(s, levels[next], next);
      ++next;
      ++active;
    }
    // Rebuilt on each pass from the children not yet finished. It is never empty here: while a
    // line is still to be printed, some child is running or was just started.
    std::vector<eng::ChildProcess*> reading;
    for (std::size_t i = 0; i < next; ++i)
      if (!done[i]) reading.push_back(&running[i].process);
    eng::ReadChildren(reading);
    for (std::size_t i = 0; i < next; ++i)
      if (!done[i] && running[i].process.ended) {
        lines[i] = Finish(running[i], levels[i]);
        done[i] = true;
        // Frees the slot, which the next pass fills with the next entry.
        --active;
      }
    // Lines come out in the order of the levels, as soon as each one's turn is done.
    while (printed < levels.size() && done[printed]) {
      if (!s.quiet) {
        std::printf("%s\n", lines[printed].c_str());
        std::fflush(stdout);
      }
      ++printed;
    }
  }
  return lines;
}

int RunLevels(const std::vector<LevelRef>& levels, const RunSettings& s) {
  auto t0 = std::chrono::steady_clock::now();
  const int jobs = std::max(1, s.jobs);
  const std::vector<std::string> lines = RunChildren(levels, s);
  int won = 0;
  JsonDoc lost = JsonDoc::array();
  for (const std::string& l : lines) {
    // Parsed without exceptions: a line that is not valid JSON is missing from notWon but still
    // counts in `lost`, which is the total minus the wins.
    JsonDoc j = JsonDoc::parse(l, nullptr, false);
    if (j.is_object() && j.value("result", "") == "won")
      ++won;
    else if (j.is_object())
      lost.push_back(j.value("mode", std::string("?")) + ":" + std::to_string(j.value("level", 0)) + " " +
                     j.value("result", std::string("?")));
  }
  JsonDoc summary;
  summary["summary"] = true;
  summary["levels"] = levels.size();
  summary["won"] = won;
  summary["lost"] = int(levels.size()) - won;
  summary["jobs"] = jobs;
  summary["wallSeconds"] =
      std::round(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 10) / 10;
  summary["notWon"] = lost;
  // Printed even when `quiet` is set, which silences only the lines per level.
  std::printf("%s\n", summary.dump().c_str());
  // An empty list returns 0, as zero wins match zero levels.
  return won == int(levels.size()) ? 0 : 1;
}

}  // namespace autoplay
