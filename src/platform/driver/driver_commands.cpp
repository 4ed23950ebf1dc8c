/*
 * Registers the driver commands that inspect and act on the running world, along with helpers that
 * turn component fields into JSON. A handler checks its arguments, resolves an object path or
 * fetches an engine service at call time, then fills the reply or throws DriverError. Object
 * queries go through ReadFields, so `get` and the Field functions see the same values. Handlers
 * hold the engine by reference, so the engine must outlive the driver they are added to.
 */
#include "platform/driver/driver_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/ui_layout_check.h"
#include "platform/render/ui_text_fit.h"
#include "platform/sdk/ads_sim.h"
#include "platform/sdk/analytics_sim.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_display.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/camera.h"
#include "platform/visual/utf8.h"

namespace eng {
namespace {

using Json = Driver::Json;
using Args = Driver::Args;

// Puts each name in quotes with a comma between them, so A and B become "A", "B". An empty list
// gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
  return out;
}

// A name the input system does not know would be written and never read.
void NeedKnownName(const std::vector<std::string>& known, const std::string& name, const char* what) {
  // The match is exact, including case, unlike key names, which KeyFromName matches without regard
  // to case.
  if (std::find(known.begin(), known.end(), name) == known.end())
    throw DriverError(std::string("unknown ") + what + " \"" + QuoteInput(name) + "\"" +
                      "; known: " + JoinNames(known));
}

}  // namespace

Json FieldOf(Engine& e, const char* type, const char* field) {
  Component* c = FindActiveComponent(e, type);
  if (!c) return nullptr;
  Json f = ReadFields(*c);
  // Null stands for two cases here: no active component of the type, or a component without that
  // field. A caller cannot tell them apart from the result.
  return f.contains(field) ? f[field] : Json(nullptr);
}

Json FieldOn(GameObject* o, const char* type, const char* field) {
  // Starts at the object itself and climbs to the root. A null object skips the loop and gives
  // null.
  for (GameObject* cur = o; cur;
       cur = cur->transform().parent() ? cur->transform().parent()->gameObject() : nullptr) {
    if (Component* c = cur->GetComponentByTypeName(type)) {
      // The nearest component settles the answer. If it lacks the field the result is null, and
      // parents further up are not tried.
      Json f = ReadFields(*c);
      return f.contains(field) ? f[field] : Json(nullptr);
    }
  }
  return nullptr;
}

Json StaticField(const char* type, const char* field) {
  const StaticFieldLister* statics = FindStaticFields(type);
  if (!statics) return nullptr;
  // The lister calls Visit once per static field, and the overload for the field's type stores the
  // value when the name matches. With no match `value` keeps its initial JSON null.
  struct Reader : FieldVisitor {
    const char* want;
    Json value;
    void Visit(const char* n, int& v) override {
      if (!std::strcmp(n, want)) value = v;
    }
    void Visit(const char* n, float& v) override {
      if (!std::strcmp(n, want)) value = v;
    }
    void Visit(const char* n, double& v) override {
      if (!std::strcmp(n, want)) value = v;
    }
    void Visit(const char* n, bool& v) override {
      if (!std::strcmp(n, want)) value = v;
    }
    void Visit(const char* n, std::string& v) override {
      if (!std::strcmp(n, want)) value = v;
    }
    // Vectors, object references and counts are ignored, so asking for a static of one of these
    // kinds gives null just like an unknown name.
    void Visit(const char*, Vec3&) override {}
    void VisitObject(const char*, const GameObject*) override {}
    void VisitCount(const char*, std::size_t) override {}
    using FieldVisitor::Visit;
  } reader;
  // The name must be set before the lister runs, because each Visit compares against it.
  reader.want = field;
  (*statics)(reader);
  return reader.value;
}

void EngineState(Engine& e, Json& r) {
  r["scene"] = e.activeSceneName();
  r["timeScale"] = e.time().timeScale;
  r["time"] = e.time().time;
  r["realtime"] = e.time().unscaledTime;
}

namespace {

// Turns the view camera (and whatever steers it) toward a point.
void Aim(Engine& e, GameObject* target, const std::string& aimTag) {
  Camera* cam = Camera::main();
  if (!cam) throw DriverError("no active camera to aim with");
  Vec3 point = target->transform().position();
  // An object whose root sits at its feet marks the point to aim at with a tagged child.
  for (GameObject* child : target->transform().children())
    if (!aimTag.empty() && child->CompareTag(aimTag) && child->activeInHierarchy()) {
      // Only direct children are looked at, and the first active one with the tag wins. Without a
      // match, or with an empty tag, the point stays at the target's own position.
      point = child->transform().position();
      break;
    }
  // Components that own the view's angles (mouse look) take the aim point as a message.
  for (GameObject* o = cam->gameObject(); o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    o->SendMessage("AimAt", std::any(point));
  // The camera is turned directly as well, so aiming also works when nothing on the camera or its
  // parents handles the message.
  cam->transform().LookAt(point);
}

AdNetworkSim& Ads(Engine& e) { return e.Service<AdNetworkSim>(); }

}  // namespace

// What `get` reports of an object: its flags and, where it has them, its UI values.
// Where a UI object is on the screen, in pixels from the top-left corner, and whether the player
// sees any of it: shown on an enabled canvas and not masked away entirely.
static void ScreenPlace(GameObject* o, RectTransform& rt, Json& r) {
  auto& ui = EventSystem::current();
  auto& in = Engine::Current().Service<InputSystem>();
  const Vec2 screen{float(in.screenWidth()), float(in.screenHeight())};
  // ScreenRect measures y upward from the bottom, so the top edge in the reply is the screen
  // height minus yMax. On a 600 pixel high screen, a rect with y 100 and height 50 has yMax 150
  // and is reported at y 450.
  const Rect px = rt.ScreenRect(int(screen.x), int(screen.y));
  r["rect"] = Json::array({px.x, screen.y - px.yMax(), px.width, px.height});
  bool drawn = false;
  for (const UiDrawItem& item : ui.DrawList()) {
    // World-space items are skipped, so an object drawn only that way reports `drawn` as false.
    if (item.worldSpace || item.graphic->gameObject() != o) continue;
    // An item is masked when its clip area is empty or does not overlap the rect. Edges that
    // merely touch count as no overlap: a clip ending at x 100 hides a rect that starts at x 100.
    const bool masked = item.clipped && (item.clip.width <= 0 || item.clip.height <= 0 ||
                                         item.clip.xMax() <= px.xMin() || px.xMax() <= item.clip.xMin() ||
                                         item.clip.yMax() <= px.yMin() || px.yMax() <= item.clip.yMin());
    drawn = !masked && item.color.a > 0;
  }
  r["drawn"] = drawn;
}

// Whether a text runs past its box (or loses lines to it), measured as the renderer lays it out,
// at the player's text size.
// The renderer's font; a headless run has no renderer to ask.
static GlyphAtlas& MeasuringAtlas() {
  // Built on the first call and then shared by the `get` overflow check and the `layout` command.
  static GlyphAtlas atlas;
  return atlas;
}

// Measures the string that TextDisplay gives for the text, not the raw field, since that is what
// has to fit in the box.
static bool TextOverflows(const Text& t, RectTransform& rt) {
  GlyphAtlas& atlas = MeasuringAtlas();
  Engine& e = rt.gameObject()->engine();
  auto& in = e.Service<InputSystem>();
  auto& display = e.Service<TextDisplay>();
  const std::string shown = display.Shown(t.text);
  const Rect box = rt.rect();
  // Without a usable font, visible text or a box with some area there is nothing to measure, and
  // the text is reported as fitting.
  if (!atlas.ok() || shown.empty() || box.width <= 0 || box.height <= 0) return false;
  return FitUiText(atlas, t, DecodeUtf8(shown), rt.CanvasScale(in.screenWidth(), in.screenHeight()),
                   box.width, box.height, display.scale)
      .overflows;
}

// Goes through the components once, copying selected fields under fixed reply names, then adds the
// screen values when the object has a RectTransform. Keys that do not apply are left out rather
// than set to null.
void GetObject(GameObject* o, Json& r) {
  r["active"] = o->activeSelf();
  r["activeInHierarchy"] = o->activeInHierarchy();
  Component* first = nullptr;
  for (auto& c : o->components()) {
    std::string type = c->TypeName();
    Json f = ReadFields(*c);
    // The first component to supply a reply name keeps it. On an object with an Image followed by
    // a Text, `color` is the Image's color.
    auto take = [&](const char* field, const char* as) {
      if (f.contains(field) && !r.contains(as)) r[as] = f[field];
    };
    if (type == "Text") take("text", "text");
    // Not tied to a type name, so a component of another type that has this field is reported too.
    if (f.contains("interactable")) take("interactable", "interactable");
    if (type == "Image" || type == "Text" || type == "RawImage") take("color", "color");
    if (type == "Image") take("fillAmount", "fill");
    if (type == "Slider" || type == "Scrollbar") take("value", "value");
    // `enabled` describes the first component of these types in component order, not the object as
    // a whole.
    if (!first &&
        (type == "Image" || type == "Text" || type == "Button" || type == "Canvas" || type == "Slider"))
      first = c.get();
  }
  if (first) r["enabled"] = first->enabled();
  if (auto* rt = o->GetComponent<RectTransform>()) {
    ScreenPlace(o, *rt, r);
    if (auto* t = o->GetComponent<Text>()) r["overflows"] = TextOverflows(*t, *rt);
    // Where a UI element sits in the window (origin top-left, y down), for real pointer input.
    int h = o->engine().Service<InputSystem>().screenHeight();
    // The same flip from y up to y down as in ScreenPlace, but applied to the rect that ScreenRect
    // gives without an explicit size.
    Rect s = rt->ScreenRect();
    r["window"] = Json::array({s.x, float(h) - s.yMax(), s.width, s.height});
  }
}

void AddWorldCommands(Driver& driver, const std::string& aimTag) {
  Engine& e = driver.engine();
  driver.AddCommand("state", [&e](const Args&, const std::string&, Json& r) { EngineState(e, r); });
  // `aimTag` is captured by value because the handler is called long after the caller's string may
  // be gone.
  driver.AddCommand("aim", [&e, aimTag](const Args& a, const std::string& rest, Json& r) {
    if (a.empty()) throw DriverError("usage: aim PATH");
    // The whole of `rest` is the path. The argument list is only used to detect a missing one.
    GameObject* o = ResolvePath(e, rest);
    Aim(e, o, aimTag);
    r["target"] = DriverPath(e, o);
  });
  driver.AddCommand("input", [&e](const Args& a, const std::string&, Json&) {
    if (a.size() < 2) throw DriverError("usage: input down|up|press NAME");
    auto& in = e.Service<InputSystem>();
    std::string name = a[1];
    // Words after the verb are joined with single spaces, so `input press Fire Two` names the
    // button "Fire Two".
    for (std::size_t i = 2; i < a.size(); ++i) name += " " + a[i];
    // Keys are tried before buttons, so a button that shares its name with a key cannot be reached
    // through this command.
    Key key = KeyFromName(name);
    const std::string& how = a[0];
    // The verb is checked before any input state is written, so a bad one changes nothing.
    if (how != "down" && how != "up" && how != "press") throw DriverError("usage: input down|up|press NAME");
    if (key != Key::None) {
      // `press` is a tap that ends by itself, while `down` holds until a matching `up` or a
      // ReleaseAll.
      if (how == "press")
        in.PressKey(key);
      else
        in.SetKey(key, how == "down");
    } else {
      NeedKnownName(in.ButtonNames(), name, "button (or key)");
      if (how == "press")
        in.PressButton(name);
      else
        in.SetButton(name, how == "down");
    }
  });
  driver.AddCommand("axis", [&e](const Args& a, const std::string&, Json&) {
    if (a.size() < 2) throw DriverError("usage: axis NAME VALUE");
    std::string name = a[0];
    // The last word is the value and the words before it form the name: `axis Mouse X 0.5` sets
    // "Mouse X" to 0.5.
    for (std::size_t i = 1; i + 1 < a.size(); ++i) name += " " + a[i];
    char* end = nullptr;
    float v = std::strtof(a.back().c_str(), &end);
    // The number must use up the whole word, so "1x" fails. The finite check turns away "nan",
    // "inf" and values too large for a float, such as 1e99.
    if (!end || *end || !std::isfinite(v)) throw DriverError("bad axis value: " + QuoteInput(a.back()));
    auto& in = e.Service<InputSystem>();
    NeedKnownName(in.AxisNames(), name, "axis");
    // The value stays in force until it is set again or ReleaseAll zeroes it.
    in.SetAxis(name, v);
  });
  driver.AddCommand("get", [&e](const Args& a, const std::string& rest, Json& r) {
    if (a.empty()) throw DriverError("usage: get PATH");
    GetObject(ResolvePath(e, rest), r);
  });
  // What spoils the screen now at the current window size: texts over texts, covered texts and
  // buttons, cut texts, buttons off the screen.
  driver.AddCommand("layout", [&e](const Args&, const std::string&, Json& r) {
    auto& in = e.Service<InputSystem>();
    Json faults = Json::array();
    // A fault that concerns a single object has null as `second`, so the key is there for every
    // fault.
    for (const UiLayoutFault& f : CheckUiLayout(e, in.screenWidth(), in.screenHeight(), MeasuringAtlas()))
      faults.push_back({{"fault", UiFaultName(f.kind)},
                        {"first", DriverPath(e, f.first)},
                        {"second", f.second ? Json(DriverPath(e, f.second)) : Json(nullptr)},
                        {"detail", f.detail}});
    r["faults"] = faults;
  });
  driver.AddCommand("click", [&e](const Args& a, const std::string& rest, Json& r) {
    if (a.empty()) throw DriverError("usage: click PATH");
    GameObject* o = ResolvePath(e, rest);
    e.Service<EventSystem>().Click(o);
    r["clicked"] = DriverPath(e, o);
  });
  driver.AddCommand("ads", [&e](const Args& a, const std::string&, Json& r) {
    const char* usage = "usage: ads [state|ready|none|finish|skip|close|settings|set KEY VALUE]";
    // `ads` without arguments is the same as `ads state`.
    const std::string w = a.empty() ? "state" : a[0];
    AdNetworkSim& sim = Ads(e);
    if (w == "set" || w == "settings") {
      if (w == "set") {
        if (a.size() != 3) throw DriverError("usage: ads set KEY VALUE");
        // Set answers with an empty string on success and otherwise with the reason, which becomes
        // the error reply.
        if (std::string why = sim.Set(a[1], a[2]); !why.empty()) throw DriverError(why);
      }
      // How the simulated SDKs behave now.
      Json s = Json::object();
      auto& config = e.Service<SdkSimConfig>();
      // Each setting's text is parsed as JSON so that numbers and booleans keep their type in the
      // reply. Get therefore has to return valid JSON text for every key.
      for (const std::string& k : SdkSimConfig::Keys()) s[k] = Json::parse(config.Get(k));
      r["settings"] = s;
      // `set` and `settings` reply with the settings alone and skip the network state below.
      return;
    }
    if (w == "ready" || w == "none") {
      sim.SetAllReady(w == "ready");
    } else if (w == "finish" || w == "skip" || w == "close") {
      // Each of these calls returns false when it could not act, which is reported as an error. On
      // success the reply goes on to show the state after the change.
      bool done = w == "finish" ? sim.Finish() : w == "skip" ? sim.Skip() : sim.Close();
      if (!done) throw DriverError("no ad on screen");
    } else if (w != "state") {
      throw DriverError(usage);
    }
    // What the player sees of the networks now.
    r["started"] = sim.initialized(AdNetwork::Primary);
    r["secondaryStarted"] = sim.initialized(AdNetwork::Secondary);
    r["fill"] = sim.settings.fillRate;
    if (const auto& s = sim.onScreen()) {
      r["onScreen"] = Json{{"network", s->network == AdNetwork::Primary ? "primary" : "secondary"},
                           {"format", AdFormatName(s->format)},
                           {"elapsed", s->elapsed},
                           {"length", s->length},
                           {"ended", s->ended},
                           {"closeButton", sim.closeButtonShown()}};
    } else {
      // An explicit null keeps the key present, so a reader can test it without checking for its
      // existence.
      r["onScreen"] = nullptr;
    }
    Json banners = Json::array();
    for (const PrimaryAd* b : sim.VisibleBanners())
      banners.push_back(
          Json{{"format", AdFormatName(b->format())}, {"position", AdPositionName(b->position())}});
    r["banners"] = banners;
  });
  driver.AddCommand("events", [&e](const Args&, const std::string&, Json& r) {
    r["events"] = e.Service<AnalyticsSim>().Events();
  });
}

}  // namespace eng
