/*
 * Moves grid cells to and from tab-separated text and records a grid's changes for undo.
 * Copy_Cells writes rows that Split_Cells_Text splits back, Paste_Cells feeds each piece to
 * Take_Cell_Text, which applies the rules of typing, and the clear functions reset cells.
 * TGrid_History finds changes by comparing the grid with its snapshot last_, so Commit must follow
 * each edit.
 */
#include "common/grid_edit.h"

#include <algorithm>
#include <cctype>

namespace zentar {

namespace {

// The control character as its symbol of the control pictures block, in UTF-8.
void Append_Shown(std::string& out, const std::string& text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!Is_Control_Char(c)) {
      out += ch;
      continue;
    }
    // The symbol is U+2400 plus the byte, or U+2421 for 0x7F, always three UTF-8 bytes; a tab
    // (0x09) becomes U+2409, written E2 90 89.
    const unsigned code = c == 0x7F ? 0x2421 : 0x2400 + c;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool Equal_No_Case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The first `n` characters (UTF-8 code points) of `text`.
std::string Left_Chars(const std::string& text, int n) {
  size_t i = 0;
  for (int count = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so the loop stops at the lead byte of character n + 1:
    // for h, a two-byte é, then l, with n = 2 it stops at byte 3 and keeps h and é.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count++ == n) break;
  }
  return text.substr(0, i);
}

} // namespace

std::string Copy_Cells(const TGrid& grid, const std::vector<int>& columns, int first_row,
                       int last_row) {
  std::string out;
  // Clamped to the data rows, so the header row is never copied; an empty range gives the empty
  // text.
  for (int row = std::max(first_row, 1); row <= std::min(last_row, grid.Last_Row()); ++row) {
    bool first = true;
    for (const int col : columns) {
      if (!first) out += '\t';
      first = false;
      const TCell& cell = grid.Cell(col, row);
      // A check-box column is read from its text: anything but "Y" is copied as "N".
      if (grid.Column(col).kind == TColumn_Kind::Check_Box)
        out += cell.text == "Y" ? "Y" : "N";
      else if (cell.has_check)
        out += cell.checked ? "Y" : "N";
      else
        Append_Shown(out, cell.text);
    }
    out += '\n';
  }
  return out;
}

std::vector<std::vector<std::string>> Split_Cells_Text(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    size_t from = at;
    for (;;) {
      const size_t tab = text.find('\t', from);
      // A tab past the line's end belongs to a later line, so the rest of this line is its last
      // cell.
      if (tab == std::string::npos || tab >= end) {
        cells.push_back(text.substr(from, end - from));
        break;
      }
      cells.push_back(text.substr(from, tab - from));
      from = tab + 1;
    }
    rows.push_back(std::move(cells));
    at = end;
    // "\r\n" is one break, as is a lone "\r" or "\n"; a blank line yields a row with one empty
    // cell.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return rows;
}

bool Take_Cell_Text(TGrid& grid, int col, int row, const std::string& text, bool& changed) {
  changed = false;
  TCell& cell = grid.Cell(col, row);
  const TTable_Column& column = grid.Column(col);
  // A cell counts as a check box when its column is one or it carries its own box; a Check_Box
  // column keeps the state in its text, an own box in checked.
  const bool check = column.kind == TColumn_Kind::Check_Box || cell.has_check;
  if (!grid.Editable(col, row)) {
    // A locked cell takes only what it shows already (a computed column
    // pasted back with the same values).
    if (!check) return cell.text == text;
    const bool ticked = column.kind == TColumn_Kind::Check_Box ? cell.text == "Y" : cell.checked;
    return text == (ticked ? "Y" : "N");
  }
  if (Has_Control_Chars(text)) return false;
  if (check) {
    if (text != "Y" && text != "N") return false;
    if (column.kind == TColumn_Kind::Check_Box) {
      changed = cell.text != text;
      cell.text = text;
    } else {
      changed = cell.checked != (text == "Y");
      cell.checked = text == "Y";
    }
    return true;
  }
  std::string value = text;
  // Empty text clears a drop-down cell without a lookup.
  if (column.kind == TColumn_Kind::Drop_Down && !text.empty()) {
    const auto item = std::find_if(column.items.begin(), column.items.end(),
                                   [&](const std::string& i) { return Equal_No_Case(i, text); });
    if (item == column.items.end()) return false;
    value = *item;
  } else if (column.max_length > 0) {
    // Over-long text is cut to max_length characters and still taken: with 3, "abcdef" becomes
    // "abc".
    value = Left_Chars(value, column.max_length);
  }
  changed = cell.text != value;
  cell.text = std::move(value);
  return true;
}

TBlock_Paste Paste_Cells(TGrid& grid, const std::vector<int>& columns, size_t first, int row,
                         const std::vector<std::vector<std::string>>& block,
                         const TCell_Changed& changed) {
  TBlock_Paste r;
  r.rows = static_cast<int>(block.size());
  // Rows from `row` through the last: with Last_Row 10 and row 8 there are 3, so a block of 4 rows
  // is refused whole; row 0 is refused too.
  r.room = std::max(0, grid.Last_Row() - row + 1);
  if (row < 1 || r.rows > r.room) {
    r.past_end = true;
    return r;
  }
  for (int i = 0; i < r.rows; ++i) {
    const std::vector<std::string>& cells = block[static_cast<size_t>(i)];
    for (size_t k = 0; k < cells.size(); ++k) {
      const int target_row = row + i;
      bool taken = false, cell_changed = false;
      int col = 0;
      // Cells beyond the column list are refused and reported at column 0; only the first
      // refusal's place is kept.
      if (first + k < columns.size()) {
        col = columns[first + k];
        taken = Take_Cell_Text(grid, col, target_row, cells[k], cell_changed);
      }
      if (!taken) {
        if (r.refused++ == 0) {
          r.first_refused_col = col;
          r.first_refused_row = target_row;
        }
      } else if (cell_changed && changed) {
        changed(col, target_row);
      }
    }
  }
  return r;
}

void Clear_Cells(TGrid& grid, const std::vector<int>& columns, int first_row, int last_row,
                 const TCell_Changed& changed) {
  for (int row = std::max(first_row, 1); row <= std::min(last_row, grid.Last_Row()); ++row)
    for (const int col : columns) {
      // Locked cells are skipped; an own check box stays on the cell, only unticked.
      if (!grid.Editable(col, row)) continue;
      TCell& cell = grid.Cell(col, row);
      const bool was = !cell.text.empty() || cell.checked;
      cell.text.clear();
      cell.checked = false;
      if (was && changed) changed(col, row);
    }
}

void Empty_Rows(TGrid& grid, const std::vector<int>& columns, int first_row, int last_row,
                const TCell_Changed& changed) {
  for (int row = std::max(first_row, 1); row <= std::min(last_row, grid.Last_Row()); ++row)
    for (const int col : columns) {
      const TTable_Column& column = grid.Column(col);
      TCell& cell = grid.Cell(col, row);
      // Copying the cell keeps its read_only lock; comparing whole cells reports a change only
      // when something differs.
      TCell fresh = cell;
      fresh.text = column.cleared_text;
      if (column.cell_check) fresh.has_check = true;
      fresh.checked = column.cell_check && column.cell_check_default;
      if (fresh == cell) continue;
      cell = std::move(fresh);
      if (changed) changed(col, row);
    }
}

void TGrid_History::Reset(const TGrid& grid) {
  undo_.clear();
  redo_.clear();
  kept_ = 0;
  cols_ = static_cast<size_t>(grid.Col_Count());
  last_ = grid.Cells();
}

bool TGrid_History::Commit(const TGrid& grid) {
  const std::vector<TCell>& cells = grid.Cells();
  // A grid of another size, such as one whose cells were just made, cannot be compared cell by
  // cell, so the history starts over from it.
  if (cells.size() != last_.size()) {
    Reset(grid);
    return false;
  }
  TStep step;
  // Data rows only: the header row changes with the language, not the table.
  for (size_t i = cols_; i < cells.size(); ++i)
    if (!(cells[i] == last_[i])) {
      step.push_back({i, last_[i], cells[i]});
      last_[i] = cells[i];
    }
  if (step.empty()) return false;
  // A new step leaves the redo steps unreachable, so their cells leave the count before they are
  // dropped.
  for (const TStep& s : redo_)
    kept_ -= s.size();
  redo_.clear();
  kept_ += step.size();
  undo_.push_back(std::move(step));
  Trim_To_Limit();
  return true;
}

void TGrid_History::Trim_To_Limit() {
  size_t drop = 0;
  // drop + 1 < size keeps the newest step even when it alone exceeds Cell_Limit.
  while (kept_ > Cell_Limit && drop + 1 < undo_.size())
    kept_ -= undo_[drop++].size();
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

bool TGrid_History::Apply(TGrid& grid, std::vector<TStep>& from, std::vector<TStep>& to,
                          bool forward, int& col, int& row) {
  // Refused after the grid changed size, since the stored indexes address the flat cell vector.
  if (from.empty() || grid.Cells().size() != last_.size()) return false;
  TStep step = std::move(from.back());
  from.pop_back();
  std::vector<TCell>& cells = grid.Cells();
  for (const TChange& c : step) {
    cells[c.index] = forward ? c.after : c.before;
    // Keeping last_ equal to the grid means the next Commit does not record the undo itself as a
    // change.
    last_[c.index] = cells[c.index];
  }
  // Steps are never empty, so front() exists; with 5 columns, index 17 gives column 2, row 3.
  col = static_cast<int>(step.front().index % cols_);
  row = static_cast<int>(step.front().index / cols_);
  to.push_back(std::move(step));
  return true;
}

bool TGrid_History::Undo(TGrid& grid, int& col, int& row) {
  return Apply(grid, undo_, redo_, false, col, row);
}

bool TGrid_History::Redo(TGrid& grid, int& col, int& row) {
  return Apply(grid, redo_, undo_, true, col, row);
}

} // namespace zentar
