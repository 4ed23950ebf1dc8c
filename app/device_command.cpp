/*
 * Turns the words of one driver command into window events and queues them. The handler that
 * AddDeviceCommand registers picks a builder by the first word; the builder checks its arguments,
 * throws DriverError on a bad one and returns the finished events. Pushing starts after the
 * builder has returned, so a refused argument leaves the queue untouched.
 */
#include "device_command.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/render/window.h"
#include "platform/ui/rect_transform.h"

namespace app {
namespace {

using Args = eng::Driver::Args;
using Events = std::vector<eng::WindowEvent>;
using K = eng::WindowEvent::Kind;

// The count includes the event kind in a[0], so click with its path needs 2. Words beyond n are
// let through.
void Need(const Args& a, std::size_t n) {
  if (a.size() < n)
    throw eng::DriverError(
        "device click PATH | key NAME [down|up] | button B down|up | move DX DY | focus lost|gained | quit");
}

float Number(const std::string& v) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  // The whole text must be one number: 12px stops strtof at the p, and 1e99 overflows a float to
  // infinity, so both are refused.
  if (v.empty() || *end || !std::isfinite(f)) throw eng::DriverError("not a number: " + eng::QuoteInput(v));
  return f;
}

bool UpDown(const std::string& v) {
  if (v != "down" && v != "up") throw eng::DriverError("down or up, not " + eng::QuoteInput(v));
  return v == "down";
}

// A left click at the middle of a shown UI object.
Events Click(const Args& a, eng::Engine& engine, const eng::GameWindow& window, eng::Driver::Json& r) {
  Need(a, 2);
  eng::GameObject* obj = eng::ResolvePath(engine, a[1]);
  if (!obj->activeInHierarchy()) throw eng::DriverError(a[1] + " is not shown");
  eng::Rect rect = eng::RectOf(obj).ScreenRect();
  eng::WindowEvent e;
  // Screen pixels are bottom-up; the window's are top-down.
  e.x = rect.x + rect.width / 2;
  // In a window 720 high, a rect with y 100 and height 40 has its middle 120 above the bottom, so
  // e.y becomes 600.
  e.y = float(window.height()) - (rect.y + rect.height / 2);
  r["at"] = {e.x, e.y};
  e.kind = K::MouseMotion;
  // The event is copied into the list and then reused, so the press and the release carry the same
  // position as the motion.
  Events out{e};
  e.kind = K::MouseButton;
  e.button = eng::MouseButton::Left;
  e.down = true;
  out.push_back(e);
  e.down = false;
  out.push_back(e);
  return out;
}

// A key pressed and let go, or only one of the two.
Events KeyEvents(const Args& a) {
  Need(a, 2);
  eng::WindowEvent e;
  e.kind = K::Key;
  e.key = eng::KeyFromName(a[1]);
  if (e.key == eng::Key::None) throw eng::DriverError("unknown key " + eng::QuoteInput(a[1]));
  Events out;
  // Press comes before release. Without a third word both passes match; with "up" just the second
  // does, giving a single release.
  for (bool down : {true, false})
    if (a.size() < 3 || UpDown(a[2]) == down) {
      e.down = down;
      out.push_back(e);
    }
  return out;
}

Events ButtonEvent(const Args& a, const eng::GameWindow& window) {
  Need(a, 3);
  eng::WindowEvent e;
  e.kind = K::MouseButton;
  // The first letter is raised before the lookup, so "left" is looked up as "Left". An empty name
  // skips this, since substr(1) would throw on it.
  e.button = eng::MouseButtonFromName(a[1].empty() ? a[1] : char(std::toupper(a[1][0])) + a[1].substr(1));
  if (e.button == eng::MouseButton::Count) throw eng::DriverError("left, right or middle");
  e.down = UpDown(a[2]);
  e.x = float(window.width()) / 2, e.y = float(window.height()) / 2;
  return {e};
}

Events MoveEvent(const Args& a, const eng::GameWindow& window) {
  Need(a, 3);
  eng::WindowEvent e;
  e.kind = K::MouseMotion;
  e.dx = Number(a[1]), e.dy = Number(a[2]);
  e.x = float(window.width()) / 2 + e.dx, e.y = float(window.height()) / 2 + e.dy;
  return {e};
}

Events FocusEvent(const Args& a) {
  Need(a, 2);
  if (a[1] != "lost" && a[1] != "gained") throw eng::DriverError("focus lost or gained");
  eng::WindowEvent e;
  e.kind = a[1] == "lost" ? K::FocusLost : K::FocusGained;
  return {e};
}

Events QuitEvent() {
  eng::WindowEvent e;
  e.kind = K::Quit;
  return {e};
}

}  // namespace

void AddDeviceCommand(eng::Driver& driver, eng::GameWindow& window) {
  // Window and driver are captured by reference, so both must outlive the registered command.
  driver.AddCommand("device", [&window, &driver](const Args& a, const std::string&, eng::Driver::Json& r) {
    Need(a, 1);
    const std::string& what = a[0];
    Events events;
    if (what == "click")
      events = Click(a, driver.engine(), window, r);
    else if (what == "key")
      events = KeyEvents(a);
    else if (what == "button")
      events = ButtonEvent(a, window);
    else if (what == "move")
      events = MoveEvent(a, window);
    else if (what == "focus")
      events = FocusEvent(a);
    else if (what == "quit")
      events = QuitEvent();
    else
      throw eng::DriverError("unknown device event " + eng::QuoteInput(what));
    for (const eng::WindowEvent& ev : events)
      if (!window.Push(ev)) throw eng::DriverError("the window system took no event");
    r["pushed"] = events.size();
  });
}

}  // namespace app
