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
#include <utility>
#include <vector>

#include "platform/input/device_event.h"
#include "platform/input/input.h"

namespace eng {

class Engine;

// The window's events are device events (see DeviceInput).
using WindowEvent = DeviceEvent;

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
  // or being minimised pauses the app. A change of the drawable size reaches the engine as a
  // resize event. Returns false once the window was asked to close.
  bool PumpEvents(Engine& engine);
  // Applies one event: the engine's part goes through its DeviceInput (focus loss and
  // minimising pause the app and lift every key and pointer, keys and controllers go to the
  // input, mouse events and fingers to the UI then the input); the window's part is its own
  // (close, F11 toggles full screen, the captured pointer is freed on focus loss, a resize
  // sizes the renderer). A window never opened keeps its state all the same, so a replay can
  // drive one headless.
  void Dispatch(const WindowEvent& e, Engine& engine);
  // Puts an event into the window system's queue as if the device had sent it, for the next
  // PumpEvents (tests and the driver drive the real event path). Keys, mouse buttons, motion,
  // the wheel, focus and quit; false for anything else or without a window.
  bool Push(const WindowEvent& e);
  bool closeRequested() const { return closeRequested_; }

  // Shows the frame drawn since the last Present.
  void Present();
  // Waits until the GPU (or the software rasteriser) has finished every command so far.
  void Finish() const;
  // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)" once open.
  std::string glDescription() const;

  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The pointer is held by the window (relative mouse mode): the game asked for a locked cursor
  // and the window has the focus.
  bool pointerCaptured() const { return captured_; }
  bool focused() const { return focused_; }
  // Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Size in window points (pixels over the display's scale); 0 without a window.
  void PointSize(int& w, int& h) const;

  // The frame drawn so far (call after the engine frame, before Present), top row first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const;
  // Writes that frame as a PNG.
  bool Screenshot(const std::string& path) const;
  // Writes RGBA pixels (top row first) as a PNG.
  static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h);

 private:
  void UpdateSize();
  void SyncSize(Engine& engine);
  void ApplyCursor(Engine& engine);
  void OpenController(int deviceIndex, Engine& engine);
  void CloseControllers();
  int FingerPointer(std::int64_t finger, bool release);
  void DropFence();
  void* inFlight_ = nullptr;  // GLsync of the frame last presented (offscreen driver)
  void* window_ = nullptr;    // SDL_Window
  void* context_ = nullptr;   // SDL_GLContext
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool ownsVideo_ = false;
  bool offscreen_ = false;  // SDL's offscreen (EGL pbuffer) driver
  bool ownsControllers_ = false;
  bool focused_ = true;
  bool captured_ = false;
  std::vector<std::pair<int, void*>> controllers_;     // id -> SDL_GameController
  std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger -> UI pointer id
  int width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace eng
