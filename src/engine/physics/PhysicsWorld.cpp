#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

namespace fc {

namespace {

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Does any triangle of a concave shape come within radius of a local point?
struct SphereTriangleProbe : btTriangleCallback {
  btVector3 center;
  float radiusSq = 0;
  bool hit = false;
  void processTriangle(btVector3* tri, int, int) override {
    if (hit) return;
    if ((ClosestOnTriangle(center, tri[0], tri[1], tri[2]) - center).length2() <= radiusSq) hit = true;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Body storage
// ---------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  struct Body {
    std::uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool inWorld = false;
    PhysicsBodyDesc desc;
    glm::vec3 angularFactor{1.0f};
    glm::vec3 linearFactor{1.0f};
    btVector3 shapeOffset{0, 0, 0};  // object origin -> Bullet body origin, in body space
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btRigidBody> rigid;
    std::size_t layerSlot = 0;  // index in inLayer[desc.layer] while in the world
  };

  // Pair filter over our rules (see the header). Replaces Bullet's group/mask test.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      // Layers first, from the proxies themselves: most pairs end here without
      // touching the bodies (the broadphase asks again every step for every
      // moving body that overlaps anything).
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
      const Body* a = static_cast<const Body*>(o0->getUserPointer());
      const Body* b = static_cast<const Body*>(o1->getUserPointer());
      if (!a || !b) return false;
      return Impl::Meets(*a, *b);
    }
  };

  static bool Meets(const Body& a, const Body& b) {
    const PhysicsBodyDesc& da = a.desc;
    const PhysicsBodyDesc& db = b.desc;
    if (!(da.mask & (1u << db.layer)) || !(db.mask & (1u << da.layer))) return false;
    if (da.owner != 0 && da.owner == db.owner) return false;
    if (da.isTrigger || db.isTrigger) return da.motion != BodyMotion::Static || db.motion != BodyMotion::Static;
    return da.motion == BodyMotion::Dynamic || db.motion == BodyMotion::Dynamic;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  std::vector<std::unique_ptr<Body>> bodies;  // stable addresses: Bullet keeps pointers to them
  std::vector<std::uint32_t> freeList;
  std::size_t liveCount = 0;
  btVector3 gravity;
  std::vector<const btCollisionObject*> gathered;  // scratch of OverlapSphere
  // The bodies in the world, by layer. A query on layers that hold only a few
  // bodies (enemies looking for the one player) tests those bodies directly:
  // the broadphase would walk every body in the sphere, on any layer, and a
  // crowd of enemies each looking around would cost the square of its size.
  std::vector<Body*> inLayer[32];

  Body* Find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    Body* b = bodies[id.index].get();
    return (b->alive && b->generation == id.generation) ? b : nullptr;
  }
  const Body* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }
  Body& Get(BodyId id) {
    Body* b = Find(id);
    if (!b) throw std::logic_error("PhysicsWorld: stale or empty body id " + std::to_string(id.index));
    return *b;
  }
  const Body& Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }
  BodyId IdOf(const btCollisionObject* o) const {
    const Body* b = static_cast<const Body*>(o->getUserPointer());
    return BodyId{static_cast<std::uint32_t>(o->getUserIndex()), b->generation};
  }

  void BuildShape(Body& b) {
    const PhysicsShape& s = b.desc.shape;
    b.meshInterface.reset();
    b.shapeOffset = ToBt(s.center);
    switch (s.kind) {
      case PhysicsShapeKind::Sphere: b.shape = std::make_unique<btSphereShape>(s.radius); break;
      case PhysicsShapeKind::Capsule:
        b.shape = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
        break;
      case PhysicsShapeKind::Box: b.shape = std::make_unique<btBoxShape>(ToBt(s.halfExtents)); break;
      case PhysicsShapeKind::Heightfield: {
        const HeightfieldData& h = *s.heightfield;
        if (h.columns < 2 || h.rows < 2 || h.heights.size() != std::size_t(h.columns) * std::size_t(h.rows))
          throw std::invalid_argument(
              "PhysicsWorld: a heightfield needs at least 2x2 samples and columns*rows heights");
        float lo = h.MinHeight(), hi = h.MaxHeight();
        auto shape = std::make_unique<btHeightfieldTerrainShape>(h.columns, h.rows, h.heights.data(), lo, hi, 1, false);
        shape->setLocalScaling(btVector3(h.cellSize, 1.0f, h.cellSize));
        // Bullet centres the grid on its bounds; our origin is the grid's corner at height 0.
        b.shapeOffset =
            btVector3(0.5f * (h.columns - 1) * h.cellSize, 0.5f * (lo + hi), 0.5f * (h.rows - 1) * h.cellSize);
        b.shape = std::move(shape);
        break;
      }
      case PhysicsShapeKind::Mesh: {
        const TriangleMeshData& m = *s.mesh;
        if (m.indices.empty() || m.indices.size() % 3 != 0 || m.vertices.empty())
          throw std::invalid_argument("PhysicsWorld: a triangle mesh needs vertices and three indices per triangle");
        for (std::uint32_t i : m.indices)
          if (i >= m.vertices.size())
            throw std::invalid_argument("PhysicsWorld: a triangle mesh index is out of range");
        btIndexedMesh part;
        part.m_numTriangles = int(m.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = int(m.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        b.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
        b.meshInterface->addIndexedMesh(part, PHY_INTEGER);
        b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshInterface.get(), true);
        break;
      }
    }
  }

  // (Re)configures the Bullet body for the desc's motion, mass and trigger flag.
  void ApplyMotion(Body& b) {
    btRigidBody& r = *b.rigid;
    const PhysicsBodyDesc& d = b.desc;
    if (d.shape.IsGround() && d.motion != BodyMotion::Static)
      throw std::invalid_argument("PhysicsWorld: terrain and mesh ground can only be static");
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (d.motion == BodyMotion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (d.motion == BodyMotion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);
    if (d.motion == BodyMotion::Dynamic) {
      float mass = std::max(d.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      b.shape->calculateLocalInertia(mass, inertia);
      r.setMassProps(mass, inertia);
      r.setAngularFactor(ToBt(b.angularFactor));
      r.setLinearFactor(ToBt(b.linearFactor));
      r.forceActivationState(ACTIVE_TAG);
    } else {
      r.setMassProps(0.0f, btVector3(0, 0, 0));
      r.setLinearVelocity(btVector3(0, 0, 0));
      r.setAngularVelocity(btVector3(0, 0, 0));
      // Kinematic bodies never sleep: they are moved by hand every step.
      r.forceActivationState(d.motion == BodyMotion::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    r.updateInertiaTensor();
    if (d.motion == BodyMotion::Dynamic && !d.useGravity) r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    else r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  }

  void ApplyGravity(Body& b) {
    bool on = b.desc.motion == BodyMotion::Dynamic && b.desc.useGravity;
    b.rigid->setGravity(on ? gravity : btVector3(0, 0, 0));
  }

  void AddToWorld(Body& b) {
    if (b.inWorld || !b.enabled) return;
    // The proxy carries the layer bit as its group and the layer mask as its
    // mask, for PairFilter and the queries.
    world.addRigidBody(b.rigid.get(), int(1u << b.desc.layer), int(b.desc.mask));
    ApplyGravity(b);
    b.inWorld = true;
    auto& list = inLayer[b.desc.layer];
    b.layerSlot = list.size();
    list.push_back(&b);
  }

  void RemoveFromWorld(Body& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
    auto& list = inLayer[b.desc.layer];
    list[b.layerSlot] = list.back();
    list[b.layerSlot]->layerSlot = b.layerSlot;
    list.pop_back();
  }

  // Below this many bodies on a query's layers, the query tests them directly.
  static constexpr std::size_t kDirectQueryBodies = 64;

  // The bodies on the layers of mask whose bounds meet the box [lo, hi], as the
  // broadphase would find them; appended to found.
  void GatherBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask, bool triggers,
                 std::vector<const btCollisionObject*>& found);

  // Changes that Bullet only reads when a body enters the world.
  template <class F>
  void Reinsert(Body& b, F&& change) {
    bool was = b.inWorld;
    RemoveFromWorld(b);
    change();
    if (was) AddToWorld(b);
  }

  btTransform ObjectToBody(const Body& b, glm::vec3 pos, glm::quat rot) const {
    btQuaternion q = ToBt(rot);
    btTransform t(q, ToBt(pos));
    t.setOrigin(t(b.shapeOffset));
    return t;
  }
};

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : impl_(std::make_unique<Impl>()) {
  impl_->gravity = ToBt(gravity);
  impl_->world.setGravity(impl_->gravity);
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Static bodies keep their bounds until they are moved by hand.
  impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies)
    if (b->alive) impl_->RemoveFromWorld(*b);
}

PhysicsWorld::BodyId PhysicsWorld::CreateBody(const PhysicsBodyDesc& desc) {
  if (desc.layer < 0 || desc.layer > 31) throw std::invalid_argument("PhysicsWorld: layer must be 0..31");
  Impl& m = *impl_;
  std::uint32_t index;
  if (!m.freeList.empty()) {
    index = m.freeList.back();
    m.freeList.pop_back();
  } else {
    index = std::uint32_t(m.bodies.size());
    m.bodies.push_back(std::make_unique<Impl::Body>());
  }
  Impl::Body& b = *m.bodies[index];
  b.desc = desc;
  b.enabled = true;
  b.angularFactor = b.linearFactor = glm::vec3(1.0f);
  try {
    m.BuildShape(b);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.get());
    info.m_startWorldTransform = m.ObjectToBody(b, desc.position, desc.rotation);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(int(index));
    m.ApplyMotion(b);
  } catch (...) {
    b.rigid.reset();
    b.shape.reset();
    b.meshInterface.reset();
    m.freeList.push_back(index);
    throw;
  }
  b.alive = true;
  ++m.liveCount;
  m.AddToWorld(b);
  return BodyId{index, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& m = *impl_;
  Impl::Body* b = m.Find(id);
  if (!b) return;
  m.RemoveFromWorld(*b);
  b->rigid.reset();
  b->shape.reset();
  b->meshInterface.reset();
  b->desc = PhysicsBodyDesc{};
  b->alive = false;
  if (++b->generation == 0) b->generation = 1;
  m.freeList.push_back(id.index);
  --m.liveCount;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->liveCount; }

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Impl::Body& b = impl_->Get(id);
  if (b.enabled == enabled) return;
  b.enabled = enabled;
  if (enabled) {
    impl_->AddToWorld(b);
    b.rigid->activate(true);
  } else {
    impl_->RemoveFromWorld(b);
  }
}

bool PhysicsWorld::IsEnabled(BodyId id) const { return impl_->Get(id).enabled; }

void PhysicsWorld::SetShape(BodyId id, const PhysicsShape& shape) {
  Impl& m = *impl_;
  Impl::Body& b = m.Get(id);
  if (b.desc.shape == shape) return;
  btTransform t = b.rigid->getWorldTransform();
  glm::quat rot = ToGlm(t.getRotation());
  glm::vec3 pos = ToGlm(t.getOrigin() - t.getBasis() * b.shapeOffset);
  m.Reinsert(b, [&] {
    PhysicsShape old = b.desc.shape;
    b.desc.shape = shape;
    try {
      m.BuildShape(b);
    } catch (...) {
      b.desc.shape = old;
      m.BuildShape(b);
      b.rigid->setCollisionShape(b.shape.get());
      throw;
    }
    b.rigid->setCollisionShape(b.shape.get());
    b.rigid->setWorldTransform(m.ObjectToBody(b, pos, rot));
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    m.ApplyMotion(b);
  });
}

const PhysicsShape& PhysicsWorld::Shape(BodyId id) const { return impl_->Get(id).desc.shape; }

void PhysicsWorld::SetMotion(BodyId id, BodyMotion motion) {
  Impl& m = *impl_;
  Impl::Body& b = m.Get(id);
  if (b.desc.motion == motion) return;
  if (b.desc.shape.IsGround() && motion != BodyMotion::Static)
    throw std::invalid_argument("PhysicsWorld: terrain and mesh ground can only be static");
  m.Reinsert(b, [&] {
    b.desc.motion = motion;
    m.ApplyMotion(b);
  });
}

BodyMotion PhysicsWorld::Motion(BodyId id) const { return impl_->Get(id).desc.motion; }

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
  Impl& m = *impl_;
  Impl::Body& b = m.Get(id);
  if (b.desc.isTrigger == isTrigger) return;
  // Re-inserting drops the body's pairs, so the new rules apply from the next step.
  m.Reinsert(b, [&] {
    b.desc.isTrigger = isTrigger;
    m.ApplyMotion(b);
  });
}

bool PhysicsWorld::IsTrigger(BodyId id) const { return impl_->Get(id).desc.isTrigger; }

void PhysicsWorld::SetLayer(BodyId id, int layer, std::uint32_t mask) {
  if (layer < 0 || layer > 31) throw std::invalid_argument("PhysicsWorld: layer must be 0..31");
  Impl::Body& b = impl_->Get(id);
  if (b.desc.layer == layer && b.desc.mask == mask) return;
  impl_->Reinsert(b, [&] {
    b.desc.layer = layer;
    b.desc.mask = mask;
  });
}

int PhysicsWorld::Layer(BodyId id) const { return impl_->Get(id).desc.layer; }

void PhysicsWorld::SetOwner(BodyId id, std::uint32_t owner) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.owner == owner) return;
  impl_->Reinsert(b, [&] { b.desc.owner = owner; });
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl::Body& b = impl_->Get(id);
  b.desc.mass = mass;
  if (b.desc.motion == BodyMotion::Dynamic) impl_->Reinsert(b, [&] { impl_->ApplyMotion(b); });
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.useGravity == useGravity) return;
  b.desc.useGravity = useGravity;
  impl_->ApplyMotion(b);
  impl_->ApplyGravity(b);
  b.rigid->activate(true);
}

void PhysicsWorld::SetAngularFactor(BodyId id, glm::vec3 factor) {
  Impl::Body& b = impl_->Get(id);
  b.angularFactor = factor;
  b.rigid->setAngularFactor(ToBt(factor));
  if (factor == glm::vec3(0.0f)) b.rigid->setAngularVelocity(btVector3(0, 0, 0));
}

std::uint64_t PhysicsWorld::UserData(BodyId id) const { return impl_->Get(id).desc.userData; }

void PhysicsWorld::SetTransform(BodyId id, glm::vec3 position, glm::quat rotation, bool teleport) {
  Impl& m = *impl_;
  Impl::Body& b = m.Get(id);
  btRigidBody& r = *b.rigid;
  btTransform t = m.ObjectToBody(b, position, rotation);
  r.setWorldTransform(t);
  switch (b.desc.motion) {
    case BodyMotion::Static:
      r.setInterpolationWorldTransform(t);
      if (b.inWorld) m.world.updateSingleAabb(&r);
      break;
    case BodyMotion::Kinematic:
      // The step derives the body's velocity from its previous placement.
      if (teleport) r.setInterpolationWorldTransform(t);
      break;
    case BodyMotion::Dynamic:
      r.setInterpolationWorldTransform(t);
      r.activate(true);
      break;
  }
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
  const Impl::Body& b = impl_->Get(id);
  const btTransform& t = b.rigid->getWorldTransform();
  return ToGlm(t.getOrigin() - t.getBasis() * b.shapeOffset);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
  return ToGlm(impl_->Get(id).rigid->getWorldTransform().getRotation());
}

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 v) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.motion != BodyMotion::Dynamic) return;
  b.rigid->setLinearVelocity(ToBt(v) * b.rigid->getLinearFactor());
  b.rigid->activate(true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const { return ToGlm(impl_->Get(id).rigid->getLinearVelocity()); }

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 w) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.motion != BodyMotion::Dynamic) return;
  b.rigid->setAngularVelocity(ToBt(w) * b.rigid->getAngularFactor());
  b.rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const { return ToGlm(impl_->Get(id).rigid->getAngularVelocity()); }

void PhysicsWorld::ApplyImpulse(BodyId id, glm::vec3 impulse) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.motion != BodyMotion::Dynamic) return;
  b.rigid->applyCentralImpulse(ToBt(impulse));
  b.rigid->activate(true);
}

void PhysicsWorld::ApplyForce(BodyId id, glm::vec3 force) {
  Impl::Body& b = impl_->Get(id);
  if (b.desc.motion != BodyMotion::Dynamic) return;
  b.rigid->applyCentralForce(ToBt(force));
  b.rigid->activate(true);
}

// ---------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  // One step of exactly dt; forces applied before it are cleared after it.
  m.world.stepSimulation(dt, 0, dt);

  triggerContacts_.clear();
  const int n = m.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = pm->getBody0();
    const btCollisionObject* o1 = pm->getBody1();
    if (!(o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
        !(o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      continue;
    bool touching = false;
    for (int c = 0; c < pm->getNumContacts() && !touching; ++c) touching = pm->getContactPoint(c).getDistance() <= 0.0f;
    if (!touching) continue;
    BodyId a = m.IdOf(o0), b = m.IdOf(o1);
    std::uint64_t ua = static_cast<const Impl::Body*>(o0->getUserPointer())->desc.userData;
    std::uint64_t ub = static_cast<const Impl::Body*>(o1->getUserPointer())->desc.userData;
    if (b.index < a.index) {
      std::swap(a, b);
      std::swap(ua, ub);
    }
    triggerContacts_.push_back(TriggerContact{a, b, ua, ub});
  }
  std::sort(triggerContacts_.begin(), triggerContacts_.end(), [](const TriggerContact& x, const TriggerContact& y) {
    return x.a.index != y.a.index ? x.a.index < y.a.index : x.b.index < y.b.index;
  });
}

// ---------------------------------------------------------------------------

namespace {

// Layer and trigger test shared by the queries: the layer bit is the proxy's group.
bool QueryAccepts(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
  if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Bullet's rays hit every body, triggers included, unless the callback masks them out.
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback {
  std::uint32_t mask;
  bool triggers;
  MaskedClosestRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryAccepts(proxy, mask, triggers); }
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t mask, RayHit& hit,
                           QueryTriggers triggers) const {
  float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
  glm::vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  MaskedClosestRay cb(from, to, mask, triggers == QueryTriggers::Collide);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.body = impl_->IdOf(cb.m_collisionObject);
  hit.userData = static_cast<const Impl::Body*>(cb.m_collisionObject->getUserPointer())->desc.userData;
  return true;
}

namespace {

// Gathers the bodies whose bounds meet a box, on the layers of a mask.
struct Gather : btBroadphaseAabbCallback {
  std::uint32_t mask = 0;
  bool triggers = false;
  std::vector<const btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    if (QueryAccepts(proxy, mask, triggers))
      found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// The exact test: does the body's shape come within radius of c?
bool ShapeMeetsSphere(const btCollisionObject* o, const PhysicsShape& s, const btVector3& c, float radius) {
  const btVector3 local = o->getWorldTransform().invXform(c);  // sphere centre in the shape's space
  switch (s.kind) {
    case PhysicsShapeKind::Sphere: return local.length() <= s.radius + radius;
    case PhysicsShapeKind::Capsule: {
      const float half = std::max(0.0f, 0.5f * s.height - s.radius);
      const btVector3 onAxis(0, Clamp(local.y(), -half, half), 0);
      return (local - onAxis).length() <= s.radius + radius;
    }
    case PhysicsShapeKind::Box: {
      const btVector3 clamped(Clamp(local.x(), -s.halfExtents.x, s.halfExtents.x),
                              Clamp(local.y(), -s.halfExtents.y, s.halfExtents.y),
                              Clamp(local.z(), -s.halfExtents.z, s.halfExtents.z));
      return (local - clamped).length() <= radius;
    }
    case PhysicsShapeKind::Heightfield:
    case PhysicsShapeKind::Mesh: {
      SphereTriangleProbe probe;
      probe.center = local;
      probe.radiusSq = radius * radius;
      const btVector3 rr(radius, radius, radius);
      static_cast<const btConcaveShape*>(o->getCollisionShape())->processAllTriangles(&probe, local - rr, local + rr);
      return probe.hit;
    }
  }
  return false;
}

}  // namespace

void PhysicsWorld::Impl::GatherBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask, bool triggers,
                                   std::vector<const btCollisionObject*>& found) {
  std::size_t onLayers = 0;
  for (int l = 0; l < 32; ++l)
    if (mask & (1u << l)) onLayers += inLayer[l].size();
  if (onLayers > kDirectQueryBodies) {
    Gather gather;
    gather.mask = mask;
    gather.triggers = triggers;
    gather.found = &found;
    broadphase.aabbTest(lo, hi, gather);
    return;
  }
  for (int l = 0; l < 32; ++l) {
    if (!(mask & (1u << l))) continue;
    for (const Body* b : inLayer[l]) {
      const btBroadphaseProxy* proxy = b->rigid->getBroadphaseHandle();
      if (!proxy || !QueryAccepts(proxy, mask, triggers)) continue;
      if (TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) found.push_back(b->rigid.get());
    }
  }
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t mask, std::vector<BodyId>& out,
                                 QueryTriggers triggers) const {
  if (!(radius >= 0.0f)) return;
  Impl& m = const_cast<Impl&>(*impl_);
  m.gathered.clear();
  const btVector3 c = ToBt(center), r(radius, radius, radius);
  m.GatherBox(c - r, c + r, mask, triggers == QueryTriggers::Collide, m.gathered);
  const std::size_t first = out.size();
  for (const btCollisionObject* o : m.gathered)
    if (ShapeMeetsSphere(o, static_cast<const Impl::Body*>(o->getUserPointer())->desc.shape, c, radius))
      out.push_back(m.IdOf(o));
  std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
            [](const BodyId& x, const BodyId& y) { return x.index < y.index; });
}

bool PhysicsWorld::AnyOverlapSphere(glm::vec3 center, float radius, std::uint32_t mask, QueryTriggers triggers) const {
  if (!(radius >= 0.0f)) return false;
  Impl& m = const_cast<Impl&>(*impl_);
  m.gathered.clear();
  const btVector3 c = ToBt(center), r(radius, radius, radius);
  m.GatherBox(c - r, c + r, mask, triggers == QueryTriggers::Collide, m.gathered);
  for (const btCollisionObject* o : m.gathered)
    if (ShapeMeetsSphere(o, static_cast<const Impl::Body*>(o->getUserPointer())->desc.shape, c, radius)) return true;
  return false;
}

}  // namespace fc
