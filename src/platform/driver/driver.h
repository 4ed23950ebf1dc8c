#pragma once
// The automation driver: one command line in, one line of compact JSON out.
//
//   {"ok":true,...}  or  {"ok":false,"error":"..."}
//
// Blank lines and lines starting with '#' get no reply. Commands that need a subsystem which
// is not in this build reply "not available".
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Engine;

class Driver {
 public:
  using Json = nlohmann::ordered_json;
  using Args = std::vector<std::string>;
  // Fills `reply` (ok is added by the driver); throw DriverError for an error reply.
  using Handler = std::function<void(const Args& args, const std::string& rest, Json& reply)>;

  struct Hooks {
    std::function<void()> frame;                              // runs one frame
    std::function<bool(const std::string& file)> screenshot;  // window mode only
  };

  Driver(Engine& engine, Hooks hooks);

  // The reply line for one input line, or "" when the line gets none.
  std::string Handle(const std::string& line);
  // The driver's own quit, or the game asking to quit (a Quit button).
  bool quitRequested() const;

  // Adds or replaces a command (used by modules that bring a subsystem).
  void AddCommand(const std::string& name, Handler h);

  Engine& engine() { return engine_; }
  void RunFrame();

 private:
  void AddCoreCommands();
  void AddTimeCommands();
  void AddFieldCommands();
  void AddDeviceCommands();
  Engine& engine_;
  Hooks hooks_;
  std::map<std::string, Handler> commands_;
  bool quit_ = false;
};

struct DriverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds the object a driver path names: names joined by '/' from a root ("Name[k]" picks the
// k-th sibling of that name, from 0), or "#NAME" for the only object of that name. Throws
// DriverError.
class GameObject;
GameObject* ResolvePath(Engine& engine, const std::string& path);
// The path ResolvePath takes back to this object; siblings sharing a name get "[k]".
std::string DriverPath(Engine& engine, const GameObject* obj);

// Outside input as an error message quotes it: at most `maxBytes` of it (cut at a whole UTF-8
// character), with the full length said, so a huge bad argument cannot make a huge reply.
std::string QuoteInput(const std::string& text, std::size_t maxBytes = 64);

// Reads the public fields of a component into JSON (references as object paths).
nlohmann::ordered_json ReadFields(class Component& c);
// Writes one public field from text as `poke` does. False when the component has no such field;
// throws DriverError for a value of the wrong form or a field that is read only.
bool WriteField(Component& c, const std::string& field, const std::string& value);

}  // namespace eng
