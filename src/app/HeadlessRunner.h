#pragma once
// `fernclaw --headless [--quests N]` (with --replay/--record/--seed): play
// with no window. When called, fc::Prefs is bound to the data directory's
// settings store. Returns the program's exit code.

#include "app/CommandLine.h"

int RunHeadless(const Options& options);
