#pragma once
// The engine: owns the scene objects, runs the frame loop, loads scenes and hosts services.
//
// One frame, in this order (Engine::Frame):
//   1. clocks advance
//   2. a requested scene load takes effect (the old scene's objects go, the new one is built)
//   3. systems: BeginFrame (input edges)
//   4. OnStart of components that became live since the last frame
//   5. fixed steps: OnFixedUpdate hooks, then systems' FixedStep (physics, triggers)
//   6. OnUpdate hooks
//   7. timed routines resume; delayed calls fire; delayed destroys fall due
//   8. systems: Advance (animation, tweens, navigation agents)
//   9. OnLateUpdate hooks
//  10. systems: Render
//  11. end-of-frame routines
//  12. deferred destroys
//  13. systems: EndFrame (the preference store commits)
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_list.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace eng {

// A function that builds a fresh object tree and returns its root.
using Template = std::function<GameObject*(Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; throws MissingReference when there is none.
  static Engine& Current();
  static Engine* CurrentOrNull();

  TimeInfo& time() { return time_; }

  // ---- frames
  // Runs one frame of `realDt` real seconds.
  void Frame(double realDt);
  // Frames run so far.
  long frameCount() const { return time_.frameCount; }
  // Where the frame loop is, for checks and tests.
  std::string_view phase() const { return phase_; }

  // ---- objects
  // A new empty object, active, under parent (or a root).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a template's tree: created/enabled hooks run at once, OnStart next frame.
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Destroyed at the end of this frame, or `delay` game seconds later.
  void Destroy(GameObject* obj, double delay = 0);
  void Destroy(Component* c, double delay = 0);
  void DontDestroyOnLoad(GameObject* obj);

  // While a build scope is open, new objects and components wait; when the outermost scope
  // closes, created/enabled hooks run for everything built inside it.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };
  bool building() const { return buildDepth_ > 0; }

  // Root objects of the loaded scenes (survivors first), in creation order.
  std::vector<GameObject*> Roots() const;
  // First active object with that name.
  GameObject* Find(std::string_view name) const;
  // Object by path of names from a root ("Canvas/PausePanel"), inactive ones included.
  GameObject* FindPath(std::string_view path) const;
  // Every object with that name, inactive included.
  std::vector<GameObject*> FindAllNamed(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (!includeInactive) {
      const std::vector<void*>& found = ActiveOfType<T>();
      return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    for (auto& o : objects_) {
      if (o->destroying_) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if (!includeInactive) {
      for (void* t : ActiveOfType<T>()) out.push_back(static_cast<T*>(t));
      return out;
    }
    for (auto& o : objects_) {
      if (o->destroying_) continue;
      for (auto* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // First component of that type name on an active object.
  Component* FindComponentByTypeName(std::string_view typeName, bool includeInactive = false) const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- scenes
  SceneRegistry& scenes() { return scenes_; }
  // Takes effect at the start of the next frame, replacing every object but the survivors.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  // Why the last scene load's build failed; empty when it succeeded.
  const std::string& lastBuildError() const { return lastBuildError_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // ---- services
  // The engine's one instance of a service, created on first use with T(Engine&) or T().
  template <class T>
  T& Service() {
    const std::size_t slot = TypeSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<T&>(*serviceSlots_[slot]);
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*RememberService(slot, it->second.get()));
    std::unique_ptr<T> s;
    if constexpr (std::is_constructible_v<T, Engine&>)
      s = std::make_unique<T>(*this);
    else
      s = std::make_unique<T>();
    T& ref = *s;
    AddService(typeid(T), std::move(s));
    return ref;
  }
  template <class T>
  T* FindService() const {
    const std::size_t slot = TypeSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<T*>(serviceSlots_[slot]);
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(RememberService(slot, it->second.get()));
  }
  // Installs a particular implementation (a recording audio backend, a fake clock).
  template <class T>
  T& SetService(std::unique_ptr<T> s) {
    T& ref = *s;
    RemoveService(typeid(T));
    AddService(typeid(T), std::move(s));
    return ref;
  }

  // ---- app
  // The app leaves (true) or returns to the foreground; in the background the clocks are held.
  void SetAppPaused(bool paused);
  bool appPaused() const { return appPaused_; }
  // Game and real time stand still while any holder holds them (see TimeInfo).
  enum class ClockHold : unsigned { Background = 1, Advert = 2 };
  void HoldClocks(ClockHold why, bool held);
  bool clocksHeld() const { return clockHolds_ != 0; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Runs Shutdown on every service (flushes what must last).
  void Shutdown();

  // ---- used by components
  RoutineId StartRoutine(Component* owner, Routine r);
  void StopRoutine(Component* owner, RoutineId id);
  void StopAllRoutines(Component* owner);
  void AddInvoke(Component* owner, const std::string& method, double delay, double rate);
  void CancelInvoke(Component* owner, const std::string& method);
  bool IsInvoking(const Component* owner, const std::string& method) const;
  std::size_t RunningRoutineCount() const;
  // How many components the frame visits for a per-frame hook (live, started, overriding it).
  std::size_t HookedCount(FrameHook hook) const;

  // Runs one hook, logging whatever it throws with the component and hook name.
  template <class F>
  void SafeCall(Component* c, const char* hook, F&& f) noexcept {
    try {
      f();
    } catch (...) {
      LogFailure(c, hook);
    }
  }
  void LogFailure(Component* c, const char* hook);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct RoutineSlot;
  struct PendingInvoke {
    Component* owner;
    std::shared_ptr<Liveness> life;
    std::string method;
    double due;
    double rate;  // < 0: once
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Object* target;
    std::shared_ptr<Liveness> life;
    bool isObject;
    double due;
  };

  void AddService(std::type_index t, std::unique_ptr<System> s);
  void RemoveService(std::type_index t);
  // A copy: a phase may create a service. A failing system is logged and the others go on.
  template <class F>
  void ForSystems(F&& f) {
    std::vector<System*> list = systemOrder_;
    const std::uint64_t removals = serviceRemovals_;
    for (System* s : list) {
      // One replaced (SetService) earlier in this phase is gone.
      if (serviceRemovals_ != removals &&
          std::find(systemOrder_.begin(), systemOrder_.end(), s) == systemOrder_.end())
        continue;
      try {
        f(*s);
      } catch (...) {
        LogSystemFailure();
      }
    }
  }
  void LogSystemFailure();

  // The components of type T on active objects, in object then component order: remembered
  // until the scene's make-up changes (objects made, shown, hidden or destroyed, components
  // attached or removed), since game code asks for the same types every frame.
  template <class T>
  const std::vector<void*>& ActiveOfType() const {
    const std::size_t slot = TypeSlot<T>();
    if (slot >= typeMemo_.size()) typeMemo_.resize(slot + 1);
    TypeMemo& memo = typeMemo_[slot];
    if (memo.version == makeUpVersion_) return memo.found;
    memo.found.clear();
    for (auto& o : objects_) {
      if (o->destroying_ || !o->activeInHierarchy_) continue;
      for (auto& c : o->components_)
        if (T* t = GameObject::As<T>(c.get()); t && !c->destroyQueued_) memo.found.push_back(t);
    }
    memo.version = makeUpVersion_;
    return memo.found;
  }
  struct TypeMemo {
    std::uint64_t version = 0;
    std::vector<void*> found;
  };
  void MakeUpChanged() { ++makeUpVersion_; }
  // A small number per type, so that services and found types are looked up by index, not
  // by hashing the type's name on every call.
  static std::size_t NextTypeSlot();
  template <class T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }
  System* RememberService(std::size_t slot, System* s) const {
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = s;
    return s;
  }

  void OnComponentAttached(Component* c);
  void RefreshActive(GameObject* obj, bool parentActive);
  void MakeLive(Component* c);
  void MakeNotLive(Component* c, bool stopRoutines);
  void ApplyActivation(GameObject* obj);
  void QueueStart(Component* c);

  void FinishSceneLoad();
  void AdvanceAsyncLoads();
  void RunStarts();
  void RunFixedSteps();
  template <class F>
  void ForHook(HookList& list, const char* hook, F&& f);
  // Keeps the hook lists in step with live_ and started_.
  void JoinHooks(Component* c);
  void LeaveHooks(Component* c);
  void ResumeRoutines(bool endOfFrame);
  bool ResumeOne(RoutineSlot& slot);
  bool RoutineAlive(std::uint64_t id) const;
  void StopSlot(RoutineSlot& slot);
  void CollectRoutines();
  void AfterSuspend(RoutineSlot& slot);
  void FireInvokes();
  void FireDelayedDestroys();
  void RunDestroys();
  void DestroyNow(GameObject* obj, std::unordered_set<Component*>& dead);
  void DestroyComponentNow(Component* c);
  void MarkDestroying(GameObject* obj);
  void UnloadScene();

  Engine* previous_;
  TimeInfo time_;
  double fixedAccumulator_ = 0;
  std::string_view phase_ = "idle";
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every attached component, in attach order
  std::uint64_t attachCount_ = 0;
  std::uint64_t makeUpVersion_ = 1;
  mutable std::vector<TypeMemo> typeMemo_;  // by TypeSlot
  HookList fixedUpdates_, updates_, lateUpdates_;
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> awakenQueue_;
  int buildDepth_ = 0;
  // With their liveness: an entry may already have gone with an ancestor queued before it.
  std::vector<std::pair<GameObject*, std::shared_ptr<Liveness>>> destroyQueue_;
  std::vector<std::pair<Component*, std::shared_ptr<Liveness>>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<PendingInvoke> invokes_;

  SceneRegistry scenes_;
  std::string activeScene_;
  std::string lastBuildError_;
  int activeSceneIndex_ = -1;
  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  std::shared_ptr<AsyncLoad> activatingLoad_;
  int sceneHandle_ = 1;

  std::unordered_map<std::type_index, std::unique_ptr<System>> services_;
  std::vector<std::type_index> serviceOrder_;  // creation order, for orderly teardown
  std::vector<System*> systemOrder_;           // phase order
  std::uint64_t serviceRemovals_ = 0;          // lets a phase notice a service replaced mid-way
  mutable std::vector<System*> serviceSlots_;  // by TypeSlot; emptied when services change

  bool appPaused_ = false;
  unsigned clockHolds_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

// Shorthands for game code: the current engine's functions.
inline GameObject* Instantiate(const Template& t, const Vec3& p, const Quat& r,
                               GameObject* parent = nullptr) {
  return Engine::Current().Instantiate(t, p, r, parent);
}
inline void Destroy(GameObject* o, double delay = 0) { Engine::Current().Destroy(o, delay); }
inline void Destroy(Component* c, double delay = 0) { Engine::Current().Destroy(c, delay); }

}  // namespace eng
