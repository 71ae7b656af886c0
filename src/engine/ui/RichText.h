#pragma once
// RichText: splits a label's text into runs of one colour. Labels may carry
// inline colour tags, as the loading screen's tip line does:
//   " <#FFA313>Tip: <#FFFFFF>Eat to keep your hunger up"
// Recognised tags (names case-insensitive, hex digits either case):
//   <#RGB> <#RGBA> <#RRGGBB> <#RRGGBBAA>      push a colour
//   <color=#...> <color="#..."> (same digit counts)  push a colour
//   </color>                                   pop the latest colour; with none
//                                              open it is consumed and changes nothing
// Every other '<' (unknown tags, bad digits, no closing '>') is kept as text,
// so a label never loses characters to a typo in its data.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace fc {

class RichText {
 public:
  struct Run {
    std::string text;
    // Set when a colour tag is open over this run; otherwise the run takes the
    // label's own colour.
    bool tagged = false;
    glm::vec4 color{1.0f};
    bool operator==(const Run&) const = default;
  };

  // The runs of text, in order. Neighbouring text of the same colour forms one
  // run; empty runs are left out.
  static std::vector<Run> Parse(std::string_view text);
  // The text as it shows, without its tags.
  static std::string Strip(std::string_view text);
  // Reads "RGB", "RGBA", "RRGGBB" or "RRGGBBAA" (no '#'); false when malformed.
  static bool ParseHex(std::string_view digits, glm::vec4& out);
};

}  // namespace fc
