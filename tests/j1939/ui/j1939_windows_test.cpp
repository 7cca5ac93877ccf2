// The J1939 receive and send windows, driven offscreen.
#include "app/app_state.h"
#include "common/safe_file.h"
#include "j1939/j1939_tables.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "j1939/ui/TFTransmitJ1939.h"
#include "lang/language.h"
#include "support/editor_window_test.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QHeaderView>
#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Edit;
using zentar::test::Read_Text;
using zentar::test::Tick;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

struct J1939_Window_Test : zentar::test::TEditor_Window_Test {
  // Only the two J1939 table files are redirected to the temporary folder, as these windows read
  // and write nothing else here.
  void SetUp() override {
    App_State.File_J1939_Rec_Frames = dir / "J1939_Rec_Frames.xml";
    App_State.File_J1939_Send_Frames = dir / "J1939_Send_Frames.xml";
  }
};

TEST_F(J1939_Window_Test, Receive_Window_Layout_And_Texts) {
  TFReceiveJ1939 w(dialogs);
  w.show();
  EXPECT_EQ(w.width(), 876);
  EXPECT_EQ(w.height(), 337);
  EXPECT_EQ(w.windowTitle().toStdString(), "Receive J1939 Frames");
  const TGrid& g = w.sga->grid;
  // 513 rows: the header row 0 plus 512 table rows.
  EXPECT_EQ(g.Row_Count(), 513);
  EXPECT_EQ(g.Col_Count(), 11);
  const std::vector<std::string> headers = {
      "N",          "Data Page", "PGN",         "Source Address", "Transport Protocol",
      "Start Byte", "N Byte",    "Cancel Data", "On Request",     "Time(ms)",
      "Mnemonic"};
  const std::vector<int> widths = {40, 65, 85, 95, 113, 65, 55, 75, 75, 65, 120};
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(g.Text(c, 0), headers[static_cast<size_t>(c)]);
    EXPECT_EQ(g.Column(c).width, widths[static_cast<size_t>(c)]);
  }
  EXPECT_EQ(g.Column(Rec_Col_DP).items, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(g.Column(Rec_Col_TP).kind, TColumn_Kind::Check_Box);
  EXPECT_EQ(g.Column(Rec_Col_Delete).color, 0xFCD6F4u);
  // Hints are given only for the header row. The same column in row 1 has none.
  EXPECT_EQ(w.GridHint(*w.sga, 0, 7).toStdString(),
            "Enable or Disable the Possibility to Cancel the Data if TimeOut is Elapsed");
  EXPECT_EQ(w.GridHint(*w.sga, 1, 7).toStdString(), "");
  // The hint text, then the button's keyboard shortcuts.
  EXPECT_TRUE(w.Btn_OK->toolTip().startsWith("Confirm and save the J1939 Receive Frames List"))
      << w.Btn_OK->toolTip().toStdString();
  EXPECT_EQ(w.Btn_PasteRow->text().toStdString(), "Paste Row");
  EXPECT_EQ(w.sga->View()->verticalHeader()->defaultSectionSize(), 21);
  // The focused cell's text is bold, the others' not.
  w.sga->View()->Set_Current(3, 4);
  const TGrid_Model& m = w.sga->View()->Model();
  EXPECT_TRUE(m.data(m.Index_Of(3, 4), Qt::FontRole).value<QFont>().bold());
  // Same row, neighbouring column: only the current cell's font is bold.
  EXPECT_FALSE(m.data(m.Index_Of(2, 4), Qt::FontRole).value<QFont>().bold());
}

TEST_F(J1939_Window_Test, Receive_Edit_Ok_Writes_Cancel_And_Errors_Do_Not) {
  const std::string before = "<Receive_J1939><row PGN=\"1\" DP=\"0\" SA=\"0\"/></Receive_J1939>";
  Write_Text(App_State.File_J1939_Rec_Frames, before);
  TFReceiveJ1939 w(dialogs);
  w.FormShow();
  // The receive byte limit is the same 1440 that the table check reports.
  EXPECT_EQ(w.NUM_BYTE_IN, 1440);
  TEditor_Grid& s = *w.sga;
  // The file's row has neither OnReq_Time nor TP, so the grid shows their defaults.
  EXPECT_EQ(s.grid.Text(Rec_Col_Time, 1), "1000");
  EXPECT_EQ(s.grid.Text(Rec_Col_TP, 1), "N");

  // An edit cancelled is lost and the file stays as it was.
  Edit(s, Rec_Col_PGN, 2, "0xFEF1");
  // reject drops the edit without saving, and the next FormShow reloads the grid from the
  // unchanged file.
  w.reject();
  EXPECT_EQ(Read_Text(App_State.File_J1939_Rec_Frames), before);
  w.FormShow();
  EXPECT_EQ(s.grid.Text(Rec_Col_PGN, 2), "");

  // Errors: the first failing check, nothing written.
  Edit(s, Rec_Col_PGN, 2, "0xFEF1");
  Edit(s, Rec_Col_DP, 2, "1");
  Edit(s, Rec_Col_SA, 2, "3");
  // Row 2 is not a TP row, so Start 8 breaks the 0..7 rule, the first check it fails.
  Edit(s, Rec_Col_Start, 2, "8");
  Edit(s, Rec_Col_NByte, 2, "1");
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 2!! The Start Byte must be between 0 and 7"});
  EXPECT_EQ(Read_Text(App_State.File_J1939_Rec_Frames), before);
  EXPECT_NE(w.result(), QDialog::Accepted);

  dialogs.Clear();
  // Start 7 with 1 byte fits the 8-byte frame. With On Request ticked, Time 2 is the smallest
  // accepted value.
  Edit(s, Rec_Col_Start, 2, "7");
  Tick(s, Rec_Col_OnRequest, 2, true);
  Edit(s, Rec_Col_Time, 2, "2");
  Edit(s, Rec_Col_Mnemonic, 2, "a<b");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Row 1 is written back with its loaded defaults. Row 2's TP and Delete were never set, so they
  // are written empty, and the mnemonic's < is escaped.
  EXPECT_EQ(Read_Text(App_State.File_J1939_Rec_Frames),
            "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\" TP=\"N\" TP_Start=\"\" "
            "TP_NByte=\"\" Delete=\"N\" OnRequest=\"N\" OnReq_Time=\"1000\" Mnemonic=\"\"/>"
            "<row DP=\"1\" PGN=\"0xFEF1\" SA=\"3\" TP=\"\" TP_Start=\"7\" TP_NByte=\"1\" "
            "Delete=\"\" OnRequest=\"Y\" OnReq_Time=\"2\" Mnemonic=\"a&lt;b\"/>"
            "</Receive_J1939><!--SW_VERSION = 1.001-->");
}

TEST_F(J1939_Window_Test, Row_Buttons_Ask_With_The_Row_Number_And_Share_The_Copied_Row) {
  Write_Text(App_State.File_J1939_Rec_Frames,
             "<Receive_J1939><row PGN=\"1\"/><row PGN=\"2\"/><row PGN=\"3\"/></Receive_J1939>");
  TFReceiveJ1939 w(dialogs);
  w.FormShow();
  TEditor_Grid& s = *w.sga;
  s.View()->Set_Current(1, 2);
  dialogs.answers = {false};
  // Declining keeps the row. Accepting moves the rows below up, empties the old last row and
  // renumbers column 0, so row 3 shows 3.
  w.Btn_DelRowClick();
  EXPECT_EQ(dialogs.shown.at(0).text, "Are you sure to delete the Row number 2");
  EXPECT_EQ(s.grid.Text(Rec_Col_PGN, 2), "2");
  dialogs.Clear();
  dialogs.answers = {true};
  w.Btn_DelRowClick();
  EXPECT_EQ(s.grid.Text(Rec_Col_PGN, 2), "3");
  EXPECT_EQ(s.grid.Text(Rec_Col_PGN, 3), "");
  EXPECT_EQ(s.grid.Text(0, 3), "3");

  // Paste before a copy in this showing.
  dialogs.Clear();
  // No row has been copied in this showing yet, so the paste is refused.
  w.Btn_PasteRowClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error!!! Copy a valid row before Paste it"});
  s.View()->Set_Current(1, 1);
  w.Btn_CopyRowClick();
  s.View()->Set_Current(1, 3);
  dialogs.Clear();
  w.Btn_PasteRowClick();
  EXPECT_TRUE(dialogs.shown.empty()); // only check boxes set: not a used row
  EXPECT_EQ(s.grid.Text(Rec_Col_PGN, 3), "1");

  // A row copied here pastes into the send window (same number of columns)
  // once that window has copied in its own showing.
  TFTransmitJ1939 t(dialogs);
  t.FormShow();
  t.sga->View()->Set_Current(1, 1);
  w.Btn_CopyRowClick();
  t.Btn_PasteRowClick();
  EXPECT_EQ(dialogs.Errors().back(), "Error!!! Copy a valid row before Paste it");
}

TEST_F(J1939_Window_Test, Send_Window_Loads_Older_Files_And_Saves_The_Current_Form) {
  Write_Text(App_State.File_J1939_Send_Frames,
             "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"0xFEF1\" SA=\"128\" "
             "T_Type=\"on timer\" SendTimer=\"100\"/></Transmit_J1939>");
  TFTransmitJ1939 w(dialogs);
  w.show();
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.windowTitle().toStdString(), "Transmit J1939 Frames");
  EXPECT_EQ(w.sga->grid.Text(Send_Col_NByte, 0), "N Bytes");
  EXPECT_EQ(w.GridHint(*w.sga, 0, 1).toStdString(),
            "Select the Priority of J1939 Frame, from 0 to 7");
  // Tab goes from Insert Row to Paste Row and then to Copy Row.
  EXPECT_EQ(w.Btn_InsRow->nextInFocusChain(), w.Btn_PasteRow);
  EXPECT_EQ(w.Btn_PasteRow->nextInFocusChain(), w.Btn_CopyRow);
  w.FormShow();
  EXPECT_EQ(w.NUM_BYTE_OUT, 512);
  TEditor_Grid& s = *w.sga;
  EXPECT_EQ(s.grid.Text(Send_Col_NByte, 1), "8");
  // The older file's T_Type "on timer" becomes On Timer Y, and the missing TP_NByte shows its
  // default 8.
  EXPECT_EQ(s.grid.Text(Send_Col_On_Timer, 1), "Y");

  Edit(s, Send_Col_PGN, 2, "131072");
  // Row 2 holds only a PGN. Priority is checked first, so it fails before the out-of-range PGN.
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 2!! Priority must be between 0 and 7"});
  Edit(s, Send_Col_Priority, 2, "3");
  Edit(s, Send_Col_DP, 2, "0");
  Edit(s, Send_Col_SA, 2, "0");
  // Num Byte 0 is also out of range, but the PGN check comes before it.
  Edit(s, Send_Col_NByte, 2, "0");
  dialogs.Clear();
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 2!! PGN must be between 0x00000 and 0x1FFFF"});
  Edit(s, Send_Col_PGN, 2, "0x1FFFF");
  dialogs.Clear();
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 2!! Num Byte must be between 0 and 512"});
  // 9 bytes pass, and the table total of 8 + 9 = 17 stays under 512.
  Edit(s, Send_Col_NByte, 2, "9");
  dialogs.Clear();
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  // The older file is rewritten in the current form. T_Type is gone, TP_NByte carries its default
  // 8, and row 1's triggers are written out. Row 2's unset triggers stay empty.
  EXPECT_EQ(Read_Text(App_State.File_J1939_Send_Frames),
            "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"0xFEF1\" SA=\"128\" "
            "TP_NByte=\"8\" On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"Y\" "
            "SendTimer=\"100\" Mnemonic=\"\"/>"
            "<row Priority=\"3\" DP=\"0\" PGN=\"0x1FFFF\" SA=\"0\" TP_NByte=\"9\" "
            "On_Request=\"\" On_Data_Change=\"\" On_Timer=\"\" SendTimer=\"\" Mnemonic=\"\"/>"
            "</Transmit_J1939><!--SW_VERSION = 1.001-->");
}

TEST_F(J1939_Window_Test, A_Malformed_File_Is_Reported_And_Shows_An_Empty_Table) {
  // Neither the row nor the root is closed, so the XML is malformed.
  Write_Text(App_State.File_J1939_Send_Frames, "<Transmit_J1939><row PGN=\"1\">");
  TFTransmitJ1939 w(dialogs);
  w.FormShow();
  w.Show_Pending_Messages(); // as the showing does once the window is on screen
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  // The single error names the send file, and the grid is left empty instead of partly filled.
  EXPECT_NE(dialogs.Errors()[0].find(App_State.File_J1939_Send_Frames), std::string::npos);
  EXPECT_EQ(w.sga->grid.Text(Send_Col_PGN, 1), "");
}

} // namespace
