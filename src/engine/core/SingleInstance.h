#pragma once
// The one rule of the single instances that remain (the `ins` fields of the
// services a scene file names): a new object claims the field when it
// is empty or holds an object that is gone (removed, or of an unloaded scene);
// a second live object does not replace it; the field is never cleared.
#include "engine/core/Ref.h"

namespace fc {

// Returns true when self became the single instance.
template <class T>
bool ClaimSingleInstance(Ref<T>& field, T* self) {
  if (field) return false;
  field = self;
  return true;
}

}  // namespace fc
