// Where a table ends and which rows a save would leave out.
#include "common/table_file.h"

#include <gtest/gtest.h>

using namespace zentar;

namespace {

// Enable (check box), Name (key, trimmed), Note (text), Position (computed).
TGrid Make_Grid() {
  std::vector<TTable_Column> cols(5);
  cols[1].kind = TColumn_Kind::Check_Box;
  cols[4].read_only = true;
  return TGrid(9, cols);
}

TTable_Section Section() {
  return {"", {{"Enable", 1, ""}, {"Name", 2, ""}, {"Note", 3, ""}}, 2, true};
}

} // namespace

TEST(Table_End, Rows_Not_Saved_Are_The_Rows_Holding_Entries_From_The_First_Empty_Key) {
  TGrid g = Make_Grid();
  g.Set_Text(2, 1, "a");
  g.Set_Text(2, 2, "b");
  g.Set_Text(1, 3, "Y");  // an inserted row: only its check box
  g.Set_Text(2, 3, "  "); // a blank key ends the table (trimmed)
  g.Set_Text(4, 4, "12"); // computed column only: no entry
  g.Set_Text(3, 5, "note");
  g.Set_Text(2, 6, "f");
  g.Set_Text(2, 7, "g");
  g.Set_Text(2, 8, "h");
  EXPECT_EQ(Table_End(g, Section()), 3);
  EXPECT_EQ(Rows_Not_Saved(g, Section()), (std::vector<int>{5, 6, 7, 8}));

  g.Set_Text(3, 3, "kept note"); // the row that ends the table holds an entry itself
  EXPECT_EQ(Rows_Not_Saved(g, Section()), (std::vector<int>{3, 5, 6, 7, 8}));

  TGrid full = Make_Grid();
  for (int r = 1; r <= full.Last_Row(); ++r)
    full.Set_Text(2, r, "x");
  EXPECT_EQ(Table_End(full, Section()), full.Last_Row() + 1);
  EXPECT_TRUE(Rows_Not_Saved(full, Section()).empty());
  EXPECT_TRUE(Rows_Not_Saved(Make_Grid(), Section()).empty());
}

TEST(Table_End, Row_List_Joins_Runs) {
  const struct {
    std::vector<int> rows;
    const char* text;
  } cases[] = {{{}, ""},
               {{7}, "7"},
               {{4, 5}, "4, 5"},
               {{3, 5, 6, 7, 9}, "3, 5-7, 9"},
               {{1, 2, 3, 4, 512}, "1-4, 512"}};
  for (const auto& c : cases)
    EXPECT_EQ(Row_List(c.rows), c.text);
}

TEST(Table_End, Cells_Hold_One_Line) {
  EXPECT_FALSE(Has_Control_Chars("plain text, with blanks and \xC3\xA9"));
  for (const char* bad : {"a\tb", "a\nb", "a\rb", "\x7F", "\x1B[0m"})
    EXPECT_TRUE(Has_Control_Chars(bad)) << bad;
  EXPECT_TRUE(Has_Control_Chars(std::string("a\0b", 3)));
}
