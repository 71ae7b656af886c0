#pragma once
// ContentJson: the one way the content files are parsed.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace fc {

// Every content file is read through ParseContentJson: a file that nests its
// lists and objects more than kMaxContentDepth deep is refused before it is
// parsed (no reader of ours recurses without bound), and a number that no
// setting can hold (1e400) is a fault at its line and column, like any other
// fault in the text.
inline constexpr int kMaxContentDepth = 64;

// Parses the text of a content file; on failure returns nullopt and sets error
// to one line: "FILE: line L, column C: what is wrong". The last document of
// each file is kept with its text for the whole run, so the same text read
// again (by the next world) is copied instead of parsed.
std::optional<nlohmann::json> ParseContentJson(const std::string& text, const std::string& file, std::string& error);

}  // namespace fc
