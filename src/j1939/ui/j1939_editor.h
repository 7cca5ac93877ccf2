#pragma once
// What the receive and send windows share beyond the table editor: the grid's
// menu with "Export table as DBC..." and "Import from DBC...".
#include "common/ui/table_editor.h"
#include "j1939/j1939_dbc.h"

#include <functional>

namespace zentar {

class TFDbc_Import;

class TJ1939_Editor : public TTable_Editor {
  Q_OBJECT
public:
  // Validates the table (the window's error box when it fails), then writes
  // it as a DBC file where the user chooses.
  void Export_DBC_Click();
  // Appends the messages chosen from a DBC file after the table's last row as
  // one undo step, then validates: a table that fails is shown for correction.
  void Import_DBC_Click();

  // Runs the message list modally; a test answers it in its place.
  std::function<int(TFDbc_Import&)> Exec_Import;

protected:
  TJ1939_Editor(TDialog_Service& dialogs, QWidget* parent, TJ1939_Table table);
  // The menu on the grid `g`, the window's table.
  void Add_DBC_Menu(TEditor_Grid& g);

private:
  TJ1939_Table table_;
  TEditor_Grid* dbc_grid_ = nullptr;
};

} // namespace zentar
