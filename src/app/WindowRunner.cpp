#include "app/WindowRunner.h"

#include <cstdio>

// Placeholder until the window frontend lands.
int RunWindow(const Options& options) {
  std::fputs(options.viewer ? "fernclaw: the viewer is not built yet\n"
                            : "fernclaw: window mode is not built yet\n",
             stderr);
  return kExitFailure;
}
