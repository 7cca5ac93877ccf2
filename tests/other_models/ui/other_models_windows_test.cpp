// The Modbus and SNMP windows, driven offscreen: texts, showing, the error
// box, saving, the enabled-row index.
#include "app/app_state.h"
#include "common/safe_file.h"
#include "lang/language.h"
#include "other_models/ui/TFReceiveNMEA.h"
#include "other_models/ui/TFSNMP_Trap_Access.h"
#include "other_models/ui/TFSetAccess.h"
#include "support/editor_window_test.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Edit;
using zentar::test::Read_Text;
using zentar::test::Tick;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Every table path in App_State is pointed into the fixture's temporary directory, so the windows
// load and save there. The dialogs object records messages instead of showing them.
struct Other_Models_Window_Test : zentar::test::TEditor_Window_Test {
  void SetUp() override {
    App_State.File_ModbusM_SetAccess = dir / "ModbusM_SetAccess.xml";
    App_State.File_ModbusTCPM_SetAccess = dir / "ModbusTCPM_SetAccess.xml";
    App_State.File_SNMP_Trap = dir / "SNMP_Trap.xml";
    App_State.File_NMEA_Rec_Frames = dir / "NMEA_Rec_Frames.xml";
    App_State.File_NMEA_Send_Frames = dir / "NMEA_Send_Frames.xml";
  }
};

TEST_F(Other_Models_Window_Test, Modbus_TCP_Window_Texts_Load_Check_And_Save) {
  TFModbus_TCP_Master_Set_Access w(dialogs);
  EXPECT_EQ(w.windowTitle(), "Set Modbus TCP Master Access");
  EXPECT_EQ(w.Btn_CopyRow->text(), "Copy Row");
  EXPECT_TRUE(
      w.Btn_OK->toolTip().startsWith("Confirm and save the Modbus TCP Master Set Access List"));
  EXPECT_EQ(w.PageControl1->tabText(1), "Modbus Write");
  TEditor_Grid& r = *w.ACG_Modbus_Read;
  TEditor_Grid& wr = *w.ACG_Modbus_Write;
  EXPECT_EQ(r.grid.Text(2, 0), "Slave IP Address");
  EXPECT_EQ(r.grid.Text(13, 0), "Swap Word");
  EXPECT_EQ(w.GridHint(r, 0, 4), "Insert the Slave ID of Modbus TCP Slave");
  EXPECT_EQ(w.GridHint(wr, 0, 4), "Insert the Slave ID of Modbus Slave");
  // The Topic column, grid column 14, is view column 13, and this window hides it.
  EXPECT_TRUE(r.View()->isColumnHidden(14 - 1)); // Topic

  // The loaded row is disabled and lacks the Swap and SwapWord attributes.
  Write_Text(App_State.File_ModbusTCPM_SetAccess,
             "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
             "<row Enable=\"N\" IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"0\" Type=\"\" "
             "Address=\"\" NPoint=\"\" PollTime=\"\" MaxError=\"\" Position=\"\" Bit=\"\" "
             "Mnemonic=\"off\"/></Modbus_Read></PROFINET_Master_to_Modbus_TCP_Master>");
  // Page 1 is selected before showing, and the read page is current afterwards.
  w.PageControl1->setCurrentIndex(1);
  w.FormShow();
  w.show();
  EXPECT_EQ(w.PageControl1->currentWidget(), w.TS_Modbus_Read);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(r.grid.Text(1, 1), "N");
  EXPECT_EQ(r.grid.Text(12, 1), "N"); // Swap default
  EXPECT_EQ(r.grid.Text(1, 2), "Y");  // an empty row starts enabled
  // Column 10 offers 1500 items.
  EXPECT_EQ(r.grid.Column(10).items.size(), 1500u);

  // Insert Row on row 1 of the read page: the new rule is enabled.
  w.Btn_InsRowClick();
  EXPECT_EQ(r.grid.Text(1, 1), "Y");
  EXPECT_EQ(r.grid.Text(17 - 2, 2), "off");
  // 256 is not a valid octet, so OK reports the row and the window stays open.
  Edit(r, 2, 1, "192.168.1.256");
  Edit(r, 3, 1, "502");
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error row 1!! [Modbus Read] Slave IP Address must be a "
                                     "valid TCP IP Address (Ex. 192.168.1.125)"});
  EXPECT_TRUE(w.isVisible());

  dialogs.Clear();
  Edit(r, 2, 1, "192.168.1.25");
  // The remaining cells are filled validly except NPoint, whose 200 is above its limit of 125.
  for (auto [col, text] : {std::pair{4, "1"},
                           {5, "Holding Register"},
                           {6, "0"},
                           {7, "200"},
                           {8, "10"},
                           {9, "0"},
                           {10, "0"},
                           {11, "0"}})
    Edit(r, col, 1, text);
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{
                                  "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"});
  dialogs.Clear();
  // 125 is the upper limit and is accepted, so OK saves and accepts the dialog.
  Edit(r, 7, 1, "125");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // The new row saves Swap and SwapWord empty, while the loaded row keeps N. Both save Index_Topic
  // -1, and the empty write section is still written as an element.
  EXPECT_EQ(Read_Text(App_State.File_ModbusTCPM_SetAccess),
            "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
            "<row Enable=\"Y\" IP_Address=\"192.168.1.25\" Port=\"502\" Slave_ID=\"1\" "
            "Type=\"Holding Register\" Address=\"0\" NPoint=\"125\" PollTime=\"10\" MaxError=\"0\" "
            "Position=\"0\" Bit=\"0\" Swap=\"\" SwapWord=\"\" Index_Topic=\"-1\" Mnemonic=\"\"/>"
            "<row Enable=\"N\" IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"0\" Type=\"\" "
            "Address=\"\" NPoint=\"\" PollTime=\"\" MaxError=\"\" Position=\"\" Bit=\"\" "
            "Swap=\"N\" SwapWord=\"N\" Index_Topic=\"-1\" Mnemonic=\"off\"/>"
            "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>"
            "<!--SW_VERSION = 1.001-->");
}

TEST_F(Other_Models_Window_Test, Modbus_Missing_Required_Attribute_Is_Reported) {
  TFSetAccess w(dialogs);
  EXPECT_EQ(w.windowTitle(), "Set Modbus Access");
  Write_Text(App_State.File_ModbusM_SetAccess,
             "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"5\"/></Modbus_Read>"
             "</EtherNetIP_to_Modbus>");
  w.FormShow();
  // Messages gathered by FormShow appear only when Show_Pending_Messages runs.
  w.Show_Pending_Messages(); // as the showing does once the window is on screen
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  // The rows before the stop are shown, and the message says so, not that the table is empty.
  EXPECT_EQ(dialogs.Errors()[0], App_State.File_ModbusM_SetAccess +
                                     ": row 1 of Modbus_Read has no attribute \"Type\", which the "
                                     "table requires; the rows from there on were not loaded.");
  // The row 1 value from the file still reaches the grid.
  EXPECT_EQ(w.ACG_Modbus_Read->grid.Text(2, 1), "5");

  // Delete question names the row.
  dialogs.Clear();
  // With row 1 current, the delete question names row 1 and is recorded as a shown dialog.
  w.Btn_DelRowClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Are you sure to delete the Row number 1");
}

TEST_F(Other_Models_Window_Test, SNMP_Window_Index_Check_And_Save) {
  TFSNMP_Trap_Access w(dialogs);
  EXPECT_EQ(w.windowTitle(), "Set SNMP Trap Access");
  EXPECT_EQ(w.PageControl1->tabText(0), "SNMP Read");
  TEditor_Grid& r = *w.ACG_SNMP_Read;
  TEditor_Grid& wr = *w.ACG_SNMP_Write;
  EXPECT_EQ(r.grid.Text(13, 0), "Conversion");
  EXPECT_EQ(w.GridHint(wr, 0, 8), "Select the Data Conversion from Int to Float");

  Write_Text(App_State.File_SNMP_Trap,
             "<SNMP_Trap><SNMP_Trap_Read>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
             "NumBits=\"8\" Description=\"temp1\" IP_Address=\"10.0.0.2\"/>"
             "<row Enable=\"N\" Community_Name=\"Public\"/>"
             "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"String\" Position=\"4\" "
             "Bit=\"0\" NumBits=\"4\" Description=\"name\" IP_Address=\"10.0.0.2\"/>"
             "</SNMP_Trap_Read><SNMP_Trap_Write>"
             "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
             "NumBits=\"8\" Description=\"temp1\"/></SNMP_Trap_Write></SNMP_Trap>");
  w.FormShow();
  w.show();
  // Row 2 is disabled and gets no index. Row 4 has no data yet is numbered 3.
  EXPECT_EQ(r.grid.Text(0, 1), "1");
  EXPECT_EQ(r.grid.Text(0, 2), "");
  EXPECT_EQ(r.grid.Text(0, 3), "2");
  EXPECT_EQ(r.grid.Text(0, 4), "3");
  EXPECT_EQ(r.grid.Text(13, 1), "None");
  // Ticking row 2's Enable box renumbers it 2 and shifts row 3 to 3.
  Tick(r, 1, 2, true); // a click on an Enable box renumbers
  EXPECT_EQ(r.grid.Text(0, 2), "2");
  EXPECT_EQ(r.grid.Text(0, 3), "3");

  // Community names take typed text besides their items.
  Edit(r, 2, 2, "Plant7");
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error row 2!! [SNMP Read] Type must be selected"});
  dialogs.Clear();
  // Unticking row 2 skips it, so the next error is temp1 appearing in both sections.
  Tick(r, 1, 2, false);
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error!! The Descriptions must be all differents ([SNMP "
                                     "Read] row 1, [SNMP Write] row 1)"});
  // Names the MIB module cannot hold, as zentar-cli check and mib refuse them.
  for (const auto& [text, message] :
       {std::pair<const char*, const char*>{"t\"1", "!! [SNMP Write] Descrtiption is not correct"},
        {"bufferoutval1", "!! [SNMP Write] Description is a name the MIB file gives"}}) {
    dialogs.Clear();
    // Set_Text bypasses the cell editor, so text the editor might not accept reaches the check.
    wr.grid.Set_Text(7, 1, text); // as a file or a paste may hold it
    w.Btn_OKClick();
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    // rfind at position 0 tests that the message starts with the row and reason.
    EXPECT_EQ(dialogs.Errors()[0].rfind(std::string("Error row 1") + message, 0), 0u)
        << dialogs.Errors()[0];
  }
  dialogs.Clear();
  // A unique description lets the save pass, and disabled row 2 is still saved with its typed
  // community name.
  Edit(wr, 7, 1, "temp2");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const std::string saved = Read_Text(App_State.File_SNMP_Trap);
  EXPECT_NE(saved.find("<row Enable=\"N\" Community_Name=\"Plant7\""), std::string::npos);
  EXPECT_NE(saved.find("Description=\"temp2\" Conversion=\"None\""), std::string::npos);
  // 25 is the length of "<!--SW_VERSION = 1.000-->".
  EXPECT_EQ(saved.substr(saved.size() - 25), "<!--SW_VERSION = 1.000-->");
}

TEST_F(Other_Models_Window_Test, NMEA_Receive_Window_Checks_And_Saves) {
  TFReceiveNMEA w(dialogs);
  EXPECT_EQ(w.windowTitle(), "Receive NMEA 2000 Frames");
  TEditor_Grid& g = *w.sga;
  EXPECT_EQ(g.grid.Row_Count(), 63);
  EXPECT_EQ(g.grid.Text(4, 0), "Fast Packet");
  w.FormShow();
  w.show();
  // A hexadecimal PGN is accepted, and 240 is above the Source Address limit of 239.
  Edit(g, 1, 1, "0x1F000");
  Edit(g, 2, 1, "240");
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 1!! Source Address must be between 0 and 239"});
  // A failed check writes no file.
  EXPECT_FALSE(zentar::File_Exists(App_State.File_NMEA_Rec_Frames));
  dialogs.Clear();
  Edit(g, 2, 1, "239");
  // At 239 the check passes and the rows are saved, with empty attributes for untouched cells.
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Read_Text(App_State.File_NMEA_Rec_Frames),
            "<Receive_NMEA_2000><row PGN=\"0x1F000\" SA=\"239\" TP=\"\" FP=\"\" TP_Start=\"\" "
            "TP_NByte=\"\" Delete=\"\" Mnemonic=\"\"/></Receive_NMEA_2000>"
            "<!--SW_VERSION = 1.001-->");

  TFTransmitNMEA t(dialogs);
  EXPECT_EQ(t.windowTitle(), "Transmit NMEA 2000 Frames");
  // The transmit window is built only to check its title and its 11 columns.
  EXPECT_EQ(t.sga->grid.Col_Count(), 11);
}

} // namespace
