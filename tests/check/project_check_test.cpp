// The headless table check: files in their order, one line per failing
// file, load problems named, missing files skipped.
#include "check/project_check.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zentar {
namespace {

using test::TTemp_Dir;
using test::Write_Text;

using TLines = std::vector<std::string>;

TEST(Project_Check, Registers_The_Tables_In_Their_Order) {
  TLines names;
  // The test pins both the file names and their order, since later tests expect output lines in
  // this order.
  for (const TTable_Check& c : Table_Checks())
    names.push_back(c.file_name);
  const TLines all = {"ParGen.xml",
                      "EtherCAT_Slave_Group.xml",
                      "EtherCAT_Slave.xml",
                      "J1939_Rec_Frames.xml",
                      "J1939_Send_Frames.xml",
                      "ModbusM_SetAccess.xml",
                      "ModbusTCPM_SetAccess.xml",
                      "NMEA_Rec_Frames.xml",
                      "NMEA_Send_Frames.xml",
                      "SNMP_Trap.xml"};
  EXPECT_EQ(names, all);
}

TEST(Project_Check, Empty_Folder_And_Valid_Tables_Print_Nothing) {
  TTemp_Dir dir;
  // In an empty folder every table is missing, so each is skipped and no line is printed.
  EXPECT_EQ(Check_Project(dir.Path(), English_Text), TLines{});
  // The second row has an empty PGN and DP 9 and still gives no line.
  Write_Text(dir / "J1939_Rec_Frames.xml",
             "<Receive_J1939><row DP=\"0\" PGN=\"0xFEF1\" SA=\"0\"/><row PGN=\"\" DP=\"9\"/>"
             "</Receive_J1939>");
  Write_Text(dir / "J1939_Send_Frames.xml",
             "<Transmit_J1939><row Priority=\"6\" DP=\"1\" PGN=\"1\" SA=\"1\"/></Transmit_J1939>");
  EXPECT_EQ(Check_Project(dir.Path(), English_Text), TLines{});
}

TEST(Project_Check, One_Line_Per_Failing_File_In_Order) {
  TTemp_Dir dir;
  // Written in the reverse order: the lines still come in the list's order.
  Write_Text(dir / "J1939_Send_Frames.xml",
             "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"1\" TP_NByte=\"300\"/>"
             "<row Priority=\"6\" DP=\"0\" PGN=\"2\" SA=\"1\" TP_NByte=\"213\"/>"
             "<row Priority=\"9\" PGN=\"3\"/></Transmit_J1939>");
  // Row 2 carries DP 7, which gives the "row 2" Data Page message below.
  Write_Text(dir / "J1939_Rec_Frames.xml", "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\"/>"
                                           "<row DP=\"7\" PGN=\"2\" SA=\"0\"/></Receive_J1939>");
  Write_Text(dir / "EtherCAT_Slave_Group.xml",
             "<G><Slave_to_Master><row Group_Name=\"A\" Num_Variables=\"0\"/></Slave_to_Master>"
             "</G>");
  // 256 is one past the highest value an IP byte may hold.
  Write_Text(dir / "ParGen.xml", "<Par_Gen><Ethernet_IP1>256</Ethernet_IP1></Par_Gen>");
  const TLines lines = Check_Project(dir.Path(), English_Text);
  // Four files fail and each gives exactly one line, even though the send table holds more than
  // one fault.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ParGen.xml: Error Ethernet!! IP Address 1 must be between 0 and 255");
  EXPECT_EQ(lines[1],
            "EtherCAT_Slave_Group.xml: Error row 1!! [Slave to Master] Num Variables must be "
            "beetween 1 and 256");
  EXPECT_EQ(lines[2], "J1939_Rec_Frames.xml: Error in row 2!! Data Page must be 0 or 1");
  // Rows of 300 and 213 bytes add up to 513, one more than the 512 allowed, so this is the line
  // reported.
  EXPECT_EQ(lines[3],
            "J1939_Send_Frames.xml: Error!! Too many bytes of data, the max number is 512");
}

TEST(Project_Check, Files_That_Cannot_Be_Loaded_Say_Why) {
  TTemp_Dir dir;
  // The element is never closed, so the file fails to load.
  Write_Text(dir / "J1939_Rec_Frames.xml", "<Receive_J1939><row PGN=\"1\">");
  std::string rows;
  // 513 rows, one more than the table's limit, as the expected message states.
  for (int i = 0; i < 513; ++i)
    rows += "<row Priority=\"0\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"1\"/>";
  Write_Text(dir / "J1939_Send_Frames.xml", "<Transmit_J1939>" + rows + "</Transmit_J1939>");
  // A folder under a table's file name must be reported as a load failure, not skipped.
  ASSERT_EQ(mkdir((dir / "EtherCAT_Slave.xml").c_str(), 0755), 0);
  const TLines lines = Check_Project(dir.Path(), English_Text);
  ASSERT_EQ(lines.size(), 3u);
  // The directory line comes first because EtherCAT_Slave.xml precedes the J1939 files in
  // Table_Checks.
  EXPECT_EQ(lines[0], "EtherCAT_Slave.xml: Is a directory");
  EXPECT_EQ(lines[1].rfind("J1939_Rec_Frames.xml: ", 0), 0u) << lines[1];
  EXPECT_GT(lines[1].size(), std::string("J1939_Rec_Frames.xml: ").size()) << lines[1];
  // The load message must not contain the temporary folder's path.
  EXPECT_EQ(lines[1].find(dir.Path()), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("J1939_Send_Frames.xml: the file holds 1 row more", 0), 0u) << lines[2];
}

} // namespace
} // namespace zentar
