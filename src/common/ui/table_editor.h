#pragma once
// The window every table editor is built on: title panel, the grid (or a page
// control with one grid per page), and the button row OK, Cancel, Delete Row,
// Insert Row, Copy Row, Paste Row, with the shared row operations, the
// copied row, Enter and double-click behaviour, header hints and the
// validation report.
//
// An editor declares, in its constructor: its texts (Declare_Editor), its
// grids with their header and hint texts (Add_Grid), further buttons
// (Add_Button), its table file (Set_Table_File), then calls Set_Lang. It
// overrides Check_Tables for its validation and, where the file or the row
// operations need more, the hooks below.
#include "common/file_stamp.h"
#include "common/grid.h"
#include "common/grid_edit.h"
#include "common/table_file.h"
#include "common/ui/grid_view.h"
#include "common/ui/zentar_dialog.h"

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QTabWidget;

namespace zentar {

// Texts of the editors' own messages.
inline constexpr int Txt_Rows_Not_Saved = 5220;   // row that ends the table, rows left out
inline constexpr int Txt_Replace_Unread = 5221;   // file that could not be read at load
inline constexpr int Txt_Replace_Surplus = 5222;  // file with more rows than the grid
inline constexpr int Txt_Save_Anyway = 5223;      // closes each of the three questions
inline constexpr int Txt_Load_Surplus = 5224;     // reported at load
inline constexpr int Txt_Load_Shown_Empty = 5225; // after the reader's error
inline constexpr int Txt_Cell_One_Line = 5226;    // several lines pasted into a cell editor
inline constexpr int Txt_Paste_Past_End = 5227;   // a paste with more rows than the grid has left
inline constexpr int Txt_Paste_Refused = 5228;    // cells that kept their text in a paste
inline constexpr int Txt_Paste_Refused_Beyond = 5229; // the same, the first beyond the last column
// The texts above that count rows, for a count of one.
inline constexpr int Txt_Replace_Surplus_One = 5240;
inline constexpr int Txt_Load_Surplus_One = 5241;
inline constexpr int Txt_Paste_Past_End_One = 5242; // the table has one row left
inline constexpr int Txt_Discard_Changes = 5250;      // Esc, Cancel or the close box after changes
inline constexpr int Txt_Replace_Changed = 5251;      // OK over a file another program changed

// The font of every editor grid.
QFont Grid_Font(bool bold = false);

// Text `one` when `count` is 1, else text `many`: a count of rows reads "1 row", "2 rows".
QString Count_Text(int count, int many, int one);

// `text` with its "%d" and "%s" marks replaced by `args`, in order.
QString Fill_Text(QString text, std::initializer_list<QString> args);

// Text numbers of an editor; 0 where the editor has none.
struct TEditor_Texts {
  int caption = 0;
  int desc = 0;
  // OK, Cancel, Delete Row, Insert Row, Copy Row, Paste Row.
  std::array<int, 6> button_captions{};
  std::array<int, 6> button_hints{};
  int delete_question = 0; // "%d" stands for the row number; without it the number follows
};

// One table of an editor.
struct TEditor_Grid {
  explicit TEditor_Grid(TGrid g) : grid(std::move(g)) {}
  TGrid grid;
  TGrid_Model* model = nullptr; // the cells as a view shows them, made with the grid
  // The view, built the first time it is asked for or the window is shown: a
  // window that is never opened builds none, which keeps the start-up short.
  TGrid_View* View();
  bool Has_View() const { return view_ != nullptr; }
  // Set-up of the view beyond the grid's columns, applied when it is built.
  std::vector<std::function<void(TGrid_View&)>> view_setup;
  QWidget* page = nullptr; // its page of the page control; null with one grid
  bool Do_Copy = false;    // Copy Row done on this grid in this showing
  QStringList hints;       // hint list: one text per grid column from column 1

  int page_text = 0;
  std::vector<int> header_texts;  // per grid column from column 0; 0 keeps the header
  std::vector<int> hint_texts;    // per grid column from column 1; 0 no hint
  bool check_cells = false;       // string grid with own check boxes: the _Check routines
  bool first_column_flag = false; // a new or cleared row gets column 1 set
  TGrid_History history;          // the changes since the window was shown

private:
  friend class TTable_Editor;
  TGrid_View* view_ = nullptr;
  QString name_; // object name of the view
  std::function<void(TEditor_Grid&)> build_view_;
};

enum class TRow_Op { Delete, Insert, Copy, Paste };

class TTable_Editor : public TZentar_Dialog {
  Q_OBJECT
public:
  TTable_Editor(TDialog_Service& dialogs, QWidget* parent = nullptr);
  ~TTable_Editor() override;

  void Set_Lang() override;
  // Loads the tables, clears the copy flags.
  void FormShow() override;

  TLb_Button* Btn_OK = nullptr;
  TLb_Button* Btn_Cancel = nullptr;
  TLb_Button* Btn_DelRow = nullptr;
  TLb_Button* Btn_InsRow = nullptr;
  TLb_Button* Btn_CopyRow = nullptr;
  TLb_Button* Btn_PasteRow = nullptr;
  QTabWidget* PageControl1 = nullptr; // with two or more grids

  // Validates, saves, closes with OK; on a failed check or save the window stays open.
  void Btn_OKClick();
  void Btn_DelRowClick();
  void Btn_InsRowClick();
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();
  // Grid events, grid coordinates (row 0 the header, column 0 the row numbers).
  void ClickCell(TEditor_Grid& g, int row, int col);
  void DblClickCell(TEditor_Grid& g, int row, int col);
  void Grid_Header_DblClick(TEditor_Grid& g, int row, int col);
  void KeyPress(TEditor_Grid& g, int& key);
  QString GridHint(const TEditor_Grid& g, int row, int col) const;
  // Tab-separated text pasted at the grid's current cell, row by row and
  // cell by cell, each cell as if typed; one undo step. Cells that cannot take
  // their text keep theirs and are reported in one message; a text with more
  // rows than the grid has from the current row on is refused whole.
  void Paste_Text(TEditor_Grid& g, const QString& text);
  // The range commands of the grid of the page shown: the selected cells to
  // the system clipboard as tab-separated text; the clipboard's text pasted;
  // copy then clear; clear the cells the user may change.
  void Copy_Cells();
  void Paste_Cells();
  void Cut_Cells();
  void Clear_Cells();
  // Undo and redo of the changes of the grid of the page shown, since the
  // window was shown.
  void Undo();
  void Redo();

  // Runs the editor's checks; on failure one error box with the first failing check.
  bool Controllo_Dati();

  // Whether a cell the user can change differs from the table as shown
  // (changes undone back to it are none).
  bool Changed_Since_Shown() const;
  // Esc, Cancel and the close box: after changes, asks whether to discard
  // them; No keeps the window open as it is.
  void reject() override;

  // The grid of the page shown.
  TEditor_Grid& Active_Grid();
  int Grid_Count() const { return static_cast<int>(grids_.size()); }
  TEditor_Grid& Grid_At(int i) { return *grids_[static_cast<size_t>(i)]; }

  // The message of a failed check in the current language.
  static QString Error_Text(const TTable_Error& e);

protected:
  void Declare_Editor(const TEditor_Texts& texts, int client_width, int client_height);
  // Adds a grid; with a second grid the grids go onto the pages of PageControl1.
  TEditor_Grid* Add_Grid(TGrid grid, const char* name, const char* page_name = nullptr);
  // A further button, continuing the row at the same pitch.
  TLb_Button* Add_Button(const char* name, const QString& caption, int glyph);
  // Keyboard order of the buttons, where it differs from their row.
  void Set_Button_Focus_Order(std::vector<TLb_Button*> order);
  // Keys that press the button, whatever its caption; Set_Lang names them in its hint.
  void Add_Shortcut(TLb_Button* button, const QList<QKeySequence>& keys);
  // File and path (a field of App_State, read at every load and save) of the
  // default load and save.
  void Set_Table_File(const TTable_File& file, const std::string& path);

  // Loads every grid; error texts of what could not be read go to `errors`.
  // An override that loads the window's file itself hands the result to
  // Take_Load_Result.
  virtual void Load_Tables(std::vector<std::string>& errors);
  // Records what loading the file this window saves found (a file that could
  // not be read, rows the grids cannot hold), for the questions of OK, and
  // adds the messages to show to `errors`.
  void Take_Load_Result(const TTable_Load_Result& r, const std::string& path,
                        std::vector<std::string>& errors);
  // Asks, before a save that would leave out rows holding entries or replace
  // more than the window shows, whether to save anyway; false (No) keeps the
  // window open and the file untouched.
  virtual bool Confirm_Save();
  // Rows of grid `index` that saving leaves out although they hold entries;
  // by default from the key column of the table file's section.
  virtual std::vector<int> Rows_Not_Saved(int index);
  virtual bool Save_Tables(std::string& error);
  // The editor's checks; an empty result accepts the tables.
  virtual TTable_Error Check_Tables() { return {}; }
  // After a row button acted on `row` (Delete: also when the question was answered No).
  virtual void Row_Changed(TEditor_Grid& g, TRow_Op op, int row) { (void)g, (void)op, (void)row; }
  // After the user changed a cell.
  virtual void Cell_Changed(TEditor_Grid& g, int col, int row) { (void)g, (void)col, (void)row; }

  void Layout_Client(const QRect& area) override;
  void Focus_First_Input() override;
  void showEvent(QShowEvent* event) override;
  // Shows the grid's cells again and records what changed since the last
  // call as one undo step: every change of a grid ends with it.
  void Refresh(TEditor_Grid& g);

  TEditor_Texts texts_;

private:
  void Build_View(TEditor_Grid& g);
  void Build_Views();
  void Command(TEditor_Grid& g, TGrid_Command command);
  void Update_Hints();
  void Order_Focus();

  std::vector<std::unique_ptr<TEditor_Grid>> grids_;
  std::vector<TLb_Button*> buttons_;
  std::vector<TLb_Button*> focus_buttons_; // the buttons in keyboard order
  std::vector<std::pair<TLb_Button*, QList<QKeySequence>>> shortcuts_;
  const TTable_File* table_file_ = nullptr;
  const std::string* table_path_ = nullptr;
  QRect client_area_; // where the grid or the page control stands
  // What the last load found in the file this window saves.
  std::string loaded_path_;
  bool load_unreadable_ = false;
  int load_rows_left_out_ = 0;
  TFile_Stamp loaded_stamp_;              // the file this window saves, as the load found it
  std::vector<std::vector<TCell>> shown_; // every grid's cells as shown
};

} // namespace zentar
