#pragma once
// The store-build switch's saved value, behind `StoreSelector`'s property
// `playStore` (platform services). Written at start; nothing reads it back.

class StoreSelectorKeys {
 public:
  StoreSelectorKeys() = delete;

  // "playStore": 1 in the Play store build, 0 otherwise (0 when missing).
  static int playStore();
  static void SetplayStore(int v);
};
