// Projects the compiler refuses, before anything is written, and the strict
// reading of the files that decides it.
#include "common/safe_file.h"
#include "common/xml_reader.h"

#include <sys/stat.h>

#include "image_test_util.h"

namespace zentar::test {
namespace {

// One project the compiler must refuse: a single file written over the fixture project, plus the
// texts its error must contain.
struct TRefusal_Case {
  const char* name;
  const char* file;
  std::string content;
  // Each part is matched as a substring anywhere in the message.
  std::vector<std::string> message_parts; // besides the file's path
};

std::vector<TRow> Rows(size_t n, const TRow& row) { return std::vector<TRow>(n, row); }

// An enabled UInt8 row with an empty name; it counts toward the limit on enabled variables.
TRow Enabled_Var() { return {{"Enable", "Y"}, {"Type", "UInt8"}, {"Name", ""}}; }

std::vector<TRefusal_Case> Cases() {
  // Seventeen named groups with one variable each, one more than the 16 allowed per direction.
  std::vector<TRow> groups_17;
  for (int i = 0; i < 17; ++i)
    groups_17.push_back(
        {{"Group_Name", std::string("G").append(std::to_string(i))}, {"Num_Variables", "1"}});
  // Sixteen unnamed rows, which are no groups, then one named group in row 17. That group is
  // refused for its position even though it is the only group.
  std::vector<TRow> group_in_row_17(16, TRow{{"Group_Name", ""}});
  group_in_row_17.push_back({{"Group_Name", "late"}, {"Num_Variables", "1"}});
  // In the UTF-8 case, the 30 bytes of `<Receive_J1939><row Mnemonic="` put the 0xFC byte in
  // column 31. A Name of 81747 characters brings bank 2 to 131073 bytes, one past its size, and
  // that message must also name the group file.
  return {
      {"truncated parameter file",
       "ParGen.xml",
       "<Par_Gen><J1939_BAUDRATE>7</J19",
       {"not well-formed"}},
      {"receive file with mismatched tags",
       "J1939_Rec_Frames.xml",
       "<Receive_J1939><row PGN=\"1\"></Receive_J1939>",
       {"not well-formed", "line 1"}},
      {"send file with a duplicate attribute",
       "J1939_Send_Frames.xml",
       "<Transmit_J1939><row PGN=\"1\" PGN=\"2\"/></Transmit_J1939>",
       {"not well-formed", "duplicate attribute"}},
      {"variables file with an undefined entity",
       "EtherCAT_Slave.xml",
       "<EtherCAT_Slave>&nbsp;</EtherCAT_Slave>",
       {"undefined entity"}},
      {"group file with text after the root",
       "EtherCAT_Slave_Group.xml",
       Groups_Xml({}, {}) + "x",
       {"junk after document element"}},
      {"empty file", "ParGen.xml", "", {"no element found"}},
      {"bytes that are not UTF-8",
       "J1939_Rec_Frames.xml",
       "<Receive_J1939><row Mnemonic=\"\xFC\"/></Receive_J1939>",
       {"line 1, column 31", "not valid UTF-8"}},
      {"a bare ampersand",
       "J1939_Rec_Frames.xml",
       "<Receive_J1939><row Mnemonic=\"a & b\"/></Receive_J1939>",
       {"line 1, column 34", "invalid token"}},
      {"variables file without its variables element",
       "EtherCAT_Slave.xml",
       "<EtherCAT_Slave><EtherCAT_Slave_To_Master/><EtherCAT_Master_To_Slave/></EtherCAT_Slave>",
       {"EtherCAT_Slave_Variables is missing"}},
      {"variables file without its Master to Slave section",
       "EtherCAT_Slave.xml",
       "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master/>"
       "</EtherCAT_Slave_Variables></EtherCAT_Slave>",
       {"section EtherCAT_Master_To_Slave is missing"}},
      {"variables file starting with a declaration",
       "EtherCAT_Slave.xml",
       "<?xml version=\"1.0\"?>" + Variables_Xml({}, {}),
       {"does not begin with its root element"}},
      {"parameter file starting with a comment",
       "ParGen.xml",
       "<!--c--><Par_Gen><J1939_BAUDRATE>7</J1939_BAUDRATE></Par_Gen>",
       {"does not begin with its root element"}},
      {"receive file starting with a declaration in another encoding",
       "J1939_Rec_Frames.xml",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Receive_J1939><row PGN=\"1\" "
       "Mnemonic=\"\xFC\"/></Receive_J1939>",
       {"does not begin with its root element"}},
      {"group file without its Slave to Master section",
       "EtherCAT_Slave_Group.xml",
       "<PROFINET_Master_to_Modbus_TCP_Master><Master_to_Slave/>"
       "</PROFINET_Master_to_Modbus_TCP_Master>",
       {"section Slave_to_Master is missing"}},
      {"513 receive frames",
       "J1939_Rec_Frames.xml",
       Rec_Frames_Xml(Rows(513, {{"PGN", "1"}})),
       {"513 frames", "at most 512"}},
      {"513 send frames",
       "J1939_Send_Frames.xml",
       Send_Frames_Xml(Rows(513, {{"PGN", "1"}})),
       {"513 frames", "at most 512"}},
      {"257 enabled Slave to Master variables",
       "EtherCAT_Slave.xml",
       Variables_Xml(Rows(257, Enabled_Var()), {}),
       {"257 enabled variables", "EtherCAT_Slave_To_Master", "at most 256"}},
      {"257 enabled Master to Slave variables",
       "EtherCAT_Slave.xml",
       Variables_Xml({}, Rows(257, Enabled_Var())),
       {"257 enabled variables", "EtherCAT_Master_To_Slave", "at most 256"}},
      {"an Enable in lower case",
       "EtherCAT_Slave.xml",
       Variables_Xml({Enabled_Var(), {{"Enable", "y"}, {"Type", "UInt8"}}}, {}),
       {"Slave to Master", "row 2", "Enable \"y\""}},
      {"a row without Enable",
       "EtherCAT_Slave.xml",
       Variables_Xml({}, {{{"Type", "UInt8"}}}),
       {"Master to Slave", "row 1", "no Enable"}},
      {"a type name in lower case",
       "EtherCAT_Slave.xml",
       Variables_Xml({{{"Enable", "Y"}, {"Type", "int8"}}}, {}),
       {"Slave to Master", "row 1", "Type \"int8\""}},
      {"an Array of Length 300",
       "EtherCAT_Slave.xml",
       Variables_Xml({}, {Enabled_Var(), {{"Enable", "Y"}, {"Type", "Array"}, {"Length", "300"}}}),
       {"Master to Slave", "row 2", "Length \"300\""}},
      {"17 Slave to Master groups",
       "EtherCAT_Slave_Group.xml",
       Groups_Xml(groups_17, {}),
       {"17 groups", "Slave_to_Master", "at most 16"}},
      {"17 Master to Slave groups",
       "EtherCAT_Slave_Group.xml",
       Groups_Xml({}, groups_17),
       {"17 groups", "Master_to_Slave", "at most 16"}},
      {"a group in row 17",
       "EtherCAT_Slave_Group.xml",
       Groups_Xml(group_in_row_17, {}),
       {"row 17", "Slave_to_Master", "16 group places"}},
      {"bank 2 beyond 131072 bytes",
       "EtherCAT_Slave.xml",
       Variables_Xml({{{"Enable", "Y"}, {"Type", "UInt8"}, {"Name", std::string(81747, 'n')}}}, {}),
       {"bank 2 would take 131073 bytes", "at most 131072", "EtherCAT_Slave_Group.xml"}},
  };
}

// For each case the test uses a fresh project with the one bad file. The compile must be refused
// with an error naming the file's path and every expected part.
TEST(Refusal, Every_Refusal_Names_The_File_And_Writes_Nothing) {
  for (const TRefusal_Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TFixture_Project p;
    p.Write(c.file, c.content);
    std::string error;
    EXPECT_FALSE(Compile_Project(p.Dir(), error));
    EXPECT_NE(error.find(p.File(c.file)), std::string::npos) << error;
    for (const std::string& part : c.message_parts)
      EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;
    // Because bin does not exist, the refusal came before even the folder was created.
    EXPECT_FALSE(Folder_Exists(p.File("bin")));
  }
}

TEST(Refusal, Limits_Themselves_Are_Accepted) {
  TFixture_Project p;
  // 256 enabled variables beside disabled ones, 16 groups, and a pool that
  // ends exactly at the end of bank 2.
  std::vector<TRow> in(256, Enabled_Var());
  // The disabled row makes 257 rows but only 256 enabled ones, and the limit applies to the
  // enabled count.
  in.push_back({{"Enable", "N"}, {"Type", "UInt8"}});
  // 81746 is one under the length that overflowed bank 2 by a byte. Less 32, and with the sixteen
  // groups below, bank 2 must come out at exactly 131072 bytes.
  in[0] = {{"Enable", "Y"}, {"Type", "UInt8"}, {"Name", std::string(81746 - 32, 'n')}};
  std::vector<TRow> groups;
  for (int i = 0; i < 16; ++i)
    groups.push_back({{"Group_Name", "x"}, {"Num_Variables", "1"}});
  groups.push_back({{"Group_Name", ""}}); // a row without a name is no group
  p.Write("EtherCAT_Slave.xml", Variables_Xml(in, {}));
  p.Write("EtherCAT_Slave_Group.xml", Groups_Xml(groups, {}));
  const TImages images = p.Compile();
  EXPECT_EQ(images.bank2.size(), 131072u);
  // The byte at Group_Record + 128 is expected to read 16, matching only the sixteen named rows.
  EXPECT_EQ(images.bank2[Group_Record + 128], 16);
}

// A good compile comes first. Then a changed parameter file is placed beside a variables file that
// lacks its variables element, and the refusal must leave both banks byte for byte as before.
TEST(Refusal, A_Refusal_Leaves_Earlier_Images_Untouched) {
  TFixture_Project p;
  std::string error;
  ASSERT_TRUE(Compile_Project(p.Dir(), error)) << error;
  const std::string bank1 = Read_Text(p.File("bin/bank1.bin"));
  const std::string bank2 = Read_Text(p.File("bin/bank2.bin"));
  p.Write("ParGen.xml", Par_Gen_Xml({{"J1939_BAUDRATE", "7"}}));
  // "<EtherCAT_Slave/>" lacks EtherCAT_Slave_Variables, one of the refusals listed in Cases.
  p.Write("EtherCAT_Slave.xml", "<EtherCAT_Slave/>");
  EXPECT_FALSE(Compile_Project(p.Dir(), error));
  EXPECT_EQ(Read_Text(p.File("bin/bank1.bin")), bank1);
  EXPECT_EQ(Read_Text(p.File("bin/bank2.bin")), bank2);
}

TEST(Refusal, Missing_Project_Folder) {
  TTemp_Dir dir;
  std::string error;
  EXPECT_FALSE(Compile_Project(dir / "nowhere", error));
  // The error must name the missing project path itself.
  EXPECT_NE(error.find(dir / "nowhere"), std::string::npos);
}

// A name that is there but is no readable file is not a missing table.
TEST(Refusal, Project_File_That_Is_A_Folder) {
  // Each of the five project files is replaced in turn by a folder. The compile must refuse,
  // naming that path, and create no bin.
  for (const char* name : {"ParGen.xml", "J1939_Rec_Frames.xml", "J1939_Send_Frames.xml",
                           "EtherCAT_Slave.xml", "EtherCAT_Slave_Group.xml"}) {
    SCOPED_TRACE(name);
    TFixture_Project p;
    ASSERT_EQ(mkdir(p.File(name).c_str(), 0777), 0);
    std::string error;
    EXPECT_FALSE(Compile_Project(p.Dir(), error));
    EXPECT_NE(error.find(p.File(name)), std::string::npos) << error;
    EXPECT_FALSE(Folder_Exists(p.File("bin")));
  }
}

// The same name, written in three encodings, must reach bank 1 as the same five bytes.
TEST(Refusal, Other_Encodings_Are_Read_As_Their_Characters) {
  struct TEncoded {
    const char* name;
    std::string bytes;
  };
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  // Each byte, 0xFC and 0xDF included, becomes one 16-bit unit with a zero high byte. That gives
  // the same code points that the UTF-8 pairs C3 BC and C3 9F encode in the first case.
  for (const char c : std::string("<Par_Gen><EtherCAT_Slave_Name>Gr\xFC\xDF"
                                  "e</EtherCAT_Slave_Name></Par_Gen>")) {
    utf16le += c;
    utf16le += '\0';
    utf16be += '\0';
    utf16be += c;
  }
  const TEncoded encoded[] = {
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF<Par_Gen><EtherCAT_Slave_Name>Gr\xC3\xBC\xC3\x9F"
                                     "e</EtherCAT_Slave_Name></Par_Gen>"},
      {"UTF-16 little-endian", utf16le},
      {"UTF-16 big-endian", utf16be},
  };
  for (const TEncoded& e : encoded) {
    SCOPED_TRACE(e.name);
    TFixture_Project p;
    p.Write("ParGen.xml", e.bytes);
    const TImages images = p.Compile();
    ASSERT_EQ(images.bank1.size(), 2048u);
    // Bytes 80 to 84 of bank 1 are expected to hold the name one byte per character, so both
    // characters above 0x7F come out as 0xFC and 0xDF whatever the input encoding.
    const std::vector<uint8_t> name(images.bank1.begin() + 80, images.bank1.begin() + 85);
    EXPECT_EQ(name, (std::vector<uint8_t>{'G', 'r', 0xFC, 0xDF, 'e'}));
  }
}

} // namespace
} // namespace zentar::test
