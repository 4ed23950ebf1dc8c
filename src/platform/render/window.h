#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, landscape and resizable.
// Each frame the app pumps its events (input, UI pointer, focus as app pause), runs the
// engine frame (whose Render phase draws into this context), and presents.
//
//   GameWindow window;
//   if (!window.Open({})) ...;
//   engine.Service<Renderer>();
//   while (window.PumpEvents(engine)) { engine.Frame(dt); window.Present(); }
//
// Without a display, SDL_VIDEODRIVER=offscreen (EGL) or xvfb-run give a working context.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace eng {

class Engine;

// A window event in the engine's terms (what SDL reports, translated), so the handling can be
// driven without a window system: tests, and one day another platform's window.
struct WindowEvent {
  enum class Kind {
    Quit,
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Resized,
    Key,
    MouseButton,
    MouseMotion,
    Wheel
  };
  Kind kind = Kind::Quit;
  Key key{};             // Key
  MouseButton button{};  // MouseButton
  bool down = false;     // Key, MouseButton
  float x = 0, y = 0;    // pointer position in drawable pixels, origin top-left (mouse events)
  float dx = 0, dy = 0;  // motion (MouseMotion) or notches (Wheel, dy)
};

struct WindowOptions {
  std::string title;  // the game sets its own
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // no visible window (tests, screenshots)
};

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and makes its GL context current; false (see error()) when SDL or GL
  // cannot be started.
  bool Open(const WindowOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Feeds pending events to the engine's input and UI; F11 toggles full screen; losing focus
  // or being minimised pauses the app. Returns false once the window was asked to close.
  bool PumpEvents(Engine& engine);
  // Applies one event: focus loss and minimising pause the app (and lift every key and pointer),
  // F11 toggles full screen, keys go to the input, mouse events to the UI then the input.
  void Dispatch(const WindowEvent& e, Engine& engine);
  bool closeRequested() const { return closeRequested_; }

  // Shows the frame drawn since the last Present.
  void Present();
  // Waits until the GPU (or the software rasteriser) has finished every command so far.
  void Finish() const;
  // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)" once open.
  std::string glDescription() const;

  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  // The frame drawn so far (call after the engine frame, before Present), top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const;
  // Writes that frame as a PNG.
  bool Screenshot(const std::string& path) const;
  // Writes RGBA pixels (top row first) as a PNG.
  static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h);

 private:
  void UpdateSize(Engine* engine);
  void DropFence();
  void* inFlight_ = nullptr;  // GLsync of the frame last presented (offscreen driver)
  void* window_ = nullptr;    // SDL_Window
  void* context_ = nullptr;   // SDL_GLContext
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool ownsVideo_ = false;
  bool offscreen_ = false;  // SDL's offscreen (EGL pbuffer) driver
  int width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace eng
