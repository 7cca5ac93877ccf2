#pragma once
// Editing ranges of a table grid as a spreadsheet does: cells copied as
// tab-separated text, such text pasted cell by cell, cells cleared, and the
// history of a grid's changes for undo and redo.
#include "common/grid.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zentar {

// Tab-separated text of the cells of `columns` (in that order) in rows
// `first_row` to `last_row`: one line per row, each ended by a line break.
// Check boxes give "Y" or "N"; control characters their visible symbols, so
// that the text splits back into the same cells.
std::string Copy_Cells(const TGrid& grid, const std::vector<int>& columns, int first_row,
                       int last_row);

// Rows of cells of tab-separated text. Lines end with "\r\n", "\n" or "\r";
// the break after the last line starts no further row.
std::vector<std::vector<std::string>> Split_Cells_Text(const std::string& text);

// Writes `text` into a cell as the user would. False (the cell left as it
// was) when the cell is locked (unless it already holds that text), the text
// holds a control character, a drop-down column has no such item (items match
// without regard to case; the cell takes the item's spelling), or a check box
// gets a text other than "Y" or "N". `changed` tells whether the cell changed.
bool Take_Cell_Text(TGrid& grid, int col, int row, const std::string& text, bool& changed);

// Called after each cell that a paste or a clear changed, in the order
// the cells were written (row by row, left to right).
using TCell_Changed = std::function<void(int col, int row)>;

struct TBlock_Paste {
  bool past_end = false; // refused whole: the text has more rows than the grid has below
  int rows = 0;          // rows of the text
  int room = 0;          // rows from the start row to the last row
  int refused = 0;       // cells left as they were
  int first_refused_col = 0, first_refused_row = 0;
};

// Pastes `block` with its first cell at column `columns[first]`, row `row`:
// block column k goes to `columns[first + k]`; cells beyond the last column
// are refused. Nothing changes when the block has more rows than the grid
// holds from `row` on.
TBlock_Paste Paste_Cells(TGrid& grid, const std::vector<int>& columns, size_t first, int row,
                         const std::vector<std::vector<std::string>>& block,
                         const TCell_Changed& changed);

// Empties the cells of `columns` in rows `first_row` to `last_row` that the
// user may change: texts to the empty text, own check boxes cleared.
void Clear_Cells(TGrid& grid, const std::vector<int>& columns, int first_row, int last_row,
                 const TCell_Changed& changed);

// Returns whole rows to the texts of a row never used: every cell of `columns`,
// computed and locked ones included, to its column's empty text, check boxes to
// their column's default. Cell locks stay as they are (a deleted row's lock
// holds until the grid is cleared again; a type's lock goes with the next type).
void Empty_Rows(TGrid& grid, const std::vector<int>& columns, int first_row, int last_row,
                const TCell_Changed& changed);

// Undo and redo of a grid's data rows. Each step holds only the cells it
// changed, before and after; steps are recorded by comparing the grid with
// its state at the last step.
class TGrid_History {
public:
  // Starts over from the grid as it is: nothing to undo or redo.
  void Reset(const TGrid& grid);
  // Records what changed since the last step as one step; false when nothing did.
  bool Commit(const TGrid& grid);
  // The grid back to before the last step (Undo) or again after it (Redo);
  // false when there is none. `col` and `row` get the first changed cell.
  bool Undo(TGrid& grid, int& col, int& row);
  bool Redo(TGrid& grid, int& col, int& row);
  bool Can_Undo() const { return !undo_.empty(); }
  bool Can_Redo() const { return !redo_.empty(); }

  // Cells kept over all steps at most; the oldest steps go first.
  static constexpr size_t Cell_Limit = 500'000;

private:
  struct TChange {
    size_t index;
    TCell before, after;
  };
  using TStep = std::vector<TChange>;
  bool Apply(TGrid& grid, std::vector<TStep>& from, std::vector<TStep>& to, bool forward, int& col,
             int& row);
  void Trim_To_Limit();

  std::vector<TStep> undo_, redo_;
  std::vector<TCell> last_;
  size_t cols_ = 0;
  size_t kept_ = 0;
};

} // namespace zentar
