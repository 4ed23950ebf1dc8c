#pragma once
// Window mode's `device` command: real device events into the window system's queue, for the
// next frame's pump, so a driven session goes the player's way in (and a recording holds it).
//   device click PATH | key NAME [down|up] | button left|right|middle down|up | move DX DY |
//   focus lost|gained | quit
namespace eng {
class Driver;
class GameWindow;
}  // namespace eng

namespace app {

void AddDeviceCommand(eng::Driver& driver, eng::GameWindow& window);

}  // namespace app
