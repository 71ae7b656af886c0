#pragma once
// Component: a behaviour on a scene object. The engine calls its virtuals at
// fixed moments; the guarantees are written on each one. A component opts into
// the per-frame passes it uses (UsePasses), so idle components cost nothing.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/LiveTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace fc {

class Object;
class World;
class Collider;
class Component;
struct Time;

template <class T>
T* ComponentCast(Component* c);

// The per-frame passes a component can take part in.
enum Pass : uint32_t {
  kPassNone = 0,
  kPassUpdate = 1u << 0,       // every frame
  kPassLateUpdate = 1u << 1,   // every frame, after all updates (cameras)
  kPassFixedUpdate = 1u << 2,  // every physics step
};
inline constexpr int kPassCount = 3;
// The world keeps one list per pass: the list of a single pass is its bit's number.
constexpr int PassIndex(Pass pass) { return std::countr_zero(static_cast<uint32_t>(pass)); }

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  World& GetWorld() const;
  const Time& GetTime() const;
  LiveId Id() const { return id_; }
  const TypeInfo* Type() const { return type_; }

  // The own enabled flag. A component runs (gets its passes) while it is
  // enabled and its object is active in the hierarchy.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return running_; }

  // The content loader asks this of every component a file places, once the
  // file's objects are built and their references resolved, before any of
  // them is created. "" when the settings make sense together; otherwise what
  // is wrong, naming the setting (the loader adds the file and the place).
  // For rules that one setting's own limit cannot say: a height grid's size,
  // the enemies a quest holds.
  virtual std::string CheckSettings() const { return ""; }

  // Calls a declared method of this component by name; false when it has none.
  bool CallMethod(std::string_view name, const MethodArg& arg = {});

  // Delayed calls of a declared method, in game time (they hold while the time
  // scale is 0). They survive the component being disabled or its object being
  // deactivated, and are dropped when the component is removed.
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();  // all of this component's delayed calls
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Timed routines owned by this component (see Routine.h). Starting one on a
  // component whose object is inactive does nothing and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);

 protected:
  // Chooses the passes this component takes part in; call it from the
  // constructor or from Created(). Changing it later takes effect at the next
  // enable.
  void UsePasses(uint32_t passes) { passes_ = passes; }

  // ---- lifecycle -----------------------------------------------------------
  // Created: once, when the object is first active in the hierarchy: at once
  // inside the call that creates it (scene load or template instantiation),
  // after every setting and reference of the file has been filled in. Other
  // objects of the same file exist, but their Created may not have run yet.
  virtual void Created() {}
  // Enabled: right after Created, and every time the component starts running
  // again (enabled and its object active in the hierarchy).
  virtual void Enabled() {}
  // Start: once, before the first frame pass or physics-step pass of this
  // component, whichever comes first: in the frame after it was enabled, or in
  // the same frame before the frame pass if it was enabled earlier in the frame.
  virtual void Start() {}
  // Update: every frame while running (kPassUpdate).
  virtual void Update() {}
  // LateUpdate: every frame after all updates, delayed calls and animation
  // (kPassLateUpdate).
  virtual void LateUpdate() {}
  // FixedUpdate: every physics step while running (kPassFixedUpdate). Inside
  // it the frame time reads as the fixed step.
  virtual void FixedUpdate() {}
  // Disabled: when the component stops running (disabled, object deactivated,
  // or removal at the end of the frame).
  virtual void Disabled() {}
  // Removed: once, at the end of the frame of its removal, after Disabled; only
  // for components whose Created ran. Every handle to it reads as gone after.
  virtual void Removed() {}
  // ApplicationPause: the application lost (true) or regained (false) focus.
  virtual void ApplicationPause(bool /*paused*/) {}
  // Trigger contacts, delivered after the physics step to the components of
  // both objects, each with the other collider. Enter on the first step the two
  // touch, Stay every physics step while they touch, Exit when they part.
  virtual void TriggerEnter(Collider& /*other*/) {}
  virtual void TriggerStay(Collider& /*other*/) {}
  virtual void TriggerExit(Collider& /*other*/) {}

 private:
  friend class Object;
  friend class World;
  friend class ComponentAccess;
  template <class T>
  friend T* ComponentCast(Component* c);

  // A number for each component type (its own, most derived one), drawn the
  // first time a cast asks (ComponentCast): 1, 2, ... in the order asked.
  static uint32_t NumberOfType(const std::type_info& type);

  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  LiveId id_{};
  uint32_t passes_ = kPassNone;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool removing_ = false;
  int32_t passSlot_[kPassCount] = {-1, -1, -1};
  int32_t startSlot_ = -1;
  mutable uint32_t typeNumber_ = 0;  // NumberOfType of its own type; 0 until a cast asks
};

// What dynamic_cast<T*>(c) gives. The answer depends only on the component's
// own type, so for each pair of types the cast runs once and its answer is
// kept, per thread: where the T lies inside such a component, or that it is
// none. GetComponent asks it of every component it passes, every frame.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    constexpr std::ptrdiff_t kNotAsked = PTRDIFF_MIN, kNotOne = PTRDIFF_MIN + 1;
    thread_local std::vector<std::ptrdiff_t> offsetByType;
    if (!c) return nullptr;
    if (c->typeNumber_ == 0) c->typeNumber_ = Component::NumberOfType(typeid(*c));
    if (c->typeNumber_ >= offsetByType.size()) offsetByType.resize(c->typeNumber_ + 1, kNotAsked);
    std::ptrdiff_t& offset = offsetByType[c->typeNumber_];
    if (offset == kNotAsked) {
      T* t = dynamic_cast<T*>(c);
      offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotOne;
    }
    return offset == kNotOne ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
}

// The engine's access to the lifecycle virtuals (used by World, Object, and
// the physics dispatch).
class ComponentAccess {
 public:
  static void Created(Component& c) { c.Created(); }
  static void Enabled(Component& c) { c.Enabled(); }
  static void Start(Component& c) { c.Start(); }
  static void Update(Component& c) { c.Update(); }
  static void LateUpdate(Component& c) { c.LateUpdate(); }
  static void FixedUpdate(Component& c) { c.FixedUpdate(); }
  static void Disabled(Component& c) { c.Disabled(); }
  static void Removed(Component& c) { c.Removed(); }
  static void ApplicationPause(Component& c, bool p) { c.ApplicationPause(p); }
  static void TriggerEnter(Component& c, Collider& o) { c.TriggerEnter(o); }
  static void TriggerStay(Component& c, Collider& o) { c.TriggerStay(o); }
  static void TriggerExit(Component& c, Collider& o) { c.TriggerExit(o); }
};

}  // namespace fc
