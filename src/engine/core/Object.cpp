#include "engine/core/Object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace fc {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  id_ = LiveTable::Acquire(static_cast<Object*>(this));
}

Object::~Object() {
  // Children and components go with their object; handles read gone from here.
  LiveTable::Release(id_);
  children_.clear();
  components_.clear();
}

void Object::SetTag(std::string tag) {
  tag_ = std::move(tag);
  world_->HierarchyChanged();
}

Object* Object::Child(int i) const {
  return i >= 0 && i < static_cast<int>(childView_.size()) ? childView_[i] : nullptr;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !staged_ && scene_ != nullptr && !removing_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_->HierarchyChanged();
  if (now) {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (c->removing_) continue;
      if (!c->created_) {
        c->created_ = true;
        ComponentAccess::Created(*c);
      }
      if (c->enabled_ && activeInHierarchy_ && !c->running_ && !c->removing_) world_->ComponentStartedRunning(*c);
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->running_) world_->ComponentStoppedRunning(*c, true);
    }
  }
  // Callbacks above may have changed the children; walk a copy of handles.
  std::vector<Ref<Object>> kids(childView_.begin(), childView_.end());
  for (auto& k : kids)
    if (Object* child = k.Get(); child && child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  if (!raw->type_) raw->type_ = TypeRegistry::Find(typeid(*raw));
  components_.push_back(std::move(c));
  if (activeInHierarchy_ && !staged_) {
    raw->created_ = true;
    ComponentAccess::Created(*raw);
    if (raw->enabled_ && activeInHierarchy_ && !raw->running_ && !raw->removing_) world_->ComponentStartedRunning(*raw);
  }
}

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  c->type_ = &type;
  Component* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

int Object::SendMessage(std::string_view name, const MethodArg& arg, bool includeDisabled) {
  int called = 0;
  // Handles: a called method may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.Get();
    if (!c || c->removing_ || (!includeDisabled && !c->running_)) continue;
    if (c->CallMethod(name, arg)) ++called;
  }
  return called;
}

// ---- hierarchy ------------------------------------------------------------------

void Object::AddChild(std::unique_ptr<Object> child, int index) {
  child->parent_ = this;
  child->TransformChanged();
  Object* raw = child.get();
  if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
  children_.insert(children_.begin() + index, std::move(child));
  childView_.insert(childView_.begin() + index, raw);
  world_->HierarchyChanged();
}

std::unique_ptr<Object> Object::DetachChild(Object* child) {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) {
      auto out = std::move(children_[i]);
      children_.erase(children_.begin() + i);
      childView_.erase(childView_.begin() + i);
      world_->HierarchyChanged();
      out->parent_ = nullptr;
      out->TransformChanged();
      return out;
    }
  return nullptr;
}

static void SetSceneRecursive(Object& o, Scene* s, void (*setter)(Object&, Scene*)) {
  setter(o, s);
  for (Object* c : o.Children()) SetSceneRecursive(*c, s, setter);
}

void Object::SetParent(Object* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  Vec3 wp = Position();
  Quat wr = Rotation();
  std::unique_ptr<Object> self;
  if (parent_) self = parent_->DetachChild(this);
  else if (scene_) self = scene_->DetachRoot(this);
  if (!self) return;
  Scene* targetScene = newParent ? newParent->scene_ : (scene_ ? scene_ : &world_->ActiveScene());
  if (newParent) newParent->AddChild(std::move(self));
  else targetScene->AddRoot(std::move(self));
  SetSceneRecursive(*this, targetScene, [](Object& o, Scene* s) { o.scene_ = s; });
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::Find(std::string_view path) const {
  if (path.empty()) return const_cast<Object*>(this);
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Object* c : childView_) {
    if (c->name_ == head && !c->removing_) {
      if (slash == std::string_view::npos) return c;
      if (Object* found = c->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->childView_ : (scene_ ? scene_->Roots() : childView_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return static_cast<int>(i);
  return 0;
}

// ---- transform ------------------------------------------------------------------

void Object::TransformChanged() {
  if (!worldMatrixKept_ && !worldRotationKept_) return;
  worldMatrixKept_ = worldRotationKept_ = false;
  for (Object* child : childView_) child->TransformChanged();
}

glm::mat4 Object::LocalToWorld() const {
  if (worldMatrixKept_) return worldMatrix_;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  worldMatrix_ = parent_ ? parent_->LocalToWorld() * m : m;
  worldMatrixKept_ = true;
  return worldMatrix_;
}

Vec3 Object::Position() const {
  if (!parent_) return localPosition_;
  return Vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

Quat Object::Rotation() const {
  if (worldRotationKept_) return worldRotation_;
  worldRotation_ = parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
  worldRotationKept_ = true;
  return worldRotation_;
}

Vec3 Object::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Object::SetPosition(const Vec3& p) {
  if (!parent_) localPosition_ = p;
  else localPosition_ = Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(p, 1.0f));
  TransformChanged();
}

void Object::SetRotation(const Quat& r) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * r) : glm::normalize(r);
  TransformChanged();
}

void Object::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - Position();
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

void Object::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees)); }

Vec3 Object::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * glm::vec4(local, 1.0f)); }

}  // namespace fc
