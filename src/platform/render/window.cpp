/*
 * Runs an SDL window with an OpenGL 3.3 core context and carries input between SDL and the engine.
 * PumpEvents brings the sizes up to date, turns queued SDL events into WindowEvents and passes
 * them to Dispatch, which feeds DeviceInput before updating the window's own state. Push goes the
 * opposite way, putting made-up events into SDL's queue so that they take the same path as real
 * ones. WindowEvent positions are in drawable pixels while SDL's mouse positions are in window
 * points, so both directions rescale. Open comes first; Close releases everything in dependency
 * order and also cleans up after an Open that failed halfway.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/device_input.h"

namespace eng {

namespace {

SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. That test is nested
// below because a compiler without __has_feature could not parse it in the same condition.
#define PRIMEVAL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRIMEVAL_ASAN 1
#endif
#endif

// Sanitizer builds only: Mesa unloads its GL driver when the context goes, before the leak
// check at exit, so what the driver keeps for the life of the process would read as leaks from
// an unknown module, which no suppression can name. Pinned, the driver stays loaded: its memory
// stays reachable and its name known to the suppressions (tests/lsan.supp).
void PinGlDriver() {
#ifdef PRIMEVAL_ASAN
  std::vector<std::string> drivers;
  // The callback is a plain C function pointer, so the lambda captures nothing and gets the list
  // through the void pointer.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("/dri/") != std::string::npos || name.find("_dri.so") != std::string::npos)
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        // Zero asks for the next module; anything else would end the walk.
        return 0;
      },
      &drivers);
  // RTLD_NOLOAD loads nothing new and only finds the module already in memory, while RTLD_NODELETE
  // marks it to stay. The handle is not needed after that.
  for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Maps physical key positions, so the result does not depend on the keyboard layout. The ranges
// rely on Key listing letters, digits and function keys in a row as SDL does: scancode C is two
// past A and gives Key::A + 2.
Key KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9, outside the 1 to 9 range above, so it needs its own case.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    default:
      return Key::None;
  }
}

// Searches the forward table instead of keeping a second one, so the two cannot drift apart. A key
// with no scancode gives SDL_SCANCODE_UNKNOWN, which Push refuses.
SDL_Scancode ScancodeFromKey(Key k) {
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (KeyFromScancode(SDL_Scancode(s)) == k) return SDL_Scancode(s);
  return SDL_SCANCODE_UNKNOWN;
}

// Count stands for a button the engine has no name for; InputFromSdl then drops the event.
// PadAxisFromSdl does the same for axes.
GamepadButton PadButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return GamepadButton::Count;
  }
}

GamepadAxis PadAxisFromSdl(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return GamepadAxis::Count;
  }
}

MouseButton ButtonFromSdl(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return MouseButton::Left;
}

// Window points to drawable pixels (they differ on high-density screens).
void PointScale(void* window, int width, int height, float& sx, float& sy) {
  // Starting at 1 and clamping below keep the division from meeting zero. A 2560 pixel drawable on
  // a 1280 point window gives 2, so point 100 is pixel 200.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(Win(window), &ww, &wh);
  sx = float(width) / float(std::max(1, ww));
  sy = float(height) / float(std::max(1, wh));
}

// The window events the game hears of; false for the rest.
bool WindowKindFromSdl(Uint8 event, WindowEvent::Kind& kind) {
  using K = WindowEvent::Kind;
  // Size changes are missing here because PumpEvents handles them before asking. When the answer
  // is false, kind is left as it was.
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
      kind = K::Quit;
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      kind = K::FocusLost;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      kind = K::Minimized;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      kind = K::FocusGained;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      kind = K::Restored;
      return true;
    default:
      return false;
  }
}

// Quit, keys, mouse and gamepad input in window terms (points scaled by sx, sy); false for an
// event the game does not take.
bool InputFromSdl(const SDL_Event& ev, float sx, float sy, WindowEvent& e) {
  using K = WindowEvent::Kind;
  switch (ev.type) {
    case SDL_QUIT:
      e.kind = K::Quit;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key gives one press and one release.
      if (ev.key.repeat) return false;
      e.kind = K::Key;
      e.key = KeyFromScancode(ev.key.keysym.scancode);
      e.down = ev.type == SDL_KEYDOWN;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
      e.kind = K::MouseButton;
      e.button = ButtonFromSdl(ev.button.button);
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      e.x = float(ev.button.x) * sx, e.y = float(ev.button.y) * sy;
      return true;
    case SDL_MOUSEMOTION:
      // SDL also reports touches as a mouse; taking both would move the game twice for one finger.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      e.kind = K::MouseMotion;
      e.x = float(ev.motion.x) * sx, e.y = float(ev.motion.y) * sy;
      e.dx = float(ev.motion.xrel) * sx, e.dy = float(ev.motion.yrel) * sy;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.kind = K::GamepadButton;
      // This is SDL's instance id, the same number that controllers_ holds and a removal event
      // carries.
      e.pad = ev.cbutton.which;
      e.padButton = PadButtonFromSdl(ev.cbutton.button);
      e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      // The fields are already filled in at this point, so a caller must ignore e when the result
      // is false.
      return e.padButton != GamepadButton::Count;
    case SDL_CONTROLLERAXISMOTION:
      e.kind = K::GamepadAxis;
      e.pad = ev.caxis.which;
      e.padAxis = PadAxisFromSdl(ev.caxis.axis);
      // SDL's axis runs from -32768 to 32767; the lowest value would come out just under -1
      // without the clamp.
      e.value = std::clamp(float(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
      return e.padAxis != GamepadAxis::Count;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      // The position is asked from SDL's current mouse state and scaled like that of the other
      // mouse events.
      SDL_GetMouseState(&mx, &my);
      e.kind = K::Wheel;
      e.x = float(mx) * sx, e.y = float(my) * sy;
      // The precise value keeps fractions of a notch from smooth wheels and touchpads; the whole
      // number is used when it is zero.
      e.dy = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : float(ev.wheel.y);
      // A flipped direction means the system has already reversed the sign, so this turns it back
      // and the meaning of dy stays the same.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.dy = -e.dy;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

GameWindow::GameWindow() = default;
GameWindow::~GameWindow() { Close(); }

// Returns true at once if the window is already open, ignoring the new options. On failure error_
// holds the reason.
bool GameWindow::Open(const WindowOptions& o) {
  if (window_) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    // Close quits only the subsystems started here; one that was already running belongs to
    // whoever started it.
    ownsVideo_ = true;
  }
  // Controllers are optional: without the subsystem the game still plays with mouse and keys.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      ownsControllers_ = true;
    else
      Log::Warning(std::string("SDL game controllers: ") + SDL_GetError());
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // With high density allowed, the drawable can have more pixels than the window has points, hence
  // the scaling of mouse positions.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Landscape: never narrower than it is tall.
  int w = std::max(o.width, o.height), h = std::min(o.width, o.height);
  SDL_Window* win =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    // The message is copied before Close, whose own SDL calls could replace it.
    error_ = std::string("SDL window: ") + SDL_GetError();
    Close();
    return false;
  }
  // Stored before the context is made, so that Close can destroy the window if that step fails.
  window_ = win;
  SDL_SetWindowMinimumSize(win, 320, 180);
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    error_ = std::string("GL context: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = ctx;
  SDL_GL_MakeCurrent(win, ctx);
  // The driver library is loaded by the time a context exists; any earlier there might be nothing
  // to pin.
  PinGlDriver();
  // The swap interval belongs to the current context, so it is set after making this one current.
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  fullscreen_ = o.fullscreen;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Present paces its frames with fences only under this driver.
  offscreen_ = driver && std::string(driver) == "offscreen";
  UpdateSize();
  Log::Debug(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// Takes things down from the most dependent to the least: fence, controllers, GL objects, context,
// window, video. Each handle or flag is cleared once released, so a second call, such as the
// destructor's after an explicit one, finds nothing to do.
void GameWindow::Close() {
  DropFence();
  CloseControllers();
  if (ownsControllers_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    ownsControllers_ = false;
  }
  if (context_) {
    // Let a renderer still holding GL objects release them while the context is current.
    if (Engine* e = Engine::CurrentOrNull())
      if (auto* r = e->FindService<Renderer>()) r->Shutdown();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(Win(window_));
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

// Reads the size in pixels, not points; without a window the last values stay.
void GameWindow::UpdateSize() {
  if (window_) SDL_GL_GetDrawableSize(Win(window_), &width_, &height_);
}

// The size in window points, which can be smaller than the drawable; 0 by 0 without a window.
void GameWindow::PointSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(Win(window_), &w, &h);
}

void GameWindow::SyncSize(Engine& engine) {
  UpdateSize();
  if (!window_) return;
  if (auto* r = engine.FindService<Renderer>()) r->SetViewportSize(width_, height_);
  auto& input = engine.Service<InputSystem>();
  // PumpEvents comes through here on every call, so a Resized event goes out only when the input
  // system's screen size differs. The renderer's viewport is set regardless.
  if (input.screenWidth() == width_ && input.screenHeight() == height_) return;
  // Through the device door, so a recorded session sizes its replay's screen alike.
  WindowEvent e;
  e.kind = WindowEvent::Kind::Resized;
  e.width = width_;
  e.height = height_;
  Dispatch(e, engine);
}

void GameWindow::SetFullscreen(bool on) {
  // Desktop fullscreen covers the screen at its present resolution instead of switching the
  // display mode. The flag below is kept even without a window.
  if (window_) SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullscreen_ = on;
}

void GameWindow::OpenController(int deviceIndex, Engine& engine) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("game controller: ") + SDL_GetError());
    return;
  }
  // The device index is only good for opening and can shift as devices come and go; later events
  // name the instance id, so that is what is stored.
  int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
  // SDL counts how often a controller is opened, so closing the duplicate only gives back the
  // extra reference and the stored handle stays valid.
  for (auto& [known, c] : controllers_)
    if (known == id) {
      SDL_GameControllerClose(gc);  // already open (added twice at start-up)
      return;
    }
  controllers_.push_back({id, gc});
  const char* name = SDL_GameControllerName(gc);
  Log::Debug(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void GameWindow::CloseControllers() {
  for (auto& [id, gc] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gc));
  controllers_.clear();
}

// Gives each finger a small, steady pointer id for as long as it is down. On release the id is
// still returned, so the up event carries it, but the entry goes and the id is free for the next
// finger.
int GameWindow::FingerPointer(std::int64_t finger, bool release) {
  for (auto it = fingers_.begin(); it != fingers_.end(); ++it)
    if (it->first == finger) {
      int id = it->second;
      if (release) fingers_.erase(it);
      return id;
    }
  // The lowest free id from 1 up (0 is the mouse).
  int id = 1;
  // With ids 1 and 3 in use, 1 is found taken, 2 is free and is returned. The break leaves before
  // the loop's ++id, which would make it one too high.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, p] : fingers_) taken = taken || p == id;
    if (!taken) break;
  }
  if (!release) fingers_.push_back({finger, id});
  return id;
}

void GameWindow::ApplyCursor(Engine& engine) {
  auto& input = engine.Service<InputSystem>();
  // An advert on screen takes the pointer back from the game.
  bool want = input.cursorLockState() == CursorLockMode::Locked && focused_ && !input.blocked();
  // Relative mode is switched only on a change, not on every call.
  if (want != captured_) {
    captured_ = want;
    if (window_) SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  }
  // The pointer shows when the game wants it or input is blocked, but never while captured.
  if (window_)
    SDL_ShowCursor((input.cursorVisible() || input.blocked()) && !captured_ ? SDL_ENABLE : SDL_DISABLE);
}

// DeviceInput gets the event first, whatever its kind; the window then reacts to the few that
// concern it.
void GameWindow::Dispatch(const WindowEvent& e, Engine& engine) {
  using K = WindowEvent::Kind;
  engine.Service<DeviceInput>().Apply(e);
  switch (e.kind) {
    case K::Quit:
      // Only noted here: PumpEvents reports it by returning false, and closing is left to the
      // caller.
      closeRequested_ = true;
      break;
    case K::FocusLost:
    case K::Minimized:
      focused_ = false;
      ApplyCursor(engine);  // the pointer is the desktop's again
      break;
    case K::FocusGained:
    case K::Restored:
      // Capture is not retaken here; the ApplyCursor at the end of PumpEvents does it.
      focused_ = true;
      break;
    case K::Resized:
      if (auto* r = engine.FindService<Renderer>()) r->SetViewportSize(e.width, e.height);
      break;
    case K::Key:
      if (e.key == Key::F11 && e.down) SetFullscreen(!fullscreen_);
      break;
    default:
      break;
  }
}

// Queues an SDL event that the next PumpEvents will read like a real one. Kinds without a case,
// such as fingers, gamepads and Resized, return false, as does a closed window.
bool GameWindow::Push(const WindowEvent& e) {
  if (!window_) return false;
  using K = WindowEvent::Kind;
  // Drawable pixels back to window points.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(Win(window_), &ww, &wh);
  // The inverse of PointScale: with 1280 points on 2560 pixels this is 0.5, so pixel 300 becomes
  // point 150 and comes back as 300. Odd pixels lose their half point: 301 comes back as 300.
  float sx = float(std::max(1, ww)) / float(std::max(1, width_));
  float sy = float(std::max(1, wh)) / float(std::max(1, height_));
  SDL_Event ev{};
  ev.common.timestamp = SDL_GetTicks();
  Uint32 id = SDL_GetWindowID(Win(window_));
  switch (e.kind) {
    case K::Quit:
      ev.type = SDL_QUIT;
      break;
    case K::FocusLost:
    case K::FocusGained:
      ev.type = SDL_WINDOWEVENT;
      ev.window.windowID = id;
      ev.window.event = e.kind == K::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case K::Key:
      ev.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
      ev.key.windowID = id;
      ev.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
      ev.key.keysym.scancode = ScancodeFromKey(e.key);
      if (ev.key.keysym.scancode == SDL_SCANCODE_UNKNOWN) return false;
      break;
    case K::MouseButton:
      ev.type = e.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.windowID = id;
      ev.button.button = e.button == MouseButton::Right    ? SDL_BUTTON_RIGHT
                         : e.button == MouseButton::Middle ? SDL_BUTTON_MIDDLE
                                                           : SDL_BUTTON_LEFT;
      ev.button.state = e.down ? SDL_PRESSED : SDL_RELEASED;
      ev.button.clicks = 1;
      ev.button.x = int(e.x * sx), ev.button.y = int(e.y * sy);
      break;
    case K::MouseMotion:
      ev.type = SDL_MOUSEMOTION;
      ev.motion.windowID = id;
      ev.motion.x = int(e.x * sx), ev.motion.y = int(e.y * sy);
      ev.motion.xrel = int(e.dx * sx), ev.motion.yrel = int(e.dy * sy);
      break;
    case K::Wheel:
      ev.type = SDL_MOUSEWHEEL;
      ev.wheel.windowID = id;
      // The whole number drops fractions, so 0.5 becomes 0; preciseY keeps them, and InputFromSdl
      // prefers it.
      ev.wheel.y = int(e.dy);
      ev.wheel.preciseY = e.dy;
      ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      break;
    default:
      return false;
  }
  // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // an error.
  return SDL_PushEvent(&ev) == 1;
}

// Handles all waiting events and returns false when there is no window or a quit was asked for.
bool GameWindow::PumpEvents(Engine& engine) {
  if (!window_) return false;
  SyncSize(engine);
  float sx = 1, sy = 1;
  PointScale(window_, width_, height_, sx, sy);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // A fresh event each time, so no field carries over from the one before.
    WindowEvent e;
    switch (ev.type) {
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          SyncSize(engine);
          // Events still in the queue must be scaled by the new size. SyncSize has already sent
          // any Resized event, so this one is not dispatched again.
          PointScale(window_, width_, height_, sx, sy);
          continue;
        }
        if (!WindowKindFromSdl(ev.window.event, e.kind)) continue;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        e.kind = WindowEvent::Kind::Finger;
        e.moved = ev.type == SDL_FINGERMOTION;
        e.down = ev.type == SDL_FINGERDOWN;
        // Only lifting the finger frees its id; a press or a move finds the existing one or takes
        // a new one.
        e.pointer = FingerPointer(std::int64_t(ev.tfinger.fingerId), ev.type == SDL_FINGERUP);
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // pixel size and not by sx and sy: 0.5 of 2560 is 1280.
        e.x = ev.tfinger.x * float(width_), e.y = ev.tfinger.y * float(height_);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(ev.cdevice.which, engine);
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        e.kind = WindowEvent::Kind::GamepadRemoved;
        // On removal this field is the instance id, unlike on adding, where it is a device index.
        // The game is told even if the controller was not in the list.
        e.pad = ev.cdevice.which;
        for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
          if (it->first == e.pad) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            break;
          }
        Log::Debug("game controller disconnected");
        break;
      default:
        if (!InputFromSdl(ev, sx, sy, e)) continue;
    }
    Dispatch(e, engine);
  }
  // The game's cursor lock and visibility, held only while the window has the focus.
  ApplyCursor(engine);
  return !closeRequested_;
}

void GameWindow::Present() {
  if (!window_) return;
  // The offscreen driver's swap does not wait for the rasteriser, so frames would queue up
  // without bound (memory grows by megabytes a frame). Keep one frame in flight: start this
  // one and wait for the one before, so drawing the next overlaps rasterising this.
  if (offscreen_) {
    // The fence marks the end of this frame's commands; the flush sends it to GL, so that a later
    // wait can see it pass.
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (inFlight_) {
      // The limit is in nanoseconds, five seconds here, so a stuck rasteriser delays the loop but
      // does not hang it. The first frame has no earlier fence and skips the wait.
      glClientWaitSync(static_cast<GLsync>(inFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
      glDeleteSync(static_cast<GLsync>(inFlight_));
    }
    inFlight_ = done;
  }
  SDL_GL_SwapWindow(Win(window_));
}

void GameWindow::Finish() const {
  if (context_) glFinish();
}

void GameWindow::DropFence() {
  // Deleting a fence needs the context, which is why Close calls this first; without one the
  // pointer is merely forgotten.
  if (inFlight_ && context_) glDeleteSync(static_cast<GLsync>(inFlight_));
  inFlight_ = nullptr;
}

std::string GameWindow::glDescription() const {
  if (!context_) return {};
  return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
         reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

bool GameWindow::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
  // The writer will read h rows of w * 4 bytes, so a shorter buffer is refused. The product is
  // formed in size_t, where large images do not overflow an int.
  if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * h * 4) return false;
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

// Reads the frame just drawn from the back buffer, so it belongs before Present: after a swap the
// content of that buffer is undefined. On failure rgba keeps its old content, though w and h may
// have changed.
bool GameWindow::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  if (!window_ || !context_) return false;
  w = width_;
  h = height_;
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> raw(std::size_t(w) * h * 4);
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL's first row is the bottom one.
  rgba.resize(raw.size());
  std::size_t row = std::size_t(w) * 4;
  // Turns the image upright: with three rows, output row 0 comes from raw row 2 and row 2 from raw
  // row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(&raw[std::size_t(h - 1 - y) * row], row, &rgba[std::size_t(y) * row]);
  // Blending leaves arbitrary alpha in the framebuffer, which would make parts of the saved
  // picture see-through, so every pixel is made opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// False when either reading or writing fails; like ReadPixels, it has to run before the swap.
bool GameWindow::Screenshot(const std::string& path) const {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) return false;
  return WritePng(path, px, w, h);
}

}  // namespace eng
