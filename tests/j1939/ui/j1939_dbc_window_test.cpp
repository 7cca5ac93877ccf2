// The DBC entries of the receive and send windows' grid menu, driven offscreen.
#include "app/app_state.h"
#include "common/safe_file.h"
#include "j1939/j1939_dbc.h"
#include "j1939/j1939_tables.h"
#include "j1939/ui/TFDbc_Import.h"
#include "j1939/ui/TFReceiveJ1939.h"
#include "j1939/ui/TFTransmitJ1939.h"
#include "support/editor_window_test.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Edit;
using zentar::test::Read_Text;
using zentar::test::Write_Text;

namespace {

struct J1939_Dbc_Window_Test : zentar::test::TEditor_Window_Test {
  // Points the project folder and the project files at the test's temporary folder. Loading,
  // saving, the project-file checks and the export dialog's default folder all resolve there.
  void SetUp() override {
    App_State.Conf_Path = dir.Path();
    App_State.File_ParGen = dir / "ParGen.xml";
    App_State.File_J1939_Rec_Frames = dir / "J1939_Rec_Frames.xml";
    App_State.File_J1939_Send_Frames = dir / "J1939_Send_Frames.xml";
  }
};

// The menu the view shows for a click or the Menu key: its entries, the one
// marked for Enter in brackets.
std::vector<std::string> Menu_Entries(TEditor_Grid& g, QContextMenuEvent::Reason reason) {
  // A mouse event goes to the viewport and a keyboard event to the view itself, the widgets that
  // receive each kind.
  TGrid_View* view = g.View();
  QContextMenuEvent event(reason, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(
      reason == QContextMenuEvent::Mouse ? view->viewport() : static_cast<QWidget*>(view), &event);
  std::vector<std::string> entries;
  // Each visible menu named Grid_Menu is read and then closed. processEvents lets the close take
  // effect before the next call opens another menu.
  for (QMenu* menu : view->findChildren<QMenu*>(QStringLiteral("Grid_Menu"))) {
    if (!menu->isVisible()) continue;
    for (QAction* a : menu->actions())
      entries.push_back(a == menu->activeAction() ? "[" + a->text().toStdString() + "]"
                                                  : a->text().toStdString());
    menu->close();
  }
  QApplication::processEvents();
  return entries;
}

TEST_F(J1939_Dbc_Window_Test, Right_Click_And_Menu_Key_Open_The_Two_Entries) {
  TFReceiveJ1939 rec(dialogs);
  TFTransmitJ1939 send(dialogs);
  // Both windows share the table editor base, so each one is expected to show the same two
  // entries.
  for (TTable_Editor* w : {static_cast<TTable_Editor*>(&rec), static_cast<TTable_Editor*>(&send)}) {
    w->FormShow();
    w->show();
    EXPECT_EQ(Menu_Entries(w->Grid_At(0), QContextMenuEvent::Mouse),
              (std::vector<std::string>{"Export table as DBC...", "Import from DBC..."}));
    // The Menu key marks the first entry: Enter takes it at once.
    EXPECT_EQ(Menu_Entries(w->Grid_At(0), QContextMenuEvent::Keyboard),
              (std::vector<std::string>{"[Export table as DBC...]", "Import from DBC..."}));
    w->hide();
  }
}

TEST_F(J1939_Dbc_Window_Test, Export_Writes_The_Window_Table_With_The_Project_Settings) {
  // Device ID 7 from the general parameters becomes the node's station address in the exported
  // file.
  Write_Text(App_State.File_ParGen, "<Par_Gen><J1939_Device_ID>7</J1939_Device_ID></Par_Gen>");
  Write_Text(
      App_State.File_J1939_Send_Frames,
      "<Transmit_J1939><row Priority=\"6\" DP=\"0\" PGN=\"0xFEF1\" SA=\"0x80\" "
      "TP_NByte=\"8\" On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"CCVS\"/></Transmit_J1939>");
  // The configuration name goes into the file name the save dialog proposes.
  App_State.Conf_Name = "Line 7";
  TFTransmitJ1939 w(dialogs);
  w.FormShow();
  // A row typed in the window and not saved yet is exported too.
  Edit(*w.sga, Send_Col_Priority, 2, "3");
  Edit(*w.sga, Send_Col_DP, 2, "0");
  Edit(*w.sga, Send_Col_PGN, 2, "61444");
  Edit(*w.sga, Send_Col_SA, 2, "0");
  Edit(*w.sga, Send_Col_NByte, 2, "8");
  // The name is given without an extension, so the export adds .dbc.
  dialogs.file_names = {Q(dir / "bus")};
  w.Export_DBC_Click();
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{});
  EXPECT_EQ(dialogs.last_filter.toStdString(), "DBC File (*.dbc)");
  // The dialog opens in the project folder on a name of its own.
  EXPECT_EQ(dialogs.last_folder.toStdString(), dir / "CF44K10_Line 7_Send.dbc");
  const std::string text = Read_Text(dir / "bus.dbc"); // the extension added
  // The file is exactly what J1939_DBC_Text builds from the window's current grid, so the unsaved
  // row 2 is included.
  EXPECT_EQ(text, J1939_DBC_Text(nullptr, &w.sga->grid, {false, 7}));
  // 2566844800 is 0x98FEF180: the DBC extended-frame bit plus priority 6, PGN 0xFEF1 and SA 0x80
  // from the file's row. The mnemonic CCVS names the message.
  EXPECT_NE(text.find("BO_ 2566844800 CCVS: 8 CF44K10"), std::string::npos);
  // 2364539904 is 0x8CF00400: priority 3, PGN 61444 (0xF004) and SA 0 from the typed row. That row
  // has no mnemonic, so its message name is built from PGN and SA.
  EXPECT_NE(text.find("BO_ 2364539904 Tx_PGN_61444_SA_0: 8 CF44K10"), std::string::npos);
  EXPECT_NE(text.find("BA_ \"NmStationAddress\" BU_ CF44K10 7;"), std::string::npos);

  // An existing file is replaced only after the question; a project file never.
  dialogs.Clear();
  // The first export picks the existing bus.dbc, and the declined question leaves it alone. The
  // second export picks the send table file itself and is refused.
  dialogs.file_names = {Q(dir / "bus.dbc"), Q(App_State.File_J1939_Send_Frames)};
  dialogs.answers = {false};
  Edit(*w.sga, Send_Col_Mnemonic, 2, "Other");
  w.Export_DBC_Click();
  w.Export_DBC_Click();
  // Four dialogs are shown in all. The overwrite question is the second and the refusal the
  // fourth.
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[1].text, "File already exists. Do you want to overwrite?");
  EXPECT_EQ(dialogs.shown[3].text, "The file " + App_State.File_J1939_Send_Frames +
                                       " is a file of the project; choose another name.");
  // The changed mnemonic is not in the file, so neither export wrote anything.
  EXPECT_EQ(Read_Text(dir / "bus.dbc"), text);

  // A table that fails its checks is not exported.
  dialogs.Clear();
  // Priority 8 fails the send checks. The checks run before any file is created.
  Edit(*w.sga, Send_Col_Priority, 2, "8");
  dialogs.file_names = {Q(dir / "bad.dbc")};
  w.Export_DBC_Click();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error in row 2!! Priority must be between 0 and 7"});
  EXPECT_FALSE(File_Exists(dir / "bad.dbc"));
}

// Four extended-frame messages. EEC1 has one 16-bit signal at bit 24 and DM1 has 20 bytes. CCVS
// and HUGE share PGN 65265, coming from SA 254 and 255. HUGE's 1441 bytes are one more than the
// receive limit.
const char* const Engine_Dbc = "VERSION \"\"\n"
                               "BU_: ENGINE\n"
                               "BO_ 2364539904 EEC1: 8 ENGINE\n"
                               " SG_ Speed : 24|16@1+ (0.125,0) [0|8031] \"rpm\" Vector__XXX\n"
                               "BO_ 2566834688 DM1: 20 ENGINE\n"
                               "BO_ 2566844926 CCVS: 8 ENGINE\n"
                               " SG_ Speed : 8|16@1+ (1,0) [0|0] \"\" Vector__XXX\n"
                               "BO_ 2566844927 HUGE: 1441 ENGINE\n";

TEST_F(J1939_Dbc_Window_Test, Import_Appends_The_Chosen_Messages_As_One_Undo_Step) {
  Write_Text(dir / "engine.dbc", Engine_Dbc);
  const std::string before = "<Receive_J1939><row DP=\"0\" PGN=\"1\" SA=\"0\"/></Receive_J1939>";
  Write_Text(App_State.File_J1939_Rec_Frames, before);
  TFReceiveJ1939 w(dialogs);
  w.FormShow();
  TEditor_Grid& g = *w.sga;

  std::vector<std::string> listed;
  // Exec_Import replaces the modal run of the import list. It receives the list already filled
  // from the file and returns the dialog result the import acts on.
  w.Exec_Import = [&listed](TFDbc_Import& list) {
    for (int i = 0; i < list.LV_Messages->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list.LV_Messages->topLevelItem(i);
      listed.push_back(
          S(item->text(0) + " " + item->text(1) + " " + item->text(2) + " " + item->text(3)));
    }
    // The filter by text, then All ticks the messages shown only.
    list.E_Filter->setText(QStringLiteral("65226"));
    // The filter "65226" shows only DM1 and "eec" shows only EEC1, so each All ticks one of them.
    // Clearing the filter keeps both ticks.
    list.Btn_AllClick();
    list.E_Filter->setText(QStringLiteral("eec"));
    list.Btn_AllClick();
    list.E_Filter->clear();
    return int(QDialog::Accepted);
  };
  dialogs.file_names = {Q(dir / "engine.dbc")};
  w.Import_DBC_Click();
  // Each line gives name, PGN, SA and byte count, in the file's order.
  EXPECT_EQ(listed, (std::vector<std::string>{"EEC1 61444 0 8", "DM1 65226 0 20",
                                              "CCVS 65265 254 8", "HUGE 65265 255 1441"}));
  EXPECT_TRUE(dialogs.Errors().empty());
  EXPECT_EQ(g.grid.Text(Rec_Col_Mnemonic, 2), "EEC1"); // in the file's order
  // EEC1's signal starts at bit 24 and is 16 bits long, giving Start Byte 24/8 = 3 and N Byte 16/8
  // = 2.
  EXPECT_EQ(g.grid.Text(Rec_Col_Start, 2), "3");
  EXPECT_EQ(g.grid.Text(Rec_Col_NByte, 2), "2");
  EXPECT_EQ(g.grid.Text(Rec_Col_Mnemonic, 3), "DM1");
  // DM1's 20 bytes do not fit in 8, so its row is made a TP row.
  EXPECT_EQ(g.grid.Text(Rec_Col_TP, 3), "Y");
  // Only the two ticked messages were appended after the loaded row.
  EXPECT_EQ(g.grid.Text(Rec_Col_PGN, 4), "");
  // The cursor moves to the first appended row.
  EXPECT_EQ(g.grid.current_row, 2);
  EXPECT_EQ(Read_Text(App_State.File_J1939_Rec_Frames), before); // saved by OK only

  // One Undo removes both appended rows, and one Redo brings them back.
  w.Undo();
  EXPECT_EQ(g.grid.Text(Rec_Col_PGN, 2), "");
  EXPECT_EQ(g.grid.Text(Rec_Col_PGN, 3), "");
  w.Redo();
  EXPECT_EQ(g.grid.Text(Rec_Col_Mnemonic, 3), "DM1");

  // A table that then fails its checks is shown for correction. Enter in the
  // filter takes the ticked messages.
  w.Exec_Import = [](TFDbc_Import& list) {
    list.show();
    list.E_Filter->setText(QStringLiteral("HUGE"));
    list.Btn_AllClick();
    QTest::keyClick(list.E_Filter, Qt::Key_Return);
    return list.result();
  };
  dialogs.file_names = {Q(dir / "engine.dbc")};
  // HUGE is appended as row 4 and pushes the total past 1440. The check error is shown, and the
  // row stays in the grid to be corrected.
  w.Import_DBC_Click();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error!! Too many bytes of data, the max number is 1440"});
  EXPECT_EQ(g.grid.Text(Rec_Col_Mnemonic, 4), "HUGE");
  EXPECT_EQ(g.grid.Text(Rec_Col_NByte, 4), "1441");

  // More messages than free rows: nothing is appended.
  dialogs.Clear();
  // Filling every row from 5 to the last leaves no free row, even for a single message.
  for (int row = 5; row <= J1939_Rows; ++row)
    g.grid.Set_Text(Rec_Col_PGN, row, "1");
  w.Exec_Import = [](TFDbc_Import& list) {
    // All and then None clear every tick, leaving only the first item ticked by hand, so one
    // message is chosen.
    list.Btn_AllClick();
    list.Btn_NoneClick();
    list.LV_Messages->topLevelItem(0)->setCheckState(0, Qt::Checked);
    return int(QDialog::Accepted);
  };
  dialogs.file_names = {Q(dir / "engine.dbc")};
  w.Import_DBC_Click();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Too many messages for the table: chosen 1, free rows 0."});

  // A file that is not a DBC file, or holds no J1939 message.
  dialogs.Clear();
  Write_Text(dir / "std.dbc", "BO_ 100 A: 8 X\n");
  // The project's receive file is not DBC text. std.dbc holds only the 11-bit identifier 100, so
  // none of its messages is J1939.
  dialogs.file_names = {Q(App_State.File_J1939_Rec_Frames), Q(dir / "std.dbc")};
  w.Import_DBC_Click();
  w.Import_DBC_Click();
  const std::vector<std::string> errors = dialogs.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("not a DBC file"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1],
            "The file " + (dir / "std.dbc") + " holds no J1939 message (29-bit identifier).");
}

} // namespace
