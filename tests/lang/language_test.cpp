/*
 * Checks how language files are read into the interface text table. Apply_Language_Text parses a
 * file's bytes line by line into slots. Load_Language finds a file by language name, in one folder
 * or a list of folders, and falls back to English. English_Language_File and
 * Write_English_If_Missing produce an English file that reads back as the built-in texts. Every
 * parse starts from a freshly filled table, so a rejected line shows up as the slot keeping its
 * default, such as "Step 7" or "Begin".
 */
#include "lang/language.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Only the table is returned; the count set by Set_Default_Texts is dropped.
std::vector<std::string> Fresh() {
  std::vector<std::string> t;
  int n = 0;
  Set_Default_Texts(t, n);
  return t;
}

// UTF-16 of an ASCII/Latin-1 text, with its byte-order mark.
std::string Utf16(const std::u16string& s, bool big_endian) {
  // Each code unit becomes two bytes, ordered as the mark says. For example, 0x00E9 gives E9 00
  // little-endian and 00 E9 big-endian. Units are written one by one with no surrogate pairs,
  // which fits the texts used here.
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

} // namespace

TEST(Read_Language_File, LineGrammar) {
  struct Case {
    const char* line;
    int index;
    const char* expected; // text of the slot afterwards
  };
  // Each line is read after a UTF-8 byte-order mark. "STR$10" reads 10 as hexadecimal, so it sets
  // slot 16. "Info /#/ hint" keeps the text before the note marker, trimmed. In "STR8", the text
  // between the two pilcrows is kept with its blanks, and the rest is dropped. A pilcrow pair
  // alone gives empty text, but a bare "=" or a note alone leaves the default. Lower-case "str", a
  // missing "=", an index outside 0..5399, or a non-digit after the number leaves the slot
  // untouched.
  const Case cases[] = {
      {"STR306 = \xC2\xB6 / \xC2\xB6", 306, " / "},
      {"STR9 = No configuration \xC2\xB6", 9, "No configuration "},
      {"STR12 = Info /#/ hint of the info button", 12, "Info"},
      {"STR5 = \xC2\xB6", 5, ""},
      {"STR 7 = x", 7, "x"},
      {"  STR7 = x  \t", 7, "x"},
      {"STR7 = a = b", 7, "a = b"},
      {"STR$10 = hex", 16, "hex"},
      {"STR12= text", 1, "text"}, // the character before "=" is dropped unseen
      {"str7 = x", 7, "Step 7"},
      {"STR5 = /#/ note", 5, "Step 5"},
      {"STR5 = ", 5, "Step 5"},
      {"STR5 x", 5, "Step 5"},
      {"STR-1 = x", 0, "Begin"},
      {"STR5400 = x", 0, "Begin"},
      {"STR5399 = last", 5399, "last"},
      {"STR = x", 0, "Begin"},
      {"STR12x = y", 12, "Information"},
      {"STR8 = \xC2\xB6  lead\xC2\xB6 tail", 8, "  lead"},
      {" leading blank text", 0, "Begin"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> t = Fresh();
    Apply_Language_Text(std::string("\xEF\xBB\xBF") + c.line, t, Text_Slots);
    EXPECT_EQ(t[static_cast<size_t>(c.index)], c.expected) << c.line;
    // Out-of-range indexes such as -1 or 5400 must neither write nor resize the table, so the size
    // is asserted after every line.
    ASSERT_EQ(t.size(), static_cast<size_t>(Text_Slots));
  }
}

TEST(Read_Language_File, LinesAndLaterEntriesWin) {
  std::vector<std::string> t = Fresh();
  // CR LF, a lone CR and a lone LF each end a line. The later STR1 replaces the earlier one, and
  // the empty and "noise" lines change nothing.
  Apply_Language_Text("STR1 = a\r\nSTR2 = b\rSTR3 = c\nSTR1 = later\n\nnoise\n", t, Text_Slots);
  EXPECT_EQ(t[1], "later");
  EXPECT_EQ(t[2], "b");
  EXPECT_EQ(t[3], "c");
}

TEST(Read_Language_File, Encodings) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected; // UTF-8
  };
  // Expected texts are UTF-8 whatever the input encoding, and the pilcrow is stripped in every
  // encoding. A byte run that is not valid UTF-8 makes the bytes read one by one as Windows-1252,
  // whether it is cut short, overlong or a surrogate. In the mixed case, one stray byte makes even
  // the valid two-byte sequence beside it be read that way.
  const Case cases[] = {
      {"utf-8 with mark", "\xEF\xBB\xBFSTR0 = Inizio \xC3\xA8", "Inizio \xC3\xA8"},
      {"utf-16le", Utf16(u"STR0 = D\u00e9but \u20ac\r\nSTR1 = x", false),
       "D\xC3\xA9"
       "but \xE2\x82\xAC"},
      {"utf-16be", Utf16(u"STR0 = \u00c4nderung", true), "\xC3\x84nderung"},
      {"windows-1252",
       "STR0 = Pr\xE9"
       "c\xE9"
       "dent \x80 \x93",
       "Pr\xC3\xA9"
       "c\xC3\xA9"
       "dent \xE2\x82\xAC \xE2\x80\x9C"},
      {"windows-1252 pilcrow", "STR0 = \xB6 x \xB6", " x "},
      // Without a mark: valid UTF-8 is UTF-8, anything else Windows-1252.
      {"utf-8 without mark", "STR0 = Inizio \xC3\xA8 \xE2\x82\xAC", "Inizio \xC3\xA8 \xE2\x82\xAC"},
      {"utf-8 pilcrow without mark", "STR0 = \xC2\xB6 x \xC2\xB6", " x "},
      {"utf-8 four bytes", "STR0 = \xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"cut utf-8 sequence", "STR0 = a\xC3", "a\xC3\x83"},
      {"overlong form", "STR0 = \xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate", "STR0 = \xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"utf-8 and 1252 mixed", "STR0 = \xC3\xA8 \xE9", "\xC3\x83\xC2\xA8 \xC3\xA9"},
      {"utf-16 pilcrow", Utf16(u"STR0 = \u00b6 x \u00b6", false), " x "},
      // After a UTF-8 mark the same test: bytes that are not UTF-8 are read
      // as Windows-1252, never passed on as they are.
      {"mark, then 1252", "\xEF\xBB\xBFSTR0 = Pr\xE9", "Pr\xC3\xA9"},
      {"mark, then a cut sequence", "\xEF\xBB\xBFSTR0 = a\xC3", "a\xC3\x83"},
      {"mark, then a surrogate", "\xEF\xBB\xBFSTR0 = \xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> t = Fresh();
    Apply_Language_Text(c.bytes, t, Text_Slots);
    EXPECT_EQ(t[0], c.expected) << c.name;
    // Only this case has a second line, which shows that CR LF in UTF-16 also ends a line.
    if (std::string(c.name) == "utf-16le") {
      EXPECT_EQ(t[1], "x");
    }
  }
}

// language is both input and output: it is rewritten to the language actually loaded. With no file
// at all, the result is the defaults under "English". The Italian file is applied over the
// defaults only, so slot 1 keeps "Step 1" even though English.lng sets it. A missing Deutsch falls
// back to English.lng and the Italian slot 0 is gone, which shows each load starts again from the
// defaults.
TEST(Load_Language, FallsBackToEnglish) {
  TTemp_Dir dir;
  std::vector<std::string> t;
  int count = 0;
  // Nothing present: defaults and English.
  std::string language = "Italiano";
  Load_Language(dir.Path(), language, t, count);
  EXPECT_EQ(language, "English");
  EXPECT_EQ(count, Text_Slots);
  EXPECT_EQ(t[0], "Begin");
  // The chosen language replaces texts; a later load undoes them.
  Write_Text(dir / "Italiano.lng", "STR0 = Inizio\n");
  Write_Text(dir / "English.lng", "STR1 = First step\n");
  language = "Italiano";
  Load_Language(dir.Path(), language, t, count);
  EXPECT_EQ(language, "Italiano");
  EXPECT_EQ(t[0], "Inizio");
  EXPECT_EQ(t[1], "Step 1");
  language = "Deutsch";
  Load_Language(dir.Path(), language, t, count);
  EXPECT_EQ(language, "English");
  EXPECT_EQ(t[0], "Begin");
  EXPECT_EQ(t[1], "First step");
}

// The user's LANGUAGE folder first, then the one shipped with the program.
TEST(Load_Language, UserFolderBeforeShippedFolder) {
  TTemp_Dir user, shipped;
  Write_Text(user / "Italiano.lng", "STR0 = Inizio (utente)\n");
  Write_Text(shipped / "Italiano.lng", "STR0 = Inizio\n");
  Write_Text(shipped / "Deutsch.lng", "STR0 = Anfang\n");
  Write_Text(shipped / "English.lng", "STR0 = Start\n");
  // Folders are searched in list order. The user's Italiano.lng wins over the shipped one, and
  // Deutsch is found only in the shipped folder. Francais is in neither, so it falls back to the
  // shipped English.lng.
  const std::vector<std::string> dirs{user.Path(), shipped.Path()};
  std::vector<std::string> t;
  int count = 0;
  const struct {
    const char* language;
    const char* loaded;
    const char* text0;
  } cases[] = {{"Italiano", "Italiano", "Inizio (utente)"},
               {"Deutsch", "Deutsch", "Anfang"},
               {"Francais", "English", "Start"}};
  for (const auto& c : cases) {
    std::string language = c.language;
    Load_Language(dirs, language, t, count);
    EXPECT_EQ(language, c.loaded) << c.language;
    EXPECT_EQ(t[0], c.text0) << c.language;
  }
}

// The English file the program writes holds every built-in text, blanks at
// the ends included, and reads back as them; an existing file is kept.
TEST(English_Language_File, ReadsBackAsTheBuiltInTextsAndIsWrittenOnce) {
  // Every slot starts as a single blank. Any non-blank default missing from the generated file
  // would stay " " and fail the comparison.
  std::vector<std::string> t(Text_Slots, " ");
  Apply_Language_Text(English_Language_File(), t, Text_Slots);
  EXPECT_EQ(t, Fresh());

  TTemp_Dir dir;
  std::string error;
  ASSERT_TRUE(Write_English_If_Missing(dir.Path(), error)) << error;
  std::string language = "English";
  int count = 0;
  Load_Language(dir.Path(), language, t, count);
  EXPECT_EQ(t, Fresh());
  // The user's file replaces the generated one. The second call still returns true but leaves that
  // file as it is, so slot 0 reads "Start" and slot 1 falls back to its default.
  Write_Text(dir / "English.lng", "STR0 = Start\n"); // edited by the user
  ASSERT_TRUE(Write_English_If_Missing(dir.Path(), error)) << error;
  Load_Language(dir.Path(), language, t, count);
  EXPECT_EQ(t[0], "Start");
  EXPECT_EQ(t[1], "Step 1");
}
