#include "engine/core/LiveTable.h"

namespace fc {

std::vector<LiveTable::Slot>& LiveTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

std::vector<uint32_t>& LiveTable::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

LiveId LiveTable::Acquire(void* target) {
  auto& slots = Slots();
  auto& freeList = FreeList();
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].target = target;
  return {index, slots[index].generation};
}

void LiveTable::Release(LiveId id) {
  auto& slots = Slots();
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& s = slots[id.index];
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  FreeList().push_back(id.index);
}

}  // namespace fc
