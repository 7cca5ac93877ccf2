// The grid model adapter, the grid view and the table editor base window,
// driven offscreen through a scripted dialog service.
#include "app/app_state.h"
#include "common/grid_rows.h"
#include "common/ui/table_editor.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

constexpr int Rows = 6;

// Enable (Y/N check box), Name (key), Kind (drop-down), hidden Extra.
TGrid Test_Grid(int data_cols = 4) {
  std::vector<TTable_Column> cols(static_cast<size_t>(data_cols) + 1);
  cols[0].width = 40;
  cols[1].kind = TColumn_Kind::Check_Box;
  cols[1].header = "On";
  if (data_cols >= 2) cols[2].header = "Name";
  if (data_cols >= 3) {
    cols[3].kind = TColumn_Kind::Drop_Down;
    cols[3].header = "Kind";
    cols[3].items = {"Alpha", "Beta", "Bravo"};
  }
  if (data_cols >= 4) cols[4].hidden = true;
  return TGrid(Rows + 1, cols);
}

TTable_Section Section(const char* name, int data_cols) {
  TTable_Section s;
  s.name = name;
  const char* attrs[] = {"On", "Name", "Kind", "Extra"};
  for (int c = 1; c <= data_cols; ++c) {
    TFile_Column f;
    f.attribute = attrs[c - 1];
    f.column = c;
    s.columns.push_back(f);
  }
  s.key_column = 2;
  s.trim_key = true;
  return s;
}

// A small editor declared the way the product's editors are.
class TTest_Editor : public TTable_Editor {
public:
  TTest_Editor(TDialog_Service& dialogs, const std::string& path, int grids, int data_cols = 4)
      : TTable_Editor(dialogs), path_(path) {
    file_.root = "Test";
    Declare_Editor({5300,
                    5301,
                    {5302, 5303, 5304, 5305, 5306, 5307},
                    {5308, 5309, 5310, 5311, 5312, 5313},
                    5322},
                   800, 337);
    for (int i = 0; i < grids; ++i) {
      TEditor_Grid* g = Add_Grid(Test_Grid(data_cols), i == 0 ? "Grid_A" : "Grid_B",
                                 grids > 1 ? (i == 0 ? "TS_A" : "TS_B") : nullptr);
      g->page_text = 5314 + i;
      g->header_texts = {5316, 0, 5317};
      g->hint_texts = {5310, 5311, 0, 5313};
      g->first_column_flag = true;
      file_.sections.push_back(Section(grids > 1 ? (i == 0 ? "A" : "B") : "", data_cols));
    }
    Set_Table_File(file_, path_);
    Set_Lang();
  }
  std::function<TTable_Error()> check;
  std::vector<std::pair<TRow_Op, int>> row_ops;
  std::vector<std::pair<int, int>> changed_cells;

protected:
  TTable_Error Check_Tables() override { return check ? check() : TTable_Error{}; }
  void Row_Changed(TEditor_Grid&, TRow_Op op, int row) override { row_ops.push_back({op, row}); }
  void Cell_Changed(TEditor_Grid&, int col, int row) override {
    changed_cells.push_back({col, row});
  }

private:
  std::string path_;
  TTable_File file_;
};

struct Table_Editor_Test : ::testing::Test {
  void SetUp() override {
    App_State = TApp_State{};
    App_State.SW_Code = "CF44K10";
    Set_Default_Texts(App_State.Texts, App_State.Text_Count);
  }
  void Fill(TGrid& g, int rows) {
    for (int r = 1; r <= rows; ++r) {
      g.Set_Text(1, r, "Y");
      g.Set_Text(2, r, std::string("n").append(std::to_string(r)));
      if (g.Col_Count() > 3) g.Set_Text(3, r, "Beta");
    }
  }
  TTemp_Dir dir;
  std::string path = dir / "table.xml";
  TScripted_Dialogs dialogs;
};

std::vector<std::string> Kinds(const TScripted_Dialogs& d) {
  std::vector<std::string> k;
  for (const auto& s : d.shown)
    k.push_back(s.kind + ":" + s.text);
  return k;
}

TEST(Grid_Model, Passes_The_Model_Tester_Through_Edits_And_Refreshes) {
  TGrid grid = Test_Grid();
  grid.Column(2).max_length = 4;
  TGrid_Model model(grid);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy changed(&model, &TGrid_Model::Cell_Changed);

  EXPECT_EQ(model.rowCount(), Rows);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_TRUE(model.setData(model.Index_Of(2, 1), "abcdef"));
  EXPECT_EQ(grid.Text(2, 1), "abcd"); // longest text of the column
  EXPECT_TRUE(model.setData(model.Index_Of(1, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(grid.Text(1, 1), "Y");
  EXPECT_EQ(model.data(model.Index_Of(1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_TRUE(model.setData(model.Index_Of(1, 1), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(grid.Text(1, 1), "N");
  EXPECT_FALSE(model.setData(model.Index_Of(3, 1), "Gamma")); // not an item
  EXPECT_TRUE(model.setData(model.Index_Of(3, 1), "Beta"));
  EXPECT_EQ(changed.count(), 4);
  EXPECT_TRUE(model.setData(model.Index_Of(3, 1), "Beta")); // unchanged: no signal
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
  EXPECT_EQ(changed.at(0).at(1).toInt(), 1);

  // Locks, own check boxes, headers.
  grid.Cell(2, 2).read_only = true;
  EXPECT_FALSE(model.setData(model.Index_Of(2, 2), "x"));
  EXPECT_FALSE(model.flags(model.Index_Of(2, 2)) & Qt::ItemIsEditable);
  grid.Cell(2, 3).has_check = true;
  EXPECT_TRUE(model.flags(model.Index_Of(2, 3)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(model.setData(model.Index_Of(2, 3), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(grid.Cell(2, 3).checked);
  EXPECT_EQ(grid.Text(2, 3), "");
  model.Set_Hints({"hint 1", ""});
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "hint 1");
  EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), "5");
  grid.Set_Text(2, 6, "z");
  model.Refresh();
  EXPECT_EQ(model.data(model.Index_Of(2, 6)).toString(), "z");
}

TEST_F(Table_Editor_Test, Layout_Texts_And_Hints) {
  TTest_Editor w(dialogs, path, 2);
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.height(), 337);
  EXPECT_EQ(w.windowTitle().toStdString(), "EtherCAT Slave Set Group");
  EXPECT_EQ(w.L_SW_Code->text().toStdString(), "CF44K10");
  const std::pair<TLb_Button*, const char*> buttons[] = {{w.Btn_OK, "OK"},
                                                         {w.Btn_Cancel, "Cancel"},
                                                         {w.Btn_DelRow, "Delete Row"},
                                                         {w.Btn_InsRow, "Insert Row"},
                                                         {w.Btn_CopyRow, "Copy Row"},
                                                         {w.Btn_PasteRow, "Paste Row"}};
  int x = 16;
  for (const auto& [b, caption] : buttons) {
    EXPECT_EQ(b->geometry(), QRect(x, 6, 110, 28)) << caption;
    EXPECT_EQ(b->text().toStdString(), caption);
    EXPECT_EQ(b->parentWidget(), w.P_Button);
    x += 118;
  }
  // Hints name the keys of the buttons, which do not depend on the captions.
  EXPECT_EQ(w.Btn_DelRow->toolTip().toStdString(),
            "Delete the selected Row in the table (Ctrl+Del)");
  EXPECT_EQ(w.Btn_OK->toolTip().toStdString(),
            "Confirm and save the EtherCAT Slave Group List (Ctrl+Return, Ctrl+Enter)");
  EXPECT_EQ(w.Btn_Cancel->toolTip().toStdString(),
            "Exit without save the EtherCAT Slave Group List (Esc)");
  ASSERT_NE(w.PageControl1, nullptr);
  EXPECT_EQ(w.PageControl1->tabText(1).toStdString(), "Master To Slave");
  // The grid views are built when the window is first shown, on their pages.
  EXPECT_FALSE(w.Grid_At(0).Has_View());
  w.show();
  EXPECT_EQ(w.PageControl1->geometry(), QRect(0, 69, 800, 337 - 69 - 40));
  ASSERT_TRUE(w.Grid_At(1).Has_View());
  EXPECT_TRUE(w.Grid_At(0).View()->isVisible());
  EXPECT_EQ(w.Grid_At(1).View()->parentWidget(), w.Grid_At(1).page);

  TEditor_Grid& g = w.Grid_At(0);
  EXPECT_EQ(g.grid.Text(0, 0), "N");
  EXPECT_EQ(g.grid.Text(1, 0), "On"); // 0 keeps the declared header
  EXPECT_EQ(g.grid.Text(2, 0), "Group Name");
  EXPECT_EQ(w.GridHint(g, 0, 2).toStdString(), "Insert a Row in the Table");
  EXPECT_EQ(w.GridHint(g, 0, 3).toStdString(), "");
  EXPECT_EQ(w.GridHint(g, 1, 2).toStdString(), ""); // data rows have no hint
  EXPECT_EQ(w.GridHint(g, 0, 0).toStdString(), "");
  EXPECT_EQ(
      g.View()->model()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString(),
      "Paste the Copied Fields in the Selected Row");
  EXPECT_TRUE(g.View()->isColumnHidden(3));
  EXPECT_EQ(g.View()->columnWidth(0), 64);

  // The fixed top-left cell shows the header of the row-number column, and a
  // click on it selects nothing.
  QAbstractButton* corner = g.View()->Corner();
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->width(), 40);
  const QImage with_n = corner->grab().toImage();
  g.grid.Cell(0, 0).text = "";
  corner->repaint();
  EXPECT_NE(corner->grab().toImage(), with_n);
  g.grid.Cell(0, 0).text = "N";
  EXPECT_EQ(corner->grab().toImage(), with_n);
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_TRUE(g.View()->selectionModel()->selectedIndexes().size() <= 1);

  TTest_Editor single(dialogs, path, 1);
  EXPECT_EQ(single.PageControl1, nullptr);
  single.show();
  ASSERT_TRUE(single.Grid_At(0).Has_View());
  EXPECT_TRUE(single.Grid_At(0).View()->isVisible());
  EXPECT_EQ(single.Grid_At(0).View()->geometry(), QRect(0, 69, 800, 337 - 69 - 40));
}

TEST_F(Table_Editor_Test, Showing_Loads_The_File_And_Clears_The_Copy_Flag) {
  Write_Text(path,
             "<Test><row On=\"Y\" Name=\"a\" Kind=\"Alpha\" Extra=\"e\"/><row Name=\"b\"/></Test>");
  TTest_Editor w(dialogs, path, 1);
  TEditor_Grid& g = w.Grid_At(0);
  g.grid.Set_Text(2, 5, "stale");
  w.FormShow();
  EXPECT_EQ(g.grid.Text(2, 1), "a");
  EXPECT_EQ(g.grid.Text(4, 1), "e");
  EXPECT_EQ(g.grid.Text(2, 2), "b");
  EXPECT_EQ(g.grid.Text(2, 5), "");
  EXPECT_EQ(g.View()->model()->data(g.View()->model()->index(0, 1)).toString(), "a");
  EXPECT_TRUE(dialogs.shown.empty());

  g.grid.current_row = 1;
  w.Btn_CopyRowClick();
  EXPECT_TRUE(g.Do_Copy);
  EXPECT_EQ(App_State.Copied_Row, (std::vector<std::string>{"Y", "a", "Alpha", "e"}));
  w.FormShow(); // a new showing needs a new copy
  EXPECT_FALSE(g.Do_Copy);
  g.grid.current_row = 4;
  w.Btn_PasteRowClick();
  EXPECT_EQ(Kinds(dialogs),
            std::vector<std::string>{"error:Error!!! Copy a valid row before Paste it"});
  EXPECT_EQ(g.grid.Text(2, 4), "");
}

TEST_F(Table_Editor_Test, Unreadable_Files_Are_Reported_And_Show_An_Empty_Table) {
  Write_Text(path, "<Test><row Name=\"a\"/>");
  TTest_Editor w(dialogs, path, 1);
  w.Grid_At(0).grid.Set_Text(2, 1, "old");
  w.FormShow();
  // Shown over the window once it is on screen, not before it.
  EXPECT_TRUE(dialogs.shown.empty());
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find(path), std::string::npos) << dialogs.Errors()[0];
  EXPECT_NE(dialogs.Errors()[0].find("The table is shown empty."), std::string::npos);
  EXPECT_EQ(w.Grid_At(0).grid.Text(2, 1), "");

  dialogs.Clear();
  std::string big = "<Test>";
  for (int i = 0; i < Rows + 2; ++i)
    big += "<row Name=\"x\"/>";
  Write_Text(path, big + "</Test>");
  w.FormShow(); // while on screen: at once
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(dialogs.Errors()[0], path + ": the file holds 2 rows more than the table can show; "
                                        "they are not shown and saving would leave them out.");
  EXPECT_EQ(w.Grid_At(0).grid.Text(2, Rows), "x");
}

TEST_F(Table_Editor_Test, Delete_And_Insert_Rows) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  TEditor_Grid& g = w.Grid_At(0);
  Fill(g.grid, 4);
  g.View()->Set_Current(2, 3);
  dialogs.answers = {false, true};
  w.Btn_DelRowClick();
  EXPECT_EQ(g.grid.Text(2, 3), "n3"); // No: unchanged
  w.Btn_DelRowClick();
  EXPECT_EQ(Kinds(dialogs),
            (std::vector<std::string>{"confirm:Are you sure to delete the Row number 3",
                                      "confirm:Are you sure to delete the Row number 3"}));
  EXPECT_EQ(g.grid.Text(2, 3), "n4");
  EXPECT_EQ(g.grid.Text(2, 4), "");
  EXPECT_EQ(g.View()->model()->data(g.View()->model()->index(2, 1)).toString(), "n4");
  EXPECT_EQ(w.row_ops,
            (std::vector<std::pair<TRow_Op, int>>{{TRow_Op::Delete, 3}, {TRow_Op::Delete, 3}}));

  g.View()->Set_Current(1, Rows);
  g.grid.Set_Text(2, Rows, "last");
  w.Btn_InsRowClick(); // at the last row: its content is lost, no question
  EXPECT_EQ(g.grid.Text(2, Rows), "");
  EXPECT_EQ(g.grid.Text(1, Rows), "Y"); // the editor's first-column flag
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(Table_Editor_Test, Paste_Questions_And_Errors) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  TEditor_Grid& g = w.Grid_At(0);
  Fill(g.grid, 3);
  g.View()->Set_Current(2, 1);
  w.Btn_CopyRowClick();
  g.View()->Set_Current(2, 2);
  dialogs.answers = {false};
  w.Btn_PasteRowClick();
  EXPECT_EQ(g.grid.Text(2, 2), "n2");
  dialogs.answers = {true};
  w.Btn_PasteRowClick();
  EXPECT_EQ(g.grid.Text(2, 2), "n1");
  EXPECT_EQ(Kinds(dialogs), (std::vector<std::string>{
                                "confirm:Row Already used. Do you want to overwrite the values?",
                                "confirm:Row Already used. Do you want to overwrite the values?"}));
  // An unused row (only its check box set) takes the paste without a question.
  dialogs.Clear();
  g.grid.Set_Text(1, 5, "N");
  g.View()->Set_Current(2, 5);
  w.Btn_PasteRowClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(g.grid.Text(2, 5), "n1");
  EXPECT_EQ(w.row_ops.back(), (std::pair<TRow_Op, int>{TRow_Op::Paste, 5}));
}

TEST_F(Table_Editor_Test, Paste_Between_Editors_Needs_The_Same_Column_Count) {
  TTest_Editor a(dialogs, path, 1), b(dialogs, path, 1), narrow(dialogs, path, 1, 3);
  for (TTest_Editor* w : {&a, &b, &narrow})
    w->FormShow();
  Fill(a.Grid_At(0).grid, 1);
  a.Grid_At(0).grid.Set_Text(2, 1, "from a");
  b.Btn_CopyRowClick();      // b's own flag, this showing
  narrow.Btn_CopyRowClick(); // and narrow's
  a.Btn_CopyRowClick();      // the shared buffer now holds a's row
  b.Grid_At(0).View()->Set_Current(2, 2);
  b.Btn_PasteRowClick();
  EXPECT_EQ(b.Grid_At(0).grid.Text(2, 2), "from a");
  narrow.Btn_PasteRowClick();
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{
                                  "Error in the Copy values!!! Copy a valid row before Paste it"});
  EXPECT_EQ(narrow.Grid_At(0).grid.Text(2, 1), "");
}

TEST_F(Table_Editor_Test, Copy_In_One_Page_Clears_The_Other_Pages_Flag) {
  TTest_Editor w(dialogs, path, 2);
  w.FormShow();
  Fill(w.Grid_At(1).grid, 1);
  w.PageControl1->setCurrentIndex(1);
  EXPECT_EQ(&w.Active_Grid(), &w.Grid_At(1));
  w.Btn_CopyRowClick();
  w.PageControl1->setCurrentIndex(0);
  w.Btn_CopyRowClick();
  EXPECT_TRUE(w.Grid_At(0).Do_Copy);
  EXPECT_FALSE(w.Grid_At(1).Do_Copy);
  w.PageControl1->setCurrentIndex(1);
  w.Grid_At(1).View()->Set_Current(2, 3);
  w.Btn_PasteRowClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error!!! Copy a valid row before Paste it"});
}

TEST_F(Table_Editor_Test, Ok_Reports_The_First_Failing_Check_And_Saves_Nothing) {
  Write_Text(path, "<Test><A/><B/></Test>");
  TTest_Editor w(dialogs, path, 2);
  w.FormShow();
  Fill(w.Grid_At(0).grid, 2);
  w.check = [] { return TTable_Error{5326, 5325, 2, "!"}; };
  w.show();
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Error row 2!! [Slave to Master] Num Variables must be "
                                     "beetween 1 and 256!"});
  EXPECT_EQ(Read_Text(path), "<Test><A/><B/></Test>");
  EXPECT_TRUE(w.isVisible());
  EXPECT_NE(w.result(), QDialog::Accepted);

  dialogs.Clear();
  w.check = [] { return TTable_Error{5327, 0, 0, {}}; }; // a total: no row number
  w.Btn_OKClick();
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"Error!! [Slave to Master] Num Variables "
                                                       "in total must be minor or equal to 256"});

  dialogs.Clear();
  w.check = nullptr;
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(Read_Text(path),
            "<Test><A><row On=\"Y\" Name=\"n1\" Kind=\"Beta\" Extra=\"\"/><row On=\"Y\" "
            "Name=\"n2\" Kind=\"Beta\" Extra=\"\"/></A><B/></Test><!--SW_VERSION = 1.001-->");
}

TEST_F(Table_Editor_Test, A_Failed_Save_Is_Reported_And_The_Window_Stays_Open) {
  const std::string bad = dir / "missing/table.xml";
  TTest_Editor w(dialogs, bad, 1);
  w.FormShow();
  w.show();
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find(bad), std::string::npos) << dialogs.Errors()[0];
  EXPECT_TRUE(w.isVisible());
  w.Btn_Cancel->click();
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

// A table file the engineer made read-only survives OK: the message, in the
// current language, names the file and the reason, and the window stays open.
TEST_F(Table_Editor_Test, A_Write_Protected_File_Survives_Ok) {
  Write_Text(path, "<Test/>");
  chmod(path.c_str(), 0444);
  App_State.Texts[5201] = "Il file non è stato salvato.";
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(dialogs.Errors()[0], "Il file non è stato salvato.\n" + path + ": Permission denied");
  EXPECT_EQ(Read_Text(path), "<Test/>");
  EXPECT_TRUE(w.isVisible());
}

TEST_F(Table_Editor_Test, Clicks_Keys_And_Header_Double_Clicks) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  QTableView* v = g.View();

  // A click on the row number selects that one row.
  v->selectAll();
  QHeaderView* vh = v->verticalHeader();
  QTest::mouseClick(vh->viewport(), Qt::LeftButton, {},
                    QPoint(5, vh->sectionViewportPosition(3) + 5));
  EXPECT_EQ(g.grid.current_row, 4);
  const QModelIndexList rows = v->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].row(), 3);

  // Enter jumps only with the option on.
  App_State.Enable_Jump_Field_Tables = false;
  g.View()->Set_Current(3, Rows);
  QTest::keyClick(v, Qt::Key_Return);
  EXPECT_EQ(g.grid.current_col, 3);
  App_State.Enable_Jump_Field_Tables = true;
  QTest::keyClick(v, Qt::Key_Return); // last visible column of the last row
  EXPECT_EQ(g.grid.current_col, 1);
  EXPECT_EQ(g.grid.current_row, 1);
  EXPECT_EQ(v->currentIndex(), g.View()->Model().Index_Of(1, 1));
  // Enter in an open editor commits the text and moves on.
  g.View()->Set_Current(2, 2);
  v->edit(v->currentIndex());
  auto* editor = v->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "typed");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(g.grid.Text(2, 2), "typed");
  EXPECT_EQ(g.grid.current_col, 3);
  EXPECT_EQ(g.grid.current_row, 2);
  EXPECT_EQ(w.changed_cells.back(), (std::pair<int, int>{2, 2}));

  // Header double click fits the column only with the option on.
  g.grid.Set_Text(2, 4, "a much longer name than the header");
  QHeaderView* hh = v->horizontalHeader();
  const QPoint on_name(hh->sectionViewportPosition(1) + 5, 5);
  const int shown_width = v->columnWidth(1); // at least the header's text
  EXPECT_GE(shown_width, 64);
  App_State.Double_Click_Auto_Size = false;
  QTest::mouseDClick(hh->viewport(), Qt::LeftButton, {}, on_name);
  EXPECT_EQ(v->columnWidth(1), shown_width);
  App_State.Double_Click_Auto_Size = true;
  w.DblClickCell(g, 2, 2); // a data row: nothing
  EXPECT_EQ(v->columnWidth(1), shown_width);
  QTest::mouseDClick(hh->viewport(), Qt::LeftButton, {}, on_name);
  // Just wide enough to draw the widest text whole.
  const QString longest = QStringLiteral("a much longer name than the header");
  const int grid_line = 1;
  const int text_room = v->columnWidth(1) - 2 * g.View()->Cell_Text_Margin() - grid_line;
  EXPECT_EQ(v->fontMetrics().elidedText(longest, Qt::ElideRight, text_room), longest);
  EXPECT_NE(v->fontMetrics().elidedText(longest, Qt::ElideRight, text_room - 1), longest);
  // The current cell drawn in a bold font of its own is measured in it.
  QFont bold = v->font();
  bold.setBold(true);
  g.model->Set_Current_Font(bold);
  g.View()->Set_Current(2, 4);
  QTest::mouseDClick(hh->viewport(), Qt::LeftButton, {}, on_name);
  const QFontMetrics bold_fm(bold);
  const int bold_room = v->columnWidth(1) - 2 * g.View()->Cell_Text_Margin() - grid_line;
  EXPECT_EQ(bold_fm.elidedText(longest, Qt::ElideRight, bold_room), longest);
  EXPECT_GT(bold_fm.horizontalAdvance(longest), v->fontMetrics().horizontalAdvance(longest));
  // A check-box column with a short header: the header or the check box,
  // never below the header's smallest section.
  const QPoint on_on(hh->sectionViewportPosition(0) + 5, 5);
  QTest::mouseDClick(hh->viewport(), Qt::LeftButton, {}, on_on);
  EXPECT_EQ(v->columnWidth(0),
            std::max({hh->fontMetrics().horizontalAdvance(QStringLiteral("On")) +
                          2 * g.View()->Header_Text_Margin() + grid_line,
                      v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) +
                          2 * g.View()->Cell_Text_Margin() + grid_line,
                      hh->minimumSectionSize()}));
}

TEST_F(Table_Editor_Test, Check_Box_And_Drop_Down_Editing) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  QTableView* v = g.View();
  const QRect cell = v->visualRect(g.View()->Model().Index_Of(1, 2));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(g.grid.Text(1, 2), "Y");
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(g.grid.Text(1, 2), "N");

  g.View()->Set_Current(3, 1);
  v->edit(v->currentIndex());
  auto* combo = v->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  ASSERT_EQ(combo->count(), 3);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  EXPECT_EQ(g.grid.Text(3, 1), "Beta");
}

// OK never replaces a file with less than it held without asking: rows with
// entries below the row that ends the table, a file that could not be read
// when the window was opened, a file with more rows than the grid. No keeps
// the window open and the file byte for byte; Yes saves what is shown.
TEST_F(Table_Editor_Test, Ok_Asks_Before_A_Save_Loses_What_The_File_Held) {
  std::string surplus = "<Test>";
  for (int i = 1; i <= Rows + 2; ++i)
    surplus.append("<row On=\"Y\" Name=\"s")
        .append(std::to_string(i))
        .append("\" Kind=\"Alpha\" Extra=\"\"/>");
  surplus += "</Test><!--SW_VERSION = 1.001-->";
  const std::string The_File = std::string("The file ").append(path);
  const struct {
    const char* name;
    std::string file;
    std::function<void(TGrid&)> edit;
    std::string question;
    int saved_rows;
  } cases[] = {
      {"rows below an empty key", "<Test><row Name=\"old\"/></Test>",
       [](TGrid& g) {
         for (int r : {1, 2, 4, 6})
           g.Set_Text(2, r, std::string("n").append(std::to_string(r)));
         g.Set_Text(1, 3, "Y"); // an inserted row, key left empty
         g.Set_Text(3, 5, "Beta");
       },
       "The table ends at row 3, whose key cell is empty. These rows hold entries and will not "
       "be saved: 4-6.\nDo you want to save anyway?",
       2},
      {"not well-formed", "<Test><row Name=\"a\"/>", [](TGrid& g) { g.Set_Text(2, 1, "new"); },
       The_File + " could not be read when the window was opened; saving replaces it with the "
                  "table shown.\nDo you want to save anyway?",
       1},
      {"not beginning with its root", "<!-- note --><Test><row Name=\"a\"/></Test>",
       [](TGrid& g) { g.Set_Text(2, 1, "new"); }, "could not be read when the window was opened",
       1},
      {"more rows than the grid", surplus, [](TGrid&) {},
       The_File + " held 2 rows more than the table can show; saving writes only the rows "
                  "shown.\nDo you want to save anyway?",
       Rows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write_Text(path, c.file);
    TTest_Editor w(dialogs, path, 1);
    w.FormShow();
    w.show();
    QApplication::processEvents();
    c.edit(w.Grid_At(0).grid);
    dialogs.Clear();
    dialogs.answers = {false};
    w.Btn_OKClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "confirm");
    EXPECT_NE(dialogs.shown[0].text.find(c.question), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(Read_Text(path), c.file);
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);

    dialogs.Clear();
    dialogs.answers = {true};
    w.Btn_OKClick();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const std::string saved = Read_Text(path);
    size_t rows = 0;
    for (size_t at = saved.find("<row "); at != std::string::npos; at = saved.find("<row ", at + 1))
      ++rows;
    EXPECT_EQ(rows, static_cast<size_t>(c.saved_rows)) << saved;
  }

  // Nothing to lose: no question. A missing file is an empty table, not an
  // unreadable one.
  std::remove(path.c_str());
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  Fill(w.Grid_At(0).grid, 2);
  dialogs.Clear();
  w.Btn_OKClick();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Two pages: each page's rows are named with its page.
TEST_F(Table_Editor_Test, Rows_Not_Saved_Are_Named_Per_Page) {
  TTest_Editor w(dialogs, path, 2);
  w.FormShow();
  w.Grid_At(1).grid.Set_Text(2, 3, "lost");
  dialogs.answers = {false};
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Master To Slave: The table ends at row 1, whose key cell is "
                                   "empty. These rows hold entries and will not be saved: 3.\n"
                                   "Do you want to save anyway?");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(Table_Editor_Test, Cells_Hold_One_Line_And_Show_Control_Characters) {
  Write_Text(path, "<Test><row Name=\"a&#9;b&#10;c\" Extra=\"\"/></Test>");
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  QTableView* v = g.View();
  TGrid_Model& m = g.View()->Model();
  ASSERT_EQ(g.grid.Text(2, 1), "a\tb\nc");
  // What is shown is what the file holds: each control character visibly.
  EXPECT_EQ(m.data(m.Index_Of(2, 1)).toString(), QString::fromUtf8("a\u2409b\u240Ac"));
  // Opening the editor and leaving it unchanged keeps the text as it was.
  g.View()->Set_Current(2, 1);
  v->edit(v->currentIndex());
  auto* editor = qobject_cast<QLineEdit*>(v->indexWidget(v->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QString::fromUtf8("a\u2409b\u240Ac"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents(); // the editor commits from the event loop
  EXPECT_EQ(g.grid.Text(2, 1), "a\tb\nc");
  EXPECT_TRUE(w.changed_cells.empty());
  // The model takes no control characters.
  EXPECT_FALSE(m.setData(m.Index_Of(2, 2), "x\ty"));
  EXPECT_FALSE(m.setData(m.Index_Of(2, 2), "x\ny"));
  EXPECT_EQ(g.grid.Text(2, 2), "");

  // In a cell editor: one line (a spreadsheet's closing line break aside) is
  // pasted into the text; several lines or columns go to the grid.
  QClipboard* clip = QGuiApplication::clipboard();
  g.View()->Set_Current(2, 2);
  v->edit(v->currentIndex());
  editor = qobject_cast<QLineEdit*>(v->indexWidget(v->currentIndex()));
  ASSERT_NE(editor, nullptr);
  clip->setText(QStringLiteral("one cell\r\n"));
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), QStringLiteral("one cell"));
  editor->insert(QStringLiteral("\tx")); // whatever the way in: refused
  EXPECT_EQ(editor->text(), QStringLiteral("one cell"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents(); // the editor commits from the event loop
  EXPECT_EQ(g.grid.Text(2, 2), "one cell");

  g.View()->Set_Current(2, 3);
  v->edit(v->currentIndex());
  editor = qobject_cast<QLineEdit*>(v->indexWidget(v->currentIndex()));
  ASSERT_NE(editor, nullptr);
  clip->setText(QStringLiteral("p\tq\nr\ts\n"));
  dialogs.Clear();
  const QPointer<QLineEdit> closing(editor);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(!closing || !closing->isVisible());
  EXPECT_EQ(g.grid.Text(2, 3), "p"); // cell by cell into the grid
  EXPECT_EQ(g.grid.Text(2, 4), "r");
  EXPECT_EQ(g.grid.Text(3, 3), ""); // the drop-down has no item "q"
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"Cells that could not take the pasted text and kept their "
                                     "values: 2. The first is in row 3, column \"Kind\"."});
}

// Header clicks and double clicks select, fit, but never move the current row.
TEST_F(Table_Editor_Test, Header_Clicks_Keep_The_Current_Row) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  Fill(g.grid, 5);
  QTableView* v = g.View();
  QHeaderView* hh = v->horizontalHeader();
  g.View()->Set_Current(1, 4);
  const QPoint on_kind(hh->sectionViewportPosition(2) + 5, 5);
  QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, on_kind);
  EXPECT_EQ(g.grid.current_row, 4);
  EXPECT_EQ(v->currentIndex().row(), 3);
  EXPECT_EQ(v->selectionModel()->selectedColumns().size(), 1);
  App_State.Double_Click_Auto_Size = true;
  QTest::mouseDClick(hh->viewport(), Qt::LeftButton, {}, on_kind);
  EXPECT_EQ(g.grid.current_row, 4);
  dialogs.answers = {false};
  w.Btn_DelRowClick();
  EXPECT_EQ(Kinds(dialogs),
            std::vector<std::string>{"confirm:Are you sure to delete the Row number 4"});
}

// A check box changes on a click on the box or on the space key, not on a
// click elsewhere in its cell.
TEST_F(Table_Editor_Test, Check_Box_Toggles_Only_On_The_Box_Or_Space) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  QTableView* v = g.View();
  v->setColumnWidth(0, 80);
  const QRect cell = v->visualRect(g.View()->Model().Index_Of(1, 2));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
  EXPECT_EQ(g.grid.Text(1, 2), "");
  EXPECT_EQ(g.grid.current_row, 2);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(g.grid.Text(1, 2), "Y");
  QTest::keyClick(v, Qt::Key_Space);
  EXPECT_EQ(g.grid.Text(1, 2), "N");
}

// ------------------------------------------------- grid editing (clipboard, undo, keys)

QString Clip() { return QGuiApplication::clipboard()->text(); }

void Show_Active(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A block copied in one editor with Ctrl+C lands in another with Ctrl+V;
// Ctrl+Z takes the whole paste back, Ctrl+Shift+Z and Ctrl+Y bring it again.
TEST_F(Table_Editor_Test, Clipboard_Block_Between_Editors_And_Undo) {
  TTest_Editor a(dialogs, path, 1), b(dialogs, dir / "other.xml", 1);
  a.FormShow();
  b.FormShow();
  TEditor_Grid& ga = a.Grid_At(0);
  Fill(ga.grid, 4);
  ga.grid.Set_Text(1, 2, "N");
  ga.View()->Model().Refresh();
  Show_Active(a);
  ga.View()->setFocus();
  ga.View()->Select_Range(2, 4, 1, 3);
  QTest::keyClick(ga.View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clip(), "N\tn2\tBeta\nY\tn3\tBeta\nY\tn4\tBeta\n");

  TEditor_Grid& gb = b.Grid_At(0);
  const std::vector<TCell> empty = gb.grid.Cells();
  Show_Active(b);
  gb.View()->setFocus();
  gb.View()->Set_Current(1, 3);
  QTest::keyClick(gb.View(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(gb.grid.Text(2, 3), "n2");
  EXPECT_EQ(gb.grid.Text(3, 5), "Beta");
  EXPECT_EQ(gb.grid.Text(1, 4), "Y");
  EXPECT_EQ(b.changed_cells.size(), 9u); // each cell recomputed as after an edit
  const std::vector<TCell> pasted = gb.grid.Cells();
  QTest::keyClick(gb.View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(gb.grid.Cells() == empty);
  EXPECT_EQ(gb.View()->Model().data(gb.View()->Model().Index_Of(2, 3)).toString(), "");
  QTest::keyClick(gb.View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(gb.grid.Cells() == pasted);
  QTest::keyClick(gb.View(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(gb.View(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(gb.grid.Cells() == pasted);

  // Text put on the clipboard by another program, a line of it too long for
  // the grid's columns and a cell the drop-down cannot take.
  dialogs.Clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("Y\tx1\tbravo\tspare\r\nN\tx2\tGamma\r\n"));
  gb.View()->Set_Current(1, 1);
  QTest::keyClick(gb.View(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(gb.grid.Text(3, 1), "Bravo");
  EXPECT_EQ(gb.grid.Text(2, 2), "x2");
  EXPECT_EQ(gb.grid.Text(3, 2), "");
  EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{
                                  "Cells that could not take the pasted text and kept their "
                                  "values: 2. The first lies beyond the last column, in row 1."});

  // Past the last row: refused whole.
  dialogs.Clear();
  const std::vector<TCell> before = gb.grid.Cells();
  QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\nc\n"));
  gb.View()->Set_Current(2, Rows - 1);
  QTest::keyClick(gb.View(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(gb.grid.Cells() == before);
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"The pasted text holds 3 rows, but the table has only 2 rows "
                                     "from row 5 on. Nothing was pasted."});
  dialogs.Clear();
  gb.View()->Set_Current(2, Rows);
  QTest::keyClick(gb.View(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"The pasted text holds 3 rows, but the table has only 1 row "
                                     "from row 6 on. Nothing was pasted."});
}

// Delete clears the cells the user may change, Ctrl+X copies then clears;
// every row operation is one undo step; OK saves what is shown.
TEST_F(Table_Editor_Test, Clear_Cut_And_Undo_Of_Every_Change) {
  Write_Text(path, "<Test><row On=\"Y\" Name=\"a\" Kind=\"Alpha\" Extra=\"e\"/>"
                   "<row On=\"N\" Name=\"b\" Kind=\"Beta\" Extra=\"\"/></Test>");
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  Show_Active(w);
  TEditor_Grid& g = w.Grid_At(0);
  TGrid_Model& m = g.View()->Model();
  std::vector<std::vector<TCell>> states{g.grid.Cells()};
  const auto step = [&] { states.push_back(g.grid.Cells()); };
  g.View()->setFocus();

  m.setData(m.Index_Of(2, 3), "typed"); // a cell edit
  step();
  m.setData(m.Index_Of(1, 3), Qt::Checked, Qt::CheckStateRole); // a check box
  step();
  m.setData(m.Index_Of(3, 3), "Beta"); // a drop-down choice
  step();
  g.View()->Set_Current(2, 2);
  QTest::keyClick(g.View(), Qt::Key_Insert, Qt::ControlModifier); // Insert Row
  EXPECT_EQ(g.grid.Text(2, 3), "b");
  step();
  dialogs.answers = {true};
  QTest::keyClick(g.View(), Qt::Key_Delete, Qt::ControlModifier); // Delete Row, asked
  EXPECT_EQ(Kinds(dialogs),
            std::vector<std::string>{"confirm:Are you sure to delete the Row number 2"});
  step();
  g.View()->Set_Current(2, 1);
  QTest::keyClick(g.View(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); // Copy Row
  g.View()->Set_Current(2, 4);
  QTest::keyClick(g.View(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); // Paste Row
  EXPECT_EQ(g.grid.Text(2, 4), "a");
  step();
  g.View()->Select_Range(1, 2, 2, 3);
  QTest::keyClick(g.View(), Qt::Key_Delete);
  EXPECT_EQ(g.grid.Text(2, 1), "");
  EXPECT_EQ(g.grid.Text(3, 2), "");
  EXPECT_EQ(g.grid.Text(1, 1), "Y"); // outside the selection
  step();
  g.View()->Select_Range(3, 3, 2, 2);
  QTest::keyClick(g.View(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clip(), "typed\n");
  EXPECT_EQ(g.grid.Text(2, 3), "");
  step();

  for (size_t i = states.size() - 1; i > 0; --i) {
    QTest::keyClick(g.View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(g.grid.Cells() == states[i - 1]) << "undo to state " << i - 1;
  }
  QTest::keyClick(g.View(), Qt::Key_Z, Qt::ControlModifier); // nothing before the load
  EXPECT_TRUE(g.grid.Cells() == states[0]);
  QTest::keyClick(g.View(), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(g.View(), Qt::Key_Return, Qt::ControlModifier); // OK
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(Read_Text(path), "<Test><row On=\"Y\" Name=\"a\" Kind=\"Alpha\" Extra=\"e\"/>"
                             "<row On=\"N\" Name=\"b\" Kind=\"Beta\" Extra=\"\"/>"
                             "<row On=\"\" Name=\"typed\" Kind=\"\" Extra=\"\"/></Test>"
                             "<!--SW_VERSION = 1.001-->");
}

// Tab leaves the grid at its last cell, Shift+Tab at its first, Ctrl+Tab at
// once; the buttons are then reached with Tab.
TEST_F(Table_Editor_Test, Tab_Leaves_The_Grid) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  Show_Active(w);
  QTableView* v = w.Grid_At(0).View();
  TGrid& grid = w.Grid_At(0).grid;
  v->setFocus();
  w.Grid_At(0).View()->Set_Current(2, 3);
  QTest::keyClick(v, Qt::Key_Tab);
  EXPECT_TRUE(v->hasFocus());
  EXPECT_EQ(grid.current_col, 3);            // within the grid: the next cell
  w.Grid_At(0).View()->Set_Current(3, Rows); // the last shown cell (column 4 is hidden)
  QTest::keyClick(v, Qt::Key_Tab);
  EXPECT_TRUE(w.Btn_OK->hasFocus());
  QTest::keyClick(w.Btn_OK, Qt::Key_Tab);
  EXPECT_TRUE(w.Btn_Cancel->hasFocus());

  v->setFocus();
  w.Grid_At(0).View()->Set_Current(1, 1);
  QTest::keyClick(v, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(v->hasFocus());
  v->setFocus();
  w.Grid_At(0).View()->Set_Current(2, 3);
  QTest::keyClick(v, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(w.Btn_OK->hasFocus());
  EXPECT_EQ(grid.current_row, 3);
}

// A drop-down cell: a letter picks the first item starting with it (the next
// one when typed again); F2 or Alt+Down opens the list, the arrows browse it
// and only Enter takes the item.
TEST_F(Table_Editor_Test, Drop_Down_Cells_From_The_Keyboard) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  Show_Active(w);
  TEditor_Grid& g = w.Grid_At(0);
  QTableView* v = g.View();
  v->setFocus();
  g.View()->Set_Current(3, 2);
  QTest::keyClick(v, Qt::Key_B);
  EXPECT_EQ(g.grid.Text(3, 2), "Beta");
  QTest::keyClick(v, Qt::Key_B);
  EXPECT_EQ(g.grid.Text(3, 2), "Bravo");
  QTest::keyClick(v, Qt::Key_B);
  EXPECT_EQ(g.grid.Text(3, 2), "Beta");
  QTest::keyClick(v, Qt::Key_Q); // no such item: nothing
  EXPECT_EQ(g.grid.Text(3, 2), "Beta");

  for (const auto& [key, mods] :
       {std::pair{Qt::Key_F2, Qt::KeyboardModifiers{}},
        std::pair{Qt::Key_Down, Qt::KeyboardModifiers{Qt::AltModifier}}}) {
    g.View()->Set_Current(3, 4);
    QTest::keyClick(v, key, mods);
    auto* combo = qobject_cast<QComboBox*>(v->indexWidget(v->currentIndex()));
    ASSERT_NE(combo, nullptr);
    QWidget* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(g.grid.Text(3, 4), ""); // browsing only
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.grid.Text(3, 4), "Bravo"); // the list starts at its first item
    g.grid.Set_Text(3, 4, "");
    g.View()->Model().Refresh();
  }
  // One Esc closes the open list and the cell editor; the cell keeps its value
  // and the window stays open.
  g.View()->Set_Current(3, 2);
  QTest::keyClick(v, Qt::Key_F2);
  auto* combo = qobject_cast<QComboBox*>(v->indexWidget(v->currentIndex()));
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(v->indexWidget(v->currentIndex()), nullptr);
  EXPECT_EQ(g.grid.Text(3, 2), "Beta");
  EXPECT_TRUE(w.isVisible());
}

// A check that fails after a click on OK gives the keyboard back to the table:
// what is typed next lands in the current cell, not on the button.
TEST_F(Table_Editor_Test, A_Failed_Ok_Returns_The_Keyboard_To_The_Table) {
  TTest_Editor w(dialogs, path, 2);
  w.FormShow();
  Show_Active(w);
  TEditor_Grid& g = w.Grid_At(0);
  g.View()->Set_Current(2, 3);
  w.check = [] { return TTable_Error{5326, 5325, 3, "!"}; };
  QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  ASSERT_EQ(w.focusWidget(), g.View());
  QTest::keyClicks(w.focusWidget(), QStringLiteral("x"));
  auto* editor = g.View()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "x");
  EXPECT_TRUE(w.isVisible());
}

// Every showing puts the keyboard in the first grid's first cell, whatever had
// the focus before; a row-number click brings it back to the grid. Shift with
// a click or the arrows selects whole rows from the row selected; Ctrl+A all.
TEST_F(Table_Editor_Test, Focus_At_Opening_And_Row_Selection_From_The_Keyboard) {
  TTest_Editor w(dialogs, path, 2);
  for (int showing = 0; showing < 2; ++showing) {
    w.FormShow();
    Show_Active(w);
    TEditor_Grid& g = w.Grid_At(0);
    // The window's focus widget: where its keys go while it is active.
    ASSERT_EQ(w.focusWidget(), g.View()) << "showing " << showing;
    EXPECT_EQ(g.View()->currentIndex(), g.View()->Model().Index_Of(1, 1));
    // Typed, not pressed: Space ticks the first cell (on a button it would close).
    QTest::keyClick(w.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(g.grid.Text(1, 1), "Y");
    // What the user leaves behind: the other page, the focus on Cancel.
    w.PageControl1->setCurrentIndex(1);
    w.Btn_Cancel->setFocus();
    w.hide();
  }
  w.FormShow();
  Show_Active(w);
  TEditor_Grid& g = w.Grid_At(0);
  Fill(g.grid, Rows);
  g.model->Refresh();
  TGrid_View* v = g.View();
  w.Btn_OK->setFocus();
  QHeaderView* vh = v->verticalHeader();
  const auto row_number = [&](int row) {
    return QPoint(5, vh->sectionViewportPosition(row - 1) + 5);
  };
  QTest::mouseClick(vh->viewport(), Qt::LeftButton, {}, row_number(3));
  EXPECT_EQ(w.focusWidget(), v);
  QTest::keyClick(w.focusWidget(), Qt::Key_Delete);
  EXPECT_EQ(g.grid.Text(2, 3), "");
  EXPECT_EQ(g.grid.Text(2, 2), "n2");
  EXPECT_EQ(g.grid.Text(2, 4), "n4");

  const auto selected_rows = [&] {
    std::vector<int> rows;
    for (const QModelIndex& i : v->selectionModel()->selectedRows())
      rows.push_back(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  QTest::mouseClick(vh->viewport(), Qt::LeftButton, Qt::ShiftModifier, row_number(5));
  EXPECT_EQ(selected_rows(), (std::vector<int>{3, 4, 5}));
  QTest::keyClick(v, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(selected_rows(), (std::vector<int>{3, 4}));
  QTest::keyClick(v, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(selected_rows(), (std::vector<int>{2, 3}));
  EXPECT_EQ(g.grid.current_row, 2);
  QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), Rows * v->model()->columnCount());
}

// The window grows from its first size, which is also its smallest: the grid
// takes the room, the buttons keep their place above the bottom edge. A
// column width the user chose is kept from one showing to the next.
TEST_F(Table_Editor_Test, Grows_From_Its_First_Size_And_Keeps_Column_Widths) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  QTableView* v = w.Grid_At(0).View();
  const QSize first_grid = v->size();
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  w.resize(100, 100);
  EXPECT_EQ(w.size(), QSize(800, 337));
  w.resize(1000, 600);
  EXPECT_EQ(v->width(), first_grid.width() + 200);
  EXPECT_EQ(v->height(), first_grid.height() + 263);
  EXPECT_EQ(w.Btn_OK->mapTo(&w, QPoint()).y(), 600 - Button_Panel_Height + 6);
  v->setColumnWidth(1, 201);
  w.hide();
  w.FormShow();
  w.show();
  EXPECT_EQ(w.size(), QSize(1000, 600));
  EXPECT_EQ(v->columnWidth(1), 201);
}

// Esc, Cancel and the close box ask before edits made since the showing are
// thrown away; No keeps the window and its cells; no changes (or changes
// undone) close at once.
TEST_F(Table_Editor_Test, Leaving_With_Changes_Asks_Before_Discarding_Them) {
  const std::string saved = "<Test><row On=\"Y\" Name=\"a\" Kind=\"Alpha\" Extra=\"\"/></Test>";
  struct TWay {
    const char* name;
    std::function<void(TTest_Editor&)> leave;
  };
  const TWay ways[] = {
      {"Esc", [](TTest_Editor& w) { QTest::keyClick(w.Grid_At(0).View(), Qt::Key_Escape); }},
      {"Cancel", [](TTest_Editor& w) { w.Btn_Cancel->click(); }},
      {"close box", [](TTest_Editor& w) { w.close(); }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    Write_Text(path, saved);
    dialogs.Clear();
    TTest_Editor w(dialogs, path, 2);
    TEditor_Grid& g = w.Grid_At(0);
    // Unchanged: closes without a question.
    w.FormShow();
    w.show();
    way.leave(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());

    // Changed on the second page too: No keeps the window as it was.
    w.FormShow();
    w.show();
    ASSERT_TRUE(
        w.Grid_At(1).View()->Model().setData(w.Grid_At(1).View()->Model().Index_Of(2, 3), "new"));
    dialogs.answers = {false};
    way.leave(w);
    EXPECT_EQ(Kinds(dialogs), std::vector<std::string>{"confirm:discard the changes?"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Grid_At(1).grid.Text(2, 3), "new");
    // Yes closes, and the file is as it was.
    dialogs.Clear();
    dialogs.answers = {true};
    way.leave(w);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(Read_Text(path), saved);

    // A change undone back to the table as shown is none.
    dialogs.Clear();
    w.FormShow();
    w.show();
    ASSERT_TRUE(g.View()->Model().setData(g.View()->Model().Index_Of(1, 1), Qt::Unchecked,
                                          Qt::CheckStateRole));
    ASSERT_TRUE(g.View()->Model().setData(g.View()->Model().Index_Of(2, 1), "b"));
    w.PageControl1->setCurrentIndex(0);
    w.Undo();
    w.Undo();
    EXPECT_FALSE(w.Changed_Since_Shown());
    way.leave(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// Esc in an open cell editor leaves the cell as it was and keeps the window
// open without a question; text still being typed when Cancel is pressed counts.
TEST_F(Table_Editor_Test, Esc_In_A_Cell_Editor_Does_Not_Ask) {
  TTest_Editor w(dialogs, path, 1);
  w.FormShow();
  w.show();
  TEditor_Grid& g = w.Grid_At(0);
  TGrid_View* v = g.View();
  g.View()->Set_Current(2, 2);
  v->edit(v->currentIndex());
  auto* editor = v->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "typed");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(g.grid.Text(2, 2), "");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor

  v->edit(v->currentIndex());
  editor = v->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "typed");
  dialogs.answers = {false};
  w.reject(); // the close box while the cell is being edited
  EXPECT_EQ(Kinds(dialogs), std::vector<std::string>{"confirm:discard the changes?"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(g.grid.Text(2, 2), "typed");
}

// OK notices a file another program changed since the window read it and asks
// before replacing it; the same bytes written again are no change.
TEST_F(Table_Editor_Test, Ok_Asks_Before_Replacing_A_File_Changed_Since_The_Showing) {
  const std::string first = "<Test><row Name=\"a\"/></Test>";
  const std::string other = "<Test><row Name=\"someone else\"/></Test>";
  struct TCase {
    const char* name;
    std::function<void(const std::string&)> meanwhile;
    bool asks;
  };
  const TCase cases[] = {
      {"untouched", [](const std::string&) {}, false},
      {"same bytes again", [&](const std::string& p) { Write_Text(p, first); }, false},
      {"other content", [&](const std::string& p) { Write_Text(p, other); }, true},
      {"removed", [](const std::string& p) { std::remove(p.c_str()); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool answer : {false, true}) {
      Write_Text(path, first);
      dialogs.Clear();
      TTest_Editor w(dialogs, path, 1);
      w.FormShow();
      w.show();
      w.Grid_At(0).grid.Set_Text(2, 1, "mine");
      c.meanwhile(path);
      const std::string before = QFile::exists(QString::fromStdString(path)) ? Read_Text(path) : "";
      dialogs.answers = {answer};
      w.Btn_OKClick();
      if (!c.asks) {
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        break;
      }
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text,
                "The file " + path +
                    " was changed by another program since the window was opened; saving "
                    "replaces those changes with the table shown.\nDo you want to save anyway?");
      if (answer) {
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_NE(Read_Text(path).find("mine"), std::string::npos);
      } else {
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)) ? Read_Text(path) : "", before);
      }
    }
  }
}

// A file name in the window's messages shows its control bytes escaped.
TEST_F(Table_Editor_Test, Messages_Show_File_Names_With_Control_Bytes_Escaped) {
  const std::string odd = dir / "line\nbreak\x01.xml";
  Write_Text(odd, "<Test><row Name=\"a\">");
  TTest_Editor w(dialogs, odd, 1);
  w.FormShow();
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(
      dialogs.Errors()[0].rfind(dir.Path() + "/line\\nbreak\\x01.xml: not well-formed XML", 0), 0u)
      << dialogs.Errors()[0];
  dialogs.Clear();
  dialogs.answers = {false};
  w.Btn_OKClick();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].text.find(dir.Path() + "/line\\nbreak\\x01.xml could not be read"),
            std::string::npos)
      << dialogs.shown[0].text;
}

} // namespace
