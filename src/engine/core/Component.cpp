#include "engine/core/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace fc {

uint32_t Component::NumberOfType(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, uint32_t> numbers;
  std::lock_guard<std::mutex> lock(mutex);
  return numbers.emplace(type, static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

Component::Component() { id_ = LiveTable::Acquire(static_cast<Component*>(this)); }
Component::~Component() { LiveTable::Release(id_); }

World& Component::GetWorld() const { return object_->GetWorld(); }
const Time& Component::GetTime() const { return object_->GetWorld().time; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || removing_ || object_->staged_) return;
  bool shouldRun = enabled_ && object_->ActiveInHierarchy();
  if (shouldRun && !running_) {
    if (!created_) {
      created_ = true;
      ComponentAccess::Created(*this);
    }
    if (enabled_ && object_->ActiveInHierarchy() && !running_) GetWorld().ComponentStartedRunning(*this);
  } else if (!shouldRun && running_) {
    GetWorld().ComponentStoppedRunning(*this, false);
  }
}

bool Component::CallMethod(std::string_view name, const MethodArg& arg) {
  if (!type_) return false;
  const MethodInfo* m = type_->FindMethod(name);
  if (!m) return false;
  m->call(*this, arg);
  return true;
}

void Component::Invoke(std::string_view method, float delay) {
  GetWorld().GetScheduler().Invoke(*this, method, GetWorld().time.time + delay);
}
void Component::CancelInvoke(std::string_view method) { GetWorld().GetScheduler().Cancel(*this, method); }
void Component::CancelInvoke() { GetWorld().GetScheduler().CancelAll(*this); }
bool Component::IsInvoking(std::string_view method) const { return GetWorld().GetScheduler().IsPending(*this, method); }
bool Component::IsInvoking() const { return GetWorld().GetScheduler().IsPending(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { GetWorld().GetScheduler().Stop(handle); }

}  // namespace fc
