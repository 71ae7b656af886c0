#pragma once
// Ref<T>: a weak handle to an Object or a Component. It reads as empty once
// its target has been removed (at the end of the frame of its removal) or its
// scene unloaded. "Exists" in the game's rules means a Ref that is not empty.
#include <cstddef>
#include <functional>

#include "engine/core/LiveTable.h"

namespace fc {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must have LiveId Id() const (Object and Component do).
  Ref(T* target) : id_(target ? target->Id() : LiveId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.Get() ? other.Id() : LiveId{}) {}

  // The target, or nullptr when it is gone. T must be the exact or a base type
  // of what the slot holds: slots hold Object* or Component* (see Id()).
  T* Get() const { return Cast(LiveTable::Lookup(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }
  LiveId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  static T* Cast(void* p);
  LiveId id_{};
};

class Object;
class Component;

namespace detail {
// Slots store Object* or Component* as void*; a Ref<T> converts back through
// the right base so that multiple inheritance stays correct.
template <class T>
T* CastFromSlot(void* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    // A Ref<T> is only ever made from a T* (or converted upwards), so the
    // slot holds a T: the generation check already ruled out reuse.
    return static_cast<T*>(static_cast<Component*>(p));
  } else {
    return static_cast<T*>(static_cast<Object*>(p));
  }
}
}  // namespace detail

template <class T>
T* Ref<T>::Cast(void* p) {
  return detail::CastFromSlot<T>(p);
}

}  // namespace fc

template <class T>
struct std::hash<fc::Ref<T>> {
  size_t operator()(const fc::Ref<T>& r) const {
    return std::hash<uint64_t>()((uint64_t(r.Id().index) << 32) | r.Id().generation);
  }
};
