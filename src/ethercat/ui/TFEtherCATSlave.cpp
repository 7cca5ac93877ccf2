/*
 * Editor window for the EtherCAT process-data variables, built on TTable_Editor with one grid per
 * direction plus Move Up and Move Down buttons. Edits arrive through Row_Changed, Cell_Changed and
 * the move buttons, which recompute the Group, Position and Start Bit columns through the shared
 * functions of ethercat_slave.h; Row_Changed and Cell_Changed also reapply the type rule on the
 * Length cell. Loading reads the group file before the variables, because the Group column is
 * filled from those groups. Saving recomputes the layout of both grids before writing, so the file
 * carries the layout the grids show.
 */
#include "ethercat/ui/TFEtherCATSlave.h"

#include "app/app_state.h"
#include "common/grid_rows.h"
#include "ethercat/ethercat_slave.h"

#include <QStyle>

namespace zentar {

TFEtherCATSlave::TFEtherCATSlave(TDialog_Service& dialogs, QWidget* parent)
    : TTable_Editor(dialogs, parent) {
  Declare_Editor(
      {1000, 1001, {1002, 1003, 1004, 1005, 1006, 1007}, {0, 0, 1010, 1011, 1012, 1013}, 1033},
      1200, 337);
  // The move buttons keep their built-in captions in every language.
  Btn_MoveUp = Add_Button("Btn_MoveUp", QStringLiteral("Move Up"), QStyle::SP_ArrowUp);
  Btn_MoveDown = Add_Button("Btn_MoveDown", QStringLiteral("Move Down"), QStyle::SP_ArrowDown);
  connect(Btn_MoveUp, &QPushButton::clicked, this, [this] { Btn_MoveClick(true); });
  connect(Btn_MoveDown, &QPushButton::clicked, this, [this] { Btn_MoveClick(false); });
  // Alt+Down in a Type cell opens its list; Ctrl+Shift with the arrows moves the row anywhere.
  Add_Shortcut(Btn_MoveUp, {QKeySequence(Qt::ALT | Qt::Key_Up),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
  Add_Shortcut(Btn_MoveDown, {QKeySequence(Qt::ALT | Qt::Key_Down),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
  Init_Table();
  Set_Table_File(Var_File(), App_State.File_EtherCAT_Slave);
  Set_Lang();
}

void TFEtherCATSlave::Init_Table() {
  VarType = Var_Types();
  ASG_SlaveMaster = Add_Grid(Make_Var_Grid(true), "ASG_SlaveMaster", "TS_SlaveToMaster");
  ASG_SlaveMaster->page_text = 1034;
  // The Master to Slave lists below are one entry shorter because that grid has no Init Value
  // column.
  ASG_SlaveMaster->header_texts = {1014, 1015, 1016, 1017, 1019, 1020, 1021, 1022, 1059, 1023};
  ASG_SlaveMaster->hint_texts = {1024, 1025, 1026, 1028, 1029, 1030, 1031, 1061, 1032};
  ASG_MasterSlave = Add_Grid(Make_Var_Grid(false), "ASG_MasterSlave", "TS_MasterToSlave");
  ASG_MasterSlave->page_text = 1035;
  ASG_MasterSlave->header_texts = {1036, 1037, 1038, 1039, 1040, 1041, 1042, 1060, 1043};
  ASG_MasterSlave->hint_texts = {1044, 1045, 1046, 1047, 1048, 1049, 1062, 1050};
  // Both grids get the same check-box behaviour in column 1.
  for (TEditor_Grid* g : {ASG_SlaveMaster, ASG_MasterSlave}) {
    g->check_cells = true;
    g->first_column_flag = true; // a new or cleared row is enabled
  }
  TS_SlaveToMaster = ASG_SlaveMaster->page;
  TS_MasterToSlave = ASG_MasterSlave->page;
}

// Passes keep_free_length as false, so switching a row to Array or String resets its Length to
// "10".
void TFEtherCATSlave::VarSetLength(TEditor_Grid& ASG, const std::string& ASelection, int ARow) {
  zentar::VarSetLength(ASG.grid, ASelection, ARow);
}

void TFEtherCATSlave::Calc_Position_Bit(TEditor_Grid& ASG) {
  zentar::Calc_Position_Bit(ASG.grid, Slave_Master(ASG));
}

void TFEtherCATSlave::Show_Group(TEditor_Grid& ASG) {
  // Each grid is paired with the group list of its own direction.
  zentar::Show_Group(ASG.grid, Slave_Master(ASG), Slave_Master(ASG) ? Group_StoM : Group_MtoS);
}

void TFEtherCATSlave::Load_Tables(std::vector<std::string>& errors) {
  // Groups are loaded first because Load_Var_Tables fills the Group column from Group_StoM and
  // Group_MtoS. A group error is collected and the variables are still loaded.
  const TTable_Load_Result groups =
      Load_Groups(App_State.File_EtherCAT_Slave_Group, Group_StoM, Group_MtoS);
  if (!groups.ok) errors.push_back(groups.error);
  const TTable_Load_Result vars =
      Load_Var_Tables(App_State.File_EtherCAT_Slave, ASG_SlaveMaster->grid, ASG_MasterSlave->grid,
                      Group_StoM, Group_MtoS);
  Take_Load_Result(vars, App_State.File_EtherCAT_Slave, errors);
}

bool TFEtherCATSlave::Save_Tables(std::string& error) {
  // The file carries the layout the device takes over: write it as computed
  // from the rows being saved.
  for (TEditor_Grid* g : {ASG_SlaveMaster, ASG_MasterSlave}) {
    Show_Group(*g);
    Calc_Position_Bit(*g);
    // Refresh comes after the recomputation so the grid on screen matches what is written.
    Refresh(*g);
  }
  return Save_Var_Tables(App_State.File_EtherCAT_Slave, ASG_SlaveMaster->grid,
                         ASG_MasterSlave->grid, error);
}

TTable_Error TFEtherCATSlave::Check_Tables() {
  return zentar::Controllo_dati(ASG_SlaveMaster->grid, ASG_MasterSlave->grid);
}

void TFEtherCATSlave::Row_Changed(TEditor_Grid& g, TRow_Op op, int row) {
  switch (op) {
  // Rows after a deleted one move up, so their groups and positions change.
  case TRow_Op::Delete:
    Show_Group(g);
    Calc_Position_Bit(g);
    break;
  case TRow_Op::Insert:
    Show_Group(g);
    break;
  case TRow_Op::Paste:
    // The pasted row keeps its copied Length; the type rule only locks or
    // unlocks the cell (and sets the length of a fixed type).
    zentar::VarSetLength(g.grid, g.grid.Text(2, row), row, true);
    Show_Group(g);
    Calc_Position_Bit(g);
    break;
  // Copying changes no cell, so nothing is recomputed.
  case TRow_Op::Copy:
    break;
  }
}

void TFEtherCATSlave::Cell_Changed(TEditor_Grid& g, int col, int row) {
  // Columns 1 to 3 (Enable, Type, Length) have the same index in both grids. Enable changes which
  // rows count for groups and positions, while Type and Length change only sizes, so those two
  // recompute positions alone.
  if (col == 1) {
    Show_Group(g);
    Calc_Position_Bit(g);
  } else if (col == 2) {
    // The Type change is applied to the Length cell before positions are computed, because the
    // position step uses the new length.
    VarSetLength(g, g.grid.Text(2, row), row);
    Calc_Position_Bit(g);
  } else if (col == 3) {
    Calc_Position_Bit(g);
  }
}

void TFEtherCATSlave::MoveRow_ASG(int Num_Row, TEditor_Grid& ASG, bool MoveRowUp) {
  const int other = MoveRowUp ? Num_Row - 1 : Num_Row + 1;
  // The selection follows the row only when Swap_Rows reports a swap; otherwise nothing changes.
  if (!Swap_Rows(ASG.grid, Num_Row, other, 2)) return;
  ASG.View()->Select_Row(other);
}

// Acts on the active grid's current row, then recomputes groups and positions of that grid, since
// moving a row changes both.
void TFEtherCATSlave::Btn_MoveClick(bool up) {
  TEditor_Grid& g = Active_Grid();
  MoveRow_ASG(g.grid.current_row, g, up);
  Show_Group(g);
  Calc_Position_Bit(g);
  Refresh(g);
}

} // namespace zentar
