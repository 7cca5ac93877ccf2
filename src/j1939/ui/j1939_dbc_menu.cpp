/*
 * Joins the J1939 editors' grid menu to the DBC reader and writer. Add_DBC_Actions wires two menu
 * entries to callbacks. Export_Table_As_DBC reads the converter's node from the parameter file,
 * asks for a path and writes the table's DBC text. Import_From_DBC checks for room, reads a chosen
 * DBC file, lets the user tick messages in TFDbc_Import and appends them to the grid. Each failure
 * is reported through the dialog service and ends the action.
 */
#include "j1939/ui/j1939_dbc_menu.h"

#include "app/app_state.h"
#include "app/workspace.h"
#include "common/path_text.h"
#include "common/safe_file.h"
#include "common/ui/table_editor.h"
#include "j1939/ui/TFDbc_Import.h"

#include <QAction>
#include <QFileInfo>

namespace zentar {

void Add_DBC_Actions(QMenu& menu, const std::function<void()>& export_click,
                     const std::function<void()>& import_click) {
  QAction* to_dbc = menu.addAction(QTxt(5260));
  to_dbc->setObjectName(QStringLiteral("Act_Export_DBC"));
  // The lambda holds its own copy of the callback, and the menu as context object ties the
  // connection's life to the menu.
  QObject::connect(to_dbc, &QAction::triggered, &menu, [export_click] { export_click(); });
  QAction* from_dbc = menu.addAction(QTxt(5261));
  from_dbc->setObjectName(QStringLiteral("Act_Import_DBC"));
  QObject::connect(from_dbc, &QAction::triggered, &menu, [import_click] { import_click(); });
}

std::string DBC_File_Name(const std::string& conf_name, TJ1939_Table table) {
  // Falls back to a fixed code when no software code is set; with code "X1" and an empty
  // configuration name, Receive gives "X1_Receive.dbc".
  std::string name = App_State.SW_Code.empty() ? "CF44K10" : App_State.SW_Code;
  if (!conf_name.empty()) name += "_" + conf_name;
  return name + (table == TJ1939_Table::Receive ? "_Receive.dbc" : "_Send.dbc");
}

void Export_Table_As_DBC(QWidget* window, TDialog_Service& dialogs, const TGrid& grid,
                         TJ1939_Table table) {
  std::string error;
  TJ1939_Node node;
  // The node settings come from the project's parameter file; if that file can't be read, the
  // export stops before any file dialog opens.
  if (!Read_J1939_Node(App_State.File_ParGen, node, error)) {
    dialogs.error(window, Q(error));
    return;
  }
  // A node whose address is not valid stops the export with its own message.
  if (!node.address_valid) {
    dialogs.error(window, QTxt(J1939_Device_ID_Refusal));
    return;
  }
  QString name = dialogs.save_file_name(
      window, QTxt(5260), QTxt(5262),
      Q(App_State.Conf_Path + "/" + DBC_File_Name(App_State.Conf_Name, table)));
  if (name.isEmpty()) return;
  // A name typed without an extension gets ".dbc"; a name with any other extension is kept as
  // typed.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".dbc");
  const std::string path = S(name);
  // Check_Output_Path judges the path against the project folder and the settings files near it; a
  // refusal shows the path in the message and nothing is written.
  if (!Check_Output_Path(path, App_State.Conf_Path, Settings_Files_Near(App_State.Conf_Path),
                         error)) {
    dialogs.error(window, Fill_Text(QTxt(5276), {Q(Path_Text(path))}));
    return;
  }
  // An existing file is overwritten only after confirmation; declining ends the export without a
  // message.
  if (File_Exists(path) && !dialogs.confirm(window, QTxt(1105))) return;
  const bool receive = table == TJ1939_Table::Receive;
  // The grid goes into the receive or the send argument of J1939_DBC_Text according to the table,
  // and the other argument is null.
  const std::string text =
      J1939_DBC_Text(receive ? &grid : nullptr, receive ? nullptr : &grid, node);
  if (!Write_File_Safe(path, text, error)) dialogs.error(window, Q(error));
}

bool Import_From_DBC(QWidget* window, TDialog_Service& dialogs, TGrid& grid, TJ1939_Table table,
                     const std::function<int(TFDbc_Import&)>& exec, int& first_row) {
  int end = 0;
  // A zero result refuses the import before any file is asked for; `end`, filled by the call, is
  // the number shown in the message.
  if (J1939_Import_Row(grid, table, end) == 0) {
    dialogs.error(window, Fill_Text(QTxt(5280), {QString::number(end)}));
    return false;
  }
  const QString name =
      dialogs.open_file_name(window, QTxt(5261), QTxt(5262), Q(App_State.Conf_Path));
  if (name.isEmpty()) return false;
  TDbc_File dbc;
  std::string error;
  if (!Read_DBC_File(S(name), dbc, error)) {
    dialogs.error(window, Q(error));
    return false;
  }
  // Only the file's J1939 messages are listed; a file with none is refused with its path in the
  // message.
  const std::vector<const TDbc_Message*> messages = J1939_Messages(dbc);
  if (messages.empty()) {
    dialogs.error(window, Fill_Text(QTxt(5274), {Q(Path_Text(S(name)))}));
    return false;
  }
  TFDbc_Import list(dialogs, window);
  list.Set_Messages(messages);
  // Anything but Accepted, or an empty selection, ends the import and leaves the grid untouched.
  if (exec(list) != QDialog::Accepted) return false;
  const std::vector<const TDbc_Message*> chosen = list.Chosen();
  if (chosen.empty()) return false;
  const int free = J1939_Free_Rows(grid, table);
  // Refuses when more messages are ticked than there are free rows, for example 5 ticked with 3
  // free, and shows both counts.
  if (static_cast<int>(chosen.size()) > free) {
    dialogs.error(window,
                  Fill_Text(QTxt(5275), {QString::number(chosen.size()), QString::number(free)}));
    return false;
  }
  // The free rows are taken as the grid's last ones, so with last row 256 and 3 free the first
  // appended row is 256 - 3 + 1 = 254.
  first_row = grid.Last_Row() - free + 1;
  return Append_DBC_Rows(grid, table, chosen, dbc);
}

} // namespace zentar
