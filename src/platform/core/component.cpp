/*
 * Connects a component to its owning object and that object's engine, and looks up its callable
 * methods and operations by name. Calls that schedule work reach the engine through the owner and
 * go through Need first, while cancelling and querying treat a missing owner as nothing to do.
 * Names registered through Expose fill one table, which CallMethod searches for the engine's
 * delayed calls.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return Need(owner_, "game object").transform(); }
Engine& Component::engine() const { return Need(owner_, "game object").engine(); }
const std::string& Component::name() const { return Need(owner_, "game object").name; }
const std::string& Component::tag() const { return Need(owner_, "game object").tag; }
bool Component::CompareTag(std::string_view t) const { return owner_ && owner_->tag == t; }

// Before the component is awake, only the flag changes; the engine reads it when it activates the
// object. Enabling under an inactive object likewise leaves OnEnable to that later activation.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !awake_) return;
  Engine& e = owner_->engine();
  if (on && owner_->activeInHierarchy())
    e.MakeLive(this);
  else if (!on)
    e.MakeNotLive(this, false);
}

RoutineId Component::StartRoutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) {
  if (owner_) engine().StopRoutine(this, id);
}
void Component::StopAllRoutines() {
  if (owner_) engine().StopAllRoutines(this);
}

void Component::Invoke(const std::string& method, double seconds) {
  // The rate of -1 marks a single call: the engine repeats a call only when its rate is zero or
  // more.
  engine().AddInvoke(this, method, seconds, -1);
}
void Component::InvokeRepeating(const std::string& method, double seconds, double rate) {
  engine().AddInvoke(this, method, seconds, rate);
}
void Component::CancelInvoke(const std::string& method) {
  if (owner_) engine().CancelInvoke(this, method);
}
bool Component::IsInvoking(const std::string& method) const {
  return owner_ && owner_->engine().IsInvoking(this, method);
}

bool Component::CallMethod(std::string_view method, const std::any& arg) {
  for (auto& [name, fn] : methods_)
    if (name == method) {
      fn(arg);
      return true;
    }
  return false;
}

bool Component::HasMethod(std::string_view method) const {
  for (auto& m : methods_)
    if (m.first == method) return true;
  return false;
}

const char* ArgTypeName(ArgType t) {
  switch (t) {
    case ArgType::Int:
      return "int";
    case ArgType::Float:
      return "float";
    case ArgType::Bool:
      return "bool";
    case ArgType::String:
      return "string";
  }
  return "?";
}

// The pointer refers into operations_, so exposing another operation may invalidate it.
const Operation* Component::FindOperation(std::string_view name) const {
  for (auto& op : operations_)
    if (op.name == name) return &op;
  return nullptr;
}

void Component::Expose(std::string name, std::function<void()> fn) {
  // The wrapper drops the argument, so methods with and without one share a single table and call
  // path.
  methods_.emplace_back(std::move(name), [f = std::move(fn)](const std::any&) { f(); });
}

void Component::Expose(std::string name, std::function<void(const std::any&)> fn) {
  methods_.emplace_back(std::move(name), std::move(fn));
}

}  // namespace eng
