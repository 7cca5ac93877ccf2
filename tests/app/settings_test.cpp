/*
 * Tests of loading and saving Zentar.xml into TApp_State. They check that a missing or unparsable
 * file gives defaults, flags are set only by "1", and each value is read on its own. Saving writes
 * the same text Settings_Text gives and reports failures with the file's path. Blank values are
 * kept, values XML 1.0 cannot hold fall back to defaults, and a damaged file is reported and moved
 * aside as .bad.
 */
#include "app/settings.h"
#include "common/safe_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {
// The exact text Settings_Text gives for a default state: no blanks between tags, an empty project
// name, the default address and language, and every flag 0.
constexpr const char* Defaults_File =
    "<Conf_Settings><lastproj><projectname></projectname></"
    "lastproj><lastipadd><ipaddress>192.168.2.205"
    "</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
    "<enable_internet>0</enable_internet><enable_update>0</enable_update>"
    "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0"
    "</Double_Click_Auto_Size></lastinternet></Conf_Settings>";
} // namespace

TEST(Settings, MissingOrUnparsableFileGivesDefaults) {
  TTemp_Dir dir;
  for (const char* content :
       {static_cast<const char*>(nullptr), "<Conf_Settings><lastproj>", "not xml at all"}) {
    if (content) Write_Text(dir / "Zentar.xml", content);
    TApp_State s;
    // The stale values show that loading resets every field to its default instead of keeping what
    // the state held.
    s.Conf_Name = "stale";
    s.Device_IP = "1.2.3.4";
    s.Language = "Italiano";
    s.Enable_Update = true;
    Load_Settings(dir / "Zentar.xml", s);
    EXPECT_EQ(s.Conf_Name, "");
    EXPECT_EQ(s.Device_IP, "192.168.2.205");
    EXPECT_EQ(s.Language, "English");
    EXPECT_FALSE(s.Enable_Update);
    EXPECT_EQ(Settings_Text(s), Defaults_File);
  }
}

TEST(Settings, FlagsAreSetOnlyByExactOne) {
  TTemp_Dir dir;
  struct Case {
    const char* text;
    bool set;
  };
  // Only the exact text "1" sets a flag: "true", "01", a leading or trailing blank and the empty
  // text all leave it false.
  for (const Case c : {Case{"1", true},
                       {"true", false},
                       {" 1", false},
                       {"01", false},
                       {"1 ", false},
                       {"", false},
                       {"0", false}}) {
    // The root element is named Other, so the values are found whatever the root is called.
    Write_Text(dir / "Zentar.xml", std::string("<Other><lastinternet><enable_update>") + c.text +
                                       "</enable_update><Double_Click_Auto_Size>" + c.text +
                                       "</Double_Click_Auto_Size></lastinternet></Other>");
    TApp_State s;
    Load_Settings(dir / "Zentar.xml", s);
    EXPECT_EQ(s.Enable_Update, c.set) << '"' << c.text << '"';
    EXPECT_EQ(s.Double_Click_Auto_Size, c.set) << '"' << c.text << '"';
    // A flag missing from the file stays false.
    EXPECT_FALSE(s.Enable_Internet);
  }
}

TEST(Settings, EachValueReadOnItsOwnAndRoundTrip) {
  TTemp_Dir dir;
  // Root of another name, a missing address, the other values present.
  Write_Text(dir / "Zentar.xml",
             "<Root><lastproj><projectname>Plant &amp; Line 2</projectname></lastproj>"
             "<lastlang><language>Italiano</language></lastlang>"
             "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
             "<enable_jump_field_tables>1</enable_jump_field_tables></lastinternet></Root>");
  TApp_State s;
  Load_Settings(dir / "Zentar.xml", s);
  // The entity &amp; is decoded, and the missing address falls back to its default while the
  // values present are read.
  EXPECT_EQ(s.Conf_Name, "Plant & Line 2");
  EXPECT_EQ(s.Device_IP, "192.168.2.205");
  EXPECT_EQ(s.Language, "Italiano");
  EXPECT_TRUE(s.Enable_Internet && s.Enable_Update && s.Enable_Jump_Field_Tables);
  EXPECT_FALSE(s.Double_Click_Auto_Size);
  std::string error;
  ASSERT_TRUE(Save_Settings(dir / "Zentar.xml", s, error)) << error;
  TApp_State back;
  Load_Settings(dir / "Zentar.xml", back);
  // Reloading the saved file gives the same text, and the file's bytes equal Settings_Text
  // exactly.
  EXPECT_EQ(Settings_Text(back), Settings_Text(s));
  EXPECT_EQ(Read_Text(dir / "Zentar.xml"), Settings_Text(s));
}

TEST(Settings, UnwritableFileIsReportedWithItsPath) {
  TTemp_Dir dir;
  std::string error;
  TApp_State s;
  // A folder that does not exist makes the save fail, and the error names the full path.
  EXPECT_FALSE(Save_Settings(dir / "missing/Zentar.xml", s, error));
  EXPECT_NE(error.find(dir / "missing/Zentar.xml"), std::string::npos) << error;
  // A settings file the engineer made read-only stays as it is.
  Write_Text(dir / "Zentar.xml", "<Conf_Settings/>");
  chmod((dir / "Zentar.xml").c_str(), 0444);
  EXPECT_FALSE(Save_Settings(dir / "Zentar.xml", s, error));
  // The error is the path, ": " and the system's message; the read-only file keeps its old
  // content, so the save does not replace it by another route.
  EXPECT_EQ(error, dir / "Zentar.xml: Permission denied");
  EXPECT_EQ(Read_Text(dir / "Zentar.xml"), "<Conf_Settings/>");
}

// Values are read back exactly as written, blanks included: a configuration
// named by blanks only is the same configuration after a restart.
TEST(Settings, BlankValuesSurviveTheRoundTrip) {
  TTemp_Dir dir;
  // Names of blanks only, padded names and a lone tab must come back unchanged, so values are not
  // trimmed.
  for (const char* name : {"   ", " a ", "\t"}) {
    TApp_State s;
    s.Conf_Name = name;
    s.Language = std::string(1, ' ');
    std::string error;
    ASSERT_TRUE(Save_Settings(dir / "Zentar.xml", s, error)) << error;
    TApp_State back;
    Load_Settings(dir / "Zentar.xml", back);
    EXPECT_EQ(back.Conf_Name, name);
    EXPECT_EQ(back.Language, " ");
  }
}

// Nothing is written that XML 1.0 cannot hold: such a value is written as its
// default, and the file always reads back.
TEST(Settings, ValuesTheFileCannotHoldAreWrittenAsTheirDefaults) {
  TTemp_Dir dir;
  TApp_State s;
  // The literal is split because "\x017" would be one hex escape; the same holds for "\xe7" "ais"
  // below, since a is a hex digit.
  s.Conf_Name = "Line\x01"
                "7";
  s.Device_IP = "10.0.0.1\x0b";
  s.Language = "Fran\xe7"
               "ais";
  // The flag is set to show that falling back to defaults touches only the text values that could
  // not be written.
  s.Enable_Update = true;
  std::string error;
  ASSERT_TRUE(Save_Settings(dir / "Zentar.xml", s, error)) << error;
  TApp_State back;
  back.Conf_Name = "stale";
  // The overload with an error text returns whether the file could be read; here it must succeed,
  // proving the saved file is well formed.
  ASSERT_TRUE(Load_Settings(dir / "Zentar.xml", back, error)) << error;
  EXPECT_EQ(back.Conf_Name, "");
  EXPECT_EQ(back.Device_IP, "192.168.2.205");
  EXPECT_EQ(back.Language, "English");
  EXPECT_TRUE(back.Enable_Update);
  // Letters beyond ASCII are kept.
  s.Conf_Name = "Pr\xc3\xbc"
                "fstand \xe2\x82\xac";
  ASSERT_TRUE(Save_Settings(dir / "Zentar.xml", s, error)) << error;
  ASSERT_TRUE(Load_Settings(dir / "Zentar.xml", back, error)) << error;
  EXPECT_EQ(back.Conf_Name, s.Conf_Name);
}

// A file that is there but cannot be read is told apart from a missing one,
// and is kept as Zentar.xml.bad before a new one is written.
TEST(Settings, DamagedFileIsReportedAndKept) {
  TTemp_Dir dir;
  const std::string path = dir / "Zentar.xml";
  TApp_State s;
  std::string error;
  // A missing file is not damage: the load succeeds and keeping a damaged file does nothing, so no
  // .bad appears.
  EXPECT_TRUE(Load_Settings(path, s, error));
  EXPECT_TRUE(Keep_Damaged_Settings(path, error));
  EXPECT_FALSE(File_Exists(path + ".bad"));
  // The character reference &#1; names a character XML 1.0 forbids, and the document is also left
  // unclosed.
  const std::string damaged = "<Conf_Settings><lastproj><projectname>A&#1;</projectname>";
  Write_Text(path, damaged);
  EXPECT_FALSE(Load_Settings(path, s, error));
  // The error starts with the path and ": ", and the state still holds defaults.
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  EXPECT_EQ(s.Conf_Name, "");
  ASSERT_TRUE(Keep_Damaged_Settings(path, error)) << error;
  EXPECT_FALSE(File_Exists(path));
  // The damaged file is renamed: Zentar.xml is gone and the .bad copy holds the exact original
  // bytes.
  EXPECT_EQ(Read_Text(path + ".bad"), damaged);
}
