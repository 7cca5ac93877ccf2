#pragma once
// The DBC entries of the receive and send windows' grid menu: the window's
// table written as a DBC file (the same bytes as zentar-cli dbc export for
// that table), and messages of a DBC file appended after its last row.
#include "common/grid.h"
#include "common/ui/dialog_service.h"
#include "j1939/j1939_dbc.h"

#include <QMenu>
#include <functional>

namespace zentar {

class TFDbc_Import;

// Adds "Export table as DBC..." and "Import from DBC..." to the menu.
void Add_DBC_Actions(QMenu& menu, const std::function<void()>& export_click,
                     const std::function<void()>& import_click);

// The name the export proposes in the project folder: the software code, the
// configuration's name and the table ("CF44K10_Line 7_Send.dbc").
std::string DBC_File_Name(const std::string& conf_name, TJ1939_Table table);

// Asks where to write and writes the table (already validated) with the
// converter's settings of the project's parameter file. Errors in boxes.
void Export_Table_As_DBC(QWidget* window, TDialog_Service& dialogs, const TGrid& grid,
                         TJ1939_Table table);

// Asks for a DBC file, lists its J1939 messages through `exec` (the list
// dialog run modally) and appends the ticked ones after the table's last row.
// True when rows were appended; `first_row` is the first of them.
bool Import_From_DBC(QWidget* window, TDialog_Service& dialogs, TGrid& grid, TJ1939_Table table,
                     const std::function<int(TFDbc_Import&)>& exec, int& first_row);

} // namespace zentar
