/*
 * Records a run as one JSON object per line and plays it back to see whether the game still
 * behaves the same. The first line is the set-up; later lines carry a frame number with inputs,
 * device events, a hash of the world or the end. SessionRecorder collects device events and feeds
 * them to a Recorder around each frame, ReadRecord checks a file into a RecordedRun, and Replay
 * drives the engine from that. Throughout, inputs numbered f go in before frame f runs, while a
 * hash numbered f is taken once f frames have run. Writer, reader and replay must agree on this.
 */
#include "autoplay/replay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "gameplay/dino_count_script.h"
#include "platform/content/json.h"
#include "platform/core/engine.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/device_input.h"
#include "weapons/damage_manager.h"

namespace autoplay {
namespace {

using eng::Json;

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// 256 MiB for a whole record file.
constexpr std::uintmax_t kMaxRecordBytes = 256u << 20;
constexpr std::size_t kMaxNameLength = 256;
constexpr long kMaxFrames = 100'000'000;
constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;
// Also the upper bound for each side of a recorded resize, screen and window.
constexpr int kMaxScreenSide = 16384;
// Written by the game as it runs, not read back: left out of a session's snapshot.
constexpr const char* kNotSnapshotted[] = {"analytics_events.jsonl"};

// A running 64-bit hash: each byte is mixed in with xor and then multiplied, wrapping on overflow.
// Order counts, so the sequence of Add calls in HashWorld belongs to the record format: changing
// it makes hashes in older records differ.
struct Fnv {
  std::uint64_t h = kFnvBasis;
  void Bytes(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * kFnvPrime;
  }
  template <class T>
  void Add(const T& v) {
    // Takes the value's memory as it is, so it suits plain numbers and flags without padding
    // bytes. Types that hold pointers need an overload of their own, as strings have below.
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) { Bytes(s.data(), s.size()); }
  void Add(const eng::Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

// Pads with zeros to 16 digits, so 255 becomes 00000000000000ff; the buffer has room for these and
// the closing zero.
std::string Hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

bool FromHex(const std::string& s, std::uint64_t& out) {
  // Sixteen digits are the most that fit 64 bits.
  if (s.empty() || s.size() > 16) return false;
  char* end = nullptr;
  out = std::strtoull(s.c_str(), &end, 16);
  // The number must use up the whole text, so "12xy" is refused.
  return end && *end == 0;
}

std::uint64_t HashFile(const std::filesystem::path& p, Fnv& f) {
  std::ifstream in(p, std::ios::binary);
  // The last block is usually shorter than the buffer, which makes read fail; the loop still
  // hashes it because gcount tells how much arrived. A file that cannot be opened adds nothing to
  // the hash.
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) f.Bytes(buf, std::size_t(in.gcount()));
  return f.h;
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four letters of six bits, with = where the
// input ran out. The single byte "M" is 77: its top six bits give 19, which is T, the rest give
// 16, which is Q, and the result is "TQ==".
std::string Base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= std::uint8_t(bytes[i + 2]);
    out += kB64[(n >> 18) & 63];
    out += kB64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kB64[n & 63] : '=';
  }
  return out;
}

bool FromBase64(const std::string& text, std::string& out) {
  // Base64 writes whole groups of four, padding included, so any other length is cut off or not
  // Base64.
  if (text.size() % 4) return false;
  out.clear();
  std::uint32_t n = 0;
  int bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '=') {
      // Padding only at the end.
      if (i + 2 < text.size() || (i + 1 < text.size() && text[i + 1] != '=')) return false;
      break;
    }
    const char* at = std::strchr(kB64, c);
    // strchr also finds the closing zero of the alphabet, so a zero byte in the text has to be
    // refused by itself.
    if (!at || !c) return false;
    n = (n << 6) | std::uint32_t(at - kB64);
    bits += 6;
    // A byte is written as soon as eight bits are there. For "TQ==" the first two letters give 12
    // bits: the upper eight are 77, "M", and the four left over are dropped. Bits shifted out at
    // the top of n were written before, so n need not be cleared.
    if (bits >= 8) {
      bits -= 8;
      out += char((n >> bits) & 0xff);
    }
  }
  return true;
}

// A file name of the data folder itself: no folders, nothing hidden, no way out of it.
bool PlainFileName(const std::string& name) {
  // Refusing a leading dot also rules out "." and "..", and the letters allowed below leave out
  // both slashes.
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// Writes the kind's name and then its values by position. DeviceFromJson reads the same positions
// and insists on the exact count, so a value added here must be added there too.
Json DeviceToJson(const eng::DeviceEvent& e) {
  using K = eng::DeviceEvent::Kind;
  Json j = Json::array({std::string(eng::DeviceEventKindName(e.kind))});
  switch (e.kind) {
    case K::Resized:
      j.push_back(e.width);
      j.push_back(e.height);
      break;
    case K::Key:
      j.push_back(std::string(eng::KeyName(e.key)));
      j.push_back(e.down ? 1 : 0);
      break;
    case K::MouseButton:
      j.push_back(std::string(eng::MouseButtonName(e.button)));
      j.push_back(e.down ? 1 : 0);
      j.push_back(e.x);
      j.push_back(e.y);
      break;
    case K::MouseMotion:
      j.insert(j.end(), {e.x, e.y, e.dx, e.dy});
      break;
    case K::Wheel:
      j.insert(j.end(), {e.x, e.y, e.dy});
      break;
    case K::Finger:
      j.push_back(e.pointer);
      // A move is looked at first, so it is written as "move" whatever down says.
      j.push_back(e.moved ? "move" : e.down ? "down" : "up");
      j.push_back(e.x);
      j.push_back(e.y);
      break;
    case K::GamepadAdded:
    case K::GamepadRemoved:
      j.push_back(e.pad);
      break;
    case K::GamepadButton:
      j.push_back(e.pad);
      j.push_back(std::string(eng::GamepadButtonName(e.padButton)));
      j.push_back(e.down ? 1 : 0);
      break;
    case K::GamepadAxis:
      j.push_back(e.pad);
      j.push_back(std::string(eng::GamepadAxisName(e.padAxis)));
      j.push_back(e.value);
      break;
    // Kinds without values, such as Quit or FocusLost, are just their name.
    default:
      break;
  }
  return j;
}

// A recorded device event back; false with `why` for anything malformed.
bool DeviceFromJson(const Json& j, eng::DeviceEvent& e, std::string& why) {
  using K = eng::DeviceEvent::Kind;
  // Set ahead as the general answer; sized replaces it when the number of values is wrong.
  why = "a device event must be [kind, ...] as recorded";
  if (!j.is_array() || j.empty() || !j[0].is_string() ||
      !eng::DeviceEventKindFromName(j[0].get<std::string>(), e.kind))
    return false;
  auto num = [&](std::size_t i, float& out) {
    if (i >= j.size() || !j[i].is_number()) return false;
    double v = j[i];
    // The bound keeps the conversion to float finite.
    if (!std::isfinite(v) || std::abs(v) >= 1e9) return false;
    out = float(v);
    return true;
  };
  auto whole = [&](std::size_t i, int& out, int lo, int hi) {
    if (i >= j.size() || !j[i].is_number_integer()) return false;
    long long v = j[i];
    // Checked as long long before narrowing, so a large number is refused and not cut down to one
    // that looks valid.
    if (v < lo || v > hi) return false;
    out = int(v);
    return true;
  };
  // Gives an empty text for a missing or non-text entry, so the cases below may call it before
  // sized has checked the length.
  auto name = [&](std::size_t i) { return i < j.size() && j[i].is_string() ? j[i].get<std::string>() : ""; };
  auto flag = [&](std::size_t i, bool& out) {
    int v = 0;
    if (!whole(i, v, 0, 1)) return false;
    out = v == 1;
    return true;
  };
  // n counts the kind's name as well, so a finger event with its four values needs 5.
  auto sized = [&](std::size_t n) {
    if (j.size() == n) return true;
    why = "a " + j[0].get<std::string>() + " event has " + std::to_string(n - 1) + " values";
    return false;
  };
  switch (e.kind) {
    case K::Quit:
    case K::FocusLost:
    case K::FocusGained:
    case K::Minimized:
    case K::Restored:
      return sized(1);
    case K::Resized:
      return sized(3) && whole(1, e.width, 1, kMaxScreenSide) && whole(2, e.height, 1, kMaxScreenSide);
    case K::Key:
      e.key = eng::KeyFromName(name(1));
      return sized(3) && e.key != eng::Key::None && flag(2, e.down);
    case K::MouseButton:
      e.button = eng::MouseButtonFromName(name(1));
      return sized(5) && e.button != eng::MouseButton::Count && flag(2, e.down) && num(3, e.x) && num(4, e.y);
    case K::MouseMotion:
      return sized(5) && num(1, e.x) && num(2, e.y) && num(3, e.dx) && num(4, e.dy);
    case K::Wheel:
      return sized(4) && num(1, e.x) && num(2, e.y) && num(3, e.dy);
    case K::Finger: {
      std::string how = name(2);
      e.moved = how == "move";
      e.down = how == "down";
      // Any word besides move, down and up is refused.
      return sized(5) && whole(1, e.pointer, 1, 64) && (e.moved || e.down || how == "up") && num(3, e.x) &&
             num(4, e.y);
    }
    case K::GamepadAdded:
    case K::GamepadRemoved:
      return sized(2) && whole(1, e.pad, 0, 1 << 30);
    case K::GamepadButton:
      e.padButton = eng::GamepadButtonFromName(name(2));
      return sized(4) && whole(1, e.pad, 0, 1 << 30) && e.padButton != eng::GamepadButton::Count &&
             flag(3, e.down);
    case K::GamepadAxis:
      e.padAxis = eng::GamepadAxisFromName(name(2));
      return sized(4) && whole(1, e.pad, 0, 1 << 30) && e.padAxis != eng::GamepadAxis::Count &&
             num(3, e.value);
    case K::Count:
      break;
  }
  return false;
}

// Walks parents before children and children in their order, so a new, renamed, switched or moved
// object changes the hash. It takes each object's own active flag, so a closed panel's children
// are still covered.
void HashObject(Fnv& f, eng::GameObject* o) {
  f.Add(o->name);
  f.Add(o->activeSelf());
  for (eng::GameObject* c : o->transform().children()) HashObject(f, c);
}

}  // namespace

// Each part gets a hash of its own, so that a replay can name what differs and not just that
// something does. Replay compares only the parts found in the record, so adding a part keeps older
// records usable, while changing what goes into one does not.
WorldHash HashWorld(eng::Engine& e) {
  WorldHash w;
  Fnv time;
  // The clock is hashed bit by bit, so a replay must run the very same frame steps to match.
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
      // Inactive creatures are hashed too, with their flag; inactive players above are skipped.
      creatures.Add(o->activeInHierarchy());
      creatures.Add(o->transform().position());
      creatures.Add(o->transform().forward());
    }
  w.parts["creatures"] = creatures.h;
  Fnv counters;
  counters.Add(DinoCountScript::dinoCount);
  w.parts["counters"] = counters.h;
  // The saved progress: what a menu session changes (coins, unlocks, guns bought).
  Fnv prefs;
  if (auto* p = e.FindService<eng::PrefsSystem>()) {
    eng::PrefStore& store = p->store();
    for (const std::string& key : store.Keys()) {
      prefs.Add(key);
      eng::PrefType t = store.TypeOf(key);
      // The type goes in with the key, so a setting that changes its type shows up even if its
      // bytes stay the same.
      prefs.Add(int(t));
      if (t == eng::PrefType::Int) prefs.Add(store.GetInt(key));
      if (t == eng::PrefType::Float) prefs.Add(store.GetFloat(key));
      if (t == eng::PrefType::String) prefs.Add(store.GetString(key));
    }
  }
  w.parts["prefs"] = prefs.h;
  // Which objects exist and are active: the panels a menu session opens and closes.
  Fnv objects;
  for (eng::GameObject* root : e.Roots()) HashObject(objects, root);
  w.parts["objects"] = objects.h;
  return w;
}

std::string BuildHash() {
  Fnv f;
  // Linux's link to the running program: a rebuilt binary with different bytes gets another hash.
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
  // The order in which folders are listed is not fixed, so without sorting the same content could
  // hash differently on another machine.
  std::sort(files.begin(), files.end());
  Fnv f;
  for (const fs::path& p : files) {
    // The path below the content folder goes in, so renaming a file changes the hash but moving
    // the whole folder does not.
    f.Add(fs::relative(p, root, ec).generic_string());
    HashFile(p, f);
  }
  return Hex(f.h);
}

std::map<std::string, std::string> SnapshotDataFolder() {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::directory_iterator(eng::DataFolder(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The same name rule as in RestoreDataFolder and ReadHeader, so every file taken here can be
    // read and put back. Folders are not entered.
    if (!it->is_regular_file(ec) || !PlainFileName(name)) continue;
    if (std::find(std::begin(kNotSnapshotted), std::end(kNotSnapshotted), name) != std::end(kNotSnapshotted))
      continue;
    // The store's shared-memory index is rebuilt by whoever opens it next.
    if (name.ends_with("-shm")) continue;
    if (auto bytes = eng::ReadFileBytes(it->path(), kMaxDataFileBytes)) files[name] = std::move(*bytes);
  }
  return files;
}

bool RestoreDataFolder(const std::map<std::string, std::string>& files, std::string& error) {
  for (auto& [name, bytes] : files) {
    // Checked again before writing, because the map may come from a record file and the name
    // becomes part of a path.
    if (!PlainFileName(name)) {
      error = "data file name " + name + " is not a plain file name";
      return false;
    }
    // Stops at the first failure, with the files before it already written. Files in the folder
    // that the map does not name are left as they are.
    if (!eng::WriteFileAtomic(eng::DataFolder() / name, bytes)) {
      error = "cannot write " + (eng::DataFolder() / name).string();
      return false;
    }
  }
  return true;
}

Recorder::Recorder(const std::string& file, const RecordHeader& h)
    : out_(file, std::ios::trunc | std::ios::binary), file_(file) {
  if (!out_) throw std::runtime_error("cannot write " + file);
  Json j;
  // Only window sessions are flushed after each line that Devices writes.
  flushFrames_ = h.kind == RecordKind::Window;
  j["replay"] = 2;
  j["kind"] = h.kind == RecordKind::Window ? "window" : "autoplay";
  j["seed"] = h.seed;
  // An autoplay run has one fixed step, given here. A window session's steps vary, so Devices
  // writes them with the frames.
  if (h.kind == RecordKind::Autoplay) j["dt"] = h.dt;
  j["build"] = h.build;
  j["content"] = h.content;
  j["clock"] = h.clock;
  if (h.kind == RecordKind::Autoplay) {
    j["mode"] = Info(h.level.mode).name;
    j["level"] = h.level.level;
    j["gun"] = h.gun;
  } else {
    j["scene"] = h.scene;
    j["screen"] = Json::array({h.screenW, h.screenH});
    j["window"] = Json::array({h.windowW, h.windowH});
    j["memory"] = h.memoryMB;
    j["offline"] = h.offline;
    Json data = Json::object();
    // Saved files can hold any bytes, which a JSON text cannot.
    for (auto& [name, bytes] : h.data) data[name] = Base64(bytes);
    j["data"] = data;
  }
  out_ << j.dump() << '\n';
}

void Recorder::Inputs(long frame, const std::vector<HandEvent>& events) {
  // A frame without inputs gets no line; the replay finds no entry for it and just runs it.
  if (events.empty()) return;
  Json in = Json::array();
  for (const HandEvent& ev : events) in.push_back(Json::array({KindName(ev.kind), ev.name, ev.value}));
  out_ << Json{{"f", frame}, {"in", in}}.dump() << '\n';
}

void Recorder::Devices(long frame, double dt, const std::vector<eng::DeviceEvent>& events) {
  // The step is written only when it changes. With 0.016 on frames 0 to 2 and 0.033 on frame 3,
  // and no events, there are lines for frames 0 and 3 alone. lastDt_ must therefore start with a
  // value no real step has, since ReadRecord wants a step for frame 0.
  if (events.empty() && dt == lastDt_) return;
  Json j = {{"f", frame}};
  if (dt != lastDt_) j["dt"] = dt;
  lastDt_ = dt;
  if (!events.empty()) {
    Json dev = Json::array();
    for (const eng::DeviceEvent& ev : events) dev.push_back(DeviceToJson(ev));
    j["dev"] = dev;
  }
  out_ << j.dump() << '\n';
  // Should this frame crash the game, the record still holds what led to it.
  if (flushFrames_) out_.flush();
}

void Recorder::Hash(long frame, const WorldHash& h) {
  Json parts;
  // Written as hex text, since many JSON readers keep numbers as doubles, which hold only 53 bits
  // exactly.
  for (auto& [name, v] : h.parts) parts[name] = Hex(v);
  out_ << Json{{"f", frame}, {"hash", parts}}.dump() << '\n';
}

void Recorder::End(long frame, const std::string& result) {
  out_ << Json{{"f", frame}, {"end", result}}.dump() << '\n';
  // A stream stays in its failed state, so the test after this flush also catches a write that
  // failed earlier in the run, such as on a full disk.
  out_.flush();
  if (!out_) throw std::runtime_error("cannot write " + file_);
}

SessionRecorder::SessionRecorder(eng::Engine& e, const std::string& file, const RecordHeader& header)
    : e_(e), rec_(file, header) {
  // The tap holds this object's address, so the recorder must stay where it is until the
  // destructor takes the tap off.
  e_.Service<eng::DeviceInput>().SetTap([this](const eng::DeviceEvent& ev) { pending_.push_back(ev); });
}

SessionRecorder::~SessionRecorder() {
  // FindService and the null test allow for an engine that no longer has the service.
  if (auto* d = e_.FindService<eng::DeviceInput>()) d->SetTap(nullptr);
}

// Events gathered since the last call belong to the frame about to run. Call this just before the
// frame and AfterFrame right behind it, or events and hashes land on the wrong numbers.
void SessionRecorder::BeforeFrame(double dt) {
  rec_.Devices(frame_, dt, pending_);
  pending_.clear();
}

void SessionRecorder::AfterFrame() {
  // Counted up before hashing, so the hash carries the number of frames that have run.
  ++frame_;
  if (frame_ % kHashEvery == 0) rec_.Hash(frame_, HashWorld(e_));
}

void SessionRecorder::End(const std::string& result) {
  // A second call does nothing, so the record keeps one end line, the first.
  if (ended_) return;
  ended_ = true;
  rec_.End(frame_, result);
}

namespace {

// The set-up line; false with `why`.
bool ReadHeader(const Json& j, RecordHeader& h, std::string& why) {
  // A missing or non-integer version becomes 0 and is refused below.
  int version = j.contains("replay") && j["replay"].is_number_integer() ? j["replay"].get<int>() : 0;
  if (version != 1 && version != 2) {
    why = "not a record file of this game (version 1 or 2)";
    return false;
  }
  // Version 1 is read as autoplay without looking at any kind.
  std::string kind = version == 1 ? "autoplay" : j.value("kind", "");
  if (kind != "autoplay" && kind != "window") {
    why = "kind must be autoplay or window";
    return false;
  }
  h.kind = kind == "window" ? RecordKind::Window : RecordKind::Autoplay;
  if (!j["seed"].is_number_unsigned()) {
    why = "header needs a seed";
    return false;
  }
  h.seed = j["seed"];
  auto text = [&](const char* key, std::string& out) {
    // A text that is missing is allowed and leaves the field as it was; one of the wrong type is
    // not.
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return false;
    out = j[key];
    return true;
  };
  if (!text("build", h.build) || !text("content", h.content) || !text("clock", h.clock)) {
    why = "build, content and clock must be texts";
    return false;
  }
  eng::DateTime t;
  if (!h.clock.empty() && !eng::DateTime::Parse(h.clock, t)) {
    why = "clock must be YYYY-MM-DDTHH:MM:SS";
    return false;
  }
  if (h.kind == RecordKind::Autoplay) {
    if (!j["dt"].is_number() || !j["mode"].is_string() || !j["level"].is_number_integer() ||
        !j["gun"].is_number_integer()) {
      why = "header needs seed, dt, mode, level and gun";
      return false;
    }
    h.dt = j["dt"];
    if (!std::isfinite(h.dt) || h.dt <= 0 || h.dt > 1) {
      why = "dt must be in (0, 1]";
      return false;
    }
    // Builds the text form of a level choice, such as mode, colon, 3, so that the usual parser
    // judges mode and level. It must come to exactly one level.
    std::string choice = j["mode"].get<std::string>() + ":" + std::to_string(j["level"].get<long>());
    auto levels = ParseLevelChoice(choice, why);
    if (!levels || levels->size() != 1) return false;
    h.level = levels->front();
    h.gun = j["gun"];
    if (h.gun < -1 || h.gun > 13) {
      why = "gun must be -1 to 13";
      return false;
    }
    return true;
  }
  auto size = [&](const char* key, int& w, int& hgt) {
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
      return false;
    w = v[0];
    hgt = v[1];
    return w > 0 && hgt > 0 && w <= kMaxScreenSide && hgt <= kMaxScreenSide;
  };
  // The tests run from left to right and fill h as they pass, so after a failure h is half filled
  // and must not be used.
  if (!text("scene", h.scene) || h.scene.size() > kMaxNameLength || !size("screen", h.screenW, h.screenH) ||
      !size("window", h.windowW, h.windowH) || !j["memory"].is_number_integer() ||
      !j["offline"].is_boolean() || !j["data"].is_object()) {
    why = "a window header needs scene, screen [w,h], window [w,h], memory, offline and data";
    return false;
  }
  long long memory = j["memory"];
  // The upper bound also keeps the conversion to int below exact.
  if (memory < 0 || memory > (1 << 30)) {
    why = "memory must be 0 to 2^30 MB";
    return false;
  }
  h.memoryMB = int(memory);
  h.offline = j["offline"];
  // Decodes the files into memory only; nothing is written to the data folder here. The name is
  // tested before the content is decoded, and a bad one is cut to 64 characters for the message.
  for (auto& [name, v] : j["data"].items()) {
    std::string bytes;
    if (!PlainFileName(name)) {
      why = "data file " + name.substr(0, 64) + " is not a plain file name";
      return false;
    }
    if (!v.is_string() || !FromBase64(v, bytes)) {
      why = "data file " + name + " is not base64";
      return false;
    }
    h.data[name] = std::move(bytes);
  }
  return true;
}

}  // namespace

// Reads line by line: the first line with content must be the header, and its kind decides which
// later lines are accepted. On failure the error names the line, and run may be partly filled.
bool ReadRecord(const std::string& file, RecordedRun& run, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "replay " + file + ": no such file";
    return false;
  }
  // If the size cannot be read, file_size gives the largest possible number, so that case is
  // refused here too.
  if (fs::file_size(file, ec) > kMaxRecordBytes) {
    error = "replay " + file + ": larger than a record file can be";
    return false;
  }
  std::ifstream in(file);
  std::string line;
  long n = 0, last = -1;
  bool header = false, ended = false, lastWasHash = false;
  auto fail = [&](const std::string& what) {
    error = "replay " + file + " line " + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    if (ended) return fail("lines after the end");
    // Parsing without exceptions: broken text gives a value that is not an object and fails the
    // next test.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    if (!header) {
      std::string why;
      if (!ReadHeader(j, run.header, why)) return fail(why);
      header = true;
      continue;
    }
    const bool window = run.header.kind == RecordKind::Window;
    if (!j["f"].is_number_integer()) return fail("no frame number");
    long f = j["f"];
    // The same number may come twice: the hash after 60 frames and the inputs before frame 60 are
    // both numbered 60. Going back is refused.
    if (f < last || f < 0 || f > kMaxFrames) return fail("frame numbers must rise from 0");
    last = f;
    lastWasHash = j.contains("hash");
    // Inputs are read only in autoplay records and steps and device events only in window ones; a
    // line carrying just the other kind's data ends in the error below.
    if (!window && j.contains("in")) {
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
    } else if (window && (j.contains("dt") || j.contains("dev"))) {
      if (j.contains("dt")) {
        if (!j["dt"].is_number()) return fail("dt must be a number");
        double dt = j["dt"];
        if (!std::isfinite(dt) || dt < 0 || dt > 1) return fail("dt must be in [0, 1]");
        // Holds only the frames where the step changes; Replay carries it on in between.
        run.steps[f] = dt;
      }
      if (j.contains("dev")) {
        if (!j["dev"].is_array()) return fail("device events must be a list");
        auto& list = run.devices[f];
        for (const Json& ev : j["dev"]) {
          eng::DeviceEvent d;
          std::string why;
          if (!DeviceFromJson(ev, d, why)) return fail(why);
          list.push_back(d);
        }
      }
    } else if (j.contains("hash")) {
      // An empty hash would be counted as checked without comparing anything.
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
      return fail(window ? "expected a frame's dt or device events, a hash or the end"
                         : "expected inputs, a hash or the end");
    }
  }
  if (!header) return fail("empty file");
  if (!ended && run.header.kind == RecordKind::Window) {
    // Up to the frame its last line was written for: that one ran, or was running.
    run.cutShort = true;
    // A last line with events for frame 41 was written before that frame ran, so the replay runs
    // 42 frames, 0 to 41. A last hash numbered 60 means 60 frames had run, so it stops at 60. With
    // a header alone there is nothing to run.
    run.endFrame = last < 0 ? 0 : lastWasHash ? last : last + 1;
  } else if (!ended) {
    // Only window records may stop early; an autoplay record without its end is refused.
    return fail("the record stops before its end line (a run cut short)");
  }
  // A window header carries no step, so the first frame would have nothing to run with.
  if (run.header.kind == RecordKind::Window && !run.steps.count(0) && run.endFrame > 0)
    return fail("a window record gives its first frame's dt");
  return true;
}

namespace {

// Sets the engine up as the recorded window session started: the device, its clock, the start
// scene.
void StartSession(eng::Engine& e, const RecordHeader& h) {
  // These settings go in before the scene is loaded, so that its start already sees them. The
  // header's saved files are not put back here; that is RestoreDataFolder's work.
  auto& device = e.Service<eng::DeviceState>();
  device.systemMemoryMB = h.memoryMB;
  if (h.offline) device.reachability = eng::NetworkReachability::NotReachable;
  eng::DateTime t;
  // A clock text that does not parse leaves the engine's clock as it is.
  if (eng::DateTime::Parse(h.clock, t)) e.Service<eng::WallClock>().Set(t);
  if (h.scene.empty())
    e.LoadScene(0);
  else
    e.LoadScene(h.scene);
}

Json Differs(long f, const Json& what) {
  return Json{{"replay", "differs"}, {"frame", f}, {"differs", what}};
}

}  // namespace

// Returns 0 when the run matched and 1 at the first difference. The verdict goes to standard
// output as one JSON line and the warnings to standard error, so a caller can read the verdict
// alone.
int Replay(eng::Engine& e, const RecordedRun& run, const ReplayHooks& hooks) {
  const RecordHeader& h = run.header;
  // Someone else's build or content most likely still shows the bug; the verdict line says
  // whether they were the same.
  const bool sameBuild = h.build == BuildHash(), sameContent = h.content == ContentHash();
  if (!sameBuild)
    std::fprintf(stderr,
                 "primeval: warning: recorded by another build (%s); a difference may come from the build\n",
                 h.build.empty() ? "unnamed" : h.build.c_str());
  if (!sameContent)
    std::fprintf(
        stderr,
        "primeval: warning: recorded with other content (%s); a difference may come from the content\n",
        h.content.empty() ? "unnamed" : h.content.c_str());
  if (run.cutShort)
    std::fprintf(stderr,
                 "primeval: warning: the record stops without its end line (the session crashed or was "
                 "killed); replaying its %ld frames\n",
                 run.endFrame);
  const bool window = h.kind == RecordKind::Window;
  Hands hands(e);
  long f = 0;
  double dt = h.dt;
  if (window) {
    StartSession(e, h);
  } else {
    StartLevel(e, h.level, h.gun, h.clock);
    hooks.frame(h.dt);  // the level's first frame comes before the bot's first inputs
    // That first frame counts as frame 0, so the loop starts at 1 for autoplay and at 0 for a
    // window session.
    ++f;
  }
  long checked = 0;
  auto print = [](const Json& j) { std::printf("%s\n", j.dump().c_str()); };
  // A quit during the replay ends it early, and the verdict then gives the frames that really ran.
  while (f < run.endFrame && !e.quitRequested()) {
    // dt keeps its value until the next recorded change.
    if (auto it = run.steps.find(f); it != run.steps.end()) dt = it->second;
    if (auto it = run.devices.find(f); it != run.devices.end())
      for (const eng::DeviceEvent& ev : it->second) hooks.device(ev);
    if (auto it = run.inputs.find(f); it != run.inputs.end())
      for (const HandEvent& ev : it->second)
        if (!hands.Apply(ev)) {
          // An input that cannot be given, such as a click on a button that is not there, already
          // shows that the game went another way, so no hash is waited for.
          print(Differs(f, Json::array({"input " + ev.name})));
          return 1;
        }
    hooks.frame(dt);
    ++f;
    // f was just counted up, which matches how AfterFrame numbers its hashes. A difference found
    // here may have begun at any frame since the hash before.
    if (auto it = run.hashes.find(f); it != run.hashes.end()) {
      WorldHash now = HashWorld(e);
      Json differs = Json::array();
      for (auto& [name, v] : it->second.parts)
        if (!now.parts.count(name) || now.parts[name] != v) differs.push_back(name);
      ++checked;
      if (!differs.empty()) {
        print(Differs(f, differs));
        return 1;
      }
    }
  }
  // The number of hashes tells how much "same" is worth: with 0 the run merely got through without
  // a failed input.
  Json same{{"replay", "same"},
            {"frames", f},
            {"hashes", checked},
            {"sameBuild", sameBuild},
            {"sameContent", sameContent}};
  if (run.cutShort) same["cutShort"] = true;
  print(same);
  return 0;
}

}  // namespace autoplay
