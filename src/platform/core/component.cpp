/*
 * Links a component to its owner and engine, and keeps its table of operations callable by name.
 * Transform, name, routine and delayed-call requests go through owner_ to the game object or its
 * engine, with the component itself as the key. CallMethod looks up an entry made by AddOperation
 * and runs it with at most one argument.
 */
#include "platform/core/component.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return Need(owner_, "game object").transform(); }
Engine& Component::engine() const { return Need(owner_, "game object").engine(); }
const std::string& Component::name() const { return Need(owner_, "game object").name; }
const std::string& Component::tag() const { return Need(owner_, "game object").tag; }
bool Component::CompareTag(std::string_view t) const { return owner_ && owner_->tag == t; }

// Before the component is awake only the flag changes; the engine reads it when the object is
// activated. Passing false to MakeNotLive leaves the routines running, unlike a deactivation of
// the object.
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

// An operation without parameters runs even if an argument was given, which is dropped. With one
// parameter, an empty argument is accepted only where Any is declared; otherwise it throws, as do
// operations with two or more.
bool Component::CallMethod(std::string_view method, const std::any& arg) {
  const Operation* op = FindOperation(method);
  if (!op) return false;
  if (op->args.empty()) {
    op->fn({});
  } else if (op->args.size() == 1 && (arg.has_value() || op->args[0] == ArgType::Any)) {
    op->fn({arg});
  } else {
    throw std::invalid_argument(std::string(TypeName()) + "." + std::string(method) + " takes " +
                                std::to_string(op->args.size()) + " argument(s)");
  }
  return true;
}

void Component::BadArgument(const std::any& a, ArgType want) {
  throw std::invalid_argument(std::string("argument of type ") + a.type().name() + " where " +
                              ArgTypeName(want) + " was declared");
}

// A replaced entry keeps its place in the list. Appending may move the storage, so pointers from
// FindOperation should not be kept across a call.
void Component::AddOperation(Operation op) {
  for (auto& have : operations_)
    if (have.name == op.name) {
      have = std::move(op);
      return;
    }
  operations_.push_back(std::move(op));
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
    case ArgType::Vec3:
      return "vector";
    case ArgType::Object:
      return "object";
    case ArgType::Any:
      return "value";
  }
  return "?";
}

const Operation* Component::FindOperation(std::string_view name) const {
  for (auto& op : operations_)
    if (op.name == name) return &op;
  return nullptr;
}

}  // namespace eng
