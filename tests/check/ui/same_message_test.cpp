// The windows and zentar-cli check report the same first error for the same
// table files: each fixture table is opened in its window, OK is pressed, and
// the error box text must be the check's message; a table the window refuses
// is left byte for byte as it was.
#include "app/app_state.h"
#include "app/workspace.h"
#include "check/project_check.h"
#include "common/safe_file.h"
#include "ethercat/ui/TFEtherCATSlave.h"
#include "ethercat/ui/TFEtherCATSlave_Group.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "j1939/ui/TFTransmitJ1939.h"
#include "lang/language.h"
#include "other_models/ui/TFReceiveNMEA.h"
#include "other_models/ui/TFSNMP_Trap_Access.h"
#include "other_models/ui/TFSetAccess.h"
#include "params/ui/TFParGen.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <map>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// The first error box of the window that edits `file_name` when OK is pressed
// on the file as loaded; "" when it saves.
std::string Window_Message(const std::string& file_name) {
  TScripted_Dialogs dialogs;
  // A generic lambda, so every window type is driven the same way.
  const auto press_ok = [&](auto& w) {
    w.FormShow();
    dialogs.Clear(); // load problems are not validation messages
    w.Btn_OKClick();
  };
  // Each window is built in its own branch and destroyed at its end; dialogs is declared first and
  // outlives it, so its errors can be read afterwards.
  if (file_name == "ParGen.xml") {
    TFParGen w(dialogs);
    press_ok(w);
  } else if (file_name == "EtherCAT_Slave_Group.xml") {
    TFEtherCATSlave_Group w(dialogs);
    press_ok(w);
  } else if (file_name == "EtherCAT_Slave.xml") {
    TFEtherCATSlave w(dialogs);
    press_ok(w);
  } else if (file_name == "J1939_Rec_Frames.xml") {
    TFReceiveJ1939 w(dialogs);
    press_ok(w);
  } else if (file_name == "J1939_Send_Frames.xml") {
    TFTransmitJ1939 w(dialogs);
    press_ok(w);
  } else if (file_name == "ModbusM_SetAccess.xml") {
    TFSetAccess w(dialogs);
    press_ok(w);
  } else if (file_name == "ModbusTCPM_SetAccess.xml") {
    TFModbus_TCP_Master_Set_Access w(dialogs);
    press_ok(w);
  } else if (file_name == "NMEA_Rec_Frames.xml") {
    TFReceiveNMEA w(dialogs);
    press_ok(w);
  } else if (file_name == "NMEA_Send_Frames.xml") {
    TFTransmitNMEA w(dialogs);
    press_ok(w);
  } else if (file_name == "SNMP_Trap.xml") {
    TFSNMP_Trap_Access w(dialogs);
    press_ok(w);
  } else {
    // An unknown file name fails the test and then yields "".
    ADD_FAILURE() << "no window for " << file_name;
  }
  // Only the first error box is compared, matching the single line the check prints per file.
  const std::vector<std::string> errors = dialogs.Errors();
  return errors.empty() ? std::string() : errors.front();
}

// Fixture tables by file name, a folder per project.
using TProject = std::map<std::string, std::string>;

// Each element is one project folder; a table not present in a project is never written, so
// neither side checks it.
std::vector<TProject> Inline_Projects() {
  return {
      {{"J1939_Rec_Frames.xml",
        "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\" TP_Start=\"8\" TP_NByte=\"0\"/>"
        "</Receive_J1939>"},
       {"J1939_Send_Frames.xml",
        "<Transmit_J1939><row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"0\" On_Timer=\"Y\" "
        "SendTimer=\"0\"/></Transmit_J1939>"},
       {"EtherCAT_Slave_Group.xml",
        "<G><Master_to_Slave><row Group_Name=\"A\" Num_Variables=\"200\"/>"
        "<row Group_Name=\"B\" Num_Variables=\"57\"/></Master_to_Slave></G>"},
       {"ParGen.xml", "<Par_Gen><J1939_TIMEOUT>100001</J1939_TIMEOUT></Par_Gen>"},
       {"ModbusM_SetAccess.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Coil Status\" "
        "Address=\"0\" NPoint=\"2\" PollTime=\"1\" MaxError=\"0\" Position=\"1499\" "
        "Bit=\"7\" Mnemonic=\"\"/></Modbus_Read></EtherNetIP_to_Modbus>"},
       {"ModbusTCPM_SetAccess.xml",
        "<T><Modbus_Write><row IP_Address=\"192.168.1.1.5\" Port=\"1\" Slave_ID=\"1\" "
        "Type=\"\" Address=\"\" NPoint=\"\" PollTime=\"\" OnChange=\"\" MaxError=\"\" "
        "Position=\"\" Bit=\"\" Mnemonic=\"\"/></Modbus_Write></T>"},
       {"NMEA_Rec_Frames.xml",
        "<Receive_NMEA_2000><row PGN=\"1\" SA=\"0\" FP=\"Y\" TP_Start=\"200\" "
        "TP_NByte=\"24\"/></Receive_NMEA_2000>"},
       {"NMEA_Send_Frames.xml",
        "<Receive_NMEA_2000><row Priority=\"1\" PGN=\"1\" SA=\"240\"/></Receive_NMEA_2000>"},
       {"SNMP_Trap.xml",
        "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"c\" Type=\"String\" Position=\"0\" "
        "Bit=\"3\"/></SNMP_Trap_Read></SNMP_Trap>"}},
      {{"J1939_Rec_Frames.xml",
        "<Receive_J1939><row DP=\"1\" PGN=\"1\" SA=\"0\" TP=\"Y\" TP_Start=\"1000\" "
        "TP_NByte=\"786\"/></Receive_J1939>"},
       {"J1939_Send_Frames.xml",
        "<Transmit_J1939><row Priority=\"1\" DP=\"\" PGN=\"1\" SA=\"0\"/></Transmit_J1939>"}},
      {{"J1939_Rec_Frames.xml",
        "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\" OnRequest=\"Y\" OnReq_Time=\"1\"/>"
        "</Receive_J1939>"},
       {"J1939_Send_Frames.xml",
        "<Transmit_J1939><row Priority=\"1\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"\" "
        "T_Type=\"ON TIMER\" SendTimer=\"65536\"/></Transmit_J1939>"},
       {"ModbusM_SetAccess.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"x\" Address=\"0\" "
        "NPoint=\"126\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"\" "
        "Mnemonic=\"\"/></Modbus_Read></EtherNetIP_to_Modbus>"},
       {"SNMP_Trap.xml",
        "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"c\" Type=\"Int\" Position=\"0\" "
        "Bit=\"0\" NumBits=\"8\" Description=\"d\" IP_Address=\"1.1.1.1\"/></SNMP_Trap_Read>"
        "<SNMP_Trap_Write><row Community_Name=\"c\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
        "NumBits=\"8\" Description=\"d\"/></SNMP_Trap_Write></SNMP_Trap>"}},
  };
}

// The hand-made projects of the image tests, as further fixtures.
std::vector<TProject> Data_Projects() {
  // Each data folder becomes a project holding only those registered table files that exist in it.
  std::vector<TProject> projects;
  for (const char* name : {"editor_files", "hand_checked", "hand_edited"}) {
    const std::string folder = std::string(ZENTAR_TEST_DATA) + "/image/" + name;
    TProject p;
    for (const TTable_Check& c : Table_Checks()) {
      const std::string path = folder + "/" + c.file_name;
      if (File_Exists(path)) p[c.file_name] = Read_Text(path);
    }
    projects.push_back(p);
  }
  return projects;
}

TEST(Same_Message, Window_Error_Box_Equals_Check_Line) {
  App_State = TApp_State{};
  // The windows run with the software code and default texts set here, while the check is handed
  // English_Text; the two must word errors alike.
  App_State.SW_Code = "CF44K10";
  Set_Default_Texts(App_State.Texts, App_State.Text_Count);
  std::vector<TProject> projects = Inline_Projects();
  for (TProject& p : Data_Projects())
    projects.push_back(std::move(p));
  int failing = 0;
  for (size_t i = 0; i < projects.size(); ++i) {
    // A fresh folder per project, so tables from an earlier project cannot be picked up.
    TTemp_Dir dir;
    for (const auto& [name, text] : projects[i])
      Write_Text(dir / name, text);
    App_State.Conf_Path = dir.Path();
    // Points the file paths in App_State at this folder, so the windows load the same files the
    // check reads.
    Set_Files(App_State);
    std::map<std::string, std::string> lines;
    // Each line is split at its first ": " into file name and message; a file with no line reads
    // as "" through operator[] below, matching a window that saved.
    for (const std::string& line : Check_Project(dir.Path(), English_Text))
      lines[line.substr(0, line.find(": "))] = line.substr(line.find(": ") + 2);
    for (const TTable_Check& c : Table_Checks()) {
      // Tables absent from this project are skipped.
      if (!projects[i].count(c.file_name)) continue;
      // The file's bytes are kept before OK is pressed, to prove a refused table is not rewritten.
      const std::string before = Read_Text(dir / c.file_name);
      const std::string shown = Window_Message(c.file_name);
      EXPECT_EQ(shown, lines[c.file_name]) << "project " << i << ", " << c.file_name;
      if (!shown.empty()) {
        ++failing;
        EXPECT_EQ(Read_Text(dir / c.file_name), before) << "project " << i << ", " << c.file_name;
      }
    }
  }
  // Counts refusals across all projects; with fewer than ten the comparisons would be mostly of
  // empty strings.
  EXPECT_GE(failing, 10); // the fixtures do reach the error boxes
}

} // namespace
