#pragma once
// The table behind handles: every object and component takes a slot when it is
// made and gives it back when it is freed. A slot's generation rises each time
// it is given back, so an old handle to it reads as gone.
#include <cstdint>
#include <vector>

namespace fc {

struct LiveId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const LiveId&) const = default;
};

class LiveTable {
 public:
  static LiveId Acquire(void* target);
  static void Release(LiveId id);
  // The target of id, or nullptr once it is gone.
  static void* Lookup(LiveId id) {
    auto& t = Slots();
    if (id.generation == 0 || id.index >= t.size()) return nullptr;
    const Slot& s = t[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

}  // namespace fc
