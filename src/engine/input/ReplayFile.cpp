#include "engine/input/ReplayFile.h"

#include "engine/content/Content.h"
#include "engine/content/QuotedInput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fc {
namespace {

constexpr const char* kHeader = "# fernclaw input replay 1";
constexpr const char* kSceneHeader = "# scene: ";

std::string FormatFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string FormatKeys(const KeySet& keys) {
  std::string out;
  for (size_t i = 1; i < kKeyCount; ++i) {
    if (!keys.test(i)) continue;
    if (!out.empty()) out += '+';
    out += KeyName(static_cast<Key>(i));
  }
  return out;
}

// A path in a token: blanks, '%' and '@' written as %20, %25, %40.
std::string EncodePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ') out += "%20";
    else if (c == '%') out += "%25";
    else if (c == '@') out += "%40";
    else out += c;
  }
  return out;
}

bool DecodePath(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    std::string code = text.substr(i + 1, 2);
    if (code == "20") out += ' ';
    else if (code == "25") out += '%';
    else if (code == "40") out += '@';
    else return false;
    i += 2;
  }
  return !out.empty();
}

const char* UiKindName(UiPointerEvent::Kind k) {
  switch (k) {
    case UiPointerEvent::Kind::Down: return "down";
    case UiPointerEvent::Kind::Move: return "move";
    case UiPointerEvent::Kind::Up: return "up";
  }
  return "";
}

std::string FormatFrame(const InputSample& s) {
  std::string line;
  auto add = [&](const std::string& token) {
    if (!line.empty()) line += ' ';
    line += token;
  };
  for (size_t a = 0; a < kAxisCount; ++a)
    if (s.axes[a] != 0.0f) add(std::string(AxisToken(static_cast<InputAxis>(a))) + "=" + FormatFloat(s.axes[a]));
  if (s.stickPressed) add("stick");
  if (s.held.any()) add("keys=" + FormatKeys(s.held));
  if (s.tapped.any()) add("tap=" + FormatKeys(s.tapped));
  for (const UiPointerEvent& e : s.ui)
    add(std::string("ui=") + UiKindName(e.kind) + ":" + EncodePath(e.path) + "@" + FormatFloat(e.u) + "," +
        FormatFloat(e.v));
  return line;
}

}  // namespace

std::vector<InputSample> ReplayFile::Parse(const std::string& text, const std::string& fileName) {
  std::vector<InputSample> frames;
  std::istringstream in(text);
  std::string line;
  long lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(fileName + ": line " + std::to_string(lineNumber) + ": " + what);
    };
    if (!line.empty() && line[0] == '#') continue;
    InputSample s;
    long repeat = 1;
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
      if (token == "stick") {
        s.stickPressed = true;
        continue;
      }
      if (token[0] == '*') {
        const char* first = token.data() + 1;
        const char* last = token.data() + token.size();
        auto [end, ec] = std::from_chars(first, last, repeat);
        if (ec != std::errc() || end != last || repeat < 1 || repeat > kMaxFrames)
          fail(QuotedInput(token) + " is not a repeat count (*1 to *" + std::to_string(kMaxFrames) + ")");
        continue;
      }
      auto eq = token.find('=');
      if (eq == std::string::npos || eq + 1 == token.size()) fail(QuotedInput(token) + " is not name=value");
      std::string name = token.substr(0, eq), value = token.substr(eq + 1);
      if (name == "keys" || name == "tap") {
        KeySet& set = name == "keys" ? s.held : s.tapped;
        size_t start = 0;
        while (start <= value.size()) {
          size_t plus = value.find('+', start);
          std::string keyName = value.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
          Key k = KeyFromName(keyName);
          if (k == Key::None) fail("unknown key " + QuotedInput(keyName));
          set.set(KeyIndex(k));
          if (plus == std::string::npos) break;
          start = plus + 1;
        }
        continue;
      }
      if (name == "ui") {
        // ui=down:HUD/Complete/Home@0.5,0.5
        UiPointerEvent e;
        size_t colon = value.find(':'), at = value.rfind('@'), comma = value.rfind(',');
        std::string kind = value.substr(0, colon);
        bool ok = colon != std::string::npos && at != std::string::npos && at > colon && comma != std::string::npos &&
                  comma > at;
        if (ok) {
          if (kind == "down") e.kind = UiPointerEvent::Kind::Down;
          else if (kind == "move") e.kind = UiPointerEvent::Kind::Move;
          else if (kind == "up") e.kind = UiPointerEvent::Kind::Up;
          else ok = false;
        }
        ok = ok && DecodePath(value.substr(colon + 1, at - colon - 1), e.path);
        if (ok) {
          std::string u = value.substr(at + 1, comma - at - 1), v = value.substr(comma + 1);
          char* end = nullptr;
          e.u = std::strtof(u.c_str(), &end);
          ok = !u.empty() && end == u.c_str() + u.size() && std::isfinite(e.u);
          e.v = std::strtof(v.c_str(), &end);
          ok = ok && !v.empty() && end == v.c_str() + v.size() && std::isfinite(e.v);
        }
        if (!ok) fail(QuotedInput(token) + " is not ui=down|move|up:PATH@U,V");
        s.ui.push_back(std::move(e));
        continue;
      }
      bool known = false;
      for (size_t a = 0; a < kAxisCount; ++a) {
        if (AxisToken(static_cast<InputAxis>(a)) != name) continue;
        known = true;
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        if (end != value.c_str() + value.size() || !std::isfinite(v))
          fail(QuotedInput(value) + " is not a number for " + name);
        s.axes[a] = v;
      }
      if (!known)
        fail("unknown entry " + QuotedInput(name) + " (axes h, v, drag, mx, my, wheel; keys=, tap=, ui=, stick, *N)");
    }
    if (static_cast<long>(frames.size()) + repeat > kMaxFrames)
      fail("more than " + std::to_string(kMaxFrames) + " frames");
    frames.insert(frames.end(), static_cast<size_t>(repeat), s);
  }
  return frames;
}

std::string ReplayFile::Format(const std::vector<InputSample>& frames, const std::string& startScene) {
  std::string out = std::string(kHeader) + "\n";
  if (!startScene.empty()) out += std::string(kSceneHeader) + startScene + "\n";
  for (size_t i = 0; i < frames.size();) {
    size_t run = 1;
    while (i + run < frames.size() && frames[i + run] == frames[i]) ++run;
    std::string line = FormatFrame(frames[i]);
    if (run > 1) line += (line.empty() ? "*" : " *") + std::to_string(run);
    out += line + "\n";
    i += run;
  }
  return out;
}

namespace {
std::string ReadText(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);  // a folder is no replay
  if (!text) throw std::runtime_error(error);
  return std::move(*text);
}
}  // namespace

std::vector<InputSample> ReplayFile::ReadFile(const std::string& path) { return Parse(ReadText(path), path); }

std::string ReplayFile::StartScene(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kSceneHeader, 0) == 0) return line.substr(std::string(kSceneHeader).size());
    if (line.empty() || line[0] != '#') break;  // the header ends at the first frame
  }
  return "";
}

std::string ReplayFile::ReadStartScene(const std::string& path) { return StartScene(ReadText(path)); }

void ReplayFile::CheckWritable(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(path + ": cannot be written: a folder is there");
  // WriteFile writes path.part beside it and renames it over path: try the
  // first half of that, and take the file away again.
  const std::string temporary = path + ".part";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) throw std::runtime_error(path + ": cannot be written: " + std::strerror(errno));
  std::fclose(f);
  std::filesystem::remove(temporary, ec);
}

void ReplayFile::WriteFile(const std::string& path, const std::vector<InputSample>& frames,
                           const std::string& startScene) {
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    out << Format(frames, startScene);
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      throw std::runtime_error(path + ": writing failed (disk full?)");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) throw std::runtime_error(path + ": cannot be replaced: " + ec.message());
}

}  // namespace fc
