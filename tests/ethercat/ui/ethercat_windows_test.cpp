// The EtherCAT variable and group windows, driven offscreen.
#include "app/app_state.h"
#include "common/safe_file.h"
#include "ethercat/ui/TFEtherCATSlave.h"
#include "ethercat/ui/TFEtherCATSlave_Group.h"
#include "lang/language.h"
#include "support/editor_window_test.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zentar;
using zentar::test::Edit;
using zentar::test::Read_Text;
using zentar::test::Tick;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Points both EtherCAT file paths of the shared App_State into the fixture's temporary folder, so
// the windows read and write only there. Messages go to the scripted dialogs, which record them
// and supply the answers.
struct EtherCAT_Window_Test : zentar::test::TEditor_Window_Test {
  void SetUp() override {
    App_State.File_EtherCAT_Slave = dir / "EtherCAT_Slave.xml";
    App_State.File_EtherCAT_Slave_Group = dir / "EtherCAT_Slave_Group.xml";
  }
};

// Grid row 0 holds the headers, so data rows are read from 1.
std::vector<std::string> Column(const TEditor_Grid& g, int col, int rows) {
  std::vector<std::string> t;
  for (int r = 1; r <= rows; ++r)
    t.push_back(g.grid.Text(col, r));
  return t;
}

// A group file with Slave to Master groups A (3 variables) and B (2), and Master to Slave group
// Out (1). The root name is the one the group window writes when it saves.
const char* const Group_File_Text = "<PROFINET_Master_to_Modbus_TCP_Master><Slave_to_Master>"
                                    "<row Group_Name=\"A\" Num_Variables=\"3\" Mnemonic=\"\"/>"
                                    "<row Group_Name=\"B\" Num_Variables=\"2\" Mnemonic=\"\"/>"
                                    "</Slave_to_Master><Master_to_Slave>"
                                    "<row Group_Name=\"Out\" Num_Variables=\"1\" Mnemonic=\"\"/>"
                                    "</Master_to_Slave></PROFINET_Master_to_Modbus_TCP_Master>";

TEST_F(EtherCAT_Window_Test, Variable_Window_Layout_And_Texts) {
  TFEtherCATSlave w(dialogs);
  w.show();
  EXPECT_EQ(w.width(), 1200);
  EXPECT_EQ(w.height(), 337);
  EXPECT_EQ(w.windowTitle().toStdString(), "EtherCAT Slave Set Access");
  EXPECT_EQ(w.PageControl1->currentWidget(), w.TS_SlaveToMaster);
  EXPECT_EQ(w.PageControl1->tabText(1).toStdString(), "Master To Slave");
  EXPECT_EQ(w.Btn_MoveUp->geometry(), QRect(724, 6, 110, 28));
  EXPECT_EQ(w.Btn_MoveDown->geometry(), QRect(842, 6, 110, 28));
  EXPECT_EQ(w.Btn_MoveDown->text().toStdString(), "Move Down");
  EXPECT_EQ(w.Btn_PasteRow->toolTip().toStdString(),
            "Paste the Copied Fields in the Selected Row (Ctrl+Shift+V)");
  EXPECT_EQ(w.Btn_MoveDown->toolTip().toStdString(), "Alt+Down, Ctrl+Shift+Down");
  const TGrid& stm = w.ASG_SlaveMaster->grid;
  EXPECT_EQ(stm.Col_Count(), 10);
  // 257 rows are the header plus 256 variables, the same limit the reader enforces. The Master to
  // Slave grid has one column fewer, with no Init Value, so Position is column 5 there.
  EXPECT_EQ(stm.Row_Count(), 257);
  EXPECT_EQ(w.ASG_MasterSlave->grid.Col_Count(), 9);
  EXPECT_EQ(stm.Text(5, 0), "Init Value");
  EXPECT_EQ(stm.Text(8, 0), "Group");
  EXPECT_EQ(w.ASG_MasterSlave->grid.Text(5, 0), "Position");
  EXPECT_EQ(w.GridHint(*w.ASG_SlaveMaster, 0, 8).toStdString(),
            "Group of the EtherCAT Variable, set in the EtherCAT Group List");
  // View columns are one less than grid columns, so view column 3 is grid column 4.
  EXPECT_EQ(w.ASG_SlaveMaster->View()->columnWidth(3), 280); // Name
  EXPECT_EQ(w.VarType.size(), 10u);
}

TEST_F(EtherCAT_Window_Test, Showing_Recomputes_Layout_And_Groups) {
  Write_Text(App_State.File_EtherCAT_Slave_Group, Group_File_Text);
  Write_Text(App_State.File_EtherCAT_Slave,
             "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
             "<row Enable=\"Y\" Type=\"Bool\" Length=\"1\" Position=\"50\" BitStart=\"3\"/>"
             "<row Enable=\"N\" Type=\"Int16\" Length=\"2\"/>"
             "<row Type=\"Bool\" Length=\"1\"/>"
             "<row Enable=\"Y\" Type=\"Array\" Length=\"5\" Group=\"Z\"/>"
             "<row Enable=\"Y\" Type=\"UInt8\" Length=\"1\"/>"
             "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>"
             "<row Enable=\"Y\" Type=\"String\" Length=\"4\"/><row Enable=\"Y\" Type=\"Int8\"/>"
             "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables></EtherCAT_Slave>");
  TFEtherCATSlave w(dialogs);
  // FormShow loads both files and replaces the stored Position, BitStart and Group values with
  // recomputed ones.
  w.FormShow();
  EXPECT_TRUE(dialogs.shown.empty());
  TEditor_Grid& s = *w.ASG_SlaveMaster;
  // Positions are byte offsets. Row 1's Bool is at 0, and the disabled row 2 shows 0 and takes no
  // space. Row 3's Bool has no Enable attribute yet counts as enabled and shares byte 0. The Array
  // starts at 1, after the Bools' byte, and its 5 bytes put the UInt8 at 6.
  EXPECT_EQ(Column(s, 6, 5), (std::vector<std::string>{"0", "0", "0", "1", "6"}));
  // The second Bool sits at bit 1 of byte 0; the file's BitStart of 3 is replaced.
  EXPECT_EQ(Column(s, 7, 5), (std::vector<std::string>{"0", "0", "1", "0", "0"}));
  // Groups go to enabled rows in order, by Num_Variables: A to rows 1, 3 and 4, and B to 5 and the
  // empty row 6. The disabled row gets none, and the file's "Z" is replaced.
  EXPECT_EQ(Column(s, 8, 6), (std::vector<std::string>{"A", "", "A", "A", "B", "B"}));
  // Length is locked for a fixed type like Bool and open for an Array.
  EXPECT_FALSE(s.grid.Editable(3, 1));
  EXPECT_TRUE(s.grid.Editable(3, 4));
  // A String of Length 4 takes 5 bytes, so the Int8 sits at 5; Out's single variable covers only
  // row 1.
  EXPECT_EQ(Column(*w.ASG_MasterSlave, 5, 2), (std::vector<std::string>{"0", "5"}));
  EXPECT_EQ(Column(*w.ASG_MasterSlave, 7, 2), (std::vector<std::string>{"Out", ""}));
  // Model index (4, 5) is grid row 5, column 6: the model's row and column are each one less than
  // the grid's.
  EXPECT_EQ(s.View()->model()->data(s.View()->model()->index(4, 5)).toString(), "6");

  // Edits recompute at once: Type, Length, Enable.
  Edit(s, 2, 2, "Int32");
  // Choosing Int32 sets Length to its own size and locks it.
  EXPECT_EQ(s.grid.Text(3, 2), "4");
  EXPECT_FALSE(s.grid.Editable(3, 2));
  Edit(s, 2, 1, "Array");
  // Changing to Array unlocks Length and sets 10 by default. Row 3's Bool then moves to 10, the
  // old Array to 11 and the UInt8 to 16.
  EXPECT_EQ(s.grid.Text(3, 1), "10");
  EXPECT_TRUE(s.grid.Editable(3, 1));
  EXPECT_EQ(Column(s, 6, 5), (std::vector<std::string>{"0", "0", "10", "11", "16"}));
  Edit(s, 3, 1, "2");
  // Length 2 moves every later position back by 8.
  EXPECT_EQ(Column(s, 6, 5), (std::vector<std::string>{"0", "0", "2", "3", "8"}));
  Tick(s, 1, 2, true);
  // Ticking row 2 adds its 4 bytes at 2, putting the Bool at 6, the Array at 7 and the UInt8 at
  // 12. The groups shift one row, since row 2 now takes an A.
  EXPECT_EQ(Column(s, 6, 5), (std::vector<std::string>{"0", "2", "6", "7", "12"}));
  EXPECT_EQ(Column(s, 8, 6), (std::vector<std::string>{"A", "A", "A", "B", "B", ""}));
  // Position is computed, so the model refuses to set it.
  EXPECT_FALSE(s.View()->Model().setData(s.View()->Model().Index_Of(6, 1), "9")); // computed
}

TEST_F(EtherCAT_Window_Test, Ok_With_An_Invalid_Table_Shows_The_Message_And_Keeps_The_File) {
  // A file with no sections still lets the window open with grids to fill.
  Write_Text(App_State.File_EtherCAT_Slave, "<EtherCAT_Slave/>");
  TFEtherCATSlave w(dialogs);
  w.FormShow();
  w.show();
  TEditor_Grid& s = *w.ASG_SlaveMaster;
  Edit(s, 2, 1, "Int8");
  Edit(s, 2, 2, "Int8");
  Edit(s, 2, 3, "Array");
  Edit(s, 3, 3, "0");
  TEditor_Grid& m = *w.ASG_MasterSlave;
  Edit(m, 2, 1, "String");
  Edit(m, 3, 1, "256");
  // Only the first fault is shown: the Slave to Master Length 0 is reported while the Master to
  // Slave 256 waits. Nothing is saved and the window stays open.
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{
                "Error row 3!! [Slave to Master] Length must be beetween 1 and 255"});
  EXPECT_EQ(Read_Text(App_State.File_EtherCAT_Slave), "<EtherCAT_Slave/>");
  EXPECT_TRUE(w.isVisible());

  dialogs.Clear();
  Edit(s, 3, 3, "2");
  // An Init Value must have an even number of characters, so "0a1" is refused.
  Edit(s, 5, 3, "0a1");
  w.Btn_OKClick();
  EXPECT_EQ(
      dialogs.Errors(),
      std::vector<std::string>{
          "Error row 3!! [Slave to Master] Init Value the number of characters must be even"});
  dialogs.Clear();
  Edit(s, 5, 3, "0a1B");
  w.Btn_OKClick();
  // Once the Slave to Master side passes, the Master to Slave Length is reported, and the file is
  // still untouched.
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{
                "Error row 1!! [Master to Slave] Length must be beetween 1 and 255"});
  EXPECT_EQ(Read_Text(App_State.File_EtherCAT_Slave), "<EtherCAT_Slave/>");

  dialogs.Clear();
  Edit(m, 3, 1, "255");
  Edit(m, 4, 1, "Text");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Each used row is saved with its recomputed Position and BitStart, and Int8 with Length 1.
  // Empty Name, Group and Mnemonic are written as empty attributes. Master rows have no InitValue
  // attribute, and the version comment is appended.
  EXPECT_EQ(Read_Text(App_State.File_EtherCAT_Slave),
            "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
            "<row Enable=\"Y\" Type=\"Int8\" Length=\"1\" Name=\"\" InitValue=\"\" Position=\"0\" "
            "BitStart=\"0\" Group=\"\" Mnemonic=\"\"/>"
            "<row Enable=\"Y\" Type=\"Int8\" Length=\"1\" Name=\"\" InitValue=\"\" Position=\"1\" "
            "BitStart=\"0\" Group=\"\" Mnemonic=\"\"/>"
            "<row Enable=\"Y\" Type=\"Array\" Length=\"2\" Name=\"\" InitValue=\"0a1B\" "
            "Position=\"2\" BitStart=\"0\" Group=\"\" Mnemonic=\"\"/>"
            "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>"
            "<row Enable=\"Y\" Type=\"String\" Length=\"255\" Name=\"Text\" Position=\"0\" "
            "BitStart=\"0\" Group=\"\" Mnemonic=\"\"/>"
            "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables></EtherCAT_Slave>"
            "<!--SW_VERSION = 1.001-->");
}

TEST_F(EtherCAT_Window_Test, Row_Buttons_Keep_Layout_And_Groups_Current) {
  Write_Text(App_State.File_EtherCAT_Slave_Group, Group_File_Text);
  TFEtherCATSlave w(dialogs);
  w.FormShow();
  TEditor_Grid& s = *w.ASG_SlaveMaster;
  // Row 1 is a Bool at byte 0, row 2 an Array of 25 named Blob, and row 3 an Int16.
  Edit(s, 2, 1, "Bool");
  Edit(s, 2, 2, "Array");
  Edit(s, 3, 2, "25");
  Edit(s, 4, 2, "Blob");
  Edit(s, 2, 3, "Int16");

  // Copy the Array row and paste it over row 3: the copied Length stays.
  s.View()->Set_Current(2, 2);
  w.Btn_CopyRowClick();
  s.View()->Set_Current(2, 3);
  // true answers yes to the question that paste asks before overwriting a row.
  dialogs.answers = {true};
  w.Btn_PasteRowClick();
  EXPECT_EQ(s.grid.Text(2, 3), "Array");
  EXPECT_EQ(s.grid.Text(3, 3), "25");
  EXPECT_EQ(s.grid.Text(4, 3), "Blob");
  EXPECT_TRUE(s.grid.Editable(3, 3));
  // The Bool takes byte 0, the 25-byte Array starts at 1, and the pasted Array starts at 26.
  EXPECT_EQ(Column(s, 6, 3), (std::vector<std::string>{"0", "1", "26"}));

  // Move row 3 up: rows exchange, the selection follows, layout recomputed.
  Tick(s, 1, 3, false);
  // Row 3, now disabled, changes places with row 2.
  w.Btn_MoveClick(true);
  EXPECT_EQ(s.grid.current_row, 2);
  // The checked state moves with the row, so the unticked row is now row 2.
  EXPECT_FALSE(s.grid.Cell(1, 2).checked);
  EXPECT_TRUE(s.grid.Cell(1, 3).checked);
  // The disabled row 2 takes no space, so row 3's Array starts at 1.
  EXPECT_EQ(Column(s, 6, 3), (std::vector<std::string>{"0", "0", "1"}));
  // Groups skip the disabled row: A goes to rows 1, 3 and 4.
  EXPECT_EQ(Column(s, 8, 4), (std::vector<std::string>{"A", "", "A", "A"}));
  s.View()->Set_Current(2, 1);
  w.Btn_MoveClick(true); // nothing above row 1
  EXPECT_EQ(s.grid.Text(2, 1), "Bool");
  s.View()->Set_Current(2, 256);
  w.Btn_MoveClick(false); // nothing below the last row
  // Moves past either end change nothing, and the current row stays where it was.
  EXPECT_EQ(s.grid.current_row, 256);

  // Delete row 1: rows move up, the last row comes back enabled, empty and
  // locked until the next showing.
  s.grid.Cell(1, 256).checked = false;
  s.View()->Set_Current(2, 1);
  dialogs.Clear();
  dialogs.answers = {true};
  // Delete asks for confirmation, which the scripted answer gives.
  w.Btn_DelRowClick();
  EXPECT_EQ(dialogs.shown.at(0).text, "Are you sure to delete the Row number 1");
  EXPECT_EQ(s.grid.Text(2, 1), "Array");
  // The refilled last row comes back ticked, even though it was unticked before the delete.
  EXPECT_TRUE(s.grid.Cell(1, 256).checked);
  EXPECT_FALSE(s.grid.Editable(2, 256));
  EXPECT_FALSE(s.View()->Model().flags(s.View()->Model().Index_Of(1, 256)) &
               Qt::ItemIsUserCheckable);
  // Row 3 is now empty, and empty rows show no Position.
  EXPECT_EQ(Column(s, 6, 3), (std::vector<std::string>{"0", "0", ""}));

  // Insert at row 1: an empty enabled row ends the table there.
  w.Btn_InsRowClick();
  // The inserted row is empty and enabled, and the recomputed groups give it A.
  EXPECT_EQ(s.grid.Text(2, 1), "");
  EXPECT_TRUE(s.grid.Cell(1, 1).checked);
  EXPECT_EQ(s.grid.Text(8, 1), "A");
}

// Delete after a row-number click empties the whole row, its locked Length and
// computed cells too, and leaves it enabled as an unused row; Delete in a
// block of cells keeps what the user may not change.
TEST_F(EtherCAT_Window_Test, Delete_On_Selected_Rows_Leaves_Them_Unused) {
  TFEtherCATSlave w(dialogs);
  w.FormShow();
  TEditor_Grid& s = *w.ASG_SlaveMaster;
  Edit(s, 2, 1, "UInt8");
  Edit(s, 4, 1, "Speed");
  Tick(s, 1, 1, false);
  Edit(s, 2, 2, "Bool");
  Edit(s, 4, 2, "Run");
  Edit(s, 9, 2, "m");
  // UInt8 and Bool both have Length 1; the disabled row 1 shows 0 and the Bool sits at 0.
  EXPECT_EQ(Column(s, 3, 2), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Column(s, 6, 2), (std::vector<std::string>{"0", "0"}));

  s.View()->Select_Range(2, 2, 2, 4); // Type to Name of row 2
  QTest::keyClick(s.View(), Qt::Key_Delete);
  // Delete on a block clears only the editable cells inside it, so Mnemonic, outside the block, is
  // kept.
  EXPECT_EQ(s.grid.Text(2, 2), "");
  EXPECT_EQ(s.grid.Text(3, 2), "1"); // locked by the type
  EXPECT_EQ(s.grid.Text(9, 2), "m");

  // Selecting the whole row acts as a row-number click: Delete clears columns 2 to 9 and leaves
  // Enable ticked.
  s.View()->Select_Row(1);
  QTest::keyClick(s.View(), Qt::Key_Delete);
  for (int c = 2; c <= 9; ++c)
    EXPECT_EQ(s.grid.Text(c, 1), "") << "column " << c;
  EXPECT_TRUE(s.grid.Cell(1, 1).checked);
  Edit(s, 2, 1, "Array"); // the row takes a new type as an unused row does
  // Like an unused row, it takes the Array default Length of 10 and leaves it open.
  EXPECT_EQ(s.grid.Text(3, 1), "10");
  EXPECT_TRUE(s.grid.Editable(3, 1));
}

TEST_F(EtherCAT_Window_Test, Copy_On_One_Page_Does_Not_Allow_A_Paste_On_The_Other) {
  TFEtherCATSlave w(dialogs);
  w.FormShow();
  Edit(*w.ASG_SlaveMaster, 2, 1, "Int8");
  w.Btn_CopyRowClick();
  w.PageControl1->setCurrentWidget(w.TS_MasterToSlave);
  w.ASG_MasterSlave->View()->Set_Current(2, 2);
  // The copy was made on the Slave to Master grid, and the Master to Slave grid holds nothing
  // copied, so the paste is refused.
  w.Btn_PasteRowClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error!!! Copy a valid row before Paste it"});
  w.Btn_CopyRowClick();
  // The copy state belongs to each grid, and copying on one page clears the other's.
  EXPECT_FALSE(w.ASG_SlaveMaster->Do_Copy);
  EXPECT_TRUE(w.ASG_MasterSlave->Do_Copy);
}

TEST_F(EtherCAT_Window_Test, A_Malformed_Group_File_Is_Reported_And_Variables_Still_Load) {
  // The group file is cut off, so it cannot be parsed.
  Write_Text(App_State.File_EtherCAT_Slave_Group, "<Groups><Slave_to_Master>");
  Write_Text(App_State.File_EtherCAT_Slave,
             "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
             "<row Type=\"Int8\"/></EtherCAT_Slave_To_Master></EtherCAT_Slave_Variables>"
             "</EtherCAT_Slave>");
  TFEtherCATSlave w(dialogs);
  w.FormShow();
  // The load error is held until Show_Pending_Messages, so FormShow alone shows nothing.
  w.Show_Pending_Messages(); // as the showing does once the window is on screen
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find(App_State.File_EtherCAT_Slave_Group), std::string::npos);
  // The variables still load, including a row that has no Enable attribute.
  EXPECT_EQ(w.ASG_SlaveMaster->grid.Text(2, 1), "Int8");
  // After the failure no groups are kept.
  EXPECT_TRUE(w.Group_StoM.empty());
}

TEST_F(EtherCAT_Window_Test, Group_Window_Validates_Saves_And_Reloads) {
  TFEtherCATSlave_Group w(dialogs);
  w.show();
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.windowTitle().toStdString(), "EtherCAT Slave Set Group");
  // 17 rows are the header plus 16 groups.
  EXPECT_EQ(w.ACG_Group_StoM->grid.Row_Count(), 17);
  EXPECT_EQ(w.ACG_Group_StoM->grid.Text(2, 0), "Num Variables");
  EXPECT_EQ(w.Btn_Cancel->toolTip().toStdString(),
            "Exit without save the EtherCAT Slave Group List (Esc)");
  w.FormShow();
  TEditor_Grid& s = *w.ACG_Group_StoM;
  Edit(s, 1, 1, "In");
  Edit(s, 2, 1, "200");
  Edit(s, 1, 2, "In2");
  Edit(s, 2, 2, "x");
  // Row 1's 200 passes, while row 2's "x" is not a number from 1 to 256.
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{
                "Error row 2!! [Slave to Master] Num Variables must be beetween 1 and 256"});
  dialogs.Clear();
  Edit(s, 2, 2, "57");
  w.Btn_OKClick();
  // Each row is valid, but 200 + 57 = 257 exceeds the 256 in total, so the file is not written.
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"Error!! [Slave to Master] Num Variables "
                                                       "in total must be minor or equal to 256"});
  EXPECT_FALSE(File_Exists(App_State.File_EtherCAT_Slave_Group));

  dialogs.Clear();
  Edit(s, 2, 2, "56");
  TEditor_Grid& m = *w.ACG_Group_MtoS;
  Edit(m, 1, 1, "Out");
  Edit(m, 2, 1, "0");
  // 200 + 56 = 256 is accepted, so the next fault is the Master to Slave 0.
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{
                "Error row 1!! [Master to Slave] Num Variables must be beetween 1 and 256"});
  dialogs.Clear();
  // "$10" is accepted and saved as typed.
  Edit(m, 2, 1, "$10");
  Edit(m, 3, 1, "note");
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Rows are saved in grid order, each with Group_Name, Num_Variables and Mnemonic.
  EXPECT_EQ(Read_Text(App_State.File_EtherCAT_Slave_Group),
            "<PROFINET_Master_to_Modbus_TCP_Master><Slave_to_Master>"
            "<row Group_Name=\"In\" Num_Variables=\"200\" Mnemonic=\"\"/>"
            "<row Group_Name=\"In2\" Num_Variables=\"56\" Mnemonic=\"\"/>"
            "</Slave_to_Master><Master_to_Slave>"
            "<row Group_Name=\"Out\" Num_Variables=\"$10\" Mnemonic=\"note\"/>"
            "</Master_to_Slave></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.001-->");

  // The next showing reloads the file; the variable window sees the groups.
  s.grid.Set_Text(1, 5, "unsaved");
  // Showing again reloads the file and drops the unsaved text in row 5.
  w.FormShow();
  EXPECT_EQ(s.grid.Text(1, 5), "");
  EXPECT_EQ(s.grid.Text(2, 2), "56");
  s.View()->Set_Current(1, 2);
  dialogs.answers = {true};
  // Deleting row 2 empties it in the grid only; without OK the file keeps In2.
  w.Btn_DelRowClick();
  EXPECT_EQ(dialogs.shown.at(0).text, "Are you sure to delete the Row number 2");
  EXPECT_EQ(s.grid.Text(1, 2), "");
  TFEtherCATSlave vars(dialogs);
  vars.FormShow();
  ASSERT_EQ(vars.Group_StoM.size(), 2u);
  // Read from the file, In covers Slave to Master rows 1 to 200 and In2 covers rows 201 to 256.
  // Out's 16 variables cover Master to Slave rows 1 to 16, and row 17 gets no group.
  EXPECT_EQ(vars.Group_StoM[1].Num_Var, 56);
  EXPECT_EQ(vars.ASG_SlaveMaster->grid.Text(8, 201), "In2");
  EXPECT_EQ(vars.ASG_MasterSlave->grid.Text(7, 16), "Out");
  EXPECT_EQ(vars.ASG_MasterSlave->grid.Text(7, 17), "");
}

} // namespace
