#include "engine/content/ContentJson.h"

#include <map>
#include <memory>
#include <mutex>

namespace fc {

namespace {

// Every world reads its content again (a headless campaign makes one per
// quest), and parsing is most of the reading: the last document parsed from
// each file is kept with its text, and the same text gives a copy of it. The
// text itself is the key, so a changed file is always parsed again. Bounded:
// past kMaxKeptBytes of text everything kept is forgotten.
class ParsedFiles {
 public:
  static constexpr size_t kMaxKeptBytes = 32u << 20;

  std::shared_ptr<const nlohmann::json> Find(const std::string& file, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = kept_.find(file);
    return it != kept_.end() && it->second.text == text ? it->second.document : nullptr;
  }
  void Keep(const std::string& file, const std::string& text, const nlohmann::json& document) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = kept_.find(file); it != kept_.end()) {
      bytes_ -= it->second.text.size();
      kept_.erase(it);
    }
    if (bytes_ + text.size() > kMaxKeptBytes) {
      kept_.clear();
      bytes_ = 0;
    }
    if (text.size() > kMaxKeptBytes) return;
    kept_[file] = Kept{text, std::make_shared<const nlohmann::json>(document)};
    bytes_ += text.size();
  }

 private:
  struct Kept {
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
  };
  std::mutex mutex_;
  std::map<std::string, Kept> kept_;
  size_t bytes_ = 0;
};

ParsedFiles& Parsed() {
  static ParsedFiles parsed;
  return parsed;
}

// "line L, column C" of a byte offset into text.
std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The offset of the first bracket that opens a list or an object deeper than
// maxDepth, or npos. Brackets inside texts do not count.
size_t FirstTooDeep(const std::string& text, int maxDepth) {
  int depth = 0;
  bool inText = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// Builds the document as nlohmann's own reader does, but keeps where the text
// went wrong and why, for every fault: the library reports an overflowing
// number (1e400) without a place when it throws.
class PlacedDomReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  explicit PlacedDomReader(nlohmann::json& out) : json_sax_dom_parser(out, false) {}
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    failed = true;
    byte = position;
    std::string what = ex.what();
    if (ex.id == 406) {
      // The place is the number's first character, not the end of it.
      byte = position >= token.size() ? position - token.size() + 1 : 0;
      message = "a number too large to hold (" + token + ")";
    } else {
      auto pos = what.find("syntax error");
      message = "not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")";
    }
    return false;
  }
  bool failed = false;
  size_t byte = 0;
  std::string message;
};

}  // namespace

std::optional<nlohmann::json> ParseContentJson(const std::string& text, const std::string& file, std::string& error) {
  if (auto kept = Parsed().Find(file, text)) return *kept;
  if (size_t at = FirstTooDeep(text, kMaxContentDepth); at != std::string::npos) {
    error = file + ": " + LineAndColumn(text, at) + ": lists and objects nest deeper than " +
            std::to_string(kMaxContentDepth) + " levels";
    return std::nullopt;
  }
  nlohmann::json out;
  PlacedDomReader reader(out);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
  } catch (const nlohmann::json::exception& e) {
    reader.failed = true;
    reader.message = std::string("not valid JSON (") + e.what() + ")";
  }
  if (!ok || reader.failed) {
    // The library counts the byte after the fault; the fault is the one before.
    error = file + ": " + LineAndColumn(text, reader.byte > 0 ? reader.byte - 1 : 0) + ": " +
            (reader.message.empty() ? std::string("not valid JSON") : reader.message);
    return std::nullopt;
  }
  Parsed().Keep(file, text, out);
  return out;
}

}  // namespace fc
