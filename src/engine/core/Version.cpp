#include "engine/core/Version.h"

namespace fc {
const char* ApplicationIdentifier() { return "com.fernclaw.game"; }
const char* ApplicationVersion() { return FERNCLAW_VERSION; }
}  // namespace fc
