#pragma once
// Plain `fernclaw` (play in a window), `--viewer [DINO]` (options.viewer) and
// `--screenshot FILE` (options.screenshotFile), with --replay/--record/--seed.
// When called, fc::Prefs is bound to the data directory's settings store.
// Returns the program's exit code.

#include "app/CommandLine.h"

int RunWindow(const Options& options);
