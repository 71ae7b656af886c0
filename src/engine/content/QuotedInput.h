#pragma once
// Bad input, quoted in an error message: a line of a file or a command-line
// value may be 100 MB long or hold NUL and control bytes, and the message
// must stay one readable line. At most kQuotedInputMax bytes of it are shown,
// control bytes as \xNN, and a cut one says how long it was:
//   "v=1 h=\x00\x00abc"
//   'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' (104857600 bytes)

#include <cstddef>
#include <string>
#include <string_view>

namespace fc {

constexpr size_t kQuotedInputMax = 64;

inline std::string QuotedInput(std::string_view text, char quote = '"', size_t max = kQuotedInputMax) {
  size_t shown = text.size() <= max ? text.size() : max;
  // Never cut a UTF-8 character in two.
  if (shown < text.size())
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  static const char* hex = "0123456789abcdef";
  std::string out(1, quote);
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < text.size()) out += "...";
  out += quote;
  if (shown < text.size()) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace fc
