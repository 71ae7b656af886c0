#pragma once
// Object: a scene object. It has a name, a tag, a layer, an own active flag and
// an active-in-hierarchy state, a transform in a hierarchy, and components.
// Objects are made by the World (scene load, templates, CreateObject) and
// removed by it at the end of the frame (World::Remove).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveTable.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace fc {

class World;
class Scene;

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  LiveId Id() const { return id_; }
  World& GetWorld() const { return *world_; }
  Scene* GetScene() const { return scene_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // ---- activation ----
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Created (first time) and Enabled on the components of every
  // object that becomes active in the hierarchy, in hierarchy order; deactivating
  // runs Disabled. Timed routines of deactivated components stop.
  void SetActive(bool active);
  // True once World::Remove was called for it or an ancestor (it still answers
  // until the end of the frame).
  bool IsBeingRemoved() const { return removing_; }

  // ---- hierarchy ----
  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return childView_; }
  int ChildCount() const { return static_cast<int>(childView_.size()); }
  Object* Child(int i) const;  // nullptr when out of range
  // Moves this object under newParent (nullptr: a root of its scene), keeping
  // its world position and rotation when keepWorld is set.
  void SetParent(Object* newParent, bool keepWorld = true);
  // The descendant at a slash-separated path of child names ("Panel/Avatar").
  Object* Find(std::string_view path) const;
  bool IsChildOf(const Object& ancestor) const;
  // Index among its siblings.
  int SiblingIndex() const;

  // ---- transform ----
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    TransformChanged();
  }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    TransformChanged();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    TransformChanged();
  }
  Vec3 LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(EulerDegrees(d)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& worldPosition);
  void SetRotation(const Quat& worldRotation);
  Vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
  void SetEulerAngles(const Vec3& d) { SetRotation(EulerDegrees(d)); }
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  // Turns the object so that +Z points at target (world space).
  void LookAt(const Vec3& target, const Vec3& up = kUp);
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees);  // about the object's own axes
  Vec3 TransformPoint(const Vec3& local) const;
  glm::mat4 LocalToWorld() const;

  // ---- components ----
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds a component made by the type registry; nullptr when the type is unknown.
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->removing_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->removing_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; includeInactive also searches inactive objects.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Object* child : childView_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->removing_) out.push_back(t);
    for (Object* child : childView_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the declared method `name` on every component of this object that
  // has one, in component order. Returns how many were called. Components that
  // are not running are skipped unless includeDisabled is set.
  int SendMessage(std::string_view name, const MethodArg& arg = {}, bool includeDisabled = false);

 private:
  friend class World;
  friend class Scene;
  friend class ObjectLoader;
  friend class Component;
  Object(World& world, std::string name);

  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void AddChild(std::unique_ptr<Object> child, int index = -1);
  std::unique_ptr<Object> DetachChild(Object* child);

  World* world_;
  Scene* scene_ = nullptr;
  LiveId id_{};
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only once attached to a loaded scene
  bool removing_ = false;
  bool staged_ = false;  // built by the loader, not yet attached
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<Object*> childView_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  // The world matrix and rotation, kept from when they were last asked for
  // until this object's or an ancestor's transform changes (physics reads
  // every collider's each step). Computed as without the cache, to the bit.
  // A valid cache here means valid caches up the whole chain of parents, so
  // a change stops going down at an object whose caches are already stale.
  void TransformChanged();
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldMatrixKept_ = false;
  mutable bool worldRotationKept_ = false;
};

}  // namespace fc
