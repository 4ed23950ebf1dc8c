#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng {

static const char* TypeText(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Shared lookup behind the setters. A name keeps the type it was first declared with: a mismatch
// logs a warning and returns null, so the caller writes nothing. The returned pointer goes into
// parameters_ and is valid only until another parameter is added.
AnimatorParameter* Animator::Param(const std::string& name, AnimatorParameterType type, bool create) {
  for (auto& p : parameters_) {
    if (p.name != name) continue;
    if (p.type != type) {
      std::string where = gameObject() ? gameObject()->Path() : std::string("?");
      Log::Warning("Animator on " + where + ": parameter \"" + name + "\" is a " + TypeText(p.type) +
                   ", not a " + TypeText(type));
      return nullptr;
    }
    return &p;
  }
  if (!create) return nullptr;
  parameters_.push_back({name, type});
  return &parameters_.back();
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type) { Param(name, type, true); }

// The flag stays set until a transition that reads it is taken or ResetTrigger clears it, so a
// trigger set while no transition can use it is remembered. Setting it twice before a Step still
// counts once.
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger, true)) p->boolValue = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger, true)) p->boolValue = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = Param(name, AnimatorParameterType::Bool, true)) p->boolValue = value;
}
bool Animator::GetBool(const std::string& name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Bool && p->boolValue;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (auto* p = Param(name, AnimatorParameterType::Float, true)) p->floatValue = value;
}
// An unknown name or another type reads as 0, without a warning and without declaring the
// parameter.
float Animator::GetFloat(const std::string& name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (auto* p = Param(name, AnimatorParameterType::Int, true)) p->intValue = value;
}
int Animator::GetInteger(const std::string& name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::AddState(const AnimatorStateInfo& info) {
  for (auto& s : states_)
    if (s.name == info.name) {
      // Replacing in place keeps the state's position, so redefining the first state leaves it the
      // default.
      s = info;
      return;
    }
  states_.push_back(info);
}

void Animator::AddTransition(const AnimatorTransition& t) {
  // Declare the parameters the conditions read, so that they show up in the inspector.
  for (auto& c : t.conditions)
    if (!FindParameter(c.parameter)) {
      // The type is inferred from the mode, and only for names not declared yet: Greater and Less
      // give a float, Equals and NotEqual an int, If and IfNot a bool. A trigger must therefore be
      // declared before its transition, or SetTrigger would later meet a bool and be refused.
      AnimatorParameterType type = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less
                                       ? AnimatorParameterType::Float
                                       : AnimatorParameterType::Bool;
      if (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual)
        type = AnimatorParameterType::Int;
      parameters_.push_back({c.parameter, type});
    }
  transitions_.push_back(t);
}

void Animator::AddTriggerState(const std::string& trigger, float length, const std::string& stateName) {
  std::string name = stateName.empty() ? trigger : stateName;
  // Without a state to return to, the new state would itself become the default, so a looping
  // "Idle" is added first.
  if (states_.empty()) AddState({"Idle", 1, 1, true});
  AddParameter(trigger, AnimatorParameterType::Trigger);
  AddState({name, length, 1, false});
  AnimatorTransition in;
  in.to = name;
  in.conditions = {{trigger, ConditionMode::If, 0}};
  // Lets the trigger restart the state while it is already playing; Holds would otherwise reject a
  // from-anywhere transition into the current state.
  in.canTransitionToSelf = true;
  AddTransition(in);
  AnimatorTransition out;
  out.from = name;
  // The default state's name is copied here, so the way back is fixed at this call.
  out.to = defaultState();
  out.hasExitTime = true;
  out.exitTime = 1;
  AddTransition(out);
}

void Animator::AddBoolState(const std::string& boolName, float length, bool loop,
                            const std::string& stateName) {
  std::string name = stateName.empty() ? boolName : stateName;
  if (states_.empty()) AddState({"Idle", 1, 1, true});
  AddParameter(boolName, AnimatorParameterType::Bool);
  AddState({name, length, 1, loop});
  // Self transitions stay off here: the bool remains true while the state is held, so allowing
  // them would restart the state at time 0 on every Step.
  AnimatorTransition in;
  in.to = name;
  in.conditions = {{boolName, ConditionMode::If, 0}};
  AddTransition(in);
  AnimatorTransition out;
  out.from = name;
  out.to = defaultState();
  out.conditions = {{boolName, ConditionMode::IfNot, 0}};
  AddTransition(out);
}

bool Animator::HasState(std::string_view name) const { return State(name) != nullptr; }

const std::string& Animator::defaultState() const {
  static const std::string none;
  return states_.empty() ? none : states_.front().name;
}

const AnimatorStateInfo* Animator::State(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// For a state 2 s long, a stateTime_ of 5 gives 2.5, which reads as 0.5 when looping and as 1
// otherwise. An unknown state or a length of zero or less gives 0.
float Animator::normalizedTime() const {
  const AnimatorStateInfo* s = State(current_);
  if (!s || s->length <= 0) return 0;
  float n = stateTime_ / s->length;
  if (s->loop) return n - std::floor(n);
  return n > 1 ? 1 : n;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.from.empty() && t.to == current_ && !t.canTransitionToSelf) return false;
  if (t.hasExitTime) {
    const AnimatorStateInfo* s = State(current_);
    // The time is not wrapped here, so an exitTime of 2.5 on a looping state waits for two and a
    // half rounds. A state without a positive length counts as played through once, so n is 1.
    float n = (s && s->length > 0) ? stateTime_ / s->length : 1;
    if (n < t.exitTime) return false;
  }
  for (auto& c : t.conditions) {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) return false;
    // Brings every type to a float for the threshold modes; a bool or trigger compares as 1 or 0.
    // If and IfNot ignore this value and read boolValue directly.
    float value = p->type == AnimatorParameterType::Float ? p->floatValue
                  : p->type == AnimatorParameterType::Int ? float(p->intValue)
                                                          : (p->boolValue ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = p->boolValue;
        break;
      case ConditionMode::IfNot:
        ok = !p->boolValue;
        break;
      case ConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case ConditionMode::Less:
        ok = value < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = value == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = value != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Enter(const std::string& state) {
  current_ = state;
  stateTime_ = 0;
}

// Takes at most one transition per call, so a chain of states needs several Steps. Time beyond the
// exit point is not carried over: Enter starts the new state at 0.
void Animator::Step(float dt) {
  if (states_.empty()) return;
  // Also recovers when current_ names a state that was never added, by starting the default state.
  if (current_.empty() || !State(current_)) Enter(defaultState());
  const AnimatorStateInfo* s = State(current_);
  stateTime_ += dt * speed * (s ? s->speed : 1);
  // Transitions from any state are checked first, then those of the current state.
  const AnimatorTransition* taken = nullptr;
  // Pass 0 looks only at transitions with an empty from, pass 1 only at those leaving the current
  // state. Within a pass the order of adding decides, so an earlier transition wins when several
  // hold.
  for (int pass = 0; pass < 2 && !taken; ++pass)
    for (auto& t : transitions_) {
      bool any = t.from.empty();
      if ((pass == 0) != any || (!any && t.from != current_)) continue;
      if (Holds(t)) {
        taken = &t;
        break;
      }
    }
  if (!taken) return;
  // A transition uses up the triggers it read.
  for (auto& c : taken->conditions)
    for (auto& p : parameters_)
      if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.boolValue = false;
  Enter(taken->to);
}

void Animator::VisitFields(FieldVisitor& v) {
  v.Visit("speed", speed);
  // The state is read only; the parameters are written as SetBool and the others would.
  std::string state = current_;
  v.VisitReadOnly("currentState", state);
  for (auto& p : parameters_) {
    std::string key = "param." + p.name;
    switch (p.type) {
      case AnimatorParameterType::Float:
        v.Visit(key.c_str(), p.floatValue);
        break;
      case AnimatorParameterType::Int:
        v.Visit(key.c_str(), p.intValue);
        break;
      default:
        v.Visit(key.c_str(), p.boolValue);
    }
  }
}

void Animator::OnEnable() {
  engine().Service<AnimationSystem>().Add(this);
  // A current state left from before is kept with its time, so disabling and enabling again
  // resumes where it stopped.
  if (current_.empty() && !states_.empty()) Enter(defaultState());
}

void Animator::OnDisable() {
  if (auto* sys = engine().FindService<AnimationSystem>()) sys->Remove(this);
}

}  // namespace eng
