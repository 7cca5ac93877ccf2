#include "common/path_text.h"

#include <cstdint>
#include <cstdio>

namespace zentar {

namespace {

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when
// the bytes there are not one.
size_t Utf8_Sequence(std::string_view s, size_t at, uint32_t& cp) {
  const unsigned char b0 = static_cast<unsigned char>(s[at]);
  size_t n = 0;
  uint32_t min = 0;
  // Lead bytes C0, C1 and F5 to FF are rejected at once; the others fix the length and the
  // smallest code point that length may hold.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, values above U+10FFFF and surrogates are refused: E0 80 80 decodes to 0, below
  // 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool Hidden_Code_Point(uint32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x200E && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x061C;
}

} // namespace

std::string Path_Text(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  char buf[12];
  for (size_t i = 0; i < path.size();) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x80) {
      switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
      }
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const size_t n = Utf8_Sequence(path, i, cp);
    // Only the lead byte is escaped and scanning goes on at the next byte, so C3 followed by (
    // gives \xC3 and then (.
    if (n == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
    } else if (Hidden_Code_Point(cp)) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
      i += n;
    } else {
      out.append(path.substr(i, n));
      i += n;
    }
  }
  return out;
}

} // namespace zentar
