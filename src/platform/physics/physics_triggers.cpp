// Trigger pairs: which volumes overlap after a step, and the enter/exit messages they send.
#include "physics_internal.h"

namespace eng {

void PhysicsWorld::Impl::UpdateTriggers() {
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<ColliderEntry*, ColliderEntry*>> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    ColliderEntry* a = ColliderOf(m->getBody0());
    ColliderEntry* b = ColliderOf(m->getBody1());
    if (!a || !b) continue;
    bool ta = a->group == kTriggerGroup, tb = b->group == kTriggerGroup;
    if (ta == tb) continue;
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0;
    // Kept points are only refreshed along their old normal, so a collider walking right
    // through a volume would keep a stale deep point until the bounds part. Nothing solves
    // trigger contacts: start each step from fresh ones.
    m->clearManifold();
    if (!touching) continue;
    ColliderEntry* trig = ta ? a : b;
    ColliderEntry* other = ta ? b : a;
    now[{trig->collider->InstanceId(), other->collider->InstanceId()}] = {trig, other};
  }
  std::vector<TriggerPair> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.entered) exits.push_back(it->second);
    it = pairs.erase(it);
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> enters;
  for (auto& [key, ents] : now) {
    if (pairs.count(key)) continue;
    Collider* t = ents.first->collider;
    Collider* o = ents.second->collider;
    pairs[key] = TriggerPair{t, t->Life(), o, o->Life(), false};
    enters.push_back(key);
  }
  for (auto& p : exits) Deliver(p, false);
  for (auto& key : enters) {
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;  // gone while earlier events ran
    it->second.entered = true;
    TriggerPair p = it->second;
    Deliver(p, true);
  }
}

void PhysicsWorld::Impl::Deliver(const TriggerPair& p, bool enter) {
  SendTo(p.trigger, p.triggerLife, p.other, p.otherLife, enter);
  SendTo(p.other, p.otherLife, p.trigger, p.triggerLife, enter);
}

void PhysicsWorld::Impl::SendTo(Collider* self, const std::shared_ptr<Liveness>& selfLife, Collider* other,
                                const std::shared_ptr<Liveness>& otherLife, bool enter) {
  if (!selfLife->alive || !otherLife->alive) return;
  GameObject* o = self->gameObject();
  // Objects on their way out hear nothing (a scene unloading, a destroyed creature).
  if (!o || o->destroying() || !o->activeInHierarchy()) return;
  // An earlier event of this step may have switched the other one off: it no longer enters.
  if (enter && (!other->gameObject()->activeInHierarchy() || !other->enabled())) return;
  std::vector<std::pair<Component*, std::shared_ptr<Liveness>>> targets;
  for (auto& c : o->components()) targets.push_back({c.get(), c->Life()});
  for (auto& [target, life] : targets) {
    Component* c = target;  // a plain variable: clang 14 cannot capture a structured binding
    if (!life->alive || !c->isActiveAndEnabled()) continue;
    if (!otherLife->alive) return;
    if (enter)
      engine.SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    else
      engine.SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
  }
}

}  // namespace eng
