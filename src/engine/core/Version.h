#pragma once

namespace fc {
// The application's identifier (the store's package name) and its version.
const char* ApplicationIdentifier();
const char* ApplicationVersion();
}  // namespace fc
