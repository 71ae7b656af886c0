// Entry point of the fernclaw program; the command line lives in app/CommandLine.
#include <cstdio>
int main() {
  std::puts("fernclaw " FERNCLAW_VERSION);
  return 0;
}
