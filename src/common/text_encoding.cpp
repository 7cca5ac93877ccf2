/*
 * Converts Latin-1, Windows-1252 and UTF-16 input to UTF-8 and checks UTF-8 for well-formedness.
 * Both converters feed each code point through Append_Utf8, and Is_Valid_Utf8 steps through its
 * input with Utf8_Sequence_Length.
 */
#include "common/text_encoding.h"

namespace zentar {

// The byte count follows the range; for example U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80
// | (0xE9 & 0x3F) = 0xA9, so C3 A9.
void Append_Utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t Utf8_Sequence_Length(std::string_view s) {
  if (s.empty()) return 0;
  // A byte past the end reads as 0, which fails every range and continuation test, so a cut
  // sequence gives 0.
  const auto at = [&s](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  const unsigned char b0 = at(0);
  if (b0 < 0x80) return 1;
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
  // C0 and C1 are left out because they could only begin overlong two-byte forms; F5 and above
  // would pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    // Example: E0 9F BF would be U+07FF in three bytes; its second byte is below A0, so it is
    // refused.
    if (b0 == 0xE0) lo = 0xA0; // overlong below
    if (b0 == 0xED) hi = 0x9F; // surrogates above
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90; // overlong below
    if (b0 == 0xF4) hi = 0x8F; // beyond U+10FFFF above
  } else {
    return 0;
  }
  if (at(1) < lo || at(1) > hi) return 0;
  for (size_t i = 2; i < len; ++i)
    if ((at(i) & 0xC0) != 0x80) return 0;
  return len;
}

bool Is_Valid_Utf8(std::string_view data) {
  size_t i = 0;
  while (i < data.size()) {
    // ASCII bytes are passed without the call; empty input counts as valid.
    if (static_cast<unsigned char>(data[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t len = Utf8_Sequence_Length(data.substr(i));
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Single_Byte_To_Utf8(std::string_view data, bool windows_1252) {
  // Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where it has none.
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  // Bytes from 0x80 up take two UTF-8 bytes, so the output can outgrow the input; the extra
  // quarter is only a first reserve.
  out.reserve(data.size() + data.size() / 4);
  for (const char ch : data) {
    uint32_t cp = static_cast<unsigned char>(ch);
    if (windows_1252 && cp >= 0x80 && cp <= 0x9F && high[cp - 0x80] != 0) cp = high[cp - 0x80];
    Append_Utf8(out, cp);
  }
  return out;
}

bool Utf16_To_Utf8(std::string_view data, bool big_endian, bool strict, std::string& out,
                   std::string& reason) {
  // Only strict mode rejects an odd length; otherwise the loop test i + 1 < size drops the last
  // byte.
  if (strict && data.size() % 2 != 0) {
    reason = "UTF-16 text with an odd number of bytes";
    return false;
  }
  out.clear();
  out.reserve(data.size());
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<unsigned char>(data[i]);
    const auto b = static_cast<unsigned char>(data[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    uint32_t cp = unit(i);
    bool broken = false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate joins the next unit only when that unit is a low one, e.g. D83D DE00
      // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise the high unit alone is broken
      // and the next unit is read on its own.
      if (i + 3 < data.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else {
        broken = true;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      broken = true;
    }
    if (broken) {
      // On a strict failure `out` keeps what was converted before the broken unit.
      if (strict) {
        reason = "UTF-16 text with a broken surrogate pair";
        return false;
      }
      cp = 0xFFFD;
    }
    Append_Utf8(out, cp);
  }
  return true;
}

} // namespace zentar
