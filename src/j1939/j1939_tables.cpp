/*
 * Builds the receive and send J1939 grids, describes their XML files, loads and saves them, and
 * checks their rows. Both checks walk rows from 1 to the first empty PGN cell, apply the row
 * checks in a fixed order, keep a running byte total against NUM_BYTE_IN or NUM_BYTE_OUT, and
 * return the first failure as a TTable_Error. Loading the send table goes through a wider grid
 * carrying the older T_Type attribute and a file-row marker; the loader then copies only the ten
 * table columns back.
 */
#include "j1939/j1939_tables.h"

#include "common/text_rules.h"

#include <cstdint>

namespace zentar {

namespace {

// Background of the columns that make up a frame's identifier (Priority, Data Page, PGN, Source
// Address).
constexpr uint32_t Key_Colour = 0xE0FAFE;
constexpr uint32_t White = 0xFFFFFF;

// The drop-down offers only 0 and 1, the same values Valid_Data_Page accepts.
TTable_Column Data_Page_Column(int width) {
  TTable_Column c = Text_Column("Data Page", width, Key_Colour);
  c.kind = TColumn_Kind::Drop_Down;
  c.items = {"0", "1"};
  return c;
}

// The older trigger attribute is read into a column of its own beside the ten
// of the table; its load default never occurs in an XML attribute value, so it
// tells an absent attribute from any value, the empty one included. One more
// column marks the rows taken from the file: its attribute name is not an XML
// name, so every row of the file gets its load default there.
constexpr int Send_Col_T_Type = 11;
constexpr int Send_Col_From_File = 12;
const char* const T_Type_Absent = "\x01";

// Built once on first use from a copy of the send file's description. Columns 11 and 12 lie beyond
// the grid's ten data columns, so the grid it loads into must be widened first.
const TTable_File& Transmit_Load_File() {
  static const TTable_File file = [] {
    TTable_File f = Transmit_J1939_File();
    f.sections[0].columns.push_back(File_Column("T_Type", Send_Col_T_Type, T_Type_Absent));
    f.sections[0].columns.push_back(File_Column(" row taken", Send_Col_From_File, "Y"));
    return f;
  }();
  return file;
}

// Upper-cases ASCII letters only and leaves every other byte unchanged, so the T_Type match
// ignores letter case.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Both bounds are inclusive.
bool In(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Text that is not an integer gives -1, so every range check below with a lower bound of 0 or more
// refuses it.
int Int(const TGrid& g, int col, int row) { return Text_To_Int(g.Text(col, row), -1); }

} // namespace

// Row 0 is the header and rows 1 to J1939_Rows hold frames. Column 0 is the row number, so the
// data columns start at 1, matching the Rec_Col_ constants.
TGrid Make_Receive_J1939_Grid() {
  return TGrid(J1939_Rows + 1,
               {Text_Column("N", 40, White), Data_Page_Column(65),
                Text_Column("PGN", 85, Key_Colour), Text_Column("Source Address", 95, Key_Colour),
                Check_Column("Transport Protocol", 113, 0xFFFFA8),
                Text_Column("Start Byte", 65, 0xCAFFCA), Text_Column("N Byte", 55, 0xCAFFCA),
                Check_Column("Cancel Data", 75, 0xFCD6F4), Check_Column("On Request", 75, 0xFFD8B0),
                Text_Column("Time(ms)", 65, 0xFFD8B0), Text_Column("Mnemonic", 120, White)});
}

TGrid Make_Transmit_J1939_Grid() {
  return TGrid(J1939_Rows + 1,
               {Text_Column("N", 40, White), Text_Column("Priority", 50, Key_Colour),
                Data_Page_Column(65), Text_Column("PGN", 85, Key_Colour),
                Text_Column("Source Address", 95, Key_Colour), Text_Column("N Bytes", 60, 0xFFFFA8),
                Check_Column("Request", 55, 0xCAFFCA), Check_Column("Data Change", 80, 0xCAFFCA),
                Check_Column("On Timer", 60, 0xCAFFCA), Text_Column("Send Timer", 70, 0xCAFFCA),
                Text_Column("Mnemonic", 115, White)});
}

// TP, Delete and OnRequest default to "N" and OnReq_Time to "1000" when their attribute is absent.
// PGN is the key column.
const TTable_File& Receive_J1939_File() {
  static const TTable_File file = Flat_File(
      "Receive_J1939",
      {File_Column("DP", Rec_Col_DP), File_Column("PGN", Rec_Col_PGN),
       File_Column("SA", Rec_Col_SA), File_Column("TP", Rec_Col_TP, "N"),
       File_Column("TP_Start", Rec_Col_Start), File_Column("TP_NByte", Rec_Col_NByte),
       File_Column("Delete", Rec_Col_Delete, "N"), File_Column("OnRequest", Rec_Col_OnRequest, "N"),
       File_Column("OnReq_Time", Rec_Col_Time, "1000"), File_Column("Mnemonic", Rec_Col_Mnemonic)},
      Rec_Col_PGN);
  return file;
}

// TP_NByte has no load default here; Load_Transmit_J1939 writes "8" into an empty N Bytes cell
// after loading.
const TTable_File& Transmit_J1939_File() {
  static const TTable_File file = Flat_File(
      "Transmit_J1939",
      {File_Column("Priority", Send_Col_Priority), File_Column("DP", Send_Col_DP),
       File_Column("PGN", Send_Col_PGN), File_Column("SA", Send_Col_SA),
       File_Column("TP_NByte", Send_Col_NByte), File_Column("On_Request", Send_Col_On_Request, "N"),
       File_Column("On_Data_Change", Send_Col_On_Data_Change, "N"),
       File_Column("On_Timer", Send_Col_On_Timer, "N"),
       File_Column("SendTimer", Send_Col_SendTimer), File_Column("Mnemonic", Send_Col_Mnemonic)},
      Send_Col_PGN);
  return file;
}

TTable_Load_Result Load_Receive_J1939(const std::string& path, TGrid& grid) {
  return Load_Table(path, Receive_J1939_File(), {&grid});
}

TTable_Load_Result Load_Transmit_J1939(const std::string& path, TGrid& grid) {
  // Read into a wider grid holding the older trigger attribute too, then take
  // the ten columns over with the send table's own rules.
  std::vector<TTable_Column> columns;
  for (int c = 0; c < grid.Col_Count(); ++c)
    columns.push_back(grid.Column(c));
  // Widens the column list to 13 so that indices 11 and 12 exist for the T_Type and marker
  // attributes.
  columns.resize(Send_Col_From_File + 1);
  TGrid wide(grid.Row_Count(), std::move(columns));
  const TTable_Load_Result result = Load_Table(path, Transmit_Load_File(), {&wide});
  // The target grid is emptied and renumbered; all loaded text comes from the wide grid.
  grid.Clear_And_Number();
  for (int row = 1; row <= grid.Last_Row(); ++row) {
    // Only rows supplied by the file get the marker's "Y" default, so the first unmarked row ends
    // the copy.
    if (wide.Text(Send_Col_From_File, row) != "Y") break;
    for (int col = 1; col <= Send_Col_Mnemonic; ++col)
      grid.Cell(col, row).text = std::move(wide.Cell(col, row).text);
    if (grid.Text(Send_Col_NByte, row).empty()) grid.Set_Text(Send_Col_NByte, row, "8");
    const std::string& t_type = wide.Text(Send_Col_T_Type, row);
    // Even an empty T_Type counts as present. Request is always cleared, and at most one other
    // trigger is ticked. For example, "on timer" gives On Timer Y, Data Change N, Request N, while
    // an unrecognised value gives N for all three.
    if (t_type != T_Type_Absent) {
      const std::string kind = Upper(t_type);
      grid.Set_Text(Send_Col_On_Request, row, "N");
      grid.Set_Text(Send_Col_On_Data_Change, row, kind == "ON DATA CHANGE" ? "Y" : "N");
      grid.Set_Text(Send_Col_On_Timer, row, kind == "ON TIMER" ? "Y" : "N");
    }
  }
  return result;
}

bool Save_Receive_J1939(const std::string& path, const TGrid& grid, std::string& error) {
  return Save_Table(path, Receive_J1939_File(), {&grid}, error);
}

bool Save_Transmit_J1939(const std::string& path, const TGrid& grid, std::string& error) {
  return Save_Table(path, Transmit_J1939_File(), {&grid}, error);
}

bool Valid_Data_Page(const std::string& text) {
  // Non-integer text falls back to -1 and is refused.
  const int dp = Text_To_Int(text, -1);
  return dp == 0 || dp == 1;
}

// Start 2 with N 6 gives bytes 6 and result 0. Start 3 with N 6 sums to 9, which is over 8, so the
// result is `sum_text`. Trimming decides only whether a cell counts as empty.
int Check_Frame_Bytes(const std::string& start, const std::string& nbyte, int both_text,
                      int start_text, int nbyte_text, int sum_text, int& bytes) {
  const bool no_start = Trim(start).empty();
  const bool no_nbyte = Trim(nbyte).empty();
  if (no_start && no_nbyte) {
    bytes = 8;
    return 0;
  }
  if (no_start || no_nbyte) return both_text;
  const int s = Text_To_Int(start, -1);
  const int n = Text_To_Int(nbyte, -1);
  if (!In(s, 0, 7)) return start_text;
  if (!In(n, 1, 8)) return nbyte_text;
  if (s + n > 8) return sum_text;
  bytes = n;
  return 0;
}

TTable_Error Check_Receive_J1939(const TGrid& g) {
  int64_t total = 0;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    // The emptiness test is on the untrimmed text, so a PGN cell holding only spaces does not end
    // the table.
    if (g.Text(Rec_Col_PGN, row).empty()) break;
    const auto row_error = [row](int text) {
      return TTable_Error{text, Txt_Rec_Row_Error, row, {}};
    };
    if (!Valid_Data_Page(g.Text(Rec_Col_DP, row))) return row_error(Txt_Rec_DP);
    if (!In(Int(g, Rec_Col_PGN, row), 0, 0xFFFF)) return row_error(Txt_Rec_PGN);
    if (!In(Int(g, Rec_Col_SA, row), 0, 255)) return row_error(Txt_Rec_SA);
    int bytes = 0;
    // With Transport Protocol ticked, Start Byte and N Byte address a message of up to
    // J1939_TP_Bytes bytes, and N may be 0. Start 1780 with N 10 sums to 1790, which is over 1785,
    // so the row fails with Txt_Rec_TP_Sum. Empty cells read as -1 and fail.
    if (g.Text(Rec_Col_TP, row) == "Y") {
      const int64_t start = Int(g, Rec_Col_Start, row);
      if (!In(start, 0, J1939_TP_Bytes)) return row_error(Txt_Rec_TP_Start);
      const int64_t n = Int(g, Rec_Col_NByte, row);
      if (n < 0 || start + n > J1939_TP_Bytes) return row_error(Txt_Rec_TP_Sum);
      bytes = static_cast<int>(n);
    } else if (const int text = Check_Frame_Bytes(g.Text(Rec_Col_Start, row),
                                                  g.Text(Rec_Col_NByte, row), Txt_Rec_Both_Compiled,
                                                  Txt_Rec_Start, Txt_Rec_NByte, Txt_Rec_Sum, bytes);
               text != 0) {
      return row_error(text);
    }
    // The total is checked before this row's On Request time, so an overflow of the byte budget is
    // reported first. That error carries row 0 and the limit as its suffix.
    total += bytes;
    if (total > NUM_BYTE_IN) return {Txt_Rec_Total, 0, 0, std::to_string(NUM_BYTE_IN)};
    // The response time is checked only on rows with On Request ticked.
    if (g.Text(Rec_Col_OnRequest, row) == "Y" && !In(Int(g, Rec_Col_Time, row), 2, 10000000))
      return row_error(Txt_Rec_Time);
  }
  return {};
}

TTable_Error Check_Transmit_J1939(const TGrid& g) {
  int64_t total = 0;
  for (int row = 1; row <= g.Last_Row(); ++row) {
    if (g.Text(Send_Col_PGN, row).empty()) break;
    const auto row_error = [row](int text, std::string suffix = {}) {
      return TTable_Error{text, Txt_Send_Row_Error, row, std::move(suffix)};
    };
    if (!In(Int(g, Send_Col_Priority, row), 0, 7)) return row_error(Txt_Send_Priority);
    if (!Valid_Data_Page(g.Text(Send_Col_DP, row))) return row_error(Txt_Send_DP);
    // The send PGN may use 17 bits. In J1939_Send_Id, a PGN above 0xFFFF carries into the DP bits
    // of the identifier.
    if (!In(Int(g, Send_Col_PGN, row), 0, 0x1FFFF)) return row_error(Txt_Send_PGN);
    if (!In(Int(g, Send_Col_SA, row), 0, 255)) return row_error(Txt_Send_SA);
    const int n = Int(g, Send_Col_NByte, row);
    // Each row needs at least one byte, unlike a receive TP row. The limit is passed as the
    // message suffix.
    if (!In(n, 1, NUM_BYTE_OUT)) return row_error(Txt_Send_NByte, std::to_string(NUM_BYTE_OUT));
    total += n;
    if (total > NUM_BYTE_OUT) return {Txt_Send_Total, 0, 0, std::to_string(NUM_BYTE_OUT)};
    // Send Timer is checked only on rows with On Timer ticked.
    if (g.Text(Send_Col_On_Timer, row) == "Y" && !In(Int(g, Send_Col_SendTimer, row), 1, 65535))
      return row_error(Txt_Send_Timer);
  }
  return {};
}

} // namespace zentar
