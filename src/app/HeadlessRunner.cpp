#include "app/HeadlessRunner.h"

#include <cstdio>

// Placeholder until the headless runner lands.
int RunHeadless(const Options&) {
  std::fputs("fernclaw: headless mode is not built yet\n", stderr);
  return kExitFailure;
}
