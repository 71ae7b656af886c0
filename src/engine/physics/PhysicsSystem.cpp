#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace fc {

FC_WORLD_SYSTEM(PhysicsSystem, kPriorityPhysics)

namespace {
bool Less(const LiveId& x, const LiveId& y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}
std::uint64_t UserOf(Collider& c) { return reinterpret_cast<std::uintptr_t>(&c); }
Collider* ColliderOf(std::uint64_t user) { return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(user)); }
}  // namespace

bool PhysicsSystem::ContactKey::operator<(const ContactKey& o) const {
  if (!(a == o.a)) return Less(a, o.a);
  return Less(b, o.b);
}

PhysicsSystem::PhysicsSystem() {
  for (auto& m : layerMasks_) m = kAllLayers;
}

PhysicsSystem::~PhysicsSystem() {
  if (cachedSystem_ == this) {
    cachedSystem_ = nullptr;
    cachedWorld_ = nullptr;
  }
  // Objects normally go first; whatever still points here forgets us.
  for (Collider* c : running_) {
    c->system_ = nullptr;
    c->slot_ = -1;
  }
}

// ---- queries -------------------------------------------------------------------

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                            RaycastHit& hit, QueryTriggers triggers) {
  MakePendingBodies();
  PhysicsWorld::RayHit h;
  if (!world_.Raycast(origin, direction, maxDistance, mask, h, triggers)) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = ColliderOf(h.userData);
  return true;
}

void PhysicsSystem::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, std::vector<Collider*>& out,
                                  QueryTriggers triggers) {
  MakePendingBodies();
  queryScratch_.clear();
  world_.OverlapSphere(center, radius, mask, queryScratch_, triggers);
  for (const auto& id : queryScratch_) out.push_back(ColliderOf(world_.UserData(id)));
}

bool PhysicsSystem::CheckSphere(const Vec3& center, float radius, std::uint32_t mask, QueryTriggers triggers) {
  MakePendingBodies();
  return world_.AnyOverlapSphere(center, radius, mask, triggers);
}

// ---- layers --------------------------------------------------------------------

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("SetLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
}

// ---- colliders and bodies ------------------------------------------------------

void PhysicsSystem::Attach(Collider& c) {
  Rigidbody* rb = nullptr;
  for (Object* o = &c.GetObject(); o && !rb; o = o->Parent())
    for (Rigidbody* r : o->GetComponents<Rigidbody>())
      if (r->IsActiveAndEnabled()) {
        rb = r;
        break;
      }
  c.rigidbody_ = rb;
  if (rb && &rb->GetObject() == &c.GetObject() && (!rb->body_ || rb->body_ == &c)) {
    if (c.body_ && world_.Shape(c.body_).IsGround()) {
      c.role_ = Collider::Role::Attached;  // ground stays put; the Rigidbody gets no body from it
      return;
    }
    rb->body_ = &c;
    c.role_ = Collider::Role::Body;
  } else {
    c.role_ = rb ? Collider::Role::Attached : Collider::Role::Free;
  }
}

void PhysicsSystem::ApplyRole(Collider& c) {
  if (!c.body_) return;
  PhysicsWorld::BodyId id = c.body_;
  Rigidbody* rb = c.rigidbody_;
  BodyMotion motion = BodyMotion::Static;
  if (c.role_ == Collider::Role::Body) motion = rb->isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
  if (c.role_ == Collider::Role::Attached) motion = BodyMotion::Kinematic;
  if (world_.Shape(id).IsGround()) motion = BodyMotion::Static;
  world_.SetOwner(id, rb ? rb->GetObject().Id().index + 1 : 0);
  BodyMotion before = world_.Motion(id);
  world_.SetMotion(id, motion);
  if (c.role_ != Collider::Role::Body) return;
  world_.SetMass(id, rb->mass);
  world_.SetUseGravity(id, rb->useGravity);
  world_.SetAngularFactor(id, Vec3(rb->freezeRotationX ? 0.0f : 1.0f, rb->freezeRotationY ? 0.0f : 1.0f,
                                   rb->freezeRotationZ ? 0.0f : 1.0f));
  if (motion == BodyMotion::Dynamic && before != BodyMotion::Dynamic) {
    world_.SetLinearVelocity(id, rb->velocity_);
    world_.SetAngularVelocity(id, rb->angularVelocity_);
  }
}

void PhysicsSystem::RefreshBodiesUnder(Object& root) {
  std::vector<Collider*> cols;
  root.GetComponentsInChildren<Collider>(cols);
  for (Collider* c : cols)
    if (c->slot_ >= 0) {
      Attach(*c);
      ApplyRole(*c);
    }
}

void PhysicsSystem::ColliderEnabled(Collider& c) {
  if (c.slot_ >= 0) return;
  c.system_ = this;
  c.slot_ = static_cast<int>(running_.size());
  running_.push_back(&c);
  if (!world_.IsValid(c.body_)) {
    // Made at the next step or query, so that settings filled in right after
    // AddComponent count.
    c.needsBody_ = true;
    newBodies_ = true;
    return;
  }
  Attach(c);
  Object& o = c.GetObject();
  const Vec3 pos = o.Position();
  const Quat rot = o.Rotation();
  world_.SetEnabled(c.body_, true);
  world_.SetTransform(c.body_, pos, rot, true);
  c.syncedPosition_ = pos;
  c.syncedRotation_ = rot;
  c.syncedLayer_ = -1;  // layer, scale and trigger flag are checked at the next step
  ApplyRole(c);
}

void PhysicsSystem::MakePendingBodies() {
  if (!newBodies_) return;
  newBodies_ = false;
  for (std::size_t i = 0; i < running_.size(); ++i)
    if (running_[i]->needsBody_) MakeBody(*running_[i]);
}

void PhysicsSystem::MakeBody(Collider& c) {
  c.needsBody_ = false;
  Attach(c);
  Object& o = c.GetObject();
  const Vec3 pos = o.Position(), scale = o.LossyScale();
  const Quat rot = o.Rotation();
  const int layer = o.Layer() & 31;
  PhysicsBodyDesc d;
  d.position = pos;
  d.rotation = rot;
  d.isTrigger = c.isTrigger;
  d.layer = layer;
  d.mask = MaskOf(layer);
  d.userData = UserOf(c);
  try {
    d.shape = c.MakeShape(scale);
    d.motion = c.role_ == Collider::Role::Free || d.shape.IsGround() ? BodyMotion::Static : BodyMotion::Kinematic;
    c.body_ = world_.CreateBody(d);
  } catch (const std::exception& e) {
    if (c.role_ == Collider::Role::Body) c.rigidbody_->body_ = nullptr;
    c.role_ = Collider::Role::Free;
    Log::Error("collider on \"" + o.Name() + "\" has no shape: " + e.what());
    return;
  }
  c.syncedPosition_ = pos;
  c.syncedRotation_ = rot;
  c.syncedScale_ = scale;
  c.syncedLayer_ = layer;
  c.syncedMask_ = d.mask;
  c.syncedTrigger_ = c.isTrigger;
  if (d.shape.IsGround() && c.role_ == Collider::Role::Body) {
    c.rigidbody_->body_ = nullptr;  // ground never moves: the Rigidbody gets no body from it
    c.role_ = Collider::Role::Attached;
  }
  ApplyRole(c);
}

void PhysicsSystem::EndContactsOf(Collider& c) {
  const LiveId id = c.Id();
  for (auto it = active_.begin(); it != active_.end();) {
    if (it->key.a == id || it->key.b == id) {
      if (it->entered) pendingExits_.push_back(*it);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsSystem::ColliderDisabled(Collider& c) {
  if (c.slot_ < 0) return;
  Collider* last = running_.back();
  running_[c.slot_] = last;
  last->slot_ = c.slot_;
  running_.pop_back();
  c.slot_ = -1;
  if (world_.IsValid(c.body_)) world_.SetEnabled(c.body_, false);
  EndContactsOf(c);
  Rigidbody* rb = c.rigidbody_;
  c.rigidbody_ = nullptr;
  if (rb && rb->body_ == &c) {
    if (world_.IsValid(c.body_)) {
      rb->velocity_ = world_.LinearVelocity(c.body_);
      rb->angularVelocity_ = world_.AngularVelocity(c.body_);
    }
    rb->body_ = nullptr;
    if (rb->IsActiveAndEnabled() && !rb->GetObject().IsBeingRemoved()) RefreshBodiesUnder(rb->GetObject());
  }
}

void PhysicsSystem::ColliderRemoved(Collider& c) {
  ColliderDisabled(c);
  // The other side of each contact hears the exit now, while c still answers.
  const LiveId id = c.Id();
  std::vector<Contact> ended;
  auto take = [&](std::vector<Contact>& list) {
    for (auto it = list.begin(); it != list.end();) {
      if (it->key.a == id || it->key.b == id) {
        if (it->entered) ended.push_back(*it);
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  };
  take(active_);
  take(pendingExits_);
  for (Contact& e : ended) {
    Collider* other = (e.key.a == id) ? e.b.Get() : e.a.Get();
    if (other && Hears(*other)) Deliver(Event::Exit, *other, c);
  }
  ColliderDestroyed(c);
}

void PhysicsSystem::ColliderDestroyed(Collider& c) {
  if (c.slot_ >= 0) {
    Collider* last = running_.back();
    running_[c.slot_] = last;
    last->slot_ = c.slot_;
    running_.pop_back();
    c.slot_ = -1;
  }
  if (c.rigidbody_ && c.rigidbody_->body_ == &c) c.rigidbody_->body_ = nullptr;
  c.rigidbody_ = nullptr;
  const LiveId id = c.Id();
  auto drop = [&](std::vector<Contact>& list) {
    std::erase_if(list, [&](const Contact& k) { return k.key.a == id || k.key.b == id; });
  };
  drop(active_);
  drop(pendingExits_);
  world_.DestroyBody(c.body_);
  c.body_ = {};
  c.system_ = nullptr;
}

void PhysicsSystem::ColliderShapeChanged(Collider& c) {
  c.shapeDirty_ = true;
  if (c.slot_ >= 0 && !world_.IsValid(c.body_)) {
    c.needsBody_ = true;  // a shape that failed gets another try
    newBodies_ = true;
  }
}

void PhysicsSystem::RigidbodyChanged(Rigidbody& rb) {
  if (!rb.IsActiveAndEnabled() && rb.body_) {
    Collider* body = rb.body_;
    if (world_.IsValid(body->body_)) {
      rb.velocity_ = world_.LinearVelocity(body->body_);
      rb.angularVelocity_ = world_.AngularVelocity(body->body_);
    }
    rb.body_ = nullptr;
  }
  if (rb.GetObject().IsBeingRemoved() && !rb.IsActiveAndEnabled()) return;
  RefreshBodiesUnder(rb.GetObject());
}

void PhysicsSystem::RigidbodyDestroyed(Rigidbody& rb) {
  for (Collider* c : running_)
    if (c->rigidbody_ == &rb) {
      c->rigidbody_ = nullptr;
      c->role_ = Collider::Role::Free;
    }
  rb.body_ = nullptr;
}

// ---- the step ------------------------------------------------------------------

void PhysicsSystem::Sync(Collider& c) {
  const PhysicsWorld::BodyId id = c.body_;
  if (!world_.IsValid(id)) return;  // its shape was refused
  Object& o = c.GetObject();
  const Vec3 pos = o.Position();
  const Quat rot = o.Rotation();
  if (pos != c.syncedPosition_ || rot != c.syncedRotation_) {
    world_.SetTransform(id, pos, rot);
    c.syncedPosition_ = pos;
    c.syncedRotation_ = rot;
  }
  // Sizes of the simple shapes are public settings: compare them every step.
  // Ground shapes are rebuilt only on a scale change or ShapeChanged.
  const Vec3 scale = o.LossyScale();
  if (c.shapeDirty_ || scale != c.syncedScale_ || c.ShapeIsCheap()) {
    c.syncedScale_ = scale;
    c.shapeDirty_ = false;
    try {
      PhysicsShape shape = c.MakeShape(scale);
      if (!(shape == world_.Shape(id))) world_.SetShape(id, shape);
    } catch (const std::exception& e) {
      Log::Error("collider on \"" + o.Name() + "\" keeps its old shape: " + e.what());
    }
  }
  if (c.isTrigger != c.syncedTrigger_) {
    world_.SetTrigger(id, c.isTrigger);
    c.syncedTrigger_ = c.isTrigger;
  }
  const int layer = o.Layer() & 31;
  if (layer != c.syncedLayer_ || MaskOf(layer) != c.syncedMask_) {
    world_.SetLayer(id, layer, MaskOf(layer));
    c.syncedLayer_ = layer;
    c.syncedMask_ = MaskOf(layer);
  }
}

void PhysicsSystem::WriteBack() {
  for (Collider* c : running_) {
    if (c->role_ != Collider::Role::Body || c->rigidbody_->isKinematic) continue;
    Object& o = c->GetObject();
    o.SetPosition(world_.Position(c->body_));
    o.SetRotation(world_.Rotation(c->body_));
    c->syncedPosition_ = o.Position();
    c->syncedRotation_ = o.Rotation();
  }
}

void PhysicsSystem::FixedStep(float dt) {
  MakePendingBodies();
  for (Collider* c : running_) Sync(*c);
  world_.Step(dt);
  WriteBack();
  Dispatch();
}

PhysicsSystem::ContactKey PhysicsSystem::KeyOf(Collider& x, Collider& y) {
  return Less(x.Id(), y.Id()) ? ContactKey{x.Id(), y.Id()} : ContactKey{y.Id(), x.Id()};
}

PhysicsSystem::Contact* PhysicsSystem::FindActive(const ContactKey& key) {
  auto it = std::lower_bound(active_.begin(), active_.end(), key,
                             [](const Contact& c, const ContactKey& k) { return c.key < k; });
  return (it != active_.end() && it->key == key) ? &*it : nullptr;
}

bool PhysicsSystem::Hears(const Collider& c) const {
  const Object& o = c.GetObject();
  return !o.IsBeingRemoved() && (unloading_ == nullptr || o.GetScene() != unloading_);
}

void PhysicsSystem::Deliver(Event e, Collider& receiver, Collider& other) {
  Object& o = receiver.GetObject();
  const auto& comps = o.Components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    if (o.IsBeingRemoved() && e != Event::Exit) return;
    Component* comp = comps[i].get();
    if (!comp->IsActiveAndEnabled()) continue;
    switch (e) {
      case Event::Enter: ComponentAccess::TriggerEnter(*comp, other); break;
      case Event::Stay: ComponentAccess::TriggerStay(*comp, other); break;
      case Event::Exit: ComponentAccess::TriggerExit(*comp, other); break;
    }
  }
}

void PhysicsSystem::Dispatch() {
  // The contacts of this step, in a stable order.
  scratch_.clear();
  for (const auto& tc : world_.TriggerContacts()) {
    Collider* x = ColliderOf(tc.userA);
    Collider* y = ColliderOf(tc.userB);
    Contact k;
    k.key = KeyOf(*x, *y);
    k.a = (k.key.a == x->Id()) ? x : y;
    k.b = (k.key.a == x->Id()) ? y : x;
    k.bFirst = !k.a->isTrigger && k.b->isTrigger;
    scratch_.push_back(std::move(k));
  }
  std::sort(scratch_.begin(), scratch_.end(), [](const Contact& p, const Contact& q) { return p.key < q.key; });

  // Compare with the last step: what ended, what goes on.
  std::vector<Contact> exits = std::move(pendingExits_);
  pendingExits_.clear();
  std::size_t i = 0, j = 0;
  while (i < active_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < active_.size() && active_[i].key < scratch_[j].key)) {
      if (active_[i].entered) exits.push_back(active_[i]);
      ++i;
    } else if (i == active_.size() || scratch_[j].key < active_[i].key) {
      ++j;
    } else {
      scratch_[j].entered = active_[i].entered;
      scratch_[j].bFirst = active_[i].bFirst;  // the order chosen when it began
      ++i;
      ++j;
    }
  }
  active_.swap(scratch_);

  for (Contact& e : exits) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;
    if (e.bFirst) std::swap(a, b);
    if (Hears(*a)) Deliver(Event::Exit, *a, *b);
    if (Hears(*b)) Deliver(Event::Exit, *b, *a);
  }

  std::vector<ContactKey> keys;
  keys.reserve(active_.size());
  for (const Contact& c : active_) keys.push_back(c.key);
  for (const ContactKey& key : keys) {
    Contact* c = FindActive(key);
    if (!c) continue;  // ended by an earlier handler of this step
    Collider* a = c->a.Get();
    Collider* b = c->b.Get();
    if (!a || !b || !Hears(*a) || !Hears(*b)) continue;
    const Event ev = c->entered ? Event::Stay : Event::Enter;
    c->entered = true;               // c may move once handlers run
    if (c->bFirst) std::swap(a, b);  // the volume's side hears first
    Deliver(ev, *a, *b);
    if (Hears(*b)) Deliver(ev, *b, *a);
  }
}

// ---- scenes --------------------------------------------------------------------

void PhysicsSystem::SceneLoaded(Scene&) { unloading_ = nullptr; }
void PhysicsSystem::SceneUnloading(Scene& scene) { unloading_ = &scene; }
void PhysicsSystem::EndFrame() { unloading_ = nullptr; }

}  // namespace fc
