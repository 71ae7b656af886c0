#pragma once
// `fernclaw prefs list|get|set|reset`: the saved values of the data
// directory's settings store, from the shell.

#include <filesystem>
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
// and returns null. A command that only reads (looks) never makes a data
// directory: one that is not there is said so (a mistyped --data-dir).
std::unique_ptr<fc::SqliteSettingsStore> OpenCommandStore(const Options& options, bool looks);

// The data directory of a shell command; empty, having said why on stderr,
// when a command that only looks finds none there.
std::filesystem::path CommandDataDir(const Options& options, bool looks);
