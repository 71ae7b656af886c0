#pragma once
// `fernclaw prefs list|get|set|reset`: the saved values of the data
// directory's settings store, from the shell.

#include <memory>

#include "app/CommandLine.h"

namespace fc {
class SqliteSettingsStore;
}

// Returns the program's exit code: 0, 1 when the store cannot be opened or a
// value cannot be saved, or `get` finds no such key.
int RunPrefs(const Options& options);

// Opens the settings store of the options' data directory (or the default
// one) for a shell command; when it cannot be opened, prints why on stderr
// and returns null.
std::unique_ptr<fc::SqliteSettingsStore> OpenCommandStore(const Options& options);
