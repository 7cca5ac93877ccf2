/*
 * Hosts one or more grids in a dialog, each either on its own tab of a QTabWidget or placed
 * straight in the client area, and ties them to one table file. Declare_Editor builds the button
 * row and keys, Add_Grid registers each grid with its model, and a grid's view is built only on
 * the first View() call, from FormShow or from showEvent. FormShow loads the file, keeps a copy of
 * every grid's cells in shown_ and resets each grid's undo history. Edits from buttons, keys and
 * paste end in Refresh, which records an undo step. OK commits open editors, checks the tables,
 * asks for confirmations and saves, in that order.
 */
#include "common/ui/table_editor.h"

#include "app/app_state.h"
#include "common/grid_rows.h"
#include "common/path_text.h"
#include "lang/language.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zentar {

namespace {

// Button n of the row sits at x = 16 + 118 * n, so the third button (n = 2) starts at 252 and its
// width of 110 leaves an 8-pixel gap before the next one.
constexpr int Button_Left = 16;
constexpr int Button_Top = 6;
constexpr int Button_Pitch = 118;
constexpr int Button_Width = 110;
constexpr int Button_Height = 28;

} // namespace

QFont Grid_Font(bool bold) { return Tahoma_Pixel_Font(11, bold); }

// Any count other than exactly 1, zero included, takes the plural text.
QString Count_Text(int count, int many, int one) { return QTxt(count == 1 ? one : many); }

// Replaces "%d" and "%s" placeholders in the order they occur with the arguments in the order
// given, whatever their kind, so "%d" accepts any string. Surplus arguments are dropped and
// surplus placeholders stay as they are. For example, "Row %d in %s" with {"3", "a.txt"} becomes
// "Row 3 in a.txt".
QString Fill_Text(QString text, std::initializer_list<QString> args) {
  qsizetype from = 0;
  for (const QString& arg : args) {
    const qsizetype d = text.indexOf(QStringLiteral("%d"), from);
    const qsizetype s = text.indexOf(QStringLiteral("%s"), from);
    // Takes the earlier of the two placeholders; when one of them is missing (-1), the other is
    // taken.
    const qsizetype at = d < 0 ? s : (s < 0 ? d : std::min(d, s));
    if (at < 0) break;
    text.replace(at, 2, arg);
    // The search resumes after the inserted text, so a "%d" inside an argument is never replaced
    // in turn.
    from = at + arg.size();
  }
  return text;
}

TTable_Editor::TTable_Editor(TDialog_Service& dialogs, QWidget* parent)
    : TZentar_Dialog(dialogs, parent) {
  setFont(Tahoma_Pixel_Font(11));
}

// Deleting the page control also deletes the pages and the views that are their children, so only
// views without a page are deleted here. Models are deleted explicitly while the grids, which are
// owned by grids_, still exist.
TTable_Editor::~TTable_Editor() {
  // The views and models read their grids until they are gone: remove them
  // before the grids.
  delete PageControl1;
  for (const auto& g : grids_) {
    if (!g->page) delete g->view_;
    delete g->model;
  }
}

// The view is built on demand through build_view_, which Add_Grid sets to Build_View.
TGrid_View* TEditor_Grid::View() {
  if (!view_) build_view_(*this);
  return view_;
}

// The order of the Add_Button calls gives each button its index in buttons_: OK 0, Cancel 1,
// DelRow 2, InsRow 3, CopyRow 4, PasteRow 5. These indexes pick the texts in button_captions and
// button_hints.
void TTable_Editor::Declare_Editor(const TEditor_Texts& texts, int client_width,
                                   int client_height) {
  texts_ = texts;
  Make_Title_Panel();
  Make_Button_Panel();
  Btn_OK = Add_Button("Btn_OK", QString(), QStyle::SP_DialogApplyButton);
  Btn_Cancel = Add_Button("Btn_Cancel", QString(), QStyle::SP_DialogCancelButton);
  Btn_DelRow = Add_Button("Btn_DelRow", QString(), QStyle::SP_TrashIcon);
  Btn_InsRow = Add_Button("Btn_InsRow", QString(), QStyle::SP_FileDialogNewFolder);
  Btn_CopyRow = Add_Button("Btn_CopyRow", QString(), QStyle::SP_FileDialogDetailedView);
  Btn_PasteRow = Add_Button("Btn_PasteRow", QString(), QStyle::SP_DialogSaveButton);
  connect(Btn_OK, &QPushButton::clicked, this, &TTable_Editor::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_DelRow, &QPushButton::clicked, this, &TTable_Editor::Btn_DelRowClick);
  connect(Btn_InsRow, &QPushButton::clicked, this, &TTable_Editor::Btn_InsRowClick);
  connect(Btn_CopyRow, &QPushButton::clicked, this, &TTable_Editor::Btn_CopyRowClick);
  connect(Btn_PasteRow, &QPushButton::clicked, this, &TTable_Editor::Btn_PasteRowClick);
  // Because OK is not the default button, a plain Enter stays with the grid, which can use it to
  // move between fields. OK is pressed by Ctrl+Enter instead.
  Btn_OK->setDefault(false);
  Btn_OK->setAutoDefault(false);
  // Keys of the buttons, the same in every language. Escape is the window's
  // own Cancel (an open cell editor takes it first).
  Add_Shortcut(Btn_OK,
               {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  Add_Shortcut(Btn_Cancel, {QKeySequence(Qt::Key_Escape)});
  Add_Shortcut(Btn_DelRow, {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
  Add_Shortcut(Btn_InsRow, {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  Add_Shortcut(Btn_CopyRow, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  Add_Shortcut(Btn_PasteRow, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)});
  // Undo and redo keys are not tied to a button, so they are kept out of shortcuts_ and never
  // appear in a tooltip.
  const auto window_key = [this](QKeySequence key, void (TTable_Editor::*action)()) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  window_key(QKeySequence(Qt::CTRL | Qt::Key_Z), &TTable_Editor::Undo);
  window_key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TTable_Editor::Redo);
  window_key(QKeySequence(Qt::CTRL | Qt::Key_Y), &TTable_Editor::Redo);
  Set_Growing_Client_Size(client_width, client_height);
}

// Every key is recorded for the tooltip, but Escape gets no QShortcut because the dialog already
// handles it through reject. A key does nothing while its button is disabled or hidden.
void TTable_Editor::Add_Shortcut(TLb_Button* button, const QList<QKeySequence>& keys) {
  shortcuts_.push_back({button, keys});
  for (const QKeySequence& key : keys) {
    if (key == QKeySequence(Qt::Key_Escape)) continue; // the dialog's own
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [this, button] {
      if (!button->isEnabled() || !button->isVisible()) return;
      // What is being typed in a cell counts, as it would after a click.
      for (const auto& g : grids_)
        if (g->Has_View()) g->view_->Commit_Editor();
      button->click();
    });
  }
}

// A tooltip is the hint followed by the key names in parentheses, or only the key names when there
// is no hint. A button past the sixth that has no keys keeps whatever tooltip it already had.
void TTable_Editor::Update_Hints() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    TLb_Button* b = buttons_[i];
    // Only the first six buttons have text slots, and an id of 0 means no hint.
    QString hint = i < 6 && texts_.button_hints[i] != 0 ? QTxt(texts_.button_hints[i]) : QString();
    const auto keys = std::find_if(shortcuts_.begin(), shortcuts_.end(),
                                   [b](const auto& s) { return s.first == b; });
    if (keys == shortcuts_.end()) {
      if (i < 6) b->setToolTip(hint);
      continue;
    }
    QStringList names;
    for (const QKeySequence& key : keys->second)
      names.push_back(key.toString(QKeySequence::NativeText));
    const QString shown = names.join(QStringLiteral(", "));
    b->setToolTip(hint.isEmpty() ? shown : hint + QStringLiteral(" (") + shown + QLatin1Char(')'));
  }
}

// The x position comes from the number of buttons added before this one. The new button is also
// appended to the focus order, which is rebuilt on each call.
TLb_Button* TTable_Editor::Add_Button(const char* name, const QString& caption, int glyph) {
  auto* b = new TLb_Button(P_Button, caption);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->Set_Glyph(glyph);
  b->setGeometry(Button_Left + Button_Pitch * static_cast<int>(buttons_.size()), Button_Top,
                 Button_Width, Button_Height);
  buttons_.push_back(b);
  focus_buttons_.push_back(b);
  Order_Focus();
  return b;
}

// Changes the Tab order of the buttons only; their positions in the row stay as they are.
void TTable_Editor::Set_Button_Focus_Order(std::vector<TLb_Button*> order) {
  focus_buttons_ = std::move(order);
  Order_Focus();
}

// A grid whose view is not built yet is left out of the chain, which is why Build_View runs this
// again.
void TTable_Editor::Order_Focus() {
  // The page control, the grids, then the buttons in their row.
  std::vector<QWidget*> chain;
  if (PageControl1) chain.push_back(PageControl1);
  for (const auto& g : grids_)
    if (g->Has_View()) chain.push_back(g->view_);
  chain.insert(chain.end(), focus_buttons_.begin(), focus_buttons_.end());
  for (size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Each grid lives in its own unique_ptr, so the TEditor_Grid address captured by the lambdas stays
// valid while grids_ grows. No view is created here.
TEditor_Grid* TTable_Editor::Add_Grid(TGrid grid, const char* name, const char* page_name) {
  grids_.push_back(std::make_unique<TEditor_Grid>(std::move(grid)));
  TEditor_Grid* g = grids_.back().get();
  g->model = new TGrid_Model(g->grid, this);
  g->name_ = QString::fromLatin1(name);
  g->build_view_ = [this](TEditor_Grid& eg) { Build_View(eg); };
  if (page_name) {
    if (!PageControl1) {
      // The tab widget is created for the first grid that asks for a page. Its tab texts stay
      // empty until Set_Lang runs.
      PageControl1 = new QTabWidget(this);
      PageControl1->setObjectName(QStringLiteral("PageControl1"));
    }
    g->page = new QWidget;
    g->page->setObjectName(QString::fromLatin1(page_name));
    auto* layout = new QVBoxLayout(g->page);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1->addTab(g->page, QString());
    PageControl1->setCurrentIndex(0);
  }
  // Every cell edit made through the model passes the Cell_Changed hook and then Refresh, so each
  // one becomes an undo step.
  connect(g->model, &TGrid_Model::Cell_Changed, this, [this, g](int col, int row) {
    Cell_Changed(*g, col, row);
    Refresh(*g);
  });
  return g;
}

// The view_setup callbacks run before Fit_Headers, so any widths they set act as lower bounds that
// are only widened to fit the headers.
void TTable_Editor::Build_View(TEditor_Grid& eg) {
  TEditor_Grid* g = &eg;
  // The cast gives both branches of the conditional the same type.
  QWidget* parent = g->page ? g->page : static_cast<QWidget*>(this);
  g->view_ = new TGrid_View(g->grid, *g->model, parent);
  g->view_->setObjectName(g->name_);
  g->view_->setFont(Grid_Font());
  for (const auto& setup : g->view_setup)
    setup(*g->view_);
  g->view_->Fit_Headers();
  if (g->page)
    g->page->layout()->addWidget(g->view_);
  else
    g->view_->setGeometry(client_area_);
  g->view_->on_click = [this, g](int row, int col) { ClickCell(*g, row, col); };
  g->view_->on_double_click = [this, g](int row, int col) { DblClickCell(*g, row, col); };
  g->view_->on_key = [this, g](int& key) { KeyPress(*g, key); };
  g->view_->on_paste_text = [this, g](const QString& text) { Paste_Text(*g, text); };
  g->view_->on_command = [this, g](TGrid_Command command) { Command(*g, command); };
  // The grid's current cell, kept while there was no view.
  g->view_->Set_Current(std::max(g->grid.current_col, 1), std::max(g->grid.current_row, 1));
  // A child added to a widget that is already visible is not shown by itself.
  if (parent->isVisible()) g->view_->show();
  Order_Focus();
}

void TTable_Editor::Build_Views() {
  for (const auto& g : grids_)
    g->View();
}

void TTable_Editor::showEvent(QShowEvent* event) {
  Build_Views(); // a window shown without FormShow
  TZentar_Dialog::showEvent(event);
}

// Only the addresses are kept, so the file and the path must outlive the editor.
void TTable_Editor::Set_Table_File(const TTable_File& file, const std::string& path) {
  table_file_ = &file;
  table_path_ = &path;
}

// The area is kept for views built later. Without a page control, only the first grid is placed
// here.
void TTable_Editor::Layout_Client(const QRect& area) {
  client_area_ = area;
  if (PageControl1)
    PageControl1->setGeometry(area);
  else if (!grids_.empty() && grids_.front()->Has_View())
    grids_.front()->view_->setGeometry(area);
}

// A header or hint id of 0 leaves the current text in place. Data column c takes hint_texts[c -
// 1], and columns past that list get an empty hint.
void TTable_Editor::Set_Lang() {
  setWindowTitle(QTxt(texts_.caption));
  if (L_SW_Desc) {
    L_SW_Desc->setText(QTxt(texts_.desc));
    Fit_To_Text(L_SW_Desc);
  }
  for (size_t i = 0; i < 6 && i < buttons_.size(); ++i)
    if (texts_.button_captions[i] != 0) buttons_[i]->setText(QTxt(texts_.button_captions[i]));
  Update_Hints();
  for (const auto& g : grids_) {
    TGrid& grid = g->grid;
    for (int c = 0; c < grid.Col_Count() && c < static_cast<int>(g->header_texts.size()); ++c)
      if (g->header_texts[static_cast<size_t>(c)] != 0)
        grid.Column(c).header = Txt(g->header_texts[static_cast<size_t>(c)]);
    grid.Apply_Headers();
    g->hints.clear();
    for (int c = 1; c < grid.Col_Count(); ++c) {
      const size_t k = static_cast<size_t>(c - 1);
      g->hints.push_back(k < g->hint_texts.size() && g->hint_texts[k] != 0 ? QTxt(g->hint_texts[k])
                                                                           : QString());
    }
    g->model->Set_Hints(g->hints);
    // Translated headers may be wider than before, so the columns are fitted to them again.
    if (g->Has_View()) g->view_->Fit_Headers();
    if (PageControl1 && g->page && g->page_text != 0)
      PageControl1->setTabText(PageControl1->indexOf(g->page), QTxt(g->page_text));
  }
}

// With no file set, nothing is loaded and no error is added. Grids are passed in the order of
// Add_Grid, which must match the order of the file's sections.
void TTable_Editor::Load_Tables(std::vector<std::string>& errors) {
  if (!table_file_ || !table_path_) return;
  std::vector<TGrid*> grids;
  for (const auto& g : grids_)
    grids.push_back(&g->grid);
  Take_Load_Result(Load_Table(*table_path_, *table_file_, grids), *table_path_, errors);
}

// The path and flags recorded here are what Confirm_Save asks about before it overwrites the file.
void TTable_Editor::Take_Load_Result(const TTable_Load_Result& r, const std::string& path,
                                     std::vector<std::string>& errors) {
  loaded_path_ = path;
  load_unreadable_ = !r.ok;
  load_rows_left_out_ = r.rows_left_out;
  // A partial load says itself which rows were not loaded; otherwise the table is empty.
  if (!r.ok) errors.push_back(r.partial ? r.error : r.error + "\n" + Txt(Txt_Load_Shown_Empty));
  // For 3 surplus rows, the plural text is filled with the shown path and then "3".
  if (r.rows_left_out > 0)
    errors.push_back(
        S(Fill_Text(Count_Text(r.rows_left_out, Txt_Load_Surplus, Txt_Load_Surplus_One),
                    {Q(Path_Text(path)), QString::number(r.rows_left_out)})));
}

std::vector<int> TTable_Editor::Rows_Not_Saved(int index) {
  // An index with no section in the file yields no unsaved rows.
  if (!table_file_ || index >= static_cast<int>(table_file_->sections.size())) return {};
  return zentar::Rows_Not_Saved(grids_[static_cast<size_t>(index)]->grid,
                                table_file_->sections[static_cast<size_t>(index)]);
}

// Up to four questions are asked in order: rows that would be left out in each grid, a file that
// could not be read, rows dropped on load, and a file changed since it was loaded. The first
// refusal stops the save.
bool TTable_Editor::Confirm_Save() {
  const QString anyway = QTxt(Txt_Save_Anyway);
  QStringList left_out;
  for (int i = 0; i < Grid_Count(); ++i) {
    const std::vector<int> rows = Rows_Not_Saved(i);
    if (rows.empty()) continue;
    TEditor_Grid& g = Grid_At(i);
    // When the file has a section for the grid, the reported end comes from Table_End; otherwise
    // the first unsaved row is used.
    int end = rows.front();
    if (table_file_ && i < static_cast<int>(table_file_->sections.size()))
      end = Table_End(g.grid, table_file_->sections[static_cast<size_t>(i)]);
    QString line = Fill_Text(QTxt(Txt_Rows_Not_Saved), {QString::number(end), Q(Row_List(rows))});
    // With pages, each line starts with the tab name so the user can tell which grid is meant.
    if (PageControl1 && g.page)
      line = PageControl1->tabText(PageControl1->indexOf(g.page)) + QStringLiteral(": ") + line;
    left_out.push_back(line);
  }
  if (!left_out.isEmpty() &&
      !dialogs_.confirm(this, left_out.join(QLatin1Char('\n')) + QLatin1Char('\n') + anyway))
    return false;
  if (load_unreadable_ &&
      !dialogs_.confirm(this, Fill_Text(QTxt(Txt_Replace_Unread), {Q(Path_Text(loaded_path_))}) +
                                  QLatin1Char('\n') + anyway))
    return false;
  if (load_rows_left_out_ > 0 &&
      !dialogs_.confirm(
          this,
          Fill_Text(Count_Text(load_rows_left_out_, Txt_Replace_Surplus, Txt_Replace_Surplus_One),
                    {Q(Path_Text(loaded_path_)), QString::number(load_rows_left_out_)}) +
              QLatin1Char('\n') + anyway))
    return false;
  if (table_path_ && File_Changed_Since(*table_path_, loaded_stamp_) &&
      !dialogs_.confirm(this, Fill_Text(QTxt(Txt_Replace_Changed), {Q(Path_Text(*table_path_))}) +
                                  QLatin1Char('\n') + anyway))
    return false;
  return true;
}

// With no file set, there is nothing to write and the save counts as a success.
bool TTable_Editor::Save_Tables(std::string& error) {
  if (!table_file_ || !table_path_) return true;
  std::vector<const TGrid*> grids;
  for (const auto& g : grids_)
    grids.push_back(&g->grid);
  return Save_Table(*table_path_, *table_file_, grids, error);
}

void TTable_Editor::FormShow() {
  std::vector<std::string> errors;
  Drop_Pending_Messages();
  loaded_path_.clear();
  load_unreadable_ = false;
  load_rows_left_out_ = 0;
  // Taken before the load: a change made while the file is read is seen too.
  if (table_path_) loaded_stamp_ = File_Stamp(*table_path_);
  Load_Tables(errors);
  // Rebuilt with one entry per grid in grids_ order, which Changed_Since_Shown checks before
  // comparing.
  shown_.clear();
  for (const auto& g : grids_) {
    shown_.push_back(g->grid.Cells());
    g->Do_Copy = false;
    // Refresh also records a history step, and the Reset below discards it.
    Refresh(*g);
    const std::vector<int> cols = g->View()->Visible_Columns();
    // With no shown columns, column 1 is used.
    g->view_->Set_Current(cols.empty() ? 1 : cols.front(), 1);
    g->view_->scrollToTop();
    g->history.Reset(g->grid); // undo goes back to the table as loaded, no further
  }
  if (PageControl1) PageControl1->setCurrentIndex(0);
  for (const std::string& e : errors)
    Error_When_Shown(Q(e));
}

void TTable_Editor::Focus_First_Input() {
  // The grid of the page shown: typing goes into its current cell.
  if (!grids_.empty()) Active_Grid().View()->setFocus(Qt::OtherFocusReason);
}

void TTable_Editor::Refresh(TEditor_Grid& g) {
  g.model->Refresh();
  g.history.Commit(g.grid);
}

// Returns the grid on the tab shown, or the first grid when there are no tabs or no tab matches.
// At least one grid must have been added.
TEditor_Grid& TTable_Editor::Active_Grid() {
  if (PageControl1 && PageControl1->currentIndex() >= 0) {
    QWidget* page = PageControl1->currentWidget();
    for (const auto& g : grids_)
      if (g->page == page) return *g;
  }
  return *grids_.front();
}

QString TTable_Editor::Error_Text(const TTable_Error& e) {
  return Q(Table_Error_Message(e, [](int n) { return Txt(n); }));
}

// Cells are stored row by row with row 0 as the header, so the loop starts at index cols. With 5
// columns, index 12 is column 2 of row 2. A different cell count, meaning rows were added or
// removed, counts as a change. Only text and check state are compared.
bool TTable_Editor::Changed_Since_Shown() const {
  if (shown_.size() != grids_.size()) return false; // not shown through FormShow
  for (size_t i = 0; i < grids_.size(); ++i) {
    const TGrid& grid = grids_[i]->grid;
    const std::vector<TCell>& now = grid.Cells();
    const std::vector<TCell>& then = shown_[i];
    if (now.size() != then.size()) return true;
    const size_t cols = static_cast<size_t>(grid.Col_Count());
    // Column 0 and read-only columns are computed from the others; a cell's
    // lock follows its row's content.
    for (size_t k = cols; k < now.size(); ++k) {
      const int col = static_cast<int>(k % cols);
      if (col == 0 || grid.Column(col).read_only) continue;
      if (now[k].text != then[k].text || now[k].has_check != then[k].has_check ||
          now[k].checked != then[k].checked)
        return true;
    }
  }
  return false;
}

// Cancel and Escape both end up here. Without the commit, text still being typed would be missed
// by the check and lost without asking.
void TTable_Editor::reject() {
  // What is being typed in a cell counts as a change.
  for (const auto& g : grids_)
    if (g->Has_View()) g->view_->Commit_Editor();
  if (Changed_Since_Shown() && !dialogs_.confirm(this, QTxt(Txt_Discard_Changes))) return;
  TZentar_Dialog::reject();
}

// On failure the error is shown and the dialog stays open.
bool TTable_Editor::Controllo_Dati() {
  const TTable_Error e = Check_Tables();
  if (!e.Failed()) return true;
  dialogs_.error(this, Error_Text(e));
  // The keyboard goes back to the table (a click on OK took it), so that the
  // correction can be typed at once.
  if (TEditor_Grid& g = Active_Grid(); g.Has_View()) g.View()->setFocus(Qt::OtherFocusReason);
  return false;
}

// Each step must pass before the next one runs. A failed save shows the error and leaves the
// dialog open with its data.
void TTable_Editor::Btn_OKClick() {
  for (const auto& g : grids_)
    if (g->Has_View()) g->view_->Commit_Editor();
  if (!Controllo_Dati()) return;
  if (!Confirm_Save()) return;
  std::string error;
  if (!Save_Tables(error)) {
    dialogs_.error(this, QTxt(Txt_File_Not_Saved) + QLatin1Char('\n') + Q(error));
    return;
  }
  // The file now holds what the window shows.
  load_unreadable_ = false;
  load_rows_left_out_ = 0;
  accept();
}

void TTable_Editor::Btn_DelRowClick() {
  TEditor_Grid& g = Active_Grid();
  const int row = g.grid.current_row;
  if (!Is_Data_Row(g.grid, row)) return;
  // For example, "Delete row %d?" with row 7 becomes "Delete row 7?". A text without "%d" simply
  // gets "7" appended.
  QString question = QTxt(texts_.delete_question);
  // The row number stands where the text holds "%d", else it follows the text.
  if (const qsizetype at = question.indexOf(QStringLiteral("%d")); at >= 0)
    question.replace(at, 2, QString::number(row));
  else
    question += QString::number(row);
  if (dialogs_.confirm(this, question)) {
    // Grids with check cells use the check variants, which also take the grid's first_column_flag.
    if (g.check_cells)
      Delete_Row_Check(row, g.grid, g.first_column_flag);
    else
      Delete_Row(row, g.grid);
  }
  Row_Changed(g, TRow_Op::Delete, row);
  Refresh(g);
}

void TTable_Editor::Btn_InsRowClick() {
  TEditor_Grid& g = Active_Grid();
  const int row = g.grid.current_row;
  if (!Is_Data_Row(g.grid, row)) return;
  if (g.check_cells)
    Insert_Row_Check(row, g.grid, g.first_column_flag);
  else
    Insert_Row(row, g.grid, g.first_column_flag);
  Row_Changed(g, TRow_Op::Insert, row);
  Refresh(g);
}

// The copied row is kept in App_State, outside this editor. Do_Copy marks the single grid in this
// editor that holds the copy, and it is passed on to the paste helpers.
void TTable_Editor::Btn_CopyRowClick() {
  TEditor_Grid& g = Active_Grid();
  const int row = g.grid.current_row;
  if (!Is_Data_Row(g.grid, row)) return;
  if (g.check_cells)
    Copy_Row_Check(g.grid, row, App_State.Copied_Row, App_State.Copied_Check_Flags);
  else
    Copy_Row(g.grid, row, App_State.Copied_Row, App_State.Copied_Check_Flags);
  for (const auto& other : grids_)
    other->Do_Copy = false;
  g.Do_Copy = true;
  Row_Changed(g, TRow_Op::Copy, row);
}

void TTable_Editor::Btn_PasteRowClick() {
  TEditor_Grid& g = Active_Grid();
  const int row = g.grid.current_row;
  // The paste helper calls this to ask before it overwrites a row that is already used.
  const auto ask = [this] { return dialogs_.confirm(this, QTxt(Txt_Row_Used)); };
  const TPaste_Result r = g.check_cells
                              ? Paste_Row_Check(g.grid, row, g.Do_Copy, App_State.Copied_Row,
                                                App_State.Copied_Check_Flags, ask)
                              : Paste_Row(g.grid, row, g.Do_Copy, App_State.Copied_Row, ask);
  // A text id of 0 means there is nothing to report. Only a result of Pasted goes on to record the
  // change.
  if (const int text = Paste_Error_Text(r); text != 0) dialogs_.error(this, QTxt(text));
  if (r != TPaste_Result::Pasted) return;
  Row_Changed(g, TRow_Op::Paste, row);
  Refresh(g);
}

void TTable_Editor::ClickCell(TEditor_Grid& g, int row, int col) {
  // A click on the number of a data row selects that whole row; the header row is ignored.
  if (col == 0 && row >= 1) g.View()->Select_Row(row);
}

void TTable_Editor::DblClickCell(TEditor_Grid& g, int row, int col) {
  Grid_Header_DblClick(g, row, col);
}

void TTable_Editor::Grid_Header_DblClick(TEditor_Grid& g, int row, int col) {
  // Auto-sizing happens only on a double-click in the header row, and only when the application
  // setting is on.
  if (App_State.Double_Click_Auto_Size && row == 0) g.View()->Fit_Column(col);
}

void TTable_Editor::KeyPress(TEditor_Grid& g, int& key) {
  // The key is passed by reference, so the handler can change it, or set it to 0 to swallow it.
  Grid_Enter_Key(g.grid, key, App_State.Enable_Jump_Field_Tables);
}

// The open editor is committed first so its text is not overwritten by the paste. The block starts
// at the current cell's place among the shown columns, so hidden columns are skipped. Nothing
// happens when the current cell is not shown or is not in a data row.
void TTable_Editor::Paste_Text(TEditor_Grid& g, const QString& text) {
  g.View()->Commit_Editor();
  const std::vector<std::vector<std::string>> block = Split_Cells_Text(S(text));
  if (block.empty()) return;
  const std::vector<int> cols = g.View()->Visible_Columns();
  const auto at = std::find(cols.begin(), cols.end(), g.grid.current_col);
  const int row = g.grid.current_row;
  if (at == cols.end() || !Is_Data_Row(g.grid, row)) return;
  const size_t first = static_cast<size_t>(at - cols.begin());
  const TBlock_Paste r = zentar::Paste_Cells(g.grid, cols, first, row, block,
                                             [&](int c, int rr) { Cell_Changed(g, c, rr); });
  // When the block runs past the end of the table, only an error is shown, with no refresh and no
  // selection.
  if (r.past_end) {
    dialogs_.error(
        this, Fill_Text(Count_Text(r.room, Txt_Paste_Past_End, Txt_Paste_Past_End_One),
                        {QString::number(r.rows), QString::number(r.room), QString::number(row)}));
    return;
  }
  Refresh(g);
  size_t width = 0;
  for (const auto& cells : block)
    width = std::max(width, cells.size());
  // The width is the widest line of the block, clamped to the last shown column; the max with 1
  // guards against a block of empty lines. With shown columns {1,2,4,5}, current column 2 and
  // width 3, the last column is cols[min(1+3-1, 3)] = 5.
  const int last_col = cols[std::min(first + std::max<size_t>(width, 1) - 1, cols.size() - 1)];
  g.View()->Select_Range(row, row + r.rows - 1, *at, last_col);
  if (r.refused == 0) return;
  // When a refused cell lies in a real column, its header text (row 0) names it in the message.
  if (r.first_refused_col > 0)
    dialogs_.error(this,
                   Fill_Text(QTxt(Txt_Paste_Refused),
                             {QString::number(r.refused), QString::number(r.first_refused_row),
                              Q(g.grid.Text(r.first_refused_col, 0))}));
  else
    dialogs_.error(this,
                   Fill_Text(QTxt(Txt_Paste_Refused_Beyond),
                             {QString::number(r.refused), QString::number(r.first_refused_row)}));
}

void TTable_Editor::Command(TEditor_Grid& g, TGrid_Command command) {
  int first_row = 0, last_row = 0;
  std::vector<int> cols;
  // Paste goes through Paste_Text with the clipboard text. The other commands act on the
  // selection's bounding rectangle.
  switch (command) {
  case TGrid_Command::Paste:
    Paste_Text(g, QGuiApplication::clipboard()->text());
    return;
  case TGrid_Command::Copy:
  case TGrid_Command::Cut:
  case TGrid_Command::Clear:
    break;
  }
  g.View()->Commit_Editor();
  if (!g.View()->Selected_Range(first_row, last_row, cols)) return;
  // Clear leaves the clipboard as it is.
  if (command != TGrid_Command::Clear)
    QGuiApplication::clipboard()->setText(Q(zentar::Copy_Cells(g.grid, cols, first_row, last_row)));
  if (command == TGrid_Command::Copy) return;
  // Whole rows (a row number clicked, Ctrl+A) become rows never used, their
  // computed cells included; a block of cells loses only what the user may change.
  const auto changed = [&](int c, int r) { Cell_Changed(g, c, r); };
  if (cols == g.View()->Visible_Columns())
    zentar::Empty_Rows(g.grid, cols, first_row, last_row, changed);
  else
    zentar::Clear_Cells(g.grid, cols, first_row, last_row, changed);
  Refresh(g);
}

// These entry points act on the grid of the tab shown.
void TTable_Editor::Copy_Cells() { Command(Active_Grid(), TGrid_Command::Copy); }
void TTable_Editor::Paste_Cells() { Command(Active_Grid(), TGrid_Command::Paste); }
void TTable_Editor::Cut_Cells() { Command(Active_Grid(), TGrid_Command::Cut); }
void TTable_Editor::Clear_Cells() { Command(Active_Grid(), TGrid_Command::Clear); }

// Committing and refreshing first turns any pending edit into its own step, so Undo removes it
// before older steps. The returned column is kept off the row-number column.
void TTable_Editor::Undo() {
  TEditor_Grid& g = Active_Grid();
  g.View()->Commit_Editor();
  Refresh(g); // what is not recorded yet becomes the step undone
  int col = 0, row = 0;
  if (!g.history.Undo(g.grid, col, row)) return;
  Refresh(g);
  g.View()->Set_Current(std::max(col, 1), row);
}

// Works like Undo: pending edits are recorded first, and the cursor moves to the cell the history
// reports.
void TTable_Editor::Redo() {
  TEditor_Grid& g = Active_Grid();
  g.View()->Commit_Editor();
  Refresh(g);
  int col = 0, row = 0;
  if (!g.history.Redo(g.grid, col, row)) return;
  Refresh(g);
  g.View()->Set_Current(std::max(col, 1), row);
}

// Only header cells of data columns have hints: column 3 reads hints[2], and any cell outside that
// range gets an empty text.
QString TTable_Editor::GridHint(const TEditor_Grid& g, int row, int col) const {
  if (row != 0 || col < 1 || col - 1 >= g.hints.size()) return QString();
  return g.hints[col - 1];
}

} // namespace zentar
