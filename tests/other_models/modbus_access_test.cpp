// Modbus master access tables: every check at its boundary, in both windows'
// layouts, and the file with its required attributes.
#include "common/table_file.h"
#include "other_models/modbus_access.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Serial-layout column of a table, moved for the TCP layout.
int Col(TModbus_Master m, int serial_col) {
  // Columns 0 and 1 sit at the same place in both layouts. From column 2 on, the TCP layout moves
  // each column by Modbus_Shift(m).
  return serial_col < 2 ? serial_col : serial_col + Modbus_Shift(m);
}

// One valid rule per table in row 1: a holding register read, a coil write.
struct TTables {
  // Row 1 of both tables gets a rule that passes every check. The TCP layout also needs an address
  // and port, whose columns are used as they are, not through Col. The write table is filled
  // through the read column names for slave, type, address, count and poll time, and through its
  // own names for max error, position and bit.
  explicit TTables(TModbus_Master m)
      : m(m), read(Make_Modbus_Read_Grid(m)), write(Make_Modbus_Write_Grid(m)) {
    for (TGrid* g : {&read, &write}) {
      const bool w = g == &write;
      if (m == TModbus_Master::TCP) {
        g->Set_Text(Modbus_Col_IP, 1, "192.168.1.10");
        g->Set_Text(Modbus_Col_Port, 1, "502");
      }
      g->Set_Text(Col(m, Modbus_R_Slave), 1, "1");
      g->Set_Text(Col(m, Modbus_R_Type), 1, w ? "Coil Status" : "Holding Register");
      g->Set_Text(Col(m, Modbus_R_Address), 1, "0");
      g->Set_Text(Col(m, Modbus_R_NPoint), 1, "1");
      g->Set_Text(Col(m, Modbus_R_Poll), 1, "100");
      g->Set_Text(Col(m, w ? Modbus_W_MaxError : Modbus_R_MaxError), 1, "0");
      g->Set_Text(Col(m, w ? Modbus_W_Position : Modbus_R_Position), 1, "0");
      g->Set_Text(Col(m, w ? Modbus_W_Bit : Modbus_R_Bit), 1, "0");
    }
  }
  // Both tables are checked in one call, which returns the first failure found, read table first.
  TTable_Error Check() { return Check_Modbus_Tables(m, read, write); }
  TModbus_Master m;
  TGrid read, write;
};

struct TCase {
  const char* name;
  // Selects whether the cells go to the write table or the read table.
  bool write;                                     // which table the cells belong to
  std::vector<std::pair<int, const char*>> cells; // serial-layout column, text (row 1)
  // 0 means the rules must pass. Otherwise this is the serial text number, which TCP_Text maps for
  // the TCP window.
  int text; // expected check text in the serial window, 0 = accepted
  // Expected end of the message, the limit that was broken. It is 125 registers or 2000 status
  // points per read, 1968 coils or 123 registers per write, and 1499 as the last position.
  const char* suffix;
};

// Read table: limits of every check, in their order.
const TCase Cases[] = {
    {"valid", false, {}, 0, ""},
    {"slave 0", false, {{Modbus_R_Slave, "0"}}, 1769, ""},
    {"slave 248", false, {{Modbus_R_Slave, "248"}}, 1769, ""},
    {"slave 247 hex", false, {{Modbus_R_Slave, "$F7"}}, 0, ""},
    {"type empty", false, {{Modbus_R_Type, ""}}, 1770, ""},
    {"address 65536", false, {{Modbus_R_Address, "65536"}}, 1771, ""},
    {"address text", false, {{Modbus_R_Address, "1x"}}, 1771, ""},
    {"register npoint 126", false, {{Modbus_R_NPoint, "126"}}, 1772, "125"},
    {"input status npoint 2000",
     false,
     {{Modbus_R_Type, "Input Status"}, {Modbus_R_NPoint, "2000"}},
     0,
     ""},
    {"input register npoint 2000",
     false,
     {{Modbus_R_Type, "Input Register"}, {Modbus_R_NPoint, "2000"}},
     1772,
     "125"},
    {"status npoint 0",
     false,
     {{Modbus_R_Type, "Coil Status"}, {Modbus_R_NPoint, "0"}},
     1772,
     "2000"},
    {"poll 0", false, {{Modbus_R_Poll, "0"}}, 1773, ""},
    {"poll 100000001", false, {{Modbus_R_Poll, "100000001"}}, 1773, ""},
    {"max error -1", false, {{Modbus_R_MaxError, "-1"}}, 1774, ""},
    {"position 1500", false, {{Modbus_R_Position, "1500"}}, 1775, "1499"},
    {"register ends at 1499", false, {{Modbus_R_Position, "1400"}, {Modbus_R_NPoint, "50"}}, 0, ""},
    {"register ends at 1500",
     false,
     {{Modbus_R_Position, "1400"}, {Modbus_R_NPoint, "51"}},
     1777,
     ""},
    {"coil last bit of 1499",
     false,
     {{Modbus_R_Type, "Coil Status"}, {Modbus_R_Position, "1499"}, {Modbus_R_Bit, "7"}},
     0,
     ""},
    {"coil past 1499",
     false,
     {{Modbus_R_Type, "Coil Status"},
      {Modbus_R_Position, "1499"},
      {Modbus_R_Bit, "7"},
      {Modbus_R_NPoint, "2"}},
     1777,
     ""},
    {"start bit too large to add up",
     false,
     {{Modbus_R_Type, "Input Status"}, {Modbus_R_Bit, "2147483647"}, {Modbus_R_NPoint, "2"}},
     1777,
     ""},
    {"start bit of blanks is not empty",
     false,
     {{Modbus_R_Type, "Coil Status"}, {Modbus_R_Bit, " "}},
     0,
     ""},
    {"type of blanks is a register type",
     false,
     {{Modbus_R_Type, "  "}, {Modbus_R_NPoint, "126"}},
     1772,
     "125"},
    {"status without start bit",
     false,
     {{Modbus_R_Type, "Input Status"}, {Modbus_R_Bit, ""}},
     1776,
     ""},
    {"register without start bit", false, {{Modbus_R_Bit, ""}}, 0, ""},
    {"type in lower case with blanks",
     false,
     {{Modbus_R_Type, " coil status "}, {Modbus_R_NPoint, "2000"}},
     0,
     ""},
    {"disabled rule not checked", false, {{1, "N"}, {Modbus_R_Slave, "999"}}, 0, ""},
    {"enable with blanks is enabled", false, {{1, " Y "}, {Modbus_R_Slave, "999"}}, 1769, ""},
    // Write table.
    {"write coil npoint 1968", true, {{Modbus_W_NPoint, "1968"}}, 0, ""},
    {"write coil npoint 1969", true, {{Modbus_W_NPoint, "1969"}}, 1782, "1968"},
    {"write input status is a register",
     true,
     {{Modbus_W_Type, "Input Status"}, {Modbus_W_NPoint, "124"}},
     1782,
     "123"},
    {"write input status needs no start bit",
     true,
     {{Modbus_W_Type, "Input Status"}, {Modbus_W_Bit, ""}},
     0,
     ""},
    {"write poll 0", true, {{Modbus_W_Poll, "0"}}, 0, ""},
    {"write poll -1", true, {{Modbus_W_Poll, "-1"}}, 1783, ""},
    {"write slave 0", true, {{Modbus_W_Slave, "0"}}, 1779, ""},
    {"write max error", true, {{Modbus_W_MaxError, ""}}, 1784, ""},
    {"write position", true, {{Modbus_W_Position, "1500"}}, 1785, "1499"},
    {"write coil without bit", true, {{Modbus_W_Bit, ""}}, 1786, ""},
    {"write register past end",
     true,
     {{Modbus_W_Type, "Holding Register"}, {Modbus_W_Position, "1499"}, {Modbus_W_NPoint, "1"}},
     1787,
     ""},
};

// The TCP window's text for a serial one.
int TCP_Text(int serial_text) {
  // The TCP texts keep the serial order in a block of their own. Read texts from 1769 map to 1841
  // on, and write texts from 1779 map to 1852 on. The read poll-time text 1773 maps to 1899
  // instead of 1845. For example, 1772 gives 1844 and 1787 gives 1860.
  if (serial_text == 1773) return 1899;
  if (serial_text >= 1779) return serial_text - 1779 + 1852;
  return serial_text - 1769 + 1841;
}

// Limits traced by the cases: slave runs from 1 to 247, with "$F7" read as hexadecimal 247. Read
// poll time runs from 1 to 100000000, while a write accepts 0 and rejects -1. 50 registers from
// position 1400 end at 1499 and pass, but 51 run past it, so a register takes two positions. A
// coil at position 1499, bit 7, fits only with one point. A start bit of 2147483647 plus 2 points
// is rejected rather than wrapping around.
TEST(Modbus_Check, Every_Rule_At_Its_Limits_In_Both_Windows) {
  for (TModbus_Master m : {TModbus_Master::Serial, TModbus_Master::TCP})
    for (const TCase& c : Cases) {
      // Fresh tables for each case, so each case changes only its own cells of the valid rule.
      TTables t(m);
      // Cells are given in serial columns and moved by Col, so one case list serves both layouts.
      for (const auto& [col, text] : c.cells)
        (c.write ? t.write : t.read).Set_Text(Col(m, col), 1, text);
      // A row with "N" in column 1 is skipped even with slave 999, while " Y " counts as enabled
      // after trimming. The type is matched ignoring case and outer blanks, and a type of blanks
      // only is taken as a register type.
      const TTable_Error e = t.Check();
      const bool tcp = m == TModbus_Master::TCP;
      // want is 0 for an accepted case in either window. Otherwise it is the serial text or its
      // TCP counterpart.
      const int want = c.text == 0 ? 0 : tcp ? TCP_Text(c.text) : c.text;
      EXPECT_EQ(e.text, want) << c.name << (tcp ? " (TCP)" : "");
      if (want != 0) {
        // A failure names the window through its prefix text, 1768 for serial or 1838 for TCP. It
        // also carries the failing row and the suffix from the case.
        EXPECT_EQ(e.prefix_text, tcp ? 1838 : 1768) << c.name;
        EXPECT_EQ(e.row, 1) << c.name;
        EXPECT_EQ(e.suffix, c.suffix) << c.name;
      }
    }
}

// The slave column is the key: a row whose key is blanks ends the table, so row 3's bad slave is
// never reached. With a bad read address and a bad write slave, the read error 1771 is reported.
// Once the read table passes, the write table reports 1779.
TEST(Modbus_Check, Walk_Ends_At_The_First_Empty_Key_And_Read_Comes_First) {
  TTables t(TModbus_Master::Serial);
  t.read.Set_Text(Modbus_R_Slave, 2, "  "); // blanks end the table
  t.read.Set_Text(Modbus_R_Slave, 3, "0");  // not reached
  t.write.Set_Text(Modbus_W_Slave, 1, "0");
  t.read.Set_Text(Modbus_R_Address, 1, "-1");
  EXPECT_EQ(t.Check().text, 1771);
  t.read.Set_Text(Modbus_R_Address, 1, "0");
  EXPECT_EQ(t.Check().text, 1779);
  // A later row reports its own number.
  t.write.Set_Text(Modbus_W_Slave, 1, "1");
  t.write.Set_Text(Modbus_W_Slave, 2, "1");
  const TTable_Error e = t.Check();
  EXPECT_EQ(e.text, 1780);
  EXPECT_EQ(e.row, 2);
}

TEST(Modbus_Check, TCP_Address_And_Port_Come_First) {
  // An address has exactly four parts, each an integer text from 0 to 255. A leading blank is
  // accepted but a trailing one is not, and signs and "$" or "0x" hexadecimal parts count as
  // integers. The port runs from 0 to 65535 and may not be empty.
  struct {
    const char* ip;
    const char* port;
    int text;
  } const cases[] = {
      {"192.168.1.125", "502", 0},
      {"192.168.1.256", "502", 1839},
      {"192.168.1", "502", 1839},
      {"192.168.1.1.5", "502", 1839},
      {"", "502", 0}, // empty key ends the table
      {"1.2.3.x", "502", 1839},
      {" 10.0.0.1", "502", 0},
      {"10.0.0.1 ", "502", 1839},
      {"-0.+1.$A.0x0A", "502", 0}, // signs and hexadecimal parts are integer texts
      {"1.2.3.", "502", 1839},
      {"0.0.0.0", "65535", 0},
      {"0.0.0.0", "65536", 1840},
      {"0.0.0.0", "", 1840},
  };
  for (const auto& c : cases) {
    TTables t(TModbus_Master::TCP);
    // Slave 0 fails with 1841, but only after the address and port pass. So the text reported
    // shows how far the check got.
    t.read.Set_Text(Col(t.m, Modbus_R_Slave), 1, "0"); // fails after the address and port
    t.read.Set_Text(Modbus_Col_IP, 1, c.ip);
    t.read.Set_Text(Modbus_Col_Port, 1, c.port);
    // An accepted address and port lead on to the slave failure 1841. An empty address is the
    // exception: it ends the table before any check.
    const int want = c.text ? c.text : (std::string(c.ip).empty() ? 0 : 1841);
    EXPECT_EQ(t.Check().text, want) << c.ip << " " << c.port;
  }
  TTables t(TModbus_Master::TCP);
  // The write table's own address error is 1850, separate from the read table's 1839.
  t.write.Set_Text(Modbus_Col_IP, 1, "300.1.1.1");
  EXPECT_EQ(t.Check().text, 1850);
}

// Both masters save the valid row 1 plus a disabled row 2 that holds only a slave. Every attribute
// is written for every row, with empty cells as empty strings. The serial file is compared whole,
// including the version comment after the root.
TEST(Modbus_File, Saves_Every_Attribute_And_The_Topic_Index_Of_Each_Window) {
  TTemp_Dir dir;
  for (TModbus_Master m : {TModbus_Master::Serial, TModbus_Master::TCP}) {
    TTables t(m);
    // The topic cell's "7" is not saved. The serial file writes Index_Topic as empty, and the TCP
    // file writes it as "-1".
    t.read.Set_Text(Col(m, Modbus_R_Topic), 1, "7"); // never written as such
    t.read.Set_Text(Col(m, Modbus_R_Slave), 2, "9");
    t.read.Set_Text(1, 2, "N");
    // A malformed address in a disabled row does not stop the save and is written as it stands.
    if (m == TModbus_Master::TCP) t.read.Set_Text(Modbus_Col_IP, 2, "x");
    const std::string path = dir / Modbus_File_Name(m);
    std::string error;
    ASSERT_TRUE(Save_Table(path, Modbus_File(m), {&t.read, &t.write}, error)) << error;
    const std::string text = Read_Text(path);
    if (m == TModbus_Master::Serial)
      EXPECT_EQ(text,
                "<EtherNetIP_to_Modbus><Modbus_Read>"
                "<row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
                "NPoint=\"1\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"\" "
                "SwapWord=\"\" Index_Topic=\"\" Mnemonic=\"\"/>"
                "<row Enable=\"N\" Slave_ID=\"9\" Type=\"\" Address=\"\" NPoint=\"\" PollTime=\"\" "
                "MaxError=\"\" Position=\"\" Bit=\"\" Swap=\"\" SwapWord=\"\" Index_Topic=\"\" "
                "Mnemonic=\"\"/></Modbus_Read><Modbus_Write>"
                "<row Enable=\"Y\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"1\" "
                "PollTime=\"100\" OnChange=\"\" OnCMD=\"\" MaxError=\"0\" Position=\"0\" Bit=\"0\" "
                "Swap=\"\" SwapWord=\"\" Mnemonic=\"\"/></Modbus_Write></EtherNetIP_to_Modbus>"
                "<!--SW_VERSION = 1.001-->");
    else
      EXPECT_NE(text.find("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row Enable=\"Y\" "
                          "IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\""),
                std::string::npos)
          << text;
    if (m == TModbus_Master::TCP) {
      EXPECT_NE(text.find("SwapWord=\"\" Index_Topic=\"-1\" Mnemonic=\"\"/><row Enable=\"N\" "
                          "IP_Address=\"x\""),
                std::string::npos)
          << text;
      // The write rows carry OnChange and OnCMD, written empty ahead of MaxError because no cell
      // set them.
      EXPECT_NE(text.find("OnChange=\"\" OnCMD=\"\" MaxError=\"0\""), std::string::npos);
    }
  }
}

// Attributes are read in column order, and a missing required one stops the load at that cell. Row
// 1 lacks Enable, Swap, SwapWord and Index_Topic, which get their defaults. Row 2 lacks Address,
// so its Type is already loaded but nothing after it. The third read row and the write table are
// never reached.
TEST(Modbus_File, Defaults_And_A_Missing_Required_Attribute_Stop_The_Load) {
  TTemp_Dir dir;
  const std::string path = dir / "ModbusM_SetAccess.xml";
  const std::string all = "Slave_ID=\"3\" Type=\"Coil Status\" Address=\"1\" NPoint=\"2\" "
                          "PollTime=\"5\" MaxError=\"0\" Position=\"4\" Bit=\"1\" Mnemonic=\"m\"";
  Write_Text(path, "<EtherNetIP_to_Modbus><Modbus_Read><row " + all +
                       "/><row Slave_ID=\"4\" Type=\"Input Status\"/><row " + all +
                       "/></Modbus_Read><Modbus_Write><row " + all +
                       " OnChange=\"Y\"/></Modbus_Write></EtherNetIP_to_Modbus>");
  TGrid read = Make_Modbus_Read_Grid(TModbus_Master::Serial);
  TGrid write = Make_Modbus_Write_Grid(TModbus_Master::Serial);
  const TTable_Load_Result r =
      Load_Table(path, Modbus_File(TModbus_Master::Serial), {&read, &write});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, path + ": row 2 of Modbus_Read has no attribute \"Address\", which the "
                            "table requires; the rows from there on were not loaded.");
  // Row 1 whole with its defaults, row 2 up to the missing cell, nothing after.
  EXPECT_EQ(read.Text(1, 1), "Y");
  EXPECT_EQ(read.Text(Modbus_R_Swap, 1), "N");
  EXPECT_EQ(read.Text(Modbus_R_SwapWord, 1), "N");
  EXPECT_EQ(read.Text(Modbus_R_Topic, 1), "");
  EXPECT_EQ(read.Text(Modbus_R_Mnemonic, 1), "m");
  EXPECT_EQ(read.Text(Modbus_R_Type, 2), "Input Status");
  EXPECT_EQ(read.Text(Modbus_R_Address, 2), "");
  EXPECT_EQ(read.Text(Modbus_R_Slave, 3), "");
  EXPECT_EQ(write.Text(Modbus_W_Slave, 1), "");
  // A cleared row starts enabled.
  EXPECT_EQ(read.Text(1, 4), "Y");

  // The root named X still lets the Modbus_Write rows be read. Its one row lacks OnChange and
  // fails at that attribute.
  Write_Text(path, "<X><Modbus_Write><row " + all + "/></Modbus_Write></X>");
  const TTable_Load_Result w =
      Load_Table(path, Modbus_File(TModbus_Master::Serial), {&read, &write});
  EXPECT_NE(w.error.find("row 1 of Modbus_Write has no attribute \"OnChange\""), std::string::npos);
  EXPECT_EQ(write.Text(Modbus_W_OnCMD, 1), ""); // after the missing cell: not reached
}

} // namespace
