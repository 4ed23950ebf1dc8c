/*
 * Drives the frame and controls the lifetime of services, game objects and components. Frame
 * advances the clocks, then runs named phases in a fixed order. Objects made inside a BuildScope
 * wait until the outermost scope ends; activation then runs their hooks, and RunStarts admits new
 * components to the per-frame lists. Destroy and LoadScene only record a request: RunDestroys
 * frees objects late in the frame, on scene unload and at engine destruction, while
 * FinishSceneLoad switches scenes as a frame begins. Hooks can call back into all this, hence the
 * swapped queues and liveness checks.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine_internal.h"
#include "platform/core/log.h"

namespace eng {
namespace {

Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;

// Sets a phase name for the duration of a scope.
class PhaseScope {
 public:
  // Keeps a view of the name, not a copy, so the text must outlive the scope; the callers pass
  // literals. The old name comes back at the end, which lets scopes nest.
  PhaseScope(std::string_view& slot, std::string_view name) : slot_(slot), old_(slot) { slot_ = name; }
  ~PhaseScope() { slot_ = old_; }

 private:
  std::string_view& slot_;
  std::string_view old_;
};

}  // namespace

TimeInfo& Time() { return Engine::Current().time(); }

// Remembers the engine that was current, so that the destructor can hand the role back when
// engines are nested.
Engine::Engine() : previous_(g_current) {
  g_current = this;
  ResetStatics();
}

Engine::~Engine() {
  if (!shutDown_) Shutdown();
  // Objects go first (their OnDestroy may still reach services), then services, newest first.
  for (auto* root : Roots()) Destroy(root);
  // Destroy has only queued the roots; this runs their hooks and frees them while the services
  // still exist.
  RunDestroys();
  for (auto& slot : routines_)
    if (slot->handle) slot->handle.destroy();
  routines_.clear();
  systemOrder_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    serviceSlots_.clear();  // a service going may still look up the others
    services_.erase(*it);
  }
  serviceSlots_.clear();
  // Left alone if another engine has become current in the meantime.
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw MissingReference("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- services

std::size_t Engine::NextTypeSlot() {
  // One counter for the whole process, so a type's slot number means the same in every engine.
  static std::size_t next = 0;
  return next++;
}

// Cached slots are dropped because the map entry changes. The sort is stable, so systems of equal
// Order run as registered: adding Order 0 to a list of 0, 10 gives 0, 0, 10 with the new one
// second.
void Engine::AddService(std::type_index t, std::unique_ptr<System> s) {
  serviceSlots_.clear();
  System* raw = s.get();
  services_[t] = std::move(s);
  serviceOrder_.push_back(t);
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](System* a, System* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveService(std::type_index t) {
  auto it = services_.find(t);
  if (it == services_.end()) return;
  serviceSlots_.clear();
  // Taken before the erase below, which destroys the service; the order lists must lose their
  // entries first or they would keep a dangling pointer.
  System* raw = it->second.get();
  ++serviceRemovals_;
  systemOrder_.erase(std::remove(systemOrder_.begin(), systemOrder_.end(), raw), systemOrder_.end());
  serviceOrder_.erase(std::remove(serviceOrder_.begin(), serviceOrder_.end(), t), serviceOrder_.end());
  services_.erase(it);
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(double realDt) {
  if (realDt < 0) realDt = 0;
  time_.frameCount++;
  // Device time is recorded before the hold check, so it keeps moving while the clocks are held;
  // the other clocks then get a step of 0.
  time_.deviceDeltaTime = realDt;
  time_.deviceTime += realDt;
  if (clocksHeld()) realDt = 0;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap comes before the scale and leaves unscaled time alone. With a maximum of 0.1 and a
  // scale of 2, a frame of 0.5 s gives a deltaTime of 0.2 and an unscaled step of 0.5.
  double dt = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = dt;
  time_.time += dt;

  {
    // Loading before the start phase lets components of the new scene start in this same frame.
    // AdvanceAsyncLoads comes second, so a scene it requests is built in the next frame.
    PhaseScope p(phase_, "scene load");
    FinishSceneLoad();
    AdvanceAsyncLoads();
  }
  {
    PhaseScope p(phase_, "begin frame");
    ForSystems([](System& s) { s.BeginFrame(); });
  }
  {
    PhaseScope p(phase_, "start");
    RunStarts();
  }
  {
    PhaseScope p(phase_, "fixed update");
    RunFixedSteps();
  }
  {
    PhaseScope p(phase_, "update");
    ForHook(updates_, "OnUpdate", [](Component* c) { c->OnUpdate(); });
  }
  {
    PhaseScope p(phase_, "routines");
    ResumeRoutines(false);
    FireInvokes();
    // Objects that fall due here are queued in time for this frame's destroy phase.
    FireDelayedDestroys();
  }
  {
    PhaseScope p(phase_, "advance");
    ForSystems([this](System& s) { s.Advance(time_.deltaTime); });
  }
  {
    PhaseScope p(phase_, "late update");
    ForHook(lateUpdates_, "OnLateUpdate", [](Component* c) { c->OnLateUpdate(); });
  }
  {
    PhaseScope p(phase_, "render");
    ForSystems([](System& s) { s.Render(); });
  }
  {
    PhaseScope p(phase_, "end of frame");
    ResumeRoutines(true);
  }
  {
    PhaseScope p(phase_, "destroy");
    // Runs after rendering and the end-of-frame routines, so an object destroyed during the update
    // phases is still in memory for them.
    RunDestroys();
  }
  {
    PhaseScope p(phase_, "end frame");
    ForSystems([](System& s) { s.EndFrame(); });
  }
}

template <class F>
void Engine::ForHook(HookList& list, const char* hook, F&& f) {
  list.ForEach([&](Component* c) { SafeCall(c, hook, [&] { f(c); }); });
}

// The attach order is the key in each list, and LeaveHooks removes by that same key, so it must
// not change while the component is joined.
void Engine::JoinHooks(Component* c) {
  const unsigned hooks = c->FrameHooks();
  if (hooks & kFixedUpdateHook) fixedUpdates_.Add(c->attachOrder_, c);
  if (hooks & kUpdateHook) updates_.Add(c->attachOrder_, c);
  if (hooks & kLateUpdateHook) lateUpdates_.Add(c->attachOrder_, c);
}

std::size_t Engine::HookedCount(FrameHook hook) const {
  switch (hook) {
    case kFixedUpdateHook:
      return fixedUpdates_.size();
    case kUpdateHook:
      return updates_.size();
    case kLateUpdateHook:
      return lateUpdates_.size();
    default:
      // Adds up list entries, not components: one that overrides all three hooks counts three
      // times.
      return fixedUpdates_.size() + updates_.size() + lateUpdates_.size();
  }
}

// Also called for components that are live but not yet started, or that override just some hooks,
// so Remove has to accept a key that is not in the list.
void Engine::LeaveHooks(Component* c) {
  for (HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_}) list->Remove(c->attachOrder_);
}

void Engine::RunStarts() {
  std::vector<Component*> due;
  // Swapping the queue out means a component that becomes live during an OnStart waits for the
  // next frame, and the loop is not disturbed by new entries.
  due.swap(startQueue_);
  std::vector<std::shared_ptr<Liveness>> lives;
  lives.reserve(due.size());
  for (Component* c : due) lives.push_back(c->Life());
  for (std::size_t i = 0; i < due.size(); ++i) {
    Component* c = due[i];
    if (!lives[i]->alive) continue;
    // Cleared before the live check, so a component that was switched off while waiting can be
    // queued again by its next MakeLive.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    // Joining here, ahead of the fixed and update phases, gives the component its first OnUpdate
    // in the same frame as OnStart.
    JoinHooks(c);
    SafeCall(c, "OnStart", [c] { c->OnStart(); });
  }
}

// Time left over is carried to the next frame: with a step of 0.02 and 0.05 accumulated, two steps
// run and 0.01 remains. During the steps deltaTime holds the fixed step, so code that reads it
// works in both kinds of update; the frame's value is restored at the end.
void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  double frameDelta = time_.deltaTime;
  int steps = 0;
  // The epsilon lets a sum that rounding left just short of a full step still count as one.
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    ForHook(fixedUpdates_, "OnFixedUpdate", [](Component* c) { c->OnFixedUpdate(); });
    double fdt = time_.fixedDeltaTime;
    ForSystems([fdt](System& s) { s.FixedStep(fdt); });
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // don't spiral after a hitch
  time_.deltaTime = frameDelta;
}

// A missing component or owner shows as a question mark, so the report can be written for a
// component that is not attached.
void Engine::LogFailure(Component* c, const char* hook) {
  std::string where = c ? std::string(c->TypeName()) : std::string("?");
  std::string path = (c && c->gameObject()) ? c->gameObject()->Path() : std::string("?");
  Log::Error("Exception in " + where + "." + hook + " on '" + path + "': " + CurrentExceptionText());
}

void Engine::LogSystemFailure() {
  Log::Error("Exception in " + std::string(phase_) + " of a system: " + CurrentExceptionText());
}

// ---------------------------------------------------------------- objects and lifecycle

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  // Stamps the object with the scene being built or running; FinishSceneLoad raises the number for
  // each new scene.
  raw->sceneHandle_ = sceneHandle_;
  objects_.push_back(std::move(obj));
  MakeUpChanged();
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->transform_.children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    raw->destroying_ = parent->destroying_;  // it goes with its parent
  }
  // While a scope is open the object stays unawakened, which makes OnComponentAttached and
  // ApplyActivation return early. No hook sees a half-built tree.
  if (building()) {
    raw->awakened_ = false;
    awakenQueue_.push_back(raw);
  } else {
    raw->awakened_ = true;
  }
  return raw;
}

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
  // Only the outermost scope activates, so nested Instantiate calls finish together with the tree
  // around them.
  if (--engine_.buildDepth_ > 0) return;
  std::vector<GameObject*> built;
  // Swapped out first because the hooks below may create objects and open scopes of their own.
  built.swap(engine_.awakenQueue_);
  std::vector<std::shared_ptr<Liveness>> lives;
  for (GameObject* o : built) {
    // The whole batch is marked before any hook runs, so an early OnCreate that switches on
    // another object of the batch takes effect at once.
    o->awakened_ = true;
    lives.push_back(o->Life());
  }
  for (std::size_t i = 0; i < built.size(); ++i)
    if (lives[i]->alive) engine_.ApplyActivation(built[i]);
}

// The parent is set inside the scope, so OnCreate and OnEnable already find the object in its
// final place in the hierarchy. A template may return null, which is passed on.
GameObject* Engine::Instantiate(const Template& t, GameObject* parent) {
  GameObject* root = nullptr;
  {
    BuildScope scope(*this);
    root = t(*this);
    if (root && parent) root->transform().SetParent(&parent->transform(), false);
  }
  return root;
}

GameObject* Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
  GameObject* root = nullptr;
  {
    BuildScope scope(*this);
    root = t(*this);
    if (root) {
      if (parent) root->transform().SetParent(&parent->transform(), false);
      // Set after the parent and still inside the scope, so that the first hooks see the requested
      // pose.
      root->transform().SetPosition(position);
      root->transform().SetRotation(rotation);
    }
  }
  return root;
}

void Engine::OnComponentAttached(Component* c) {
  // Rises with each attachment and is not reused, which gives every component a distinct place in
  // the hook order.
  c->attachOrder_ = ++attachCount_;
  MakeUpChanged();
  components_.push_back(c);
  GameObject* o = c->owner_;
  // Under construction or inactive: the component is registered only, and ApplyActivation wakes it
  // later.
  if (!o->awakened_ || !o->activeInHierarchy_) return;
  c->awake_ = true;
  SafeCall(c, "OnCreate", [c] { c->OnCreate(); });
  // OnCreate may have disabled the component, deactivated its object or destroyed it, so
  // everything is checked again.
  if (c->enabled_ && o->activeInHierarchy_ && c->Alive()) MakeLive(c);
}

void Engine::ApplyActivation(GameObject* obj) {
  if (!obj->awakened_) return;
  // Goes by index and rereads the size because a hook may add components and move the vector. The
  // active check is repeated for the same reason: a hook can switch the object off halfway.
  // Components already live are skipped by MakeLive.
  for (std::size_t i = 0; i < obj->components_.size(); ++i) {
    if (!obj->activeInHierarchy_) return;
    Component* c = obj->components_[i].get();
    if (c->destroyQueued_) continue;
    if (!c->awake_) {
      c->awake_ = true;
      SafeCall(c, "OnCreate", [c] { c->OnCreate(); });
    }
    if (c->enabled_ && obj->activeInHierarchy_) MakeLive(c);
  }
}

void Engine::MakeLive(Component* c) {
  if (c->live_) return;
  // Set before OnEnable, so a nested call returns at once. A component that has started before
  // rejoins the hook lists here; a new one is queued and joins in RunStarts.
  c->live_ = true;
  if (c->started_) JoinHooks(c);
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
  if (!c->started_) QueueStart(c);
}

void Engine::MakeNotLive(Component* c, bool stopRoutines) {
  if (c->live_) {
    c->live_ = false;
    LeaveHooks(c);
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
  }
  // Outside the live check on purpose: a disabled component can still have routines running, and
  // deactivation or destruction must stop those too.
  if (stopRoutines) StopAllRoutines(c);
}

void Engine::QueueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Engine::RefreshActive(GameObject* obj, bool parentActive) {
  bool now = parentActive && obj->activeSelf_;
  // With no change here nothing below can change either, so the subtree is skipped. A child with
  // its own flag off stays inactive when its parent is switched on.
  if (now == obj->activeInHierarchy_) return;
  obj->activeInHierarchy_ = now;
  MakeUpChanged();
  if (now) {
    ApplyActivation(obj);
  } else {
    for (std::size_t i = 0; i < obj->components_.size(); ++i) MakeNotLive(obj->components_[i].get(), true);
  }
  // Works on a copy, as hooks may add or move children. The object's current state is passed down
  // rather than the earlier result, because a hook may have switched it again.
  auto children = obj->transform_.children_;
  for (GameObject* child : children) RefreshActive(child, obj->activeInHierarchy_);
}

// A delayed destroy runs on game time, so a time scale of 0 holds it back, and the object is not
// marked until it is due. An immediate one is marked now, which hides it from the finds, and freed
// by RunDestroys.
void Engine::Destroy(GameObject* obj, double delay) {
  if (!obj || !obj->Alive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({obj, obj->Life(), true, time_.time + delay});
    return;
  }
  if (obj->destroying_) return;
  MarkDestroying(obj);
  destroyQueue_.emplace_back(obj, obj->Life());
}

void Engine::Destroy(Component* c, double delay) {
  if (!c || !c->Alive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({c, c->Life(), false, time_.time + delay});
    return;
  }
  if (c->destroyQueued_) return;
  // It goes with its object; queued on its own it would outlive the object's storage.
  if (c->owner_ && c->owner_->destroying_) return;
  // Hides the component from FindComponentByTypeName; OnDisable and OnDestroy wait for
  // RunDestroys.
  c->destroyQueued_ = true;
  MakeUpChanged();
  componentDestroyQueue_.emplace_back(c, c->Life());
}

// Marks the whole subtree although only its top is queued. A later Destroy on a descendant then
// returns early, since DestroyNow takes the children along.
void Engine::MarkDestroying(GameObject* obj) {
  obj->destroying_ = true;
  MakeUpChanged();
  for (GameObject* c : obj->transform_.children_) MarkDestroying(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The flag goes on the root because UnloadScene looks at roots only; the whole tree around the
  // object survives.
  Transform* root = obj->transform().root();
  root->gameObject()->survivor_ = true;
}

void Engine::FireDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  // Moves the due entries to the tail and keeps both groups in order. At time 3, due times 5, 1,
  // 9, 2 become 5, 9, 1, 2, and the last two are taken out.
  auto it =
      std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                            [this](const DelayedDestroy& d) { return d.due > time_.time + kTimeEpsilon; });
  due.assign(it, delayedDestroys_.end());
  delayedDestroys_.erase(it, delayedDestroys_.end());
  for (auto& d : due) {
    // The target may have been freed since, so its liveness is read before the pointer is used.
    if (!d.life->alive) continue;
    if (d.isObject)
      Destroy(static_cast<GameObject*>(d.target));
    else
      Destroy(static_cast<Component*>(d.target));
  }
}

// Repeats until both queues are empty, because OnDisable and OnDestroy can queue more. The set
// collects the addresses of freed components, which are compared but not dereferenced in the
// clean-up after the loop.
void Engine::RunDestroys() {
  std::unordered_set<Component*> dead;
  bool any = false;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    any = true;
    if (!componentDestroyQueue_.empty()) {
      auto [c, life] = componentDestroyQueue_.front();
      componentDestroyQueue_.erase(componentDestroyQueue_.begin());
      if (!life->alive) continue;
      GameObject* o = c->owner_;
      if (o->destroying_) continue;  // goes with its object
      dead.insert(c);
      // Must come before the erase below, which frees the component.
      DestroyComponentNow(c);
      MakeUpChanged();
      auto& list = o->components_;
      // An init-capture: clang before 16 cannot capture a structured binding by name.
      list.erase(std::remove_if(list.begin(), list.end(), [gone = c](auto& p) { return p.get() == gone; }),
                 list.end());
      continue;
    }
    auto [obj, life] = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    if (!life->alive) continue;
    DestroyNow(obj, dead);
  }
  if (!any) return;
  components_.erase(
      std::remove_if(components_.begin(), components_.end(), [&](Component* c) { return dead.count(c) > 0; }),
      components_.end());
  startQueue_.erase(
      std::remove_if(startQueue_.begin(), startQueue_.end(), [&](Component* c) { return dead.count(c) > 0; }),
      startQueue_.end());
  CollectRoutines();
}

// OnDisable comes before OnDestroy, and a component that was never awake gets neither. It is
// marked dead last, so it still counts as alive inside its own hooks.
void Engine::DestroyComponentNow(Component* c) {
  MakeNotLive(c, true);
  if (c->awake_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->MarkDead();
}

void Engine::DestroyNow(GameObject* obj, std::unordered_set<Component*>& dead) {
  // Children first, then the components. A hook may add components or children to this
  // object on its way out; those go too instead of outliving it.
  std::size_t done = 0;
  for (;;) {
    if (!obj->transform_.children_.empty()) {
      // The recursive call unlinks the child from this list, so the front is a different one on
      // each turn.
      DestroyNow(obj->transform_.children_.front(), dead);
    } else if (done < obj->components_.size()) {
      Component* c = obj->components_[done++].get();
      dead.insert(c);
      DestroyComponentNow(c);
    } else {
      break;
    }
  }
  obj->MarkDead();
  if (GameObject* p = obj->transform_.parent_) {
    auto& sib = p->transform_.children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
  }
  auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
  // Releases the object, so the parent link and the dead mark had to be dealt with above.
  if (it != objects_.end()) objects_.erase(it);
  MakeUpChanged();
}

// ---------------------------------------------------------------- finding

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  // The first pass collects the survivors, the second the rest, each in creation order. The result
  // is a snapshot, so callers may destroy roots while walking it.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& o : objects_)
      if (!o->transform_.parent_ && !o->destroying_ && o->survivor_ == (pass == 0)) out.push_back(o.get());
  return out;
}

// A slash selects the path search. FindPath accepts inactive objects, so the check is made here;
// an inactive match gives null without trying another.
GameObject* Engine::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    GameObject* o = FindPath(name);
    return (o && o->activeInHierarchy_) ? o : nullptr;
  }
  for (auto& o : objects_)
    if (!o->destroying_ && o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindPath(std::string_view path) const {
  // For "A/B/C" the head is "A" and the rest "B/C". Roots may share a name, so the search goes on
  // to the next one when the rest is not found.
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->name != head) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// Includes inactive objects, unlike Find.
std::vector<GameObject*> Engine::FindAllNamed(std::string_view name) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroying_ && o->name == name) out.push_back(o.get());
  return out;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroying_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

// Unless inactive ones are included, both the object must be active in the hierarchy and the
// component enabled.
Component* Engine::FindComponentByTypeName(std::string_view typeName, bool includeInactive) const {
  for (auto& o : objects_) {
    if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    for (auto& c : o->components_)
      if (!c->destroyQueued_ && typeName == c->TypeName() && (includeInactive || c->enabled_)) return c.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(const std::string& name) {
  // Checked before anything is stored, so a wrong name leaves an earlier request in place. A valid
  // one replaces it, and the switch waits for the next FinishSceneLoad.
  if (!scenes_.Find(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
  pendingScene_ = name;
}

void Engine::LoadScene(int buildIndex) {
  const SceneInfo* s = scenes_.At(buildIndex);
  if (!s) throw IndexOutOfRange("no scene at build index " + std::to_string(buildIndex));
  pendingScene_ = s->name;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (!scenes_.Find(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
  auto op = std::make_shared<AsyncLoad>();
  op->scene = name;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::AdvanceAsyncLoads() {
  for (auto& op : asyncLoads_) {
    if (op->isDone) continue;
    if (activatingLoad_ == op) continue;
    // Progress is a fixed ramp, not a measure of work: from 0 it reaches 0.9 on the third call and
    // stays there until activation is allowed. FinishSceneLoad sets the final 1. One load
    // activates at a time.
    op->progress = std::min(0.9f, op->progress + 0.3f);
    if (op->progress >= 0.9f && op->allowSceneActivation && !activatingLoad_) {
      activatingLoad_ = op;
      pendingScene_ = op->scene;
    }
  }
  asyncLoads_.erase(
      std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->isDone; }),
      asyncLoads_.end());
}

void Engine::UnloadScene() {
  ForSystems([](System& s) { s.SceneUnloading(); });
  // A destroyed hook may spawn objects (an effect, a drop); they belong to the old scene and
  // go with it. Bounded, in case hooks keep spawning.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    for (GameObject* root : Roots())
      if (!root->survivor_) {
        Destroy(root);
        any = true;
      }
    // The first pass runs even with no roots left to destroy, to flush objects that were already
    // queued and that Roots therefore leaves out.
    if (!any && pass > 0) break;
    RunDestroys();
  }
}

void Engine::FinishSceneLoad() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  // Emptied before the unload and build, so a scene requested by their hooks is kept for the next
  // frame.
  pendingScene_.clear();
  const SceneInfo* info = scenes_.Find(name);
  if (!info) return;
  UnloadScene();
  activeScene_ = info->name;
  activeSceneIndex_ = info->buildIndex;
  // Raised after the unload, so objects spawned by dying ones still carry the old scene's number.
  ++sceneHandle_;
  {
    BuildScope scope(*this);
    lastBuildError_.clear();
    // Caught inside the scope: what was built before the failure stays and is activated when the
    // scope ends.
    try {
      info->build(*this);
    } catch (...) {
      lastBuildError_ = CurrentExceptionText();
      Log::Error("Building scene '" + name + "' failed: " + lastBuildError_);
    }
  }
  if (activatingLoad_) {
    if (activatingLoad_->scene == name) {
      activatingLoad_->progress = 1;
      activatingLoad_->isDone = true;
    }
    // Otherwise a direct load took its place; the async one activates again after it
    // instead of blocking every later async load.
    activatingLoad_.reset();
  }
}

// ---------------------------------------------------------------- app

void Engine::SetAppPaused(bool paused) {
  if (appPaused_ == paused) return;
  appPaused_ = paused;
  // Held or released before the hooks run, so they see the clocks in the new state.
  HoldClocks(ClockHold::Background, paused);
  // The count is fixed up front: components attached by a hook are not told of this change, and
  // the index stays valid if the vector grows.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_) SafeCall(c, "OnAppPause", [&] { c->OnAppPause(paused); });
  }
  ForSystems([paused](System& s) { s.AppPauseChanged(paused); });
}

// Each reason has its own bit, so releasing one leaves the holds of the others in place.
void Engine::HoldClocks(ClockHold why, bool held) {
  if (held)
    clockHolds_ |= unsigned(why);
  else
    clockHolds_ &= ~unsigned(why);
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the systems are called, so a nested call returns at once; the destructor calls this
  // only if nobody has yet.
  shutDown_ = true;
  ForSystems([](System& s) { s.Shutdown(); });
}

}  // namespace eng
