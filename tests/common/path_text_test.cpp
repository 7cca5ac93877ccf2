// File names in messages: every byte visible, one line, escapes unambiguous.
#include "common/path_text.h"
#include "common/safe_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace zentar;

namespace {

TEST(Path_Text, Escapes_What_A_Message_Cannot_Show) {
  const struct {
    std::string path, shown;
  } cases[] = {
      {"/home/u/P1/ParGen.xml", "/home/u/P1/ParGen.xml"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("a\x01", 2) + std::string(1, '\0') + "\x1F\x7F", "a\\x01\\x00\\x1F\\x7F"},
      {"C:\\x01", "C:\\\\x01"}, // a backslash typed by the user stays told apart
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"bad\xFF\xC3(", "bad\\xFF\\xC3("},                    // not UTF-8
      {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"}, // overlong, surrogate
      {"nel\xC2\x85", "nel\\u0085"},                         // C1 control
      {"a\xE2\x80\xA8"
       "b",
       "a\\u2028b"},                                     // line separator
      {"evil\xE2\x80\xAElmx.xml", "evil\\u202Elmx.xml"}, // right-to-left override
      {"cut\xE2\x82", "cut\\xE2\\x82"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Path_Text(c.path), c.shown) << c.shown;
}

// The readers' and writers' messages take the name through it.
TEST(Path_Text, Messages_Of_Reading_And_Writing_Show_The_Escaped_Name) {
  test::TTemp_Dir dir;
  const std::string path = dir / "new\nline\x01.xml";
  std::string data, error;
  EXPECT_FALSE(Read_File(path, data, error));
  EXPECT_EQ(error, Path_Text(dir.Path()) + "/new\\nline\\x01.xml: No such file or directory");
  EXPECT_FALSE(Write_File_Safe(dir / "missing\r/x.xml", "x", error));
  EXPECT_EQ(error.find('\r'), std::string::npos) << error;
  EXPECT_NE(error.find("/missing\\r/"), std::string::npos) << error;
}

} // namespace
