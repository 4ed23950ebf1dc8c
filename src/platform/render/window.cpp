#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"

namespace eng {

namespace {

SDL_Window* Win(void* p) { return static_cast<SDL_Window*>(p); }

Key KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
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

MouseButton ButtonFromSdl(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return MouseButton::Left;
}

}  // namespace

GameWindow::GameWindow() = default;
GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const WindowOptions& o) {
  if (window_) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    ownsVideo_ = true;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Landscape: never narrower than it is tall.
  int w = std::max(o.width, o.height), h = std::min(o.width, o.height);
  SDL_Window* win =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    Close();
    return false;
  }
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
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  fullscreen_ = o.fullscreen;
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::string(driver) == "offscreen";
  UpdateSize(nullptr);
  Log::Debug(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void GameWindow::Close() {
  DropFence();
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

void GameWindow::UpdateSize(Engine* engine) {
  if (!window_) return;
  SDL_GL_GetDrawableSize(Win(window_), &width_, &height_);
  if (!engine) return;
  engine->Service<InputSystem>().SetScreenSize(width_, height_);
  if (auto* r = engine->FindService<Renderer>()) r->SetViewportSize(width_, height_);
}

void GameWindow::SetFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullscreen_ = on;
}

void GameWindow::Dispatch(const WindowEvent& e, Engine& engine) {
  using K = WindowEvent::Kind;
  auto& input = engine.Service<InputSystem>();
  auto& ui = engine.Service<EventSystem>();
  switch (e.kind) {
    case K::Quit:
      closeRequested_ = true;
      break;
    case K::FocusLost:
    case K::Minimized:
      input.ReleaseAll();
      ui.CancelPointers();
      engine.SetAppPaused(true);
      break;
    case K::FocusGained:
    case K::Restored:
      engine.SetAppPaused(false);
      break;
    case K::Resized:
      UpdateSize(&engine);
      break;
    case K::Key:
      if (e.key == Key::F11 && e.down) SetFullscreen(!fullscreen_);
      if (e.key != Key::None) input.OnKey(e.key, e.down);
      break;
    case K::MouseButton:
      ui.OnWindowMouseButton(e.button, e.down, Vec2(e.x, e.y));
      break;
    case K::MouseMotion:
      ui.OnWindowMouseMotion(Vec2(e.x, e.y), Vec2(e.dx, e.dy));
      break;
    case K::Wheel:
      ui.OnWindowWheel(Vec2(e.x, e.y), e.dy);
      break;
  }
}

bool GameWindow::PumpEvents(Engine& engine) {
  if (!window_) return false;
  auto& input = engine.Service<InputSystem>();
  UpdateSize(&engine);
  // Window points to drawable pixels (they differ on high-density screens).
  auto scale = [&](float& sx, float& sy) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    sx = float(width_) / float(std::max(1, ww));
    sy = float(height_) / float(std::max(1, wh));
  };
  float sx = 1, sy = 1;
  scale(sx, sy);
  using K = WindowEvent::Kind;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    WindowEvent e;
    switch (ev.type) {
      case SDL_QUIT:
        e.kind = K::Quit;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            e.kind = K::Quit;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            e.kind = K::FocusLost;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            e.kind = K::Minimized;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.kind = K::FocusGained;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            e.kind = K::Restored;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            e.kind = K::Resized;
            break;
          default:
            continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.repeat) continue;
        e.kind = K::Key;
        e.key = KeyFromScancode(ev.key.keysym.scancode);
        e.down = ev.type == SDL_KEYDOWN;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.kind = K::MouseButton;
        e.button = ButtonFromSdl(ev.button.button);
        e.down = ev.type == SDL_MOUSEBUTTONDOWN;
        e.x = float(ev.button.x) * sx, e.y = float(ev.button.y) * sy;
        break;
      case SDL_MOUSEMOTION:
        e.kind = K::MouseMotion;
        e.x = float(ev.motion.x) * sx, e.y = float(ev.motion.y) * sy;
        e.dx = float(ev.motion.xrel) * sx, e.dy = float(ev.motion.yrel) * sy;
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        e.kind = K::Wheel;
        e.x = float(mx) * sx, e.y = float(my) * sy;
        e.dy = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : float(ev.wheel.y);
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.dy = -e.dy;
        break;
      }
      default:
        continue;
    }
    Dispatch(e, engine);
    if (e.kind == K::Resized) scale(sx, sy);
  }
  // The game's cursor lock and visibility, as the touch controls set them.
  bool locked = input.cursorLockState() == CursorLockMode::Locked && !input.blocked();
  if (bool(SDL_GetRelativeMouseMode()) != locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor((input.cursorVisible() || input.blocked()) && !locked ? SDL_ENABLE : SDL_DISABLE);
  return !closeRequested_;
}

void GameWindow::Present() {
  if (!window_) return;
  // The offscreen driver's swap does not wait for the rasteriser, so frames would queue up
  // without bound (memory grows by megabytes a frame). Keep one frame in flight: start this
  // one and wait for the one before, so drawing the next overlaps rasterising this.
  if (offscreen_) {
    GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (inFlight_) {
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
  if (inFlight_ && context_) glDeleteSync(static_cast<GLsync>(inFlight_));
  inFlight_ = nullptr;
}

std::string GameWindow::glDescription() const {
  if (!context_) return {};
  return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
         reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

bool GameWindow::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * h * 4) return false;
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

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
  for (int y = 0; y < h; ++y)
    std::copy_n(&raw[std::size_t(h - 1 - y) * row], row, &rgba[std::size_t(y) * row]);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool GameWindow::Screenshot(const std::string& path) const {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) return false;
  return WritePng(path, px, w, h);
}

}  // namespace eng
