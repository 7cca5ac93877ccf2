/*
 * Builds column descriptions and keeps a grid's cells in one flat vector, row by row, made on
 * first access. Make_Cells sizes it, writes the headers into row 0 and passes to Clear_Rows, which
 * numbers column 0 and resets every other cell from its column's description.
 */
#include "common/grid.h"

namespace zentar {

TTable_Column Text_Column(std::string header, int width, uint32_t colour) {
  TTable_Column c;
  c.header = std::move(header);
  c.width = width;
  c.color = colour;
  return c;
}

TTable_Column Check_Column(std::string header, int width, uint32_t colour) {
  TTable_Column c = Text_Column(std::move(header), width, colour);
  c.kind = TColumn_Kind::Check_Box;
  c.centred = true;
  return c;
}

TGrid::TGrid(int row_count, std::vector<TTable_Column> columns)
    : row_count_(row_count), columns_(std::move(columns)) {}

void TGrid::Make_Cells() const {
  // Row-major: with 4 columns, column 2 of row 3 sits at 3 * 4 + 2 = 14.
  cells_.resize(static_cast<size_t>(row_count_) * columns_.size());
  // With no rows or no columns the vector stays empty, so every later access calls Make_Cells
  // again.
  if (cells_.empty()) return;
  for (size_t c = 0; c < columns_.size(); ++c)
    cells_[c].text = columns_[c].header;
  Clear_Rows();
}

void TGrid::Clear_And_Number() {
  if (cells_.empty()) {
    Make_Cells(); // made cleared and numbered
    return;
  }
  Clear_Rows();
}

void TGrid::Clear_Rows() const {
  const size_t cols = columns_.size();
  for (int r = 1; r < row_count_; ++r) {
    TCell* row = &cells_[static_cast<size_t>(r) * cols];
    row[0].text = std::to_string(r);
    for (size_t c = 1; c < cols; ++c) {
      TCell& cell = row[c];
      const TTable_Column& column = columns_[c];
      cell.text = column.cleared_text;
      // Only switches an own check box on; a cell that has one keeps it even if its column has
      // none.
      if (column.cell_check) cell.has_check = true;
      cell.checked = column.cell_check && column.cell_check_default;
      cell.read_only = false;
    }
  }
}

bool Is_Control_Char(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool Has_Control_Chars(std::string_view text) {
  for (const char c : text)
    if (Is_Control_Char(static_cast<unsigned char>(c))) return true;
  return false;
}

bool TGrid::Row_Holds_Data(int row) const {
  for (int c = 1; c < Col_Count(); ++c) {
    const TTable_Column& column = columns_[c];
    if (column.kind == TColumn_Kind::Check_Box || column.read_only) continue;
    // Spaces and tabs alone count as blank.
    for (const char ch : Cell(c, row).text)
      if (ch != ' ' && ch != '\t') return true;
  }
  return false;
}

void TGrid::Apply_Headers() {
  if (cells_.empty()) return; // the header row is written when the cells are made
  for (int c = 0; c < Col_Count(); ++c)
    Cell(c, 0).text = columns_[c].header;
}

} // namespace zentar
