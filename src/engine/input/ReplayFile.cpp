#include "engine/input/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fc {
namespace {

constexpr const char* kHeader = "# fernclaw input replay 1";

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
                    fail("\"" + token + "\" is not a repeat count (*1 to *" + std::to_string(kMaxFrames) + ")");
                continue;
            }
            auto eq = token.find('=');
            if (eq == std::string::npos || eq + 1 == token.size()) fail("\"" + token + "\" is not name=value");
            std::string name = token.substr(0, eq), value = token.substr(eq + 1);
            if (name == "keys" || name == "tap") {
                KeySet& set = name == "keys" ? s.held : s.tapped;
                size_t start = 0;
                while (start <= value.size()) {
                    size_t plus = value.find('+', start);
                    std::string keyName = value.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                    Key k = KeyFromName(keyName);
                    if (k == Key::None) fail("unknown key \"" + keyName + "\"");
                    set.set(KeyIndex(k));
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                continue;
            }
            bool known = false;
            for (size_t a = 0; a < kAxisCount; ++a) {
                if (AxisToken(static_cast<InputAxis>(a)) != name) continue;
                known = true;
                char* end = nullptr;
                float v = std::strtof(value.c_str(), &end);
                if (end != value.c_str() + value.size() || !std::isfinite(v))
                    fail("\"" + value + "\" is not a number for " + name);
                s.axes[a] = v;
            }
            if (!known) fail("unknown entry \"" + name + "\" (axes h, v, drag, mx, my, wheel; keys=, tap=, stick, *N)");
        }
        if (static_cast<long>(frames.size()) + repeat > kMaxFrames)
            fail("more than " + std::to_string(kMaxFrames) + " frames");
        frames.insert(frames.end(), static_cast<size_t>(repeat), s);
    }
    return frames;
}

std::string ReplayFile::Format(const std::vector<InputSample>& frames) {
    std::string out = std::string(kHeader) + "\n";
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

std::vector<InputSample> ReplayFile::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read (missing file?)");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

void ReplayFile::WriteFile(const std::string& path, const std::vector<InputSample>& frames) {
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path + ": cannot be written");
        out << Format(frames);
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
