#include "autoplay/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "gameplay/dino_count_script.h"
#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "weapons/damage_manager.h"

namespace autoplay {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::uintmax_t kMaxRecordBytes = 256u << 20;
constexpr std::size_t kMaxNameLength = 256;
constexpr long kMaxFrames = 100'000'000;

struct Fnv {
  std::uint64_t h = kFnvBasis;
  void Bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * kFnvPrime;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) { Bytes(s.data(), s.size()); }
  void Add(const eng::Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

std::string Hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

bool FromHex(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s.size() > 16) return false;
  char* end = nullptr;
  out = std::strtoull(s.c_str(), &end, 16);
  return end && *end == 0;
}

std::uint64_t HashFile(const std::filesystem::path& p, Fnv& f) {
  std::ifstream in(p, std::ios::binary);
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) f.Bytes(buf, std::size_t(in.gcount()));
  return f.h;
}

}  // namespace

WorldHash HashWorld(eng::Engine& e) {
  WorldHash w;
  Fnv time;
  time.Add(e.time().time);
  time.Add(e.time().timeScale);
  time.Add(e.frameCount());
  time.Add(e.activeSceneName());
  w.parts["time"] = time.h;
  Fnv player;
  for (eng::GameObject* p : e.FindGameObjectsWithTag("Player")) {
    if (!p->activeInHierarchy()) continue;
    player.Add(p->transform().position());
    player.Add(p->transform().forward());
    if (auto* hp = p->GetComponent<DamageManager>()) player.Add(hp->hp);
  }
  w.parts["player"] = player.h;
  Fnv creatures;
  for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"})
    for (eng::GameObject* o : e.FindGameObjectsWithTag(tag)) {
      creatures.Add(o->name);
      creatures.Add(o->activeInHierarchy());
      creatures.Add(o->transform().position());
      creatures.Add(o->transform().forward());
    }
  w.parts["creatures"] = creatures.h;
  Fnv counters;
  counters.Add(DinoCountScript::dinoCount);
  w.parts["counters"] = counters.h;
  return w;
}

std::string BuildHash() {
  Fnv f;
  HashFile("/proc/self/exe", f);
  return Hex(f.h);
}

std::string ContentHash() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path& root = eng::ContentFolder();
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  Fnv f;
  for (const fs::path& p : files) {
    f.Add(fs::relative(p, root, ec).generic_string());
    HashFile(p, f);
  }
  return Hex(f.h);
}

Recorder::Recorder(const std::string& file, const RecordHeader& h)
    : out_(file, std::ios::trunc), file_(file) {
  if (!out_) throw std::runtime_error("cannot write " + file);
  Json j;
  j["replay"] = 1;
  j["seed"] = h.seed;
  j["dt"] = h.dt;
  j["build"] = h.build;
  j["content"] = h.content;
  j["clock"] = h.clock;
  j["mode"] = Info(h.level.mode).name;
  j["level"] = h.level.level;
  j["gun"] = h.gun;
  out_ << j.dump() << '\n';
}

void Recorder::Inputs(long frame, const std::vector<HandEvent>& events) {
  if (events.empty()) return;
  Json in = Json::array();
  for (const HandEvent& ev : events) in.push_back(Json::array({KindName(ev.kind), ev.name, ev.value}));
  out_ << Json{{"f", frame}, {"in", in}}.dump() << '\n';
}

void Recorder::Hash(long frame, const WorldHash& h) {
  Json parts;
  for (auto& [name, v] : h.parts) parts[name] = Hex(v);
  out_ << Json{{"f", frame}, {"hash", parts}}.dump() << '\n';
}

void Recorder::End(long frame, const std::string& result) {
  out_ << Json{{"f", frame}, {"end", result}}.dump() << '\n';
  out_.flush();
  if (!out_) throw std::runtime_error("cannot write " + file_);
}

bool ReadRecord(const std::string& file, RecordedRun& run, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "replay " + file + ": no such file";
    return false;
  }
  if (fs::file_size(file, ec) > kMaxRecordBytes) {
    error = "replay " + file + ": larger than a record file can be";
    return false;
  }
  std::ifstream in(file);
  std::string line;
  long n = 0, last = -1;
  bool header = false, ended = false;
  auto fail = [&](const std::string& what) {
    error = "replay " + file + " line " + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    if (ended) return fail("lines after the end");
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    if (!header) {
      if (!j.contains("replay") || j["replay"] != 1)
        return fail("not a record file of this game (version 1)");
      RecordHeader& h = run.header;
      if (!j["seed"].is_number_unsigned() || !j["dt"].is_number() || !j["mode"].is_string() ||
          !j["level"].is_number_integer() || !j["gun"].is_number_integer())
        return fail("header needs seed, dt, mode, level and gun");
      h.seed = j["seed"];
      h.dt = j["dt"];
      if (!std::isfinite(h.dt) || h.dt <= 0 || h.dt > 1) return fail("dt must be in (0, 1]");
      std::string choice = j["mode"].get<std::string>() + ":" + std::to_string(j["level"].get<long>());
      std::string why;
      auto levels = ParseLevelChoice(choice, why);
      if (!levels || levels->size() != 1) return fail(why);
      h.level = levels->front();
      h.gun = j["gun"];
      if (h.gun < -1 || h.gun > 13) return fail("gun must be -1 to 13");
      h.build = j.value("build", "");
      h.content = j.value("content", "");
      h.clock = j.value("clock", "");
      header = true;
      continue;
    }
    if (!j["f"].is_number_integer()) return fail("no frame number");
    long f = j["f"];
    if (f < last || f < 0 || f > kMaxFrames) return fail("frame numbers must rise from 0");
    last = f;
    if (j.contains("in")) {
      if (!j["in"].is_array()) return fail("inputs must be a list");
      auto& list = run.inputs[f];
      for (const Json& ev : j["in"]) {
        HandEvent h;
        if (!ev.is_array() || ev.size() != 3 || !ev[0].is_string() || !ev[1].is_string() ||
            !ev[2].is_number() || !KindFromName(ev[0], h.kind))
          return fail("an input must be [kind, name, value]");
        h.name = ev[1];
        h.value = ev[2];
        if (h.name.empty() || h.name.size() > kMaxNameLength || !std::isfinite(h.value))
          return fail("bad input name or value");
        list.push_back(std::move(h));
      }
    } else if (j.contains("hash")) {
      if (!j["hash"].is_object() || j["hash"].empty()) return fail("a hash must be an object of parts");
      WorldHash& w = run.hashes[f];
      for (auto& [name, v] : j["hash"].items()) {
        std::uint64_t x;
        if (!v.is_string() || !FromHex(v, x)) return fail("hash part " + name + " is not hex");
        w.parts[name] = x;
      }
    } else if (j.contains("end")) {
      run.endFrame = f;
      ended = true;
    } else {
      return fail("expected inputs, a hash or the end");
    }
  }
  if (!header) return fail("empty file");
  if (!ended) return fail("the record stops before its end line (a run cut short)");
  return true;
}

int Replay(eng::Engine& e, const RecordedRun& run, const std::function<void(double)>& frame) {
  const RecordHeader& h = run.header;
  Hands hands(e);
  StartLevel(e, h.level, h.gun, h.clock);
  long f = 0;
  frame(h.dt);
  ++f;
  Json out;
  long checked = 0;
  while (f < run.endFrame && !e.quitRequested()) {
    if (auto it = run.inputs.find(f); it != run.inputs.end())
      for (const HandEvent& ev : it->second)
        if (!hands.Apply(ev)) {
          out = Json{{"replay", "differs"}, {"frame", f}, {"differs", Json::array({"input " + ev.name})}};
          std::printf("%s\n", out.dump().c_str());
          return 1;
        }
    frame(h.dt);
    ++f;
    if (auto it = run.hashes.find(f); it != run.hashes.end()) {
      WorldHash now = HashWorld(e);
      Json differs = Json::array();
      for (auto& [name, v] : it->second.parts)
        if (!now.parts.count(name) || now.parts[name] != v) differs.push_back(name);
      ++checked;
      if (!differs.empty()) {
        out = Json{{"replay", "differs"}, {"frame", f}, {"differs", differs}};
        std::printf("%s\n", out.dump().c_str());
        return 1;
      }
    }
  }
  out = Json{{"replay", "same"},
             {"frames", f},
             {"hashes", checked},
             {"sameBuild", h.build == BuildHash()},
             {"sameContent", h.content == ContentHash()}};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

}  // namespace autoplay
