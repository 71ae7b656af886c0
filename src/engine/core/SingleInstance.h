#pragma once
// The one rule of a single place that a component claims (a place of a
// world's session or services, which a scene file's component fills as it is
// created): a new object claims the place when it is empty or holds an object
// that is gone (removed, or of an unloaded scene); a second live object does
// not replace it; the place is never cleared.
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
