#include "engine/ui/InputField.h"

#include <algorithm>

namespace fc {

FC_COMPONENT(InputField)

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is broken
// (overlong forms, surrogates and values above U+10FFFF count as broken).
size_t SequenceLength(std::string_view s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }

}  // namespace

std::string InputField::Clean(std::string_view s, int limit) {
  std::string out;
  out.reserve(s.size());
  int count = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = SequenceLength(s, i, cp);
    if (n == 0) {
      ++i;  // a broken byte is dropped
      continue;
    }
    if (!IsControl(cp)) {
      if (limit > 0 && count >= limit) break;
      out.append(s.substr(i, n));
      ++count;
    }
    i += n;
  }
  return out;
}

int InputField::CharacterCount(std::string_view s) {
  int count = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t n = SequenceLength(s, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    ++count;
    i += n;
  }
  return count;
}

void InputField::Created() {
  characterLimit_ = std::max(0, characterLimit_);
  text_ = Clean(text_, characterLimit_);
}

void InputField::Set(std::string_view text, bool notify) {
  std::string cleaned = Clean(text, characterLimit_);
  if (cleaned == text_) return;
  text_ = std::move(cleaned);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  Set(text_, true);
}

void InputField::Type(std::string_view utf8) {
  if (!CanAct()) return;
  std::string next = text_;
  next.append(utf8);
  Set(next, true);
}

void InputField::Backspace() {
  if (!CanAct() || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;  // start of the last character
  Set(std::string_view(text_).substr(0, end), true);
}

void InputField::EndEdit() { onEndEdit.Invoke(text_); }

}  // namespace fc
