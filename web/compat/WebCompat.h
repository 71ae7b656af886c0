#pragma once
// Included before every C++ source of the web build: what emscripten's
// libc++ 14 lacks of the C++20 the game is written in, in the standard
// library's own names, so the game's sources stay the same for both builds.
//
// - std::from_chars and std::to_chars for floating-point numbers (libc++ 14
//   has them for integers only): from_chars reads as the C library's strtod
//   in the "C" locale, refusing what from_chars refuses (leading blanks, a
//   '+', hexadecimal without the format asking for it); to_chars writes the
//   shortest text that reads back as the same value, as the real one does.
// - std::to_string of a 128-bit integer: libc++ counts the file clock's
//   ticks in one (a file's modification time).
#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace std {

namespace fernclaw_web {

template <typename T>
from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // A number starts with a digit, a point, "inf" or "nan" (from_chars takes
  // no blanks, no '+' and no "0x" in its general format).
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = static_cast<T>(0);  // from_chars reads "0" and stops at the 'x'
    return {p + 1, errc()};
  }
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  // The web build's C library has only the "C" locale: the point is '.'.
  const double d = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE && std::isinf(d)) return {first + used, errc::result_out_of_range};
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    return {first + used, errc::result_out_of_range};
  value = static_cast<T>(d);
  return {first + used, errc()};
}

template <typename T>
to_chars_result ToCharsFloat(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  const int most = std::numeric_limits<T>::max_digits10;
  for (int precision = 1; precision <= most; ++precision) {
    n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc()};
}

}  // namespace fernclaw_web

inline string to_string(__int128 value) {
  const bool negative = value < 0;
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
  string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? "-" + digits : digits;
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fernclaw_web::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fernclaw_web::FromCharsFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return fernclaw_web::ToCharsFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return fernclaw_web::ToCharsFloat(first, last, value);
}

}  // namespace std
