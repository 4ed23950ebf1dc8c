#pragma once
// Animator: named parameters (triggers, bools, floats, ints) driving a small state graph.
// Game code only sets parameters ("Fire", "Reload", "Shut", "walk"); scene builders describe
// the states. The renderer reads currentState() and normalizedTime() to pose the model.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // also a trigger's "set" flag
};

enum class ConditionMode {
  If,       // bool true, or trigger set
  IfNot,    // bool false
  Greater,  // float or int above threshold
  Less,     // float or int below threshold
  Equals,   // int equal to threshold
  NotEqual,
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorStateInfo {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  bool loop = false;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;                   // also wait until the state has played this far
  float exitTime = 1;                         // normalised time of `from`
  bool canTransitionToSelf = false;           // for any-state transitions
};

class Animator : public Component {
  ENG_COMPONENT(Animator)
 public:
  float speed = 1;

  // ---- parameters. Setting an undeclared one declares it; a type mismatch logs a warning.
  void AddParameter(const std::string& name, AnimatorParameterType type);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  // ---- states. The first state added is the default one.
  void AddState(const AnimatorStateInfo& info);
  void AddTransition(const AnimatorTransition& t);
  // A one-shot state: the trigger enters it from anywhere (again while it plays), and it
  // returns to the default state when it has played through.
  void AddTriggerState(const std::string& trigger, float length, const std::string& stateName = "");
  // A state held while the bool is true; it returns to the default state when it turns false.
  void AddBoolState(const std::string& boolName, float length, bool loop, const std::string& stateName = "");
  bool HasState(std::string_view name) const;
  const std::string& defaultState() const;

  // The state being played (empty without states), how long it has played, and how far.
  const std::string& currentState() const { return current_; }
  bool IsInState(std::string_view name) const { return current_ == name; }
  float stateTime() const { return stateTime_; }
  float normalizedTime() const;

  // Advances the current state and takes at most one transition; called by the AnimationSystem.
  void Step(float dt);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimatorParameter* Param(const std::string& name, AnimatorParameterType type, bool create);
  const AnimatorStateInfo* State(std::string_view name) const;
  bool Holds(const AnimatorTransition& t) const;
  void Enter(const std::string& state);

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorStateInfo> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string current_;
  float stateTime_ = 0;
};

}  // namespace eng
