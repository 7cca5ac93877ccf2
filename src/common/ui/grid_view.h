#pragma once
// The view of a table grid: fixed header row and row-number column (the
// view's headers), per-column widths, colours and editors, both scroll bars,
// range selection. The delegate gives drop-down columns a fixed list editor,
// draws check boxes centred and toggles them, and lets Enter jump to the next
// field while a cell is being edited.
#include "common/grid.h"
#include "common/ui/grid_model.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

namespace zentar {

// The editor of a text cell: one line of text, no control characters. The
// clipboard's text is pasted into the cell when it is one line (a line break
// at its end aside); several lines or columns are handed on as Paste_Block,
// for the grid to paste cell by cell.
class TCell_Edit : public QLineEdit {
  Q_OBJECT
public:
  explicit TCell_Edit(QWidget* parent = nullptr);
  void Paste_Clipboard();

signals:
  void Paste_Block(const QString& text);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class TGrid_Delegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TGrid_Delegate(TGrid_Model& model, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The rectangle of the check box drawn in a cell.
  static QRect Check_Rect(const QStyleOptionViewItem& option);

signals:
  // Enter was pressed in an editor (after the edit was committed).
  void Enter_Pressed();
  // Several lines or columns were pasted into a cell editor (now closed).
  void Paste_Block(const QString& text);

protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool eventFilter(QObject* editor, QEvent* event) override;

private:
  TGrid_Model& model_;
};

// Range commands of the grid's keys: Ctrl+C, Ctrl+X (Shift+Delete),
// Ctrl+V (Shift+Insert), Delete.
enum class TGrid_Command { Copy, Cut, Paste, Clear };

class TGrid_View : public QTableView {
  Q_OBJECT
public:
  // A view of `model` (a model of `grid`), which outlives the view.
  TGrid_View(TGrid& grid, TGrid_Model& model, QWidget* parent = nullptr);

  TGrid& Grid() { return grid_; }
  TGrid_Model& Model() { return *model_; }

  // Focus to a grid cell (data cells only).
  void Set_Current(int col, int row);
  // Selects exactly the one data row and focuses it.
  void Select_Row(int row);
  // Selects the rows from the last row selected by Select_Row to `row`, when
  // that row is still selected; false otherwise.
  bool Extend_Rows(int row);
  // Widens every shown column whose header text does not fit it, measured in
  // the header's font; the widths given are the smallest.
  void Fit_Headers();
  // The width that shows column `col`'s header text whole.
  int Header_Width(int col) const;
  // Column widths and hidden columns from the grid's columns.
  void Apply_Columns();
  // Fits the column to its widest text (header included): the text's width
  // and the margins the cell or header draws it within, nothing more.
  void Fit_Column(int col);
  int Cell_Text_Margin() const;
  int Header_Text_Margin() const;

  // Handlers the editor wires: grid coordinates, row 0 the header row,
  // column 0 the row numbers.
  std::function<void(int row, int col)> on_click;
  std::function<void(int row, int col)> on_double_click;
  // Enter and other keys; setting `key` to 0 swallows it.
  std::function<void(int& key)> on_key;
  // Tab-separated text of several cells to paste at the current cell.
  std::function<void(const QString& text)> on_paste_text;
  std::function<void(TGrid_Command command)> on_command;
  // Fills the grid's menu (right click, the Menu key); no menu is shown when
  // it is not set or adds nothing.
  std::function<void(QMenu& menu)> on_context_menu;

  // Takes over the text of an open cell editor and closes it.
  void Commit_Editor();
  // Data columns shown, in order.
  std::vector<int> Visible_Columns() const;
  // Rows and shown columns of the selection's bounding rectangle (the current
  // cell when nothing is selected); false when there is none.
  bool Selected_Range(int& first_row, int& last_row, std::vector<int>& columns) const;
  // Selects the rectangle of the given rows and columns.
  void Select_Range(int first_row, int last_row, int first_col, int last_col);
  // Opens the drop-down list of the current cell.
  void Open_Drop_Down();

  // The fixed top-left cell, drawn with the header text of column 0.
  QAbstractButton* Corner() const { return corner_; }

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void Enter_In_Editor();
  bool Current_Is_Drop_Down() const;
  // Picks the first item starting with `letter` (the next one when the cell
  // already starts with it), as a list box does.
  void Pick_Item(const QString& letter);
  // Tab at the last cell, Shift+Tab at the first, Ctrl+Tab anywhere.
  bool Leave_By_Tab(QKeyEvent* event);
  // Header clicks select columns and keep the current row.
  void Header_Pressed(int section);
  void Header_Entered(int section);
  void Select_Columns(int from, int to);
  int header_anchor_ = -1;
  int row_anchor_ = 0; // the row Select_Row selected last

  TGrid& grid_;
  TGrid_Model* model_;
  TGrid_Delegate* delegate_;
  QAbstractButton* corner_ = nullptr;
};

} // namespace zentar
