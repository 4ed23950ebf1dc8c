/*
 * Runs text commands against the engine, one line in and one line of JSON out. Handle looks up the
 * first word in a table of handlers and passes on the other words, the unsplit rest of the line
 * and a reply to fill; what a handler throws becomes a reply with "ok" false. Component and static
 * fields are read and written through visitors that match them by name. Objects are named by
 * paths, which DriverPath builds and ResolvePath reads back, so both must count siblings the same
 * way. Time passes inside commands such as step and wait, which call RunFrame in a loop before
 * they answer.
 */
#include "platform/driver/driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/prefs.h"

namespace eng {
namespace {

using Json = Driver::Json;

// One command runs at most 10 minutes of game time (at 60 frames a second): longer would block
// the driver for many minutes, and no test needs it.
constexpr double kMaxWaitSeconds = 600;
// 600 seconds at 60 frames each is 36000 frames.
constexpr double kMaxStepFrames = kMaxWaitSeconds * 60;
// An error reply carries at most this much of the line it answers.
constexpr std::size_t kMaxErrorBytes = 240;

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Text after the first `skip` words.
std::string RestAfter(const std::string& line, std::size_t skip) {
  // Works on the raw line and not on split words, so blanks inside the remaining text survive.
  // Skipping 1 word of "A.b  x  y" gives "x  y"; if nothing is left the result is "".
  std::size_t pos = 0;
  for (std::size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? "" : line.substr(pos);
}

// Sets a lower bound only; extra words are left to the command.
void NeedArgs(const Driver::Args& a, std::size_t n, const char* usage) {
  if (a.size() < n) throw DriverError(std::string("usage: ") + usage);
}

double ParseNumber(const std::string& s, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(s, &used);
    // stod stops at the first character it cannot use, so "1.5x" is caught by comparing lengths.
    // It also reads "inf" and "nan", which are refused here. This throw and stod's own end in the
    // same catch and leave as a DriverError.
    if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
    return v;
  } catch (const std::exception&) {
    throw DriverError(std::string("bad ") + what + ": " + QuoteInput(s));
  }
}

// A number a float can hold (a double past it would turn into infinity).
float ParseFloat(const std::string& s, const char* what) {
  double v = ParseNumber(s, what);
  if (std::abs(v) > double(std::numeric_limits<float>::max()))
    throw DriverError(std::string(what) + " out of range for a float: " + QuoteInput(s));
  return float(v);
}

// A number that rounds to a 32-bit int; past that range it would wrap.
int ParseInt(const std::string& s, const char* what) {
  // Rounds half away from zero, so "2.5" becomes 3. Operation arguments and int preferences do not
  // come through here and refuse a fraction instead.
  double v = std::round(ParseNumber(s, what));
  if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
    throw DriverError(std::string(what) + " out of range for a 32-bit integer: " + QuoteInput(s));
  return int(v);
}

double ParseSeconds(const std::string& s) {
  double v = ParseNumber(s, "seconds");
  // The upper limit keeps a single command from running frames for too long; a longer wait is made
  // of several commands.
  if (v < 0 || v > kMaxWaitSeconds)
    throw DriverError("seconds must be from 0 to " + std::to_string(long(kMaxWaitSeconds)) +
                      " (10 minutes; wait again for longer): " + QuoteInput(s));
  return v;
}

// Copies the visited fields into a JSON object under their names. It keeps a reference, so the
// object must outlive the reader. Infinity and NaN have no JSON form and are written as null.
class JsonFieldReader : public FieldVisitor {
 public:
  explicit JsonFieldReader(Json& out) : out_(out) {}
  void Visit(const char* n, int& v) override { out_[n] = v; }
  void Visit(const char* n, float& v) override {
    out_[n] = std::isfinite(v) ? Json(double(v)) : Json(nullptr);
  }
  void Visit(const char* n, double& v) override { out_[n] = std::isfinite(v) ? Json(v) : Json(nullptr); }
  void Visit(const char* n, bool& v) override { out_[n] = v; }
  void Visit(const char* n, std::string& v) override { out_[n] = v; }
  void Visit(const char* n, Vec3& v) override { out_[n] = {v.x, v.y, v.z}; }
  void Visit(const char* n, Vec4& v) override { out_[n] = {v.x, v.y, v.z, v.w}; }
  void VisitObject(const char* n, const GameObject* t) override {
    // A reference is shown as the object's path, in the form ResolvePath reads, or null when it
    // points to nothing.
    out_[n] = t ? Json(DriverPath(t->engine(), t)) : Json(nullptr);
  }
  // A list appears as its length, not its contents.
  void VisitCount(const char* n, std::size_t c) override { out_[n] = c; }
  using FieldVisitor::Visit;

 private:
  Json& out_;
};

// Writes one named field from text; remembers whether it found it.
class TextFieldWriter : public FieldVisitor {
 public:
  TextFieldWriter(std::string field, std::string value)
      : field_(std::move(field)), value_(std::move(value)) {}
  bool found = false;
  Json written;  // what the field should read now
  void Visit(const char* n, int& v) override {
    // Assigns from right to left: the field first, then the copy to compare with. If parsing
    // throws, neither changes.
    if (Match(n)) written = v = ParseInt(value_, "integer");
  }
  void Visit(const char* n, float& v) override {
    // `written` takes the value after it was narrowed to float. Text "0.1" is stored as the
    // nearest float, and JsonFieldReader will report that same float widened; keeping the parsed
    // double would make the comparison fail.
    if (Match(n)) written = double(v = ParseFloat(value_, "number"));
  }
  void Visit(const char* n, double& v) override {
    if (Match(n)) written = v = ParseNumber(value_, "number");
  }
  void Visit(const char* n, bool& v) override {
    // Match comes first, so the text is judged as a bool only if this is the wanted field.
    if (!Match(n)) return;
    if (value_ == "true" || value_ == "1")
      v = true;
    else if (value_ == "false" || value_ == "0")
      v = false;
    else
      throw DriverError("bad bool: " + QuoteInput(value_));
    written = v;
  }
  void Visit(const char* n, std::string& v) override {
    if (Match(n)) written = v = value_;
  }
  void Visit(const char* n, Vec3& v) override {
    if (!Match(n)) return;
    float x, y, z;
    // Reads into locals first, so a bad component leaves the field as it was.
    if (std::sscanf(value_.c_str(), "%f,%f,%f", &x, &y, &z) != 3 || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(z))
      throw DriverError("bad vector: " + QuoteInput(value_));
    v = {x, y, z};
    written = {v.x, v.y, v.z};
  }
  void VisitObject(const char* n, const GameObject*) override {
    // Throws instead of passing over the field, so the user learns that it exists but cannot be
    // set this way.
    if (Match(n)) throw DriverError(std::string("field ") + n + " is a reference and cannot be set");
  }
  void VisitCount(const char* n, std::size_t) override {
    if (Match(n)) throw DriverError(std::string("field ") + n + " is a list and cannot be set");
  }
  using FieldVisitor::Visit;

 private:
  bool Match(const char* n) {
    // Only the first field of that name is taken; once found, later ones are left alone.
    if (found || field_ != n) return false;
    found = true;
    // Asked after the name has matched, so read-only fields with other names do not stop the
    // write.
    if (readOnly())
      throw DriverError(std::string("field ") + n + " is read only (computed from other state)");
    return true;
  }
  std::string field_, value_;
};

std::pair<std::string, std::string> SplitTypeField(const std::string& s) {
  // Splits at the first dot: "A.b.c" gives type "A" and field "b.c". Either side being empty is an
  // error.
  auto dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) throw DriverError("expected TYPE.FIELD");
  return {s.substr(0, dot), s.substr(dot + 1)};
}

// Every enabled component of that type on an active object.
std::vector<Component*> ActiveComponents(Engine& e, const std::string& type) {
  std::vector<Component*> out;
  // Kept in a local so that both iterators below come from the same vector.
  auto roots = e.Roots();
  // Pushed in reverse because the stack pops from the back: objects are visited in scene order,
  // each parent before its children.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips everything below it, since its children are never
    // pushed.
    if (!o->activeInHierarchy() || o->destroying()) continue;
    for (auto& c : o->components())
      if (c->TypeName() == type && c->isActiveAndEnabled()) out.push_back(c.get());
    for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend(); ++it)
      stack.push_back(*it);
  }
  return out;
}

// A component of that type anywhere in the scene, for explaining why none is active.
Component* AnyComponent(Engine& e, const std::string& type) {
  auto roots = e.Roots();
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Unlike ActiveComponents, this goes on into inactive objects, as the component being looked
    // for may sit below one.
    if (o->destroying()) continue;
    if (Component* c = o->GetComponentByTypeName(type)) return c;
    for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend(); ++it)
      stack.push_back(*it);
  }
  return nullptr;
}

// Why the component cannot be called: the outermost inactive object above it (the panel to open
// first), or its own disabled flag.
std::string WhyNotActive(Engine& e, Component& c) {
  // The walk goes up to the root and overwrites `outer` at each object that is switched off, so
  // the last one kept is the outermost.
  GameObject* outer = nullptr;
  for (GameObject* o = c.gameObject(); o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (!o->activeSelf()) outer = o;
  auto quoted = [&](GameObject* o) { return "\"" + QuoteInput(DriverPath(e, o)) + "\""; };
  std::string type = c.TypeName(), at = quoted(c.gameObject());
  if (outer)
    return type + " on " + at + " is inactive: " + quoted(outer) + " is inactive (activate it first)";
  // Checked after the parents: while an object above is inactive, enabling the component alone
  // would not be enough.
  if (!c.enabled()) return type + " on " + at + " is disabled";
  return type + " on " + at + " has not been enabled yet";
}

// Turns one word into the value an operation expects. std::any can be read back only as the exact
// type stored, so each case must return precisely int, float, bool, std::string, Vec3 or
// GameObject*. The index counts from 0, and messages show it from 1.
std::any ParseArg(ArgType t, const std::string& s, std::size_t index, Engine& e) {
  std::string what = "argument " + std::to_string(index + 1) + " (" + ArgTypeName(t) + ")";
  switch (t) {
    case ArgType::Int: {
      double v = ParseNumber(s, what.c_str());
      // Both bounds are exact as doubles, so the conversion below cannot leave the range of int;
      // "1.5" is refused, not rounded.
      if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
        throw DriverError("bad " + what + ": " + s);
      return int(v);
    }
    case ArgType::Float: {
      double v = ParseNumber(s, what.c_str());
      if (std::abs(v) > 3.4e38) throw DriverError("bad " + what + ": " + s);
      return float(v);
    }
    case ArgType::Bool:
      if (s == "true" || s == "1") return true;
      if (s == "false" || s == "0") return false;
      throw DriverError("bad " + what + ": " + s);
    case ArgType::String:
      return s;
    case ArgType::Vec3: {
      float x, y, z;
      char end;
      // %c matches only when something follows the third number: "1,2,3" converts 3 items, while
      // "1,2,3x" converts 4 and is refused.
      if (std::sscanf(s.c_str(), "%f,%f,%f%c", &x, &y, &z, &end) != 3 || !std::isfinite(x) ||
          !std::isfinite(y) || !std::isfinite(z))
        throw DriverError("bad " + what + ", expected X,Y,Z: " + QuoteInput(s));
      return Vec3{x, y, z};
    }
    case ArgType::Object:
      return ResolvePath(e, s);
    // "1" and "0" become ints here, not bools, as only the words true and false count.
    case ArgType::Any:
      // Read as the literal looks: a whole number, a number, a bool, else text.
      if (s == "true" || s == "false") return s == "true";
      try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        if (used == s.size() && std::isfinite(v)) {
          // A whole value becomes an int however it was written, so "5.0" gives int 5 and "5.5" a
          // float. The test is strict, so -2147483648 is passed as a float.
          if (v == std::floor(v) && std::abs(v) < 2147483648.0) return int(v);
          return float(v);
        }
      } catch (const std::exception&) {
      }
      return s;
  }
  // Reached only for an ArgType that has no case above.
  throw DriverError("bad " + what);
}

// `call TYPE.OPERATION [ARG...]` on the only active component of that type.
void CallOperation(Engine& e, const Driver::Args& a, Json& r) {
  NeedArgs(a, 1, "call TYPE.OPERATION [ARG...]");
  auto [type, name] = SplitTypeField(a[0]);
  auto found = ActiveComponents(e, type);
  // An inactive component is reported with the reason it cannot be called, which tells it apart
  // from a type the scene does not hold.
  if (found.empty()) {
    if (Component* idle = AnyComponent(e, type)) throw DriverError(WhyNotActive(e, *idle));
    throw DriverError("no " + type + " in scene " + QuoteInput(e.activeSceneName()));
  }
  // Refused, not guessed: the command has no way to say which of them is meant.
  if (found.size() > 1) throw DriverError(std::to_string(found.size()) + " active " + type + " components");
  Component* c = found.front();
  const Operation* op = c->FindOperation(name);
  if (!op) throw DriverError(type + " has no operation " + name);
  std::size_t given = a.size() - 1;
  // The counts must agree before parsing, as the loop below indexes both lists together. Each
  // argument is one word, so text with a blank in it counts as two.
  if (given != op->args.size()) {
    std::string sig;
    for (ArgType t : op->args) sig += std::string(" ") + ArgTypeName(t);
    throw DriverError(a[0] + " takes " + std::to_string(op->args.size()) + " argument(s)" +
                      (sig.empty() ? "" : ":" + sig) + ", got " + std::to_string(given));
  }
  std::vector<std::any> args;
  // Every argument is converted before the operation runs, so a bad one means the operation has no
  // effect at all.
  for (std::size_t i = 0; i < given; ++i) args.push_back(ParseArg(op->args[i], a[i + 1], i, e));
  op->fn(args);
  r["called"] = a[0];
}

// Adds the object and then its children to one flat list, parents first; the nesting shows in the
// paths. Inactive objects are listed too, with both flags, so an object that is off itself can be
// told from one below an inactive parent.
void AddTree(GameObject* o, Json& nodes) {
  Json n;
  n["path"] = DriverPath(o->engine(), o);
  n["active"] = o->activeSelf();
  n["activeInHierarchy"] = o->activeInHierarchy();
  Json comps = Json::array();
  for (auto& c : o->components()) comps.push_back(c->TypeName());
  n["components"] = comps;
  nodes.push_back(n);
  for (GameObject* c : o->transform().children()) AddTree(c, nodes);
}

const char* PrefTypeName(PrefType t) {
  switch (t) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
    default:
      return "none";
  }
}

}  // namespace

// The first component of that type on an active object, enabled ones first.
Component* FindActiveComponent(Engine& e, const std::string& type) {
  // If the engine finds none, the search below asks only whether the object is active. A disabled
  // component can therefore still be peeked and poked, though `call` refuses it.
  if (Component* c = e.FindComponentByTypeName(type)) return c;
  for (GameObject* root : e.Roots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Children of an inactive object are not pushed, so the whole branch is left out.
      if (!o->activeInHierarchy()) continue;
      if (Component* c = o->GetComponentByTypeName(type)) return c;
      for (auto it = o->transform().children().rbegin(); it != o->transform().children().rend(); ++it)
        stack.push_back(*it);
    }
  }
  return nullptr;
}

// A write the component did not keep (a mirrored value, a value held in range) is an error.
void CheckWritten(const TextFieldWriter& w, const std::string& field, const Json& now) {
  // Compares what was stored with what a new read gives. If 12 is written to a field that holds
  // itself to 10, `written` is 12 and `now` is 10, so this throws. The write is not undone.
  if (now != w.written)
    throw DriverError("field " + field + " did not take the value: it reads " + now.dump());
}

bool WriteField(Component& c, const std::string& field, const std::string& value) {
  TextFieldWriter w(field, value);
  c.VisitFields(w);
  // Reads back through a second visit and not from the writer, since a component may change the
  // value after it was assigned. When the field was not found nothing has been written, and the
  // caller may look elsewhere.
  if (w.found) CheckWritten(w, field, ReadFields(c)[field]);
  return w.found;
}

Json ReadFields(Component& c) {
  // Starts as an object, so a component without fields gives {} and not null.
  Json out = Json::object();
  JsonFieldReader r(out);
  c.VisitFields(r);
  return out;
}

namespace {

// Siblings that share a name are told apart by "[k]", their order among that name (from 0).
std::vector<GameObject*> Siblings(Engine& e, GameObject* parent) {
  // Root objects have no parent, so the scene's roots serve as their siblings.
  return parent ? parent->transform().children() : e.Roots();
}

// With children Door, Wall, Door the two doors become "Door[0]" and "Door[1]", while Wall keeps
// its plain name. An index can therefore shift when a sibling comes or goes.
std::string Segment(Engine& e, GameObject* o) {
  GameObject* parent = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr;
  int index = 0, count = 0;
  for (GameObject* s : Siblings(e, parent)) {
    // Objects being destroyed are not counted; ResolvePath skips them as well, and the two must
    // agree.
    if (s->name != o->name || s->destroying()) continue;
    if (s == o) index = count;
    ++count;
  }
  return count > 1 ? o->name + "[" + std::to_string(index) + "]" : o->name;
}

}  // namespace

std::string DriverPath(Engine& engine, const GameObject* obj) {
  std::string path;
  // Climbs from the object to its root and puts each segment in front. A null object gives "". The
  // const is cast away because Segment takes a plain pointer.
  for (auto* o = const_cast<GameObject*>(obj); o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    path = path.empty() ? Segment(engine, o) : Segment(engine, o) + "/" + path;
  return path;
}

// Returns an object or throws, so callers need no null check. "#Name" searches by name alone and
// must match exactly one object; other paths are followed from the scene's roots, one segment at a
// time.
GameObject* ResolvePath(Engine& engine, const std::string& path) {
  if (path.empty()) throw DriverError("empty path");
  if (path[0] == '#') {
    auto all = engine.FindAllNamed(path.substr(1));
    if (all.empty()) throw DriverError("no object named " + QuoteInput(path.substr(1)));
    if (all.size() > 1)
      throw DriverError(std::to_string(all.size()) + " objects are named " + QuoteInput(path.substr(1)));
    return all[0];
  }
  GameObject* cur = nullptr;
  std::size_t start = 0;
  // With <= a trailing slash still gives one last, empty part, which has to match a child with an
  // empty name; "A/" is not read as "A".
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Without an index the first object of that name is taken.
    int want = 0;
    // "Door[1]" has its bracket at 4 and 7 characters, so one character from position 5 is the
    // index. The rfind test must come first, because back() may not be called on an empty part.
    if (auto open = part.rfind('['); open != std::string::npos && part.back() == ']') {
      try {
        want = std::stoi(part.substr(open + 1, part.size() - open - 2));
      } catch (const std::exception&) {
        throw DriverError("bad index in " + QuoteInput(part));
      }
      part = part.substr(0, open);
    }
    GameObject* next = nullptr;
    int seen = 0;
    // `seen` goes up only when the tests before it pass, so other names use up no index. For
    // "Door[1]" the first Door compares 0 with 1 and the second is taken.
    for (GameObject* s : Siblings(engine, cur))
      if (!s->destroying() && s->name == part && seen++ == want) {
        next = s;
        break;
      }
    if (!next) throw DriverError("no object at " + QuoteInput(path));
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

// The handlers registered here capture `this` and the engine, so the driver must stay at its
// address and the engine must outlive it.
Driver::Driver(Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) { AddCoreCommands(); }

bool Driver::quitRequested() const { return quit_ || engine_.quitRequested(); }

// A later handler replaces an earlier one of the same name, which is how a module takes over one
// of the "not available" entries.
void Driver::AddCommand(const std::string& name, Handler h) { commands_[name] = std::move(h); }

// The hook runs in place of the engine call, so it must advance the engine itself. Without one,
// each frame is a fixed 1/60 second.
void Driver::RunFrame() {
  if (hooks_.frame)
    hooks_.frame();
  else
    engine_.Frame(1.0 / 60);
}

// Shortens text for messages and adds no quote marks. The note about the full size comes on top of
// maxBytes.
std::string QuoteInput(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[cut] is the first byte dropped. If it continues a UTF-8 character, the cut moves back to
  // where that character starts: a two-byte character at bytes 3 and 4 with a limit of 4 is cut at
  // 3.
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Driver::Handle(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  auto words = SplitWords(line);
  // Blank lines and lines whose first word starts with '#' get an empty answer, not JSON.
  if (words.empty() || words[0][0] == '#') return "";
  Json reply;
  reply["ok"] = true;
  try {
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw DriverError("unknown command: " + QuoteInput(words[0]));
    Args args(words.begin() + 1, words.end());
    // The handler gets the words and also the text after the command name, where blanks are kept
    // for names and values that contain them.
    it->second(args, RestAfter(line, 1), reply);
  } catch (const DriverError& e) {
    // Replaces the whole reply, so fields the handler had filled before it threw are not sent.
    reply = Json{{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    reply = Json{{"ok", false}, {"error", e.what()}};
  } catch (...) {
    // Whatever a command throws, the driver answers and goes on.
    reply = Json{{"ok", false}, {"error", "failed: " + CurrentExceptionText()}};
  }
  // Whatever an error quotes, the reply stays a line of reasonable length.
  if (!reply["ok"].get<bool>()) {
    std::string& error = reply["error"].get_ref<std::string&>();
    if (error.size() > kMaxErrorBytes) error = QuoteInput(error, kMaxErrorBytes);
  }
  // An indent of -1 keeps the JSON on one line. Bytes that are not valid UTF-8 are replaced,
  // because the strict setting would throw here, outside the try above.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// `pref get KEY` and `pref set KEY int|float|string VALUE`.
void PrefCommand(const Driver::Args& a, const std::string& line, Json& r) {
  NeedArgs(a, 2, "pref get KEY | pref set KEY int|float|string VALUE");
  if (a[0] == "get") {
    const std::string& key = a[1];
    PrefType t = Prefs::TypeOf(key);
    // A missing key is not an error: it answers false, type "none" and a null value.
    r["exists"] = t != PrefType::None;
    r["type"] = PrefTypeName(t);
    switch (t) {
      case PrefType::Int:
        r["value"] = Prefs::GetInt(key);
        break;
      case PrefType::Float:
        r["value"] = Prefs::GetFloat(key, 0);
        break;
      case PrefType::String:
        r["value"] = Prefs::GetString(key);
        break;
      default:
        r["value"] = nullptr;
        break;
    }
  } else if (a[0] == "set") {
    // Three words are enough at this point, since a string may be empty; int and float ask for the
    // fourth themselves.
    NeedArgs(a, 3, "pref set KEY int|float|string VALUE");
    const std::string& key = a[1];
    // `line` starts after the word pref, so the three words skipped are set, KEY and the type. The
    // whole rest is the value, so "5 6" is refused as a number but kept as a string.
    std::string value = RestAfter(line, 3);
    if (a[2] == "int") {
      NeedArgs(a, 4, "pref set KEY int VALUE");
      double v = ParseNumber(value, "integer");
      if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
        throw DriverError("not a 32-bit integer: " + QuoteInput(value));
      Prefs::SetInt(key, int(v));
    } else if (a[2] == "float") {
      NeedArgs(a, 4, "pref set KEY float VALUE");
      Prefs::SetFloat(key, ParseFloat(value, "number"));
    } else if (a[2] == "string") {
      Prefs::SetString(key, value);
    } else {
      throw DriverError("type must be int, float or string");
    }
  } else {
    throw DriverError("pref get|set");
  }
}

}  // namespace

// Runs in the constructor, so handlers that modules add later win over the placeholders below.
// Until then those names answer "not available" and not "unknown command".
void Driver::AddCoreCommands() {
  AddTimeCommands();
  AddFieldCommands();
  AddDeviceCommands();
  // Filled in by the modules that bring these subsystems.
  for (const char* name : {"get", "click", "input", "axis", "aim", "state", "ads", "events"})
    AddCommand(name, [](const Args&, const std::string&, Json&) { throw DriverError("not available"); });
}

// The scene and the clock of the frames: which scene, loading one, running frames.
void Driver::AddTimeCommands() {
  // Capturing this reference by reference binds to the engine itself, so the handlers stay valid
  // after this method returns.
  Engine& e = engine_;
  AddCommand("scene", [&e](const Args&, const std::string&, Json& r) {
    r["scene"] = e.activeSceneName();
    r["index"] = e.activeSceneIndex();
  });
  AddCommand("load", [this, &e](const Args& a, const std::string& rest, Json& r) {
    NeedArgs(a, 1, "load NAME");
    // Checked first, so a wrong name leaves the current scene running. `rest` is used because a
    // scene name may contain blanks.
    if (!e.scenes().Find(rest)) throw DriverError("no scene named " + QuoteInput(rest));
    e.LoadScene(rest);
    // The load takes effect at the start of the next frame, which then runs in full.
    RunFrame();
    // Can be asked only after the frame above, as that is when the load takes effect.
    if (!e.lastBuildError().empty())
      throw DriverError("scene " + rest + " was not built: " + e.lastBuildError());
    r["scene"] = e.activeSceneName();
  });
  AddCommand("step", [this, &e](const Args& a, const std::string&, Json& r) {
    double count = a.empty() ? 1 : ParseNumber(a[0], "frame count");
    if (count < 0) throw DriverError("frame count must not be negative");
    // Checked before the conversion: a count beyond a long has no defined value.
    if (count != std::floor(count) || count > kMaxStepFrames)
      throw DriverError("frame count must be a whole number up to " + std::to_string(long(kMaxStepFrames)) +
                        " (10 minutes at 60 frames a second; step again for longer)");
    long n = long(count);
    // A quit request ends the loop early and the command still succeeds; the "frames" it reports
    // is the engine's own count, not n.
    for (long i = 0; i < n && !quitRequested(); ++i) RunFrame();
    r["frames"] = e.frameCount();
    r["time"] = e.time().time;
    r["realtime"] = e.time().unscaledTime;
    r["timeScale"] = e.time().timeScale;
    r["clocksHeld"] = e.clocksHeld();
  });
  AddCommand("wait", [this, &e](const Args& a, const std::string&, Json& r) {
    NeedArgs(a, 1, "wait SECONDS");
    double s = ParseSeconds(a[0]);
    // The loop allows 1e-9 of slack, so that rounding in the added frame times does not cost one
    // more frame at the end. Reaching the frame limit ends the wait without an error.
    double until = e.time().deviceTime + s;
    // The frame count bounds the wait too, should the clock not move.
    for (double n = 0; e.time().deviceTime + 1e-9 < until && !quitRequested() && n < kMaxStepFrames; ++n)
      RunFrame();
    r["frames"] = e.frameCount();
    r["realtime"] = e.time().unscaledTime;
  });
  AddCommand("until-scene", [this, &e](const Args& a, const std::string&, Json& r) {
    NeedArgs(a, 2, "until-scene NAME SECONDS");
    // The last word is the limit and the words before it form the name: "until-scene Main Menu 5"
    // waits up to 5 seconds for "Main Menu".
    double limit = ParseSeconds(a.back());
    std::string name = a[0];
    for (std::size_t i = 1; i + 1 < a.size(); ++i) name += " " + a[i];
    double until = e.time().deviceTime + limit;
    // The scene is compared before the limits, so a scene that is already active succeeds without
    // running a frame, even with a limit of 0.
    for (double n = 0; e.activeSceneName() != name; ++n) {
      if (e.time().deviceTime >= until || quitRequested() || n >= kMaxStepFrames)
        throw DriverError("scene " + QuoteInput(name) + " not reached in " + a.back() + " s (at " +
                          e.activeSceneName() + ")");
      RunFrame();
    }
    r["scene"] = e.activeSceneName();
    r["realtime"] = e.time().unscaledTime;
  });
  // Sets a flag and still answers; frame loops stop on it, and the owner can ask quitRequested().
  AddCommand("quit", [this](const Args&, const std::string&, Json&) { quit_ = true; });
}

// What the scene holds: the object tree, component fields and operations.
void Driver::AddFieldCommands() {
  Engine& e = engine_;
  AddCommand("tree", [&e](const Args& a, const std::string& rest, Json& r) {
    Json nodes = Json::array();
    if (a.empty()) {
      for (GameObject* root : e.Roots()) AddTree(root, nodes);
    } else {
      // Takes the whole rest of the line as the path, since object names may contain blanks.
      AddTree(ResolvePath(e, rest), nodes);
    }
    r["nodes"] = nodes;
  });
  AddCommand("peek", [&e](const Args& a, const std::string&, Json& r) {
    NeedArgs(a, 1, "peek TYPE.FIELD");
    auto [type, field] = SplitTypeField(a[0]);
    // A component's field wins over a static one of the same name; if the component lacks the
    // field, the search falls through to the statics.
    if (Component* c = FindActiveComponent(e, type)) {
      Json fields = ReadFields(*c);
      if (fields.contains(field)) {
        r["value"] = fields[field];
        return;
      }
    }
    if (auto* statics = FindStaticFields(type)) {
      Json fields = Json::object();
      JsonFieldReader reader(fields);
      (*statics)(reader);
      if (fields.contains(field)) {
        r["value"] = fields[field];
        return;
      }
    }
    throw DriverError("no field " + QuoteInput(a[0]) + " on an active component");
  });
  AddCommand("poke", [&e](const Args& a, const std::string& line, Json&) {
    NeedArgs(a, 2, "poke TYPE.FIELD VALUE");
    auto [type, field] = SplitTypeField(a[0]);
    std::string value = RestAfter(line, 1);
    Component* c = FindActiveComponent(e, type);
    // WriteField returns false only if the component has no such field. A bad value throws, so it
    // never falls through to a static field.
    if (c && WriteField(*c, field, value)) return;
    TextFieldWriter w(field, value);
    auto* statics = FindStaticFields(type);
    if (statics) (*statics)(w);
    // `found` can be true only if the statics were visited, so the pointer used below is not null.
    if (!w.found) throw DriverError("no field " + QuoteInput(a[0]) + " on an active component");
    // Static fields get the same read-back check that WriteField makes for components.
    Json now = Json::object();
    JsonFieldReader reader(now);
    (*statics)(reader);
    CheckWritten(w, field, now[field]);
  });
  AddCommand("call", [&e](const Args& a, const std::string&, Json& r) { CallOperation(e, a, r); });
}

// The device around the game: saved preferences, network, log, clock, app pause, screenshots.
void Driver::AddDeviceCommands() {
  Engine& e = engine_;
  AddCommand("pref", PrefCommand);
  AddCommand("net", [](const Args& a, const std::string&, Json&) {
    NeedArgs(a, 1, "net none|carrier|lan");
    if (a[0] == "none")
      Device::SetReachability(NetworkReachability::NotReachable);
    else if (a[0] == "carrier")
      Device::SetReachability(NetworkReachability::ViaCarrierDataNetwork);
    else if (a[0] == "lan")
      Device::SetReachability(NetworkReachability::ViaLocalAreaNetwork);
    else
      throw DriverError("net none|carrier|lan");
  });
  AddCommand("log", [](const Args& a, const std::string&, Json& r) {
    // Clamped as a double before the conversion, because a negative or huge value has no defined
    // result as a size_t. Without an argument the last 20 lines are given.
    std::size_t n = a.empty() ? 20 : std::size_t(std::clamp(ParseNumber(a[0], "line count"), 0.0, 1e6));
    Json lines = Json::array();
    for (auto& l : Log::Last(n)) lines.push_back(std::string(LevelName(l.level)) + ": " + l.text);
    r["lines"] = lines;
  });
  AddCommand("clock", [](const Args& a, const std::string&, Json& r) {
    // An optional zone (a TZ value) changes the local zone first; the time is local to it.
    if (a.empty() || a.size() > 2) throw DriverError("usage: clock YYYY-MM-DDTHH:MM:SS [ZONE]");
    DateTime t;
    // The time and the zone are both checked before either is set, so bad input changes nothing.
    // Words are split at blanks, so the time has to be given with the T.
    if (!DateTime::Parse(a[0], t)) throw DriverError("bad date-time: " + QuoteInput(a[0]));
    if (a.size() == 2) {
      if (!WallClock::KnownTimeZone(a[1]))
        throw DriverError("unknown time zone \"" + QuoteInput(a[1]) + "\"" +
                          "; give a zone of the system's database (\"Asia/Shanghai\", \"UTC\") or a "
                          "POSIX rule (\"JST-9\")");
      WallClock::SetTimeZone(a[1]);
    }
    Clock::State().Set(t);
    r["clock"] = Clock::Now().Iso();
  });
  AddCommand("pause", [&e](const Args&, const std::string&, Json&) { e.SetAppPaused(true); });
  AddCommand("resume", [&e](const Args&, const std::string&, Json&) { e.SetAppPaused(false); });
  AddCommand("screenshot", [this](const Args& a, const std::string& rest, Json& r) {
    NeedArgs(a, 1, "screenshot FILE");
    // The hook is optional; without it the command fails before any file is touched.
    if (!hooks_.screenshot) throw DriverError("screenshots need window mode");
    if (!hooks_.screenshot(rest)) throw DriverError("could not write " + QuoteInput(rest));
    r["file"] = rest;
  });
}

}  // namespace eng
