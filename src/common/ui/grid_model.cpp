/*
 * Presents a TGrid to Qt as a flat table model, reading the grid on every call rather than keeping
 * a copy of it. Model row r and column c map to grid row r + 1 and column c + 1, so grid row 0 and
 * column 0 feed headerData. data turns a cell into text, check state, colour, alignment and the
 * focused cell's font. flags and setData decide whether an editable cell takes a text edit or a
 * check toggle. setData checks each edit and writes it into the grid, and signals only when the
 * stored value changes. When the grid changes elsewhere, Refresh tells the views.
 */
#include "common/ui/grid_model.h"

#include <QBrush>
#include <QColor>

namespace zentar {

TGrid_Model::TGrid_Model(TGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

// The index must come from this model, so an index whose row or column lies past the grid's
// current size is refused.
bool TGrid_Model::Valid(const QModelIndex& index) const {
  return index.isValid() && index.model() == this && index.row() < rowCount() &&
         index.column() < columnCount();
}

bool TGrid_Model::Is_Check_Cell(int col, int row) const {
  return grid_.Column(col).kind == TColumn_Kind::Check_Box || grid_.Cell(col, row).has_check;
}

// Most texts have no control characters and are returned as they are. Otherwise each code below
// 0x20 is shifted into the control pictures block, so a tab (0x09) is shown as U+2409, and DEL
// becomes U+2421.
QString TGrid_Model::Shown_Text(const std::string& text) {
  QString shown = QString::fromStdString(text);
  if (!Has_Control_Chars(text)) return shown;
  for (QChar& c : shown) {
    if (c.unicode() < 0x20)
      c = QChar(0x2400 + c.unicode()); // the control pictures block
    else if (c.unicode() == 0x7F)
      c = QChar(0x2421);
  }
  return shown;
}

void TGrid_Model::Set_Hints(const QStringList& hints) {
  hints_ = hints;
  Refresh_Headers();
}

void TGrid_Model::Refresh() {
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  Refresh_Headers();
}

void TGrid_Model::Refresh_Headers() {
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int TGrid_Model::rowCount(const QModelIndex& parent) const {
  // Grid row 0 is the header row, so a grid of 11 rows gives 10 model rows. A valid parent gets 0,
  // because the table has no child rows.
  return parent.isValid() ? 0 : grid_.Row_Count() - 1;
}

int TGrid_Model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.Col_Count() - 1;
}

void TGrid_Model::Set_Current_Font(const QFont& font) {
  current_font_ = font;
  has_current_font_ = true;
}

// DisplayRole shows control characters as symbols, while EditRole gives the raw text. An invalid
// CheckStateRole marks a cell without a box, and the delegate uses that to choose how to paint the
// cell.
QVariant TGrid_Model::data(const QModelIndex& index, int role) const {
  if (!Valid(index)) return {};
  const int col = Grid_Col(index), row = Grid_Row(index);
  const TTable_Column& column = grid_.Column(col);
  const TCell& cell = grid_.Cell(col, row);
  switch (role) {
  case Qt::DisplayRole:
    if (column.kind == TColumn_Kind::Check_Box) return {};
    return Shown_Text(cell.text);
  case Qt::EditRole:
    return QString::fromStdString(cell.text);
  case Qt::CheckStateRole:
    if (column.kind == TColumn_Kind::Check_Box)
      return cell.text == "Y" ? Qt::Checked : Qt::Unchecked;
    if (cell.has_check) return cell.checked ? Qt::Checked : Qt::Unchecked;
    return {};
  case Qt::BackgroundRole:
    return QBrush(QColor(static_cast<QRgb>(column.color)));
  case Qt::TextAlignmentRole:
    if (column.centred) return int(Qt::AlignCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  case Qt::FontRole:
    if (has_current_font_ && col == grid_.current_col && row == grid_.current_row)
      return current_font_;
    return {};
  default:
    return {};
  }
}

QVariant TGrid_Model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    // The section is shifted by one to skip the row-number column, whose header text is drawn in
    // the corner cell.
    if (role == Qt::DisplayRole) return QString::fromStdString(grid_.Text(section + 1, 0));
    if (role == Qt::ToolTipRole && section < hints_.size() && !hints_[section].isEmpty())
      return hints_[section];
    return {};
  }
  if (section < 0 || section >= rowCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(grid_.Text(0, section + 1));
  return {};
}

Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const {
  if (!Valid(index)) return Qt::NoItemFlags;
  const int col = Grid_Col(index), row = Grid_Row(index);
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A read-only cell can still be selected and copied. An editable check cell is made checkable
  // instead of editable, so no text editor opens on it.
  if (!grid_.Editable(col, row)) return f;
  return f | (Is_Check_Cell(col, row) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// Returns true for an accepted value even when it equals the stored one, but emits dataChanged and
// Cell_Changed only on a real change.
bool TGrid_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!Valid(index)) return false;
  const int col = Grid_Col(index), row = Grid_Row(index);
  if (!grid_.Editable(col, row)) return false;
  const TTable_Column& column = grid_.Column(col);
  TCell& cell = grid_.Cell(col, row);
  bool changed = false;
  if (role == Qt::CheckStateRole) {
    if (!Is_Check_Cell(col, row)) return false;
    const bool ticked = value.toInt() == Qt::Checked;
    if (column.kind == TColumn_Kind::Check_Box) {
      // A check-box column keeps its state as the text "Y" or "N". A cell with its own box keeps
      // it in cell.checked and leaves its text alone.
      std::string text(ticked ? "Y" : "N");
      changed = cell.text != text;
      cell.text = std::move(text);
    } else {
      changed = cell.checked != ticked;
      cell.checked = ticked;
    }
  } else if (role == Qt::EditRole) {
    if (Is_Check_Cell(col, row)) return false;
    std::string text = value.toString().toStdString();
    if (Has_Control_Chars(text)) return false; // a cell holds one line of text
    // A listed drop-down value must match an item exactly. Free-text drop-downs and plain text
    // cells are instead cut to max_length counted in QString characters, not in bytes.
    if (column.kind == TColumn_Kind::Drop_Down && !column.free_text) {
      bool listed = false;
      for (const std::string& item : column.items)
        listed = listed || item == text;
      if (!listed) return false; // no free text in a drop-down column
    } else if (column.max_length > 0) {
      const QString q = value.toString().left(column.max_length);
      text = q.toStdString();
    }
    changed = cell.text != text;
    cell.text = std::move(text);
  } else {
    return false;
  }
  if (changed) {
    emit dataChanged(index, index);
    emit Cell_Changed(col, row);
  }
  return true;
}

} // namespace zentar
