#pragma once
// Inside the physics module only: the Bullet objects behind colliders and rigid bodies.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToEng(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToEng(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups. Layers are not groups: they are checked in the filters, so all 32 of them
// stay available to game code.
enum PhysicsGroup : int {
  kStaticGroup = 1,   // colliders that move only with their transforms
  kProxyGroup = 2,    // colliders carried by a dynamic body (seen by queries and triggers)
  kBodyGroup = 4,     // the dynamic bodies themselves (seen only by the solver)
  kTriggerGroup = 8,  // trigger colliders
};
// User index of Bullet objects: which entry the user pointer is.
enum PhysicsObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// One link of the chain from a transform up to its root, as last seen.
struct TransformLink {
  const Transform* t;
  Vec3 p;
  Quat r;
  Vec3 s;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  bool character = false;  // a CharacterController: never part of a dynamic body
  std::unique_ptr<btCollisionObject> co;
  std::unique_ptr<btCollisionShape> shape;  // what the object (and a body's compound) uses
  std::unique_ptr<btCollisionShape> inner;  // a mesh that `shape` scales
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<float> heights;
  int terrainWidth = 0, terrainLength = 0;  // samples of `heights` along x and z
  float terrainCell = 1;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  ShapeDesc desc;
  Vec3 builtScale{0, 0, 0};
  Vec3 terrainOffset{0, 0, 0};  // heightfield centre from the object's position
  bool built = false;           // shape built for desc/builtScale (valid or not)
  bool valid = false;           // the shape could be built
  bool convex = false;          // may go into a dynamic body's compound
  int group = 0;
  int layer = 0;
  bool inWorld = false;
  BodyEntry* body = nullptr;  // dynamic body carrying it
  std::vector<TransformLink> chain;
  Vec3 objPos{0, 0, 0};
  Quat objRot{1, 0, 0, 0};
  Vec3 objScale{1, 1, 1};
  Vec3 pos{0, 0, 0};  // pose of the Bullet object
  Quat rot{1, 0, 0, 0};
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;
  btTransform principal = btTransform::getIdentity();
  btVector3 unitInertia{1, 1, 1};
  std::vector<ColliderEntry*> children;
  std::vector<std::pair<Vec3, Quat>> childLocal;  // pose in the object's frame
  std::vector<TransformLink> chain;
  bool dirty = true;
  bool kinematic = false;
  float mass = 0;
};

struct TriggerPair {
  Collider* trigger;
  std::shared_ptr<Liveness> triggerLife;
  Collider* other;
  std::shared_ptr<Liveness> otherLife;
  bool entered = false;
};

// What a query may see.
struct QueryFilter {
  int mask = kDefaultRaycastLayers;
  bool triggers = false;
  const GameObject* exclude = nullptr;  // this object and everything below it
  bool Accept(const btCollisionObject* o) const;
  // The same for the object behind a broadphase entry (Bullet's needsCollision hooks).
  bool Accept(const btBroadphaseProxy* p) const {
    return Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
};

struct PairFilter : btOverlapFilterCallback {
  PhysicsWorld::Impl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct SweepHit {
  bool hit = false;
  float distance = 0;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  const btCollisionObject* object = nullptr;
};

struct PhysicsWorld::Impl {
  Impl(Engine& e, PhysicsWorld& w);
  ~Impl();

  Engine& engine;
  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  bool structureDirty = true;
  std::array<unsigned, 32> layerMatrix;  // bit b of [a]: layers a and b collide
  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> pairs;
  long steps = 0;
  // Where the last automatic sync happened.
  long syncFrame = -1;
  long syncStep = -1;
  std::string_view syncPhase;

  // ---- keeping up with the scene
  void Sync();
  void SyncIfStale();
  void RebuildStructure();
  void SyncCollider(ColliderEntry& e);
  void SyncBody(BodyEntry& b);
  void BuildShape(ColliderEntry& e, const ShapeDesc& d);
  void BuildBody(BodyEntry& b);
  void DropBody(BodyEntry& b);
  void PlaceCollider(ColliderEntry& e);
  void AddToWorld(ColliderEntry& e, int group);
  void RemoveFromWorld(ColliderEntry& e);
  void ApplyPending(BodyEntry& b, float dt);
  void WriteBack();
  void UpdateTriggers();
  void Deliver(const TriggerPair& p, bool enter);
  void SendTo(Collider* self, const std::shared_ptr<Liveness>& selfLife, Collider* other,
              const std::shared_ptr<Liveness>& otherLife, bool enter);
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  Vec3 ColliderPosition(const ColliderEntry& e, const Vec3& objPos, const Quat& objRot,
                        const Vec3& objScale) const;

  // ---- queries
  void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
  SweepHit Sweep(const btConvexShape& shape, const Quat& rotation, const Vec3& from, const Vec3& dir,
                 float length, const QueryFilter& f, bool opposingOnly, bool reportStartOverlap);
  std::vector<ColliderEntry*> Overlap(btCollisionShape& shape, const Vec3& pos, const Quat& rot,
                                      const QueryFilter& f);
  void FillHit(RaycastHit& hit, const btCollisionObject* o, const Vec3& point, const Vec3& normal,
               float distance) const;
};

int LayerOf(const GameObject* o);
bool IsUnder(const GameObject* o, const GameObject* ancestor);
// Compares a transform's chain with the cached one and refreshes it. Returns whether anything
// changed; `reparented` is set when the hierarchy itself did.
bool ChainChanged(const Transform& start, std::vector<TransformLink>& cache, bool& reparented);

inline ColliderEntry* ColliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderObject ? static_cast<ColliderEntry*>(o->getUserPointer())
                                                   : nullptr;
}
inline BodyEntry* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyObject ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}

}  // namespace eng
