// Ranges of cells copied and pasted as tab-separated text, cleared, and the
// undo history of a grid.
#include "common/grid_edit.h"
#include "common/grid_rows.h"

#include <gtest/gtest.h>

using namespace zentar;

namespace {

// On (check box), Name (text), Kind (drop-down), Pos (computed, read-only), Note (text).
TGrid Make_Grid(int rows = 8) {
  std::vector<TTable_Column> cols(6);
  cols[1].kind = TColumn_Kind::Check_Box;
  cols[3].kind = TColumn_Kind::Drop_Down;
  cols[3].items = {"Int8", "Bool", "String"};
  cols[4].read_only = true;
  return TGrid(rows + 1, cols);
}

const std::vector<int> All = {1, 2, 3, 4, 5};

std::vector<std::vector<std::string>> Texts(const TGrid& g) {
  std::vector<std::vector<std::string>> t;
  for (int r = 1; r <= g.Last_Row(); ++r) {
    t.emplace_back();
    for (int c = 1; c < g.Col_Count(); ++c)
      t.back().push_back(g.Text(c, r));
  }
  return t;
}

} // namespace

TEST(Grid_Edit, Copy_And_Paste_A_Block_Of_Three_Rows_And_Four_Columns) {
  TGrid src = Make_Grid();
  for (int r = 2; r <= 4; ++r) {
    src.Set_Text(1, r, r % 2 ? "Y" : "");
    src.Set_Text(2, r, std::string("name ").append(std::to_string(r)));
    src.Set_Text(3, r, "Bool");
    src.Set_Text(5, r, "a\tb"); // a tab from a file: copied as its symbol
  }
  const std::vector<int> cols = {1, 2, 3, 5}; // Pos hidden, say
  const std::string text = Copy_Cells(src, cols, 2, 4);
  EXPECT_EQ(text, "N\tname 2\tBool\ta\xE2\x90\x89"
                  "b\nY\tname 3\tBool\ta\xE2\x90\x89"
                  "b\nN\tname 4\tBool\ta\xE2\x90\x89"
                  "b\n");

  TGrid dst = Make_Grid();
  std::vector<std::pair<int, int>> changed;
  const TBlock_Paste r = Paste_Cells(dst, cols, 0, 5, Split_Cells_Text(text), [&](int c, int row) {
    changed.push_back({c, row});
  });
  EXPECT_FALSE(r.past_end);
  EXPECT_EQ(r.refused, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dst.Text(1, 5 + i), i == 1 ? "Y" : "N");
    EXPECT_EQ(dst.Text(2, 5 + i), src.Text(2, 2 + i));
    EXPECT_EQ(dst.Text(3, 5 + i), "Bool");
    EXPECT_EQ(dst.Text(5, 5 + i), "a\xE2\x90\x89"
                                  "b");
  }
  EXPECT_EQ(changed.size(), 12u);
  EXPECT_EQ(changed.front(), (std::pair<int, int>{1, 5}));
  EXPECT_EQ(changed.back(), (std::pair<int, int>{5, 7}));
  // Copying the pasted block gives the same text again.
  EXPECT_EQ(Copy_Cells(dst, cols, 5, 7), text);
}

TEST(Grid_Edit, Split_Takes_Every_Line_Break_And_No_Row_After_The_Last) {
  const struct {
    const char* text;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"", {}},
      {"a", {{"a"}}},
      {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a\nb\rc", {{"a"}, {"b"}, {"c"}}},
      {"\t\n\n", {{"", ""}, {""}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Split_Cells_Text(c.text), c.rows) << c.text;
}

TEST(Grid_Edit, Cells_That_Cannot_Take_The_Text_Are_Kept_And_Counted) {
  TGrid g = Make_Grid();
  g.Set_Text(4, 2, "16");
  g.Set_Text(2, 3, "kept");
  g.Cell(2, 3).read_only = true; // a locked cell
  const TBlock_Paste r =
      Paste_Cells(g, All, 1, 2,
                  Split_Cells_Text("n1\tint8\t16\tnote\textra\n"  // Pos same as shown: fine
                                   "changed\tFloat\t99\tnote\n"), // locked, no such item, computed
                  {});
  EXPECT_FALSE(r.past_end);
  EXPECT_EQ(g.Text(2, 2), "n1");
  EXPECT_EQ(g.Text(3, 2), "Int8"); // the item's spelling
  EXPECT_EQ(g.Text(5, 2), "note");
  EXPECT_EQ(g.Text(2, 3), "kept");
  EXPECT_EQ(g.Text(3, 3), "");
  EXPECT_EQ(g.Text(4, 3), "");
  EXPECT_EQ(r.refused, 4); // "extra" beyond the last column, then row 3's three
  EXPECT_EQ(r.first_refused_row, 2);
  EXPECT_EQ(r.first_refused_col, 0);

  // A check box takes only Y and N.
  const TBlock_Paste checks = Paste_Cells(g, All, 0, 5, Split_Cells_Text("yes\nY\nN\n"), {});
  EXPECT_EQ(checks.refused, 1);
  EXPECT_EQ(checks.first_refused_col, 1);
  EXPECT_EQ(checks.first_refused_row, 5);
  EXPECT_EQ(g.Text(1, 6), "Y");
  EXPECT_EQ(g.Text(1, 7), "N");
}

TEST(Grid_Edit, A_Paste_Past_The_Last_Row_Changes_Nothing) {
  TGrid g = Make_Grid(8);
  g.Set_Text(2, 6, "old");
  const auto before = Texts(g);
  int calls = 0;
  const TBlock_Paste r =
      Paste_Cells(g, All, 1, 6, Split_Cells_Text("a\nb\nc\nd\n"), [&](int, int) { ++calls; });
  EXPECT_TRUE(r.past_end);
  EXPECT_EQ(r.rows, 4);
  EXPECT_EQ(r.room, 3);
  EXPECT_EQ(Texts(g), before);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Paste_Cells(g, All, 1, 6, Split_Cells_Text("a\nb\nc\n"), {}).past_end);
}

TEST(Grid_Edit, Clear_Empties_Only_What_The_User_May_Change) {
  TGrid g = Make_Grid();
  for (int c = 1; c <= 5; ++c)
    g.Set_Text(c, 1, "x");
  g.Cell(5, 1).read_only = true;
  g.Cell(5, 2).has_check = true;
  g.Cell(5, 2).checked = true;
  std::vector<std::pair<int, int>> changed;
  Clear_Cells(g, All, 1, 2, [&](int c, int r) { changed.push_back({c, r}); });
  EXPECT_EQ(Texts(g)[0], (std::vector<std::string>{"", "", "", "x", "x"}));
  EXPECT_FALSE(g.Cell(5, 2).checked);
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {5, 2}}));
}

// Whole rows get the texts of rows never used: locked and computed cells
// emptied too, check boxes back to their column's default, locks kept; rows
// outside the range and columns not named are kept.
TEST(Grid_Edit, Empty_Rows_Returns_Rows_To_Their_Unused_State) {
  std::vector<TTable_Column> cols(6);
  cols[1].cell_check = true;
  cols[1].cell_check_default = true;
  cols[4].read_only = true; // computed
  cols[5].cleared_text = "-";
  TGrid g(9, cols);
  g.Clear_And_Number();
  const TGrid unused = g;
  for (int r = 1; r <= 3; ++r) {
    g.Cell(1, r).checked = false;
    for (int c = 2; c <= 5; ++c)
      g.Set_Text(c, r, "x");
    g.Cell(3, r).read_only = true; // a lock set by the row's own entries
  }
  std::vector<std::pair<int, int>> changed;
  Empty_Rows(g, {1, 2, 3, 4}, 1, 2, [&](int c, int r) { changed.push_back({c, r}); });
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(g.Text(c, r), unused.Text(c, r)) << "row " << r << " column " << c;
      EXPECT_EQ(g.Cell(c, r).checked, unused.Cell(c, r).checked) << "row " << r << " col " << c;
    }
    EXPECT_TRUE(g.Cell(3, r).read_only);
    EXPECT_EQ(g.Text(5, r), "x"); // not named
  }
  EXPECT_FALSE(g.Cell(1, 3).checked); // outside the range
  EXPECT_EQ(g.Text(4, 3), "x");
  EXPECT_TRUE(g.Cell(3, 3).read_only);
  EXPECT_EQ(changed.size(), 8u);
  changed.clear();
  Empty_Rows(g, {1, 2, 3, 4}, 1, 2, [&](int c, int r) { changed.push_back({c, r}); });
  EXPECT_TRUE(changed.empty()); // nothing left to change
}

// Every kind of change, each committed as one step; undo walks back through
// the exact earlier tables, redo forward again, and a new change after an
// undo drops what could have been redone.
TEST(Grid_Edit, Undo_And_Redo_Return_The_Exact_Earlier_Tables) {
  TGrid g = Make_Grid();
  TGrid_History h;
  g.Set_Text(2, 1, "loaded");
  h.Reset(g);
  std::vector<std::vector<TCell>> states{g.Cells()};
  const std::vector<std::function<void()>> ops = {
      [&] { g.Set_Text(2, 2, "typed"); },
      [&] { g.Set_Text(1, 2, "Y"); },
      [&] { Paste_Cells(g, All, 1, 3, Split_Cells_Text("a\tInt8\nb\tBool\nc\tString\n"), {}); },
      [&] { Insert_Row(2, g, true); },
      [&] { Delete_Row(1, g); },
      [&] { Swap_Rows(g, 2, 3, 1); },
      [&] { Clear_Cells(g, All, 1, 8, {}); },
  };
  for (const auto& op : ops) {
    op();
    ASSERT_TRUE(h.Commit(g));
    states.push_back(g.Cells());
  }
  EXPECT_FALSE(h.Commit(g)); // nothing new
  int col = 0, row = 0;
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(h.Undo(g, col, row));
    EXPECT_TRUE(g.Cells() == states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(h.Undo(g, col, row));
  ASSERT_TRUE(h.Redo(g, col, row));
  ASSERT_TRUE(h.Redo(g, col, row));
  EXPECT_TRUE(g.Cells() == states[2]);
  EXPECT_EQ(col, 1); // the first cell the step changed
  EXPECT_EQ(row, 2);
  g.Set_Text(5, 8, "new");
  ASSERT_TRUE(h.Commit(g));
  EXPECT_FALSE(h.Can_Redo());
  ASSERT_TRUE(h.Undo(g, col, row));
  EXPECT_TRUE(g.Cells() == states[2]);
}
