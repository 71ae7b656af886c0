#pragma once
// `fernclaw consent status|reset`: what the consent platform keeps of the
// player's answer in the data directory's settings store, from the shell.

#include "app/CommandLine.h"

// Returns the program's exit code: 0, or 1 when the store cannot be opened
// or the answer cannot be removed.
int RunConsent(const Options& options);
