// The one UTF-8 rule the language files and the device model's JSON share.
#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace zentar {
namespace {

TEST(Utf8, Sequences_At_The_Edges_Of_The_Rule) {
  struct TCase {
    const char* bytes;
    size_t length; // of the sequence at the start; 0 when there is none
  };
  const TCase cases[] = {
      {"A", 1},
      {"\xC2\x80", 2},         // U+0080
      {"\xC1\xBF", 0},         // overlong two-byte form
      {"\xE0\x9F\xBF", 0},     // overlong three-byte form
      {"\xE0\xA0\x80", 3},     // U+0800
      {"\xED\x9F\xBF", 3},     // U+D7FF
      {"\xED\xA0\x80", 0},     // a surrogate
      {"\xEF\xBF\xBF", 3},     // U+FFFF
      {"\xF0\x8F\xBF\xBF", 0}, // overlong four-byte form
      {"\xF4\x8F\xBF\xBF", 4}, // U+10FFFF
      {"\xF4\x90\x80\x80", 0}, // beyond U+10FFFF
      {"\xE2\x82", 0},         // cut short
      {"\x80", 0},             // a continuation byte alone
      {"\xE2\x82\x41", 0},     // a continuation byte missing
  };
  for (const TCase& c : cases) {
    const std::string_view s(c.bytes);
    EXPECT_EQ(Utf8_Sequence_Length(s), c.length) << s;
    EXPECT_EQ(Is_Valid_Utf8(s), c.length == s.size()) << s;
  }
  EXPECT_EQ(Utf8_Sequence_Length(""), 0u);
  EXPECT_TRUE(Is_Valid_Utf8(""));
  EXPECT_TRUE(Is_Valid_Utf8("a\xC3\xA9z\xE2\x82\xAC"));
  EXPECT_FALSE(Is_Valid_Utf8("a\xC3\xA9z\xE2\x82"));
}

} // namespace
} // namespace zentar
