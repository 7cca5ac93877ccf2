/*
 * Shows a TGrid in a QTableView through TGrid_Model, with its own editors, painting and keys.
 * TGrid_Delegate gives drop-down columns a QComboBox and other cells a TCell_Edit, paints check
 * cells as a centred box and toggles them, and writes edits back through the model's setData.
 * TGrid_View keeps grid.current_col and current_row in step with its current index. It turns keys,
 * clicks and menus into its on_* callbacks and replaces the header behaviour: column selection
 * that keeps the current row, Shift row ranges from an anchor row, and a painted corner cell. A
 * multi-line paste in an editor travels as Paste_Block from the edit to the delegate to the view,
 * and then to on_paste_text.
 */
#include "common/ui/grid_view.h"

#include "app/app_state.h"
#include "common/grid_rows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace zentar {

namespace {

// The main Return key and the keypad Enter key are treated alike.
bool Is_Enter(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Esc in the open list of a drop-down cell closes the list and the cell
// editor together, the cell keeping its value: one key, as for a text cell.
class TList_Escape : public QObject {
public:
  // The filter is a child of the combo box, so it is deleted together with the editor.
  TList_Escape(QComboBox* combo, std::function<void()> close)
      : QObject(combo), combo_(combo), close_(std::move(close)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return false;
    // The list is hidden before close_ emits closeEditor with RevertModelCache. Returning true
    // keeps the list from handling the same Esc.
    combo_->hidePopup();
    close_();
    return true;
  }

private:
  QComboBox* combo_;
  std::function<void()> close_;
};

// Refuses any text holding a control character: a cell holds one line.
class TSingle_Line_Validator : public QValidator {
public:
  using QValidator::QValidator;
  // Invalid, rather than Intermediate, makes the line edit refuse a typed or inserted control
  // character outright.
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) return Invalid;
    return Acceptable;
  }
};

} // namespace

// --------------------------------------------------------------- cell edit

TCell_Edit::TCell_Edit(QWidget* parent) : QLineEdit(parent) {
  // Without a frame the editor fills the cell exactly.
  setFrame(false);
  setValidator(new TSingle_Line_Validator(this));
}

// Only one trailing line break is dropped: "abc\r\n" is inserted as "abc", but "a\tb\n" still
// holds a tab and goes out whole as Paste_Block, for the view to spread over several cells. A
// read-only edit takes nothing.
void TCell_Edit::Paste_Clipboard() {
  if (isReadOnly()) return;
  QString text = QGuiApplication::clipboard()->text();
  // One cell copied from a spreadsheet ends with a line break.
  QString line = text;
  if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
  if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  if (line.contains(QLatin1Char('\t')) || line.contains(QLatin1Char('\n')) ||
      line.contains(QLatin1Char('\r'))) {
    emit Paste_Block(text);
    return;
  }
  // Any control characters still left in a single-line text are dropped, so the validator does not
  // refuse the whole insert.
  line.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
  insert(line);
}

void TCell_Edit::keyPressEvent(QKeyEvent* event) {
  // The paste key is taken here, before QLineEdit pastes by itself, so a block paste is detected
  // in the same way as one from the menu.
  if (event == QKeySequence::Paste) {
    Paste_Clipboard();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCell_Edit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The standard menu's own paste connection is removed first, so the menu entry pastes only
  // through Paste_Clipboard. WA_DeleteOnClose frees the menu once it closes.
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    paste->disconnect();
    connect(paste, &QAction::triggered, this, &TCell_Edit::Paste_Clipboard);
  }
  menu->popup(event->globalPos());
}

// ---------------------------------------------------------------- delegate

TGrid_Delegate::TGrid_Delegate(TGrid_Model& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* TGrid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  // The column is looked up in grid numbering, because the index's column is one less.
  const TTable_Column& column = model_.Grid().Column(TGrid_Model::Grid_Col(index));
  if (column.kind == TColumn_Kind::Drop_Down) {
    auto* combo = new QComboBox(parent);
    // Only a free-text column gets an editable combo box, and only its line edit takes max_length.
    combo->setEditable(column.free_text);
    for (const std::string& item : column.items)
      combo->addItem(QString::fromStdString(item));
    if (column.free_text && column.max_length > 0)
      combo->lineEdit()->setMaxLength(column.max_length);
    combo->view()->installEventFilter(new TList_Escape(combo, [this, combo] {
      // createEditor is const, but emitting a signal needs a non-const object, hence the casts
      // here and below.
      emit const_cast<TGrid_Delegate*>(this)->closeEditor(combo,
                                                          QAbstractItemDelegate::RevertModelCache);
    }));
    // A choice is taken over at once, as the grid's drop-down does.
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
      auto* self = const_cast<TGrid_Delegate*>(this);
      emit self->commitData(combo);
      emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    return combo;
  }
  (void)option;
  auto* edit = new TCell_Edit(parent);
  if (column.max_length > 0) edit->setMaxLength(column.max_length);
  // The editor is closed with RevertModelCache first, so its unfinished text is dropped before the
  // block goes to the grid.
  connect(edit, &TCell_Edit::Paste_Block, this, [this, edit](const QString& text) {
    auto* self = const_cast<TGrid_Delegate*>(this);
    emit self->closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
    emit self->Paste_Block(text);
  });
  return edit;
}

void TGrid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const QString text = index.data(Qt::EditRole).toString();
    // findText gives -1 for a text that is not listed, which leaves the combo box with no choice.
    // An editable combo box still shows the text.
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable()) combo->setEditText(text);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // As drawn: control characters of a file show as their symbols.
    line->setText(index.data(Qt::DisplayRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TGrid_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A non-editable combo box with no choice (index -1) writes nothing, so an unlisted cell value
    // is not overwritten.
    if (combo->isEditable() || combo->currentIndex() >= 0)
      model->setData(index, combo->currentText(), Qt::EditRole);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // Left as shown: the cell keeps its text, control characters included.
    if (line->text() == index.data(Qt::DisplayRole).toString()) return;
    model->setData(index, line->text(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

// Cells without a check state are painted as usual. For a check cell, the background, selection
// and focus are drawn with the built-in indicator and the text removed, and then the box alone is
// drawn in the middle of the cell.
void TGrid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  const QVariant state = index.data(Qt::CheckStateRole);
  if (!state.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // Background, focus and selection as usual, then the check box centred.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  opt.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  QStyleOptionViewItem check = option;
  check.rect = Check_Rect(option);
  // The focus state is taken off the box so that focus shows only on the cell. A cell that cannot
  // be toggled gets a disabled box.
  check.state = option.state & ~QStyle::State_HasFocus;
  check.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  if (!(index.flags() & Qt::ItemIsUserCheckable)) check.state &= ~QStyle::State_Enabled;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

// The style's indicator size, centred in the cell. For a 13x13 indicator in a cell at (0,0) sized
// 100x20, the centre is (49,9), giving a box at (43,3). paint and editorEvent both use it, so the
// clickable area matches what is drawn.
QRect TGrid_Delegate::Check_Rect(const QStyleOptionViewItem& option) {
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
  const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
  QRect r(0, 0, w, h);
  r.moveCenter(option.rect.center());
  return r;
}

// Clicks and keys on a check cell that cannot be toggled are not handled here.
bool TGrid_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QVariant state = index.data(Qt::CheckStateRole);
  if (!state.isValid()) return QStyledItemDelegate::editorEvent(event, model, option, index);
  if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
  bool toggle = false;
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* me = static_cast<QMouseEvent*>(event);
    // Only a click on the box itself: a click beside it selects the cell.
    toggle =
        me->button() == Qt::LeftButton && Check_Rect(option).contains(me->position().toPoint());
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    // Taking the double click also keeps the view's DoubleClicked trigger from opening an editor
    // on the check cell.
    return true; // a double click is two toggles already
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    toggle = key == Qt::Key_Space || key == Qt::Key_Select;
  }
  if (!toggle) return false;
  // Writes the opposite state through setData, which stores it as "Y"/"N" or in cell.checked.
  const int next = state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  return model->setData(index, next, Qt::CheckStateRole);
}

// Qt installs the delegate as an event filter on each editor it creates, so these keys reach it
// before the editor sees them.
bool TGrid_Delegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // A closed drop-down opens on the arrow keys instead of changing (and
    // committing) its choice: the list is browsed, Enter takes the item.
    auto* combo = qobject_cast<QComboBox*>(object);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (combo && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      combo->showPopup();
      return true;
    }
  }
  // With the jump option on, Enter commits and closes the editor and then emits Enter_Pressed, so
  // the view's on_key moves on. With the option off, the base filter handles Enter.
  if (event->type() == QEvent::KeyPress && App_State.Enable_Jump_Field_Tables &&
      Is_Enter(static_cast<QKeyEvent*>(event))) {
    if (auto* editor = qobject_cast<QWidget*>(object)) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit Enter_Pressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// -------------------------------------------------------------------- view

namespace {

// The row-number column has the grid's fixed width. The view asks its header
// for a size hint at every layout pass, and Qt's own hint measures the texts
// of hundreds of row numbers each time: the width is known, so say it.
class TRow_Header : public QHeaderView {
public:
  explicit TRow_Header(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
  }
  // minimumWidth is the width fixed through Apply_Columns, and each row is one default section
  // high.
  QSize sizeHint() const override { return QSize(minimumWidth(), defaultSectionSize()); }
};

} // namespace

TGrid_View::TGrid_View(TGrid& grid, TGrid_Model& model, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(&model),
      delegate_(new TGrid_Delegate(*model_, this)) {
  // The row header is replaced before setModel, so the model is attached to it from the start.
  setVerticalHeader(new TRow_Header(this));
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // AnyKeyPressed starts editing on typing. The view's keyPressEvent handles drop-down letters
  // first.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setShowGrid(true);
  setWordWrap(false);
  QHeaderView* vh = verticalHeader();
  vh->setSectionResizeMode(QHeaderView::Fixed);
  vh->setDefaultSectionSize(20);
  vh->setDefaultAlignment(Qt::AlignCenter);
  QHeaderView* hh = horizontalHeader();
  hh->setSectionResizeMode(QHeaderView::Interactive);
  hh->setHighlightSections(false);
  // Auto-size only through the header double click, and only when the option is on.
  QObject::disconnect(hh, SIGNAL(sectionHandleDoubleClicked(int)), this, nullptr);
  Apply_Columns();

  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // The callbacks receive the row first and the column second, both in grid numbering.
    if (on_click) on_click(TGrid_Model::Grid_Row(i), TGrid_Model::Grid_Col(i));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (on_double_click) on_double_click(TGrid_Model::Grid_Row(i), TGrid_Model::Grid_Col(i));
  });
  // A click on a row number selects the row and brings the keyboard to the
  // grid; with Shift the rows from the last one selected so far.
  connect(vh, &QHeaderView::sectionClicked, this, [this](int section) {
    setFocus(Qt::MouseFocusReason);
    if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && Extend_Rows(section + 1))
      return;
    // Column 0 in on_click stands for the row-number column.
    if (on_click) on_click(section + 1, 0);
  });
  // A click on a column header selects the column without moving the current
  // row (the view's own handler would move it to the top row).
  QObject::disconnect(hh, SIGNAL(sectionPressed(int)), this, nullptr);
  QObject::disconnect(hh, SIGNAL(sectionEntered(int)), this, nullptr);
  connect(hh, &QHeaderView::sectionPressed, this, &TGrid_View::Header_Pressed);
  connect(hh, &QHeaderView::sectionEntered, this, &TGrid_View::Header_Entered);
  connect(hh, &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    if (on_double_click) on_double_click(0, section + 1);
  });
  connect(hh, &QHeaderView::sectionHandleDoubleClicked, this, [this](int section) {
    if (on_double_click) on_double_click(0, section + 1);
  });
  connect(delegate_, &TGrid_Delegate::Enter_Pressed, this, &TGrid_View::Enter_In_Editor);
  // The focus goes back to the grid before the block is handed to on_paste_text.
  connect(delegate_, &TGrid_Delegate::Paste_Block, this, [this](const QString& text) {
    setFocus();
    if (on_paste_text) on_paste_text(text);
  });

  // The fixed cell of row 0 and column 0 shows the row-number column's header
  // text; a click on it selects nothing.
  setCornerButtonEnabled(false);
  // The view's corner button, looked up as a direct child button. If none is found, the corner is
  // left as Qt draws it. It repaints when header data changes, because it shows grid text (0, 0).
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_) {
    corner_->installEventFilter(this);
    connect(model_, &QAbstractItemModel::headerDataChanged, corner_, qOverload<>(&QWidget::update));
  }
}

// Only the corner button's paint events are handled here. Returning true stops the disabled button
// from drawing over the header section.
bool TGrid_View::eventFilter(QObject* object, QEvent* event) {
  if (object != corner_ || event->type() != QEvent::Paint)
    return QTableView::eventFilter(object, event);
  QPainter painter(corner_);
  QStyleOptionHeader opt;
  // Drawn as a section of the (enabled) header row, not as the disabled button.
  opt.initFrom(horizontalHeader());
  // The Active colour group keeps the corner from looking greyed.
  opt.palette.setCurrentColorGroup(QPalette::Active);
  opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
  opt.rect = corner_->rect();
  opt.position = QStyleOptionHeader::OnlyOneSection;
  opt.orientation = Qt::Horizontal;
  opt.text = QString::fromStdString(grid_.Text(0, 0));
  opt.textAlignment = Qt::AlignCenter;
  opt.fontMetrics = horizontalHeader()->fontMetrics();
  painter.setFont(horizontalHeader()->font());
  style()->drawControl(QStyle::CE_Header, &opt, &painter, corner_);
  return true;
}

void TGrid_View::Apply_Columns() {
  // setFixedWidth also sets minimumWidth, which TRow_Header::sizeHint reports. Grid column c is
  // view column c - 1, and this must run again after widths or hidden flags change in the grid.
  verticalHeader()->setFixedWidth(grid_.Column(0).width);
  for (int c = 1; c < grid_.Col_Count(); ++c) {
    setColumnWidth(c - 1, grid_.Column(c).width);
    setColumnHidden(c - 1, grid_.Column(c).hidden);
  }
}

// A header text may span several lines, and the widest line counts. For "Index\nHex" that is the
// width of "Index".
int TGrid_View::Header_Width(int col) const {
  const QFontMetricsF fm(horizontalHeader()->font(), horizontalHeader());
  int width = 0;
  for (const QString& line : QString::fromStdString(grid_.Text(col, 0)).split(QLatin1Char('\n')))
    width = std::max(width, static_cast<int>(std::ceil(fm.horizontalAdvance(line))));
  // The header's margins, and the grid line drawn inside the column.
  return width + 2 * Header_Text_Margin() + (showGrid() ? 1 : 0);
}

// Only widens columns that are too narrow for their header. It never narrows a column and skips
// hidden ones.
void TGrid_View::Fit_Headers() {
  for (int c = 1; c < grid_.Col_Count(); ++c)
    if (!isColumnHidden(c - 1) && columnWidth(c - 1) < Header_Width(c))
      setColumnWidth(c - 1, Header_Width(c));
}

void TGrid_View::Header_Pressed(int section) {
  // The pressed section is the anchor for a drag across headers in Header_Entered.
  header_anchor_ = section;
  Select_Columns(section, section);
}

void TGrid_View::Header_Entered(int section) {
  // Extends the selection only while the left button is still held after a press on a header.
  if (header_anchor_ >= 0 && (QGuiApplication::mouseButtons() & Qt::LeftButton))
    Select_Columns(header_anchor_, section);
}

void TGrid_View::Select_Columns(int from, int to) {
  if (from < 0 || to < 0 || model_->rowCount() == 0) return;
  // The current row stays where it is, clamped to the data rows: current_row 0 becomes grid row 1,
  // which is model row 0. NoUpdate moves only the current index, and the column range is then
  // selected in full. Ctrl adds to the existing selection.
  const int row = std::clamp(grid_.current_row, 1, grid_.Last_Row()) - 1;
  selectionModel()->setCurrentIndex(model_->index(row, to), QItemSelectionModel::NoUpdate);
  const QItemSelection columns(model_->index(0, std::min(from, to)),
                               model_->index(model_->rowCount() - 1, std::max(from, to)));
  const bool add = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
  selectionModel()->select(columns,
                           add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
}

void TGrid_View::Set_Current(int col, int row) {
  // Columns run from 1 to Col_Count() - 1 and rows from 1 to Last_Row(). currentChanged then
  // copies the new cell into the grid.
  if (col < 1 || col >= grid_.Col_Count() || row < 1 || row > grid_.Last_Row()) return;
  setCurrentIndex(model_->Index_Of(col, row));
}

void TGrid_View::Select_Row(int row) {
  if (row < 1 || row > grid_.Last_Row()) return;
  // The current cell moves to the same column of the new row, or to column 1 when no column is
  // current. The row becomes the anchor for later Shift extension.
  const int col = grid_.current_col >= 1 ? grid_.current_col : 1;
  selectionModel()->setCurrentIndex(model_->Index_Of(col, row), QItemSelectionModel::NoUpdate);
  selectionModel()->select(model_->Index_Of(col, row),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_.current_row = row;
  row_anchor_ = row;
}

// The range runs from the anchor to the given row in either direction. With anchor 3, a
// Shift+click on row 7 selects rows 3 to 7, and Shift+Up then selects rows 3 to 6. The anchor
// itself never moves.
bool TGrid_View::Extend_Rows(int row) {
  // Only from a row selected as a whole, which is still selected.
  if (row < 1 || row > grid_.Last_Row() || row_anchor_ < 1 || row_anchor_ > grid_.Last_Row() ||
      !selectionModel()->isRowSelected(row_anchor_ - 1, QModelIndex()))
    return false;
  const int col = grid_.current_col >= 1 ? grid_.current_col : 1;
  selectionModel()->setCurrentIndex(model_->Index_Of(col, row), QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(model_->Index_Of(col, std::min(row, row_anchor_)),
                                          model_->Index_Of(col, std::max(row, row_anchor_))),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_.current_row = row;
  return true;
}

int TGrid_View::Cell_Text_Margin() const {
  // The item view draws a cell's text this far in from each side.
  return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

// The style's header margin on each side of the text.
int TGrid_View::Header_Text_Margin() const {
  return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
}

namespace {

// Whole pixels that hold the text without eliding it.
int Text_Width(const QFontMetricsF& fm, const std::string& text) {
  // Rounded up, so a width of 41.3 takes 42 pixels.
  return static_cast<int>(std::ceil(fm.horizontalAdvance(QString::fromStdString(text))));
}

} // namespace

// Measures the header in the header font plus its margins, each check cell's indicator plus cell
// margins, and each non-empty text in the font it is drawn with plus cell margins. A check-box
// column's Y/N text is not drawn, so it is not measured.
void TGrid_View::Fit_Column(int col) {
  if (col < 1 || col >= grid_.Col_Count()) return;
  // The widest shown text, header included, plus only the room the cell and
  // the header section need to draw it whole.
  int width = Text_Width(QFontMetricsF(horizontalHeader()->font(), horizontalHeader()),
                         grid_.Text(col, 0)) +
              2 * Header_Text_Margin();
  const QFontMetricsF fm(font(), viewport());
  const int margin = 2 * Cell_Text_Margin();
  const bool texts_shown = grid_.Column(col).kind != TColumn_Kind::Check_Box;
  for (int r = 1; r <= grid_.Last_Row(); ++r) {
    if (model_->Is_Check_Cell(col, r))
      width =
          std::max(width, style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + margin);
    if (!texts_shown || grid_.Text(col, r).empty()) continue;
    // In the font the cell is drawn with: the current cell may have its own.
    const QVariant own = model_->data(model_->Index_Of(col, r), Qt::FontRole);
    width = std::max(width,
                     Text_Width(own.isValid() ? QFontMetricsF(own.value<QFont>(), viewport()) : fm,
                                grid_.Text(col, r)) +
                         margin);
  }
  // The grid line is drawn inside the column, at its right edge.
  setColumnWidth(col - 1, width + (showGrid() ? 1 : 0));
}

bool TGrid_View::Current_Is_Drop_Down() const {
  const QModelIndex i = currentIndex();
  if (!i.isValid()) return false;
  const int col = TGrid_Model::Grid_Col(i), row = TGrid_Model::Grid_Row(i);
  // Read-only drop-down cells count as ordinary cells here, so the drop-down keys do nothing on
  // them.
  return grid_.Column(col).kind == TColumn_Kind::Drop_Down && grid_.Editable(col, row);
}

bool TGrid_View::event(QEvent* event) {
  // Alt+Down in a drop-down cell opens its list, before any shortcut of the window.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the ShortcutOverride makes Qt deliver Alt+Down as a key press, which keyPressEvent
    // turns into Open_Drop_Down.
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier &&
        Current_Is_Drop_Down()) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

void TGrid_View::Commit_Editor() {
  // Writes an open editor's value into the grid and closes the editor. Nothing happens when no
  // editor is open.
  if (state() != EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Grid column numbers of the columns not hidden, in ascending order.
std::vector<int> TGrid_View::Visible_Columns() const {
  std::vector<int> cols;
  for (int c = 1; c < grid_.Col_Count(); ++c)
    if (!isColumnHidden(c - 1)) cols.push_back(c);
  return cols;
}

// Any selection counts as its bounding rectangle, or as the current cell when nothing is selected.
// Cells (2,3) and (5,4) with column 4 hidden give rows 3 to 4 and columns {2, 3, 5}. Returns false
// when no visible column lies in the rectangle.
bool TGrid_View::Selected_Range(int& first_row, int& last_row, std::vector<int>& columns) const {
  QModelIndexList indexes = selectionModel()->selectedIndexes();
  if (indexes.isEmpty() && currentIndex().isValid()) indexes.push_back(currentIndex());
  if (indexes.isEmpty()) return false;
  int first_col = grid_.Col_Count(), last_col = 0;
  first_row = grid_.Row_Count();
  last_row = 0;
  for (const QModelIndex& i : indexes) {
    first_row = std::min(first_row, TGrid_Model::Grid_Row(i));
    last_row = std::max(last_row, TGrid_Model::Grid_Row(i));
    first_col = std::min(first_col, TGrid_Model::Grid_Col(i));
    last_col = std::max(last_col, TGrid_Model::Grid_Col(i));
  }
  columns.clear();
  for (const int c : Visible_Columns())
    if (c >= first_col && c <= last_col) columns.push_back(c);
  return !columns.empty();
}

void TGrid_View::Select_Range(int first_row, int last_row, int first_col, int last_col) {
  // Out-of-range bounds select nothing, and the current index is left where it is.
  if (first_row < 1 || last_row > grid_.Last_Row() || first_col < 1 ||
      last_col >= grid_.Col_Count())
    return;
  selectionModel()->select(
      QItemSelection(model_->Index_Of(first_col, first_row), model_->Index_Of(last_col, last_row)),
      QItemSelectionModel::ClearAndSelect);
}

void TGrid_View::Open_Drop_Down() {
  if (!Current_Is_Drop_Down()) return;
  // edit() creates the combo box through createEditor, and indexWidget then returns it. It gets
  // the focus before its list opens.
  if (state() != EditingState) edit(currentIndex());
  if (auto* combo = qobject_cast<QComboBox*>(indexWidget(currentIndex()))) {
    combo->setFocus();
    combo->showPopup();
  }
}

// Cycles through the items starting with the letter, ignoring case. If the shown text is such an
// item, the search starts after it; otherwise it starts from the first item. With items {Auto,
// Off, On}, "o" turns Off into On and On back into Off. An empty list does nothing.
void TGrid_View::Pick_Item(const QString& letter) {
  const QModelIndex i = currentIndex();
  const TTable_Column& column = grid_.Column(TGrid_Model::Grid_Col(i));
  const QString shown = i.data(Qt::EditRole).toString();
  const int count = static_cast<int>(column.items.size());
  int start = 0;
  for (int k = 0; k < count; ++k)
    if (QString::fromStdString(column.items[static_cast<size_t>(k)]) == shown) {
      if (shown.startsWith(letter, Qt::CaseInsensitive)) start = k + 1;
      break;
    }
  for (int n = 0; n < count; ++n) {
    const QString item =
        QString::fromStdString(column.items[static_cast<size_t>((start + n) % count)]);
    if (item.startsWith(letter, Qt::CaseInsensitive)) {
      model_->setData(i, item, Qt::EditRole);
      return;
    }
  }
}

bool TGrid_View::Leave_By_Tab(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab, backtab = event->key() == Qt::Key_Backtab;
  if (!tab && !backtab) return false;
  const std::vector<int> cols = Visible_Columns();
  // Ctrl+Tab always leaves. Tab leaves only from the last visible column of the last row, and
  // Backtab only from the first visible column of row 1. Any other Tab moves within the grid.
  bool leave = (event->modifiers() & Qt::ControlModifier) != 0;
  if (!leave && !cols.empty()) {
    const int col = grid_.current_col, row = grid_.current_row;
    leave =
        tab ? (col == cols.back() && row == grid_.Last_Row()) : (col == cols.front() && row == 1);
  }
  if (!leave) return false;
  // Past the grid to the next (previous) control, as any other control does.
  QWidget::focusNextPrevChild(tab && !(event->modifiers() & Qt::ShiftModifier));
  event->accept();
  return true;
}

void TGrid_View::keyPressEvent(QKeyEvent* event) {
  // The keypad modifier is removed, so keypad keys match their main-keyboard twins. The modifiers
  // are then compared exactly, so Ctrl+Shift+C is not Copy.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int pressed = event->key();
  if (on_command) {
    const bool ctrl = mods == Qt::ControlModifier, shift = mods == Qt::ShiftModifier;
    std::optional<TGrid_Command> command;
    if (ctrl && pressed == Qt::Key_C)
      command = TGrid_Command::Copy;
    else if ((ctrl && pressed == Qt::Key_X) || (shift && pressed == Qt::Key_Delete))
      command = TGrid_Command::Cut;
    else if ((ctrl && pressed == Qt::Key_V) || (shift && pressed == Qt::Key_Insert))
      command = TGrid_Command::Paste;
    else if (mods == Qt::NoModifier && pressed == Qt::Key_Delete)
      command = TGrid_Command::Clear;
    if (command) {
      on_command(*command);
      event->accept();
      return;
    }
  }
  // Extend_Rows refuses when no anchor row is still selected as a whole. Shift+Up and Shift+Down
  // then fall through to the view's own range extension.
  if (mods == Qt::ShiftModifier && (pressed == Qt::Key_Up || pressed == Qt::Key_Down) &&
      Extend_Rows(
          std::clamp(grid_.current_row + (pressed == Qt::Key_Up ? -1 : 1), 1, grid_.Last_Row()))) {
    scrollTo(currentIndex());
    event->accept();
    return;
  }
  if (Leave_By_Tab(event)) return;
  if (Current_Is_Drop_Down()) {
    if ((pressed == Qt::Key_F2 && mods == Qt::NoModifier) ||
        (pressed == Qt::Key_Down && mods == Qt::AltModifier)) {
      Open_Drop_Down();
      event->accept();
      return;
    }
    const QString text = event->text();
    // Only a single letter or digit, with no modifier or Shift alone, picks an item. This happens
    // before AnyKeyPressed would open the editor.
    if (mods <= Qt::ShiftModifier && text.size() == 1 && text[0].isLetterOrNumber()) {
      Pick_Item(text);
      event->accept();
      return;
    }
  }
  if (on_key) {
    // The handler gets the key by reference and sets it to 0 to mark it as handled. The view then
    // follows any move of grid.current_col or current_row. Otherwise the view's own key handling
    // runs.
    int key = Is_Enter(event) ? Key_Enter : event->key();
    const int before_col = grid_.current_col, before_row = grid_.current_row;
    on_key(key);
    if (key == 0) {
      if (grid_.current_col != before_col || grid_.current_row != before_row)
        Set_Current(grid_.current_col, grid_.current_row);
      event->accept();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

// Runs after the delegate has committed and closed the editor. The view then follows the grid's
// current cell whether or not on_key set the key to 0.
void TGrid_View::Enter_In_Editor() {
  if (!on_key) return;
  int key = Key_Enter;
  on_key(key);
  Set_Current(grid_.current_col, grid_.current_row);
}

void TGrid_View::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // An invalid current index, such as after the model is cleared, leaves the grid's last current
  // cell as it was.
  if (current.isValid()) {
    grid_.current_col = TGrid_Model::Grid_Col(current);
    grid_.current_row = TGrid_Model::Grid_Row(current);
  }
}

void TGrid_View::contextMenuEvent(QContextMenuEvent* event) {
  if (!on_context_menu) {
    QTableView::contextMenuEvent(event);
    return;
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Grid_Menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu is filled by on_context_menu. An empty menu is deleted and the event ignored, so the
  // parent widget may handle it.
  on_context_menu(*menu);
  if (menu->isEmpty()) {
    delete menu;
    event->ignore();
    return;
  }
  // The Menu key opens it at the current cell, a click where it was made.
  QPoint at = event->globalPos();
  const bool by_key = event->reason() == QContextMenuEvent::Keyboard;
  if (by_key && currentIndex().isValid())
    at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
  menu->popup(at);
  // Opened by the keyboard, the first entry is marked so that Enter takes it.
  if (by_key) menu->setActiveAction(menu->actions().constFirst());
  event->accept();
}

} // namespace zentar
