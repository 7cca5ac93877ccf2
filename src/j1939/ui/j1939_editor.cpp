/*
 * Shared base of the receive and send J1939 windows. It remembers which table the window edits
 * and, once Add_DBC_Menu has stored the grid, puts the DBC export and import into that grid view's
 * context menu. Add_DBC_Menu must run before either click, because both use the stored grid.
 */
#include "j1939/ui/j1939_editor.h"

#include "j1939/j1939_tables.h"
#include "j1939/ui/TFDbc_Import.h"
#include "j1939/ui/j1939_dbc_menu.h"

namespace zentar {

TJ1939_Editor::TJ1939_Editor(TDialog_Service& dialogs, QWidget* parent, TJ1939_Table table)
    : TTable_Editor(dialogs, parent), table_(table) {
  Exec_Import = [](TFDbc_Import& list) { return list.exec(); };
}

void TJ1939_Editor::Add_DBC_Menu(TEditor_Grid& g) {
  dbc_grid_ = &g;
  // The setup is queued on the grid so that its view gets the handler; each opening of the context
  // menu adds both DBC entries.
  g.view_setup.push_back([this](TGrid_View& view) {
    view.on_context_menu = [this](QMenu& menu) {
      Add_DBC_Actions(
          menu, [this] { Export_DBC_Click(); }, [this] { Import_DBC_Click(); });
    };
  });
}

void TJ1939_Editor::Export_DBC_Click() {
  // Ends any open cell edit so that the typed value is in the grid before validation and export.
  dbc_grid_->View()->Commit_Editor();
  if (!Controllo_Dati()) return;
  Export_Table_As_DBC(this, dialogs_, dbc_grid_->grid, table_);
}

void TJ1939_Editor::Import_DBC_Click() {
  TEditor_Grid& g = *dbc_grid_;
  g.View()->Commit_Editor();
  int first_row = 0;
  if (!Import_From_DBC(this, dialogs_, g.grid, table_, Exec_Import, first_row)) return;
  Refresh(g);
  // Puts the cursor on the PGN column of the first imported row, the column chosen by table.
  g.View()->Set_Current(table_ == TJ1939_Table::Receive ? Rec_Col_PGN : Send_Col_PGN, first_row);
  Controllo_Dati();
}

} // namespace zentar
