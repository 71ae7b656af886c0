#pragma once
// A device identifier as the consent platform's test-device list holds it:
// the MD5 digest of the identifier's bytes, in 32 upper-case hexadecimal
// characters. The list never holds the identifier itself, so a scene's
// debug settings do not carry a device's identity in the clear; MD5 gives
// the list's 32-character form and is not used for anything secret.
#include <string>
#include <string_view>

namespace fc::consent {

std::string HashedDeviceId(std::string_view deviceId);

// The MD5 digest of the bytes, as 32 lower-case hexadecimal characters.
std::string Md5Hex(std::string_view bytes);

}  // namespace fc::consent
