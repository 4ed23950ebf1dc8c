#pragma once
// Engine services that advance with the frame (physics, navigation, animation, audio, input,
// renderer, preference store). Each phase is called at its place in Engine::Frame.
namespace eng {

class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}           // before scene-start hooks (input edges)
  virtual void FixedStep(double dt) {}   // once per fixed step, after OnFixedUpdate hooks
  virtual void Advance(double dt) {}     // after routines: animation, tweens, agents
  virtual void Render() {}               // after OnLateUpdate hooks
  virtual void EndFrame() {}             // last: commit what must last
  virtual void SceneUnloading() {}       // before a scene's objects go
  virtual void AppPauseChanged(bool) {}  // the app left (true) or returned to the foreground
  virtual void Shutdown() {}             // the app is quitting
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
};

}  // namespace eng
