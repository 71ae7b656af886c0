#pragma once
// `fernclaw prefs list|get|set|reset`: the saved values of the data
// directory's settings store, from the shell.

#include "app/CommandLine.h"

// Returns the program's exit code: 0, 1 when the store cannot be opened or a
// value cannot be saved, or `get` finds no such key.
int RunPrefs(const Options& options);
