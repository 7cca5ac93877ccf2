// SNMP trap table: the checks of both sections at their limits, the
// enabled-row index, the naming rule, the file and the MIB module.
#include "common/table_file.h"
#include "lang/language.h"
#include "other_models/mib_file.h"
#include "other_models/snmp_trap.h"
#include "support/temp_dir.h"

#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Maps a text number to its default text by indexing Default_Texts(). It is passed to
// Build_MIB_File as its text lookup and also builds the expected messages.
std::string English(int n) { return Default_Texts()[static_cast<size_t>(n)]; }

// A description of `n` characters that keeps the naming rule.
const char* Long_Name(size_t n) {
  // A deque never moves its elements on emplace_back, so each pointer returned earlier stays valid
  // while the case table holds it. Being static, the texts outlive the call.
  static std::deque<std::string> kept; // the texts stay where they are
  std::string& name = kept.emplace_back(n, 'x');
  // A leading lower-case letter followed by letters keeps the naming rule, so only the length is
  // under test; Long_Name(3) returns "txx".
  name[0] = 't';
  return name.c_str();
}

// A valid Int entry in row 1 of each section.
struct TTables {
  // The Community and Type column numbers of the read section serve for both grids. The other
  // columns are picked per section through w.
  TTables() {
    for (TGrid* g : {&read, &write}) {
      const bool w = g == &write;
      g->Set_Text(SNMP_R_Community, 1, "Public");
      g->Set_Text(SNMP_R_Type, 1, "Int");
      g->Set_Text(w ? SNMP_W_Position : SNMP_R_Position, 1, "0");
      g->Set_Text(w ? SNMP_W_Bit : SNMP_R_Bit, 1, "0");
      g->Set_Text(w ? SNMP_W_NumBits : SNMP_R_NumBits, 1, "16");
      g->Set_Text(w ? SNMP_W_Description : SNMP_R_Description, 1, w ? "out1" : "in1");
      g->Set_Text(w ? SNMP_W_Conversion : SNMP_R_Conversion, 1, "None");
    }
    // Only the read section has an IP address column.
    read.Set_Text(SNMP_R_IP, 1, "192.168.1.125");
  }
  // These member initializers run before the constructor body, so both grids exist when it fills
  // them.
  TGrid read = Make_SNMP_Read_Grid();
  TGrid write = Make_SNMP_Write_Grid();
};

TEST(SNMP_Check, Every_Rule_At_Its_Limits) {
  // cells holds (column, text) pairs written over row 1 of the section chosen by write; text is
  // the number of the expected first error, 0 when the tables pass.
  struct TCase {
    const char* name;
    bool write;
    std::vector<std::pair<int, const char*>> cells;
    int text;
  };
  // The limits these cases pin down: Time from 1 to 1000000000 only when On_Timer is set; Int bits
  // from 1 to 64; String at most 16 bytes, starting at bit 0; Type and Enable compared without
  // case. A description must start with a lower-case letter, hold only letters and digits, and be
  // at most 64 characters. A community name refuses underscores, spaces, quotes and line breaks.
  // Names the module gives its own objects are refused, but "trapval" and "trapval1x" are not.
  const TCase cases[] = {
      {"valid", false, {}, 0},
      {"community with underscore", false, {{SNMP_R_Community, "my_com"}}, 4776},
      {"community with capitals and digits", false, {{SNMP_R_Community, "Com9"}}, 0},
      {"type empty", false, {{SNMP_R_Type, " "}}, 4761},
      {"timer time 0", false, {{SNMP_R_On_Timer, "y"}, {SNMP_R_Time, "0"}}, 4762},
      {"timer time max", false, {{SNMP_R_On_Timer, "Y"}, {SNMP_R_Time, "1000000000"}}, 0},
      {"timer time past max", false, {{SNMP_R_On_Timer, "Y"}, {SNMP_R_Time, "1000000001"}}, 4762},
      {"no timer, time not checked", false, {{SNMP_R_Time, "x"}}, 0},
      {"position empty", false, {{SNMP_R_Position, ""}}, 4763},
      {"start bit empty", false, {{SNMP_R_Bit, ""}}, 4764},
      {"string start bit 3", false, {{SNMP_R_Type, "String"}, {SNMP_R_Bit, "3"}}, 4765},
      {"string 17 bytes", false, {{SNMP_R_Type, "String"}, {SNMP_R_NumBits, "17"}}, 4767},
      {"string 16 bytes", false, {{SNMP_R_Type, "String"}, {SNMP_R_NumBits, "16"}}, 0},
      {"int 64 bits", false, {{SNMP_R_NumBits, "64"}}, 0},
      {"int 65 bits", false, {{SNMP_R_NumBits, "65"}}, 4766},
      {"int 0 bits", false, {{SNMP_R_NumBits, "0"}}, 4766},
      {"type int in lower case", false, {{SNMP_R_Type, "int"}, {SNMP_R_Bit, "5"}}, 0},
      {"description Temp1", false, {{SNMP_R_Description, "Temp1"}}, 4777},
      {"description temp_1", false, {{SNMP_R_Description, "temp_1"}}, 4777},
      {"description 1t", false, {{SNMP_R_Description, "1t"}}, 4777},
      {"description t1", false, {{SNMP_R_Description, "t1"}}, 0},
      {"ip 256", false, {{SNMP_R_IP, "256.1.1.1"}}, 4768},
      {"ip empty", false, {{SNMP_R_IP, ""}}, 4768},
      {"conversion empty", false, {{SNMP_R_Conversion, " "}}, 4785},
      {"disabled row not checked", false, {{SNMP_R_Enable, "N"}, {SNMP_R_Type, ""}}, 0},
      {"enable in lower case", false, {{SNMP_R_Enable, "y"}, {SNMP_R_Type, ""}}, 4761},
      {"write community", true, {{SNMP_W_Community, "a b"}}, 4778},
      {"write type", true, {{SNMP_W_Type, ""}}, 4769},
      {"write position", true, {{SNMP_W_Position, ""}}, 4770},
      {"write bit", true, {{SNMP_W_Bit, ""}}, 4771},
      {"write string bit", true, {{SNMP_W_Type, "String"}, {SNMP_W_Bit, "1"}}, 4772},
      {"write int bits", true, {{SNMP_W_NumBits, "65"}}, 4773},
      {"write string bytes", true, {{SNMP_W_Type, "String"}, {SNMP_W_NumBits, "0"}}, 4774},
      {"write description", true, {{SNMP_W_Description, "Out"}}, 4779},
      {"write conversion", true, {{SNMP_W_Conversion, ""}}, 4786},
      {"same description both sections", true, {{SNMP_W_Description, "in1"}}, 4780},
      {"same description, case differs", true, {{SNMP_W_Description, "iN1"}}, 0},
      {"same description, one disabled",
       true,
       {{SNMP_W_Description, "in1"}, {SNMP_W_Enable, "N"}},
       0},
      {"two empty descriptions", true, {{SNMP_W_Description, ""}}, 0},
      // What the MIB module cannot hold: a description is an object name and
      // sits between double quotes; a community name is refused alike.
      {"description with a quote", false, {{SNMP_R_Description, "a\"b"}}, 4777},
      {"description with a backslash", false, {{SNMP_R_Description, "a\\b"}}, 4777},
      {"description with a line break", false, {{SNMP_R_Description, "a\nb"}}, 4777},
      {"description with a control byte", false, {{SNMP_R_Description, "a\x01"}}, 4777},
      {"description with a letter beyond ASCII", false, {{SNMP_R_Description, "t\xC3\xA9"}}, 4777},
      {"write description with a quote", true, {{SNMP_W_Description, "o\""}}, 4779},
      {"community with a quote", false, {{SNMP_R_Community, "Pub\"lic"}}, 4776},
      {"community with a line break", true, {{SNMP_W_Community, "Pub\r\nlic"}}, 4778},
      {"description of 64 characters", false, {{SNMP_R_Description, Long_Name(64)}}, 0},
      {"description of 65 characters", false, {{SNMP_R_Description, Long_Name(65)}}, 5257},
      {"write description of 65 characters", true, {{SNMP_W_Description, Long_Name(65)}}, 5258},
      // Names the module gives its own objects.
      {"description bufferinval2", false, {{SNMP_R_Description, "bufferinval2"}}, 5255},
      {"description trapval300", false, {{SNMP_R_Description, "trapval300"}}, 5255},
      {"description data", false, {{SNMP_R_Description, "data"}}, 5255},
      {"description bufferinblk1", false, {{SNMP_R_Description, "bufferinblk1"}}, 5255},
      {"description trapval", false, {{SNMP_R_Description, "trapval"}}, 0},
      {"description trapvalx", false, {{SNMP_R_Description, "trapval1x"}}, 0},
      {"write description bufferoutval1", true, {{SNMP_W_Description, "bufferoutval1"}}, 5256},
      {"write description enterprises", true, {{SNMP_W_Description, "enterprises"}}, 5256},
  };
  for (const TCase& c : cases) {
    TTables t;
    // This case also clears the read description, so both sections hold an empty description, and
    // empty descriptions are not compared as duplicates.
    if (std::string(c.name) == "two empty descriptions") t.read.Set_Text(SNMP_R_Description, 1, "");
    for (const auto& [col, text] : c.cells)
      (c.write ? t.write : t.read).Set_Text(col, 1, text);
    const TTable_Error e = Check_SNMP_Tables(t.read, t.write);
    EXPECT_EQ(e.text, c.text) << c.name;
    // A row error carries the same prefix text and its row. The duplicate-description error spans
    // two rows, so it has no prefix and names both rows in the suffix instead.
    if (c.text != 0 && c.text != 4780) {
      EXPECT_EQ(e.prefix_text, 4760) << c.name;
      EXPECT_EQ(e.row, 1) << c.name;
    }
    if (c.text == 4780) {
      EXPECT_EQ(e.prefix_text, 0);
      // Both rows are named.
      EXPECT_EQ(e.suffix, " ([SNMP Read] row 1, [SNMP Write] row 1)");
    }
  }
}

// Rows are checked only up to the first blank community name, and whitespace counts as blank. The
// "  " in row 2 hides row 3's refused name. Once row 2 has a name, its empty Type fails at row 2.
TEST(SNMP_Check, Walk_Ends_At_A_Blank_Community_Name) {
  TTables t;
  t.read.Set_Text(SNMP_R_Community, 2, "  ");
  t.read.Set_Text(SNMP_R_Community, 3, "bad_name");
  EXPECT_FALSE(Check_SNMP_Tables(t.read, t.write).Failed());
  t.read.Set_Text(SNMP_R_Community, 2, "x");
  const TTable_Error e = Check_SNMP_Tables(t.read, t.write);
  EXPECT_EQ(e.text, 4761);
  EXPECT_EQ(e.row, 2);
}

// Column 1 is Enable here. Rows holding "N" or "n" get an empty index, and every other row is
// counted in turn. With rows 2 and 4 disabled, row 256 shows 256 - 2 = 254.
TEST(SNMP_Index, Numbers_Enabled_Rows_Only) {
  TGrid g = Make_SNMP_Read_Grid();
  g.Set_Text(1, 2, "N");
  g.Set_Text(1, 4, "n");
  g.Set_Text(1, 5, "y");
  Index_Row_Build(g);
  EXPECT_EQ(g.Text(0, 1), "1");
  EXPECT_EQ(g.Text(0, 2), "");
  EXPECT_EQ(g.Text(0, 3), "2");
  EXPECT_EQ(g.Text(0, 4), "");
  EXPECT_EQ(g.Text(0, 5), "3");
  EXPECT_EQ(g.Text(0, 256), "254");
}

TEST(SNMP_File, Own_Comment_Sections_And_Defaults) {
  TTemp_Dir dir;
  TTables t;
  // The disabled row has only a community name, so its other cells are written as empty
  // attributes.
  t.read.Set_Text(SNMP_R_Enable, 2, "N"); // disabled rows are saved too
  t.read.Set_Text(SNMP_R_Community, 2, "x");
  const std::string path = dir / SNMP_Trap_File_Name;
  std::string error;
  // The grids are passed in section order, read first, matching the file's section order.
  ASSERT_TRUE(Save_Table(path, SNMP_Trap_File(), {&t.read, &t.write}, error)) << error;
  // The write section has no On_Change, On_Command, On_Timer, Time or IP_Address attributes. Only
  // the filled rows are written, and the version comment follows the root element.
  EXPECT_EQ(Read_Text(path),
            "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" "
            "On_Change=\"\" On_Command=\"\" On_Timer=\"\" Time=\"\" Position=\"0\" Bit=\"0\" "
            "NumBits=\"16\" Description=\"in1\" IP_Address=\"192.168.1.125\" "
            "Conversion=\"None\" Mnemonic=\"\"/><row Enable=\"N\" Community_Name=\"x\" Type=\"\" "
            "On_Change=\"\" On_Command=\"\" On_Timer=\"\" Time=\"\" Position=\"\" Bit=\"\" "
            "NumBits=\"\" Description=\"\" IP_Address=\"\" Conversion=\"\" Mnemonic=\"\"/>"
            "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"Y\" Community_Name=\"Public\" "
            "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"out1\" "
            "Conversion=\"None\" Mnemonic=\"\"/></SNMP_Trap_Write></SNMP_Trap>"
            "<!--SW_VERSION = 1.000-->");

  // This file has no read section and a write row with only a community name. Loading it tests
  // which defaults fill the rest.
  Write_Text(path, "<SNMP_Trap><SNMP_Trap_Write><row Community_Name=\"c\"/></SNMP_Trap_Write>"
                   "</SNMP_Trap>");
  TGrid read = Make_SNMP_Read_Grid(), write = Make_SNMP_Write_Grid();
  ASSERT_TRUE(Load_Table(path, SNMP_Trap_File(), {&read, &write}).ok);
  EXPECT_EQ(read.Text(SNMP_R_Community, 1), "");
  // The read grid's row 1 is empty yet shows Y, and the write row gets Y and None. Type has no
  // default and stays empty.
  EXPECT_EQ(read.Text(SNMP_R_Enable, 1), "Y"); // cleared rows start enabled
  EXPECT_EQ(write.Text(SNMP_W_Enable, 1), "Y");
  EXPECT_EQ(write.Text(SNMP_W_Conversion, 1), "None");
  EXPECT_EQ(write.Text(SNMP_W_Type, 1), "");
}

// The module for a small table, compared whole.
TEST(MIB_File, Text_Of_A_Small_Table) {
  TTemp_Dir dir;
  const std::string table = dir / SNMP_Trap_File_Name;
  // Rows 1, 3 and 4 are enabled, row 3 through its missing Enable attribute, and row 2 is skipped.
  // Row 5 has no community name, so it and row 6 are neither checked nor listed, although row 5's
  // description holds a quote and a line break that the check would refuse.
  Write_Text(table,
             "<SNMP_Trap><SNMP_Trap_Read>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
             "NumBits=\"16\" Description=\"temp1\" IP_Address=\"10.0.0.1\"/>"
             // Disabled: neither checked nor listed.
             "<row Enable=\"N\" Community_Name=\"Public\" Type=\"Int\" Description=\"off\"/>"
             // No Enable attribute: enabled, as the window shows it.
             "<row Community_Name=\"Public\" Type=\"String\" Position=\"1\" Bit=\"0\" "
             "NumBits=\"4\" IP_Address=\"10.0.0.1\"/>"
             "<row Enable=\"y\" Community_Name=\"Public\" Type=\"String\" Position=\"2\" "
             "Bit=\"0\" NumBits=\"4\" Description=\"\" IP_Address=\"10.0.0.1\"/>"
             // No Community Name: the table ends here, as in the window.
             "<row Enable=\"Y\" Type=\" int\" Description=\"a&quot;b&#10;c\"/>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Description=\"after\"/>"
             "</SNMP_Trap_Read><SNMP_Trap_Write>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"string\" Position=\"0\" "
             "Bit=\"0\" NumBits=\"2\" Description=\"out1\"/>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"INT\" Position=\"1\" Bit=\"7\" "
             "NumBits=\"8\"/>"
             "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->");
  const std::string mib = dir / "GATEWAY.mib";
  std::string error;
  // The arguments are the table path, the module path, the error text filled on failure and the
  // lookup for message texts.
  ASSERT_TRUE(Build_MIB_File(table, mib, error, English)) << error;
  // Every line ends with CR LF. The organization, contact lines and enterprise number come from
  // constants, so the test follows them.
  std::string want = "GATEWAY DEFINITIONS ::= BEGIN\r\n"
                     "IMPORTS\r\n"
                     "       MODULE-IDENTITY,OBJECT-TYPE\r\n"
                     "         FROM SNMPv2-SMI\r\n"
                     "         DisplayString, TimeStamp\r\n"
                     "         FROM SNMPv2-TC\r\n"
                     "         enterprises\r\n"
                     "         FROM RFC1155-SMI;\r\n"
                     "\r\n"
                     "identity MODULE-IDENTITY\r\n"
                     "    LAST-UPDATED \"201701310000Z\"\r\n"
                     "    ORGANIZATION \"" +
                     std::string(MIB_Organization) +
                     "\"\r\n"
                     "    CONTACT-INFO\r\n";
  // The first contact line opens with a tab, a space and a quote. Later ones open with a tab and
  // two spaces, and the quote closes after the last line.
  for (size_t i = 0; i < std::size(MIB_Contact_Info); ++i)
    want += std::string(i == 0 ? "\t \"" : "\t  ") + MIB_Contact_Info[i] +
            (i + 1 == std::size(MIB_Contact_Info) ? "\"" : "") + "\r\n";
  want += "    DESCRIPTION\r\n"
          "\t\"MIB objects for agent module \"\r\n"
          "    REVISION     \"201701310000Z\"\r\n"
          "    DESCRIPTION\r\n"
          "\t\"Corrected notification \"\r\n"
          "    REVISION     \"200202060000Z\"\r\n"
          "    DESCRIPTION\r\n"
          "\t\"First draft\"\r\n"
          "    ::= { tavrel 2 }\r\n"
          "tavrel          OBJECT IDENTIFIER ::= { enterprises " +
          std::to_string(MIB_Enterprise_Number) +
          " }\r\n"
          "gateway OBJECT IDENTIFIER::= { tavrel 1 }\r\n"
          "application OBJECT IDENTIFIER::= { gateway 1 }\r\n"
          "data OBJECT IDENTIFIER::= { application 1 }\r\n"
          "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
          "DESCRIPTION \"\" ::= { data 1}\r\n"
          "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  "
          "DESCRIPTION \"\" ::= { data 2}\r\n"
          "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  "
          "DESCRIPTION \"\" ::= { data 3}\r\n"
          "bufferin OBJECT IDENTIFIER::= { data 4 }\r\n";
  // The eight block objects under bufferin are fixed and do not depend on the table.
  for (int n = 1; n <= 8; ++n)
    want += "bufferinblk" + std::to_string(n) +
            " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
            "\"data block n." +
            std::to_string(n) + "\" ::= { bufferin " + std::to_string(n) + " }\r\n";
  // Enabled read rows are numbered 1, 2, 3 under bufferinval. A row with a description uses it as
  // the object name, and a row without one is named bufferinval<N>. Int gives INTEGER and String
  // gives OCTET STRING.
  want += " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }\r\n"
          "temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
          "\"temp1\" ::= { bufferinval 1 }\r\n"
          "bufferinval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"\" ::= { bufferinval 2 }\r\n"
          "bufferinval3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"\" ::= { bufferinval 3 }\r\n"
          "bufferout OBJECT IDENTIFIER::= { data 5 }\r\n";
  for (int n = 1; n <= 8; ++n)
    want += "bufferoutblk" + std::to_string(n) +
            " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
            "\"data block n." +
            std::to_string(n) + "\" ::= { bufferout " + std::to_string(n) + " }\r\n";
  // "string" and "INT" map to the same syntaxes as their usual spelling. The unnamed second write
  // row becomes bufferoutval2. One trapval<N> follows for each enabled read row, numbered as under
  // bufferinval, with that row's description.
  want += " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }\r\n"
          "out1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
          "\"out1\" ::= { bufferoutval 1 }\r\n"
          "bufferoutval2 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS current "
          "DESCRIPTION \"\" ::= { bufferoutval 2 }\r\n"
          "traps OBJECT IDENTIFIER::= { application 2 }\r\n"
          " trapsval OBJECT IDENTIFIER::= { traps 1 }\r\n"
          "trapval1 NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"temp1\" ::= { trapsval 1 }\r\n"
          "trapval2 NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"\" ::= { trapsval 2 }\r\n"
          "trapval3 NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"\" ::= { trapsval 3 }\r\n"
          "END\r\n";
  EXPECT_EQ(Read_Text(mib), want);
}

// A table file that does not exist yields a module with no entry lines: bufferinval is followed
// directly by bufferout, and trapsval by END.
TEST(MIB_File, Missing_Table_Gives_No_Entries_A_Bad_One_Writes_Nothing) {
  TTemp_Dir dir;
  const std::string mib = dir / "out.mib";
  std::string error;
  ASSERT_TRUE(Build_MIB_File(dir / SNMP_Trap_File_Name, mib, error, English)) << error;
  const std::string empty = Read_Text(mib);
  EXPECT_NE(empty.find(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }\r\nbufferout "),
            std::string::npos);
  EXPECT_NE(empty.find(" trapsval OBJECT IDENTIFIER::= { traps 1 }\r\nEND\r\n"), std::string::npos);

  // An unclosed document and a root with no sections are both refused.
  for (const char* bad : {"<SNMP_Trap><SNMP_Trap_Read>", "<!-- c --><SNMP_Trap/>"}) {
    Write_Text(dir / SNMP_Trap_File_Name, bad);
    // Writing "old" first shows that a refused table leaves the existing module untouched.
    Write_Text(mib, "old");
    error.clear();
    EXPECT_FALSE(Build_MIB_File(dir / SNMP_Trap_File_Name, mib, error, English)) << bad;
    EXPECT_NE(error.find(dir / SNMP_Trap_File_Name), std::string::npos) << error;
    EXPECT_EQ(Read_Text(mib), "old");
  }
}

// The MIB writer reads the table as the window does and refuses what the
// check refuses, naming the file and the row; nothing is written then.
TEST(MIB_File, Refuses_What_The_Check_Refuses) {
  TTemp_Dir dir;
  const std::string table = dir / SNMP_Trap_File_Name;
  const std::string mib = dir / "out.mib";
  // With no Enable attribute, the row counts as enabled.
  const std::string ok_row = "Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
                             "NumBits=\"8\" IP_Address=\"10.0.0.1\"";
  std::string many;
  // There is one row more than the grid holds. The expected message assumes SNMP_Rows is 256.
  for (int i = 0; i < SNMP_Rows + 1; ++i)
    many += "<row " + ok_row + "/>";
  struct TCase {
    const char* name;
    std::string read_rows, write_rows;
    std::string reason; // after "<path>: "
  } const cases[] = {
      {"quote", "<row " + ok_row + " Description=\"a&quot;b\"/>", "",
       "Error row 1" + English(4777)},
      {"line break in row 2", "<row " + ok_row + "/><row " + ok_row + " Description=\"a&#10;b\"/>",
       "", "Error row 2" + English(4777)},
      {"own name", "<row " + ok_row + "/><row " + ok_row + " Description=\"bufferinval1\"/>", "",
       "Error row 2" + English(5255)},
      {"same name twice", "<row " + ok_row + " Description=\"t\"/>",
       "<row Community_Name=\"c\" Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
       "Description=\"t\"/>",
       English(4780) + " ([SNMP Read] row 1, [SNMP Write] row 1)"},
      {"more rows than the window holds", many, "",
       "the file holds 1 row more than the table can show (256 rows)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write_Text(table, "<SNMP_Trap><SNMP_Trap_Read>" + c.read_rows +
                          "</SNMP_Trap_Read><SNMP_Trap_Write>" + c.write_rows +
                          "</SNMP_Trap_Write></SNMP_Trap>");
    Write_Text(mib, "old");
    std::string error;
    EXPECT_FALSE(Build_MIB_File(table, mib, error, English));
    // The message always begins with the table path and ": ", followed by the reason.
    EXPECT_EQ(error.substr(0, table.size() + 2), table + ": ");
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Read_Text(mib), "old");
  }
}

} // namespace
