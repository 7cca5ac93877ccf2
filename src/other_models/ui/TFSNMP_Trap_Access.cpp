/*
 * The SNMP trap editor: a read grid and a write grid, each on its own page, built and labelled
 * from snmp_trap and bound to the SNMP trap file. On each showing, the Position lists are refilled
 * to the byte counts, the base showing runs, and then column 0 of both grids is renumbered. A
 * change to the Enable check box renumbers that grid, and the table check is Check_SNMP_Tables
 * over both grids.
 */
#include "other_models/ui/TFSNMP_Trap_Access.h"

#include "app/app_state.h"

#include <QTabWidget>

namespace zentar {

TFSNMP_Trap_Access::TFSNMP_Trap_Access(TDialog_Service& dialogs, QWidget* parent)
    : TTable_Editor(dialogs, parent) {
  Declare_Editor({4700,
                  4701,
                  {4702, 4703, 4704, 4705, 4706, 4707},
                  {4710, 4711, 4712, 4713, 4714, 4715},
                  4775},
                 1256, 337);
  ACG_SNMP_Read = Add_Grid(Make_SNMP_Read_Grid(), "ACG_SNMP_Read", "TS_SNMP_Read");
  ACG_SNMP_Write = Add_Grid(Make_SNMP_Write_Grid(), "ACG_SNMP_Write", "TS_SNMP_Write");
  for (auto [g, write, page] :
       {std::tuple{ACG_SNMP_Read, false, 4708}, std::tuple{ACG_SNMP_Write, true, 4709}}) {
    g->page_text = page;
    g->header_texts = SNMP_Header_Texts(write);
    g->hint_texts = SNMP_Hint_Texts(write);
    g->first_column_flag = true; // a new entry starts enabled
  }
  TS_SNMP_Read = ACG_SNMP_Read->page;
  TS_SNMP_Write = ACG_SNMP_Write->page;
  PageControl1->setCurrentWidget(TS_SNMP_Read);
  Set_Table_File(SNMP_Trap_File(), App_State.File_SNMP_Trap);
  Set_Lang();
}

void TFSNMP_Trap_Access::FormShow() {
  NByte_IN = SNMP_NByte_IN;
  NByte_OUT = SNMP_NByte_OUT;
  Fill_SNMP_Position_List(ACG_SNMP_Read->grid, false, NByte_IN);
  Fill_SNMP_Position_List(ACG_SNMP_Write->grid, true, NByte_OUT);
  TTable_Editor::FormShow();
  // The renumbering runs after the base showing, so column 0 matches the Enable values the grids
  // hold once shown.
  Index_Row_Build(*ACG_SNMP_Read);
  Index_Row_Build(*ACG_SNMP_Write);
}

void TFSNMP_Trap_Access::Index_Row_Build(TEditor_Grid& g) {
  zentar::Index_Row_Build(g.grid);
  Refresh(g);
}

void TFSNMP_Trap_Access::ACG_SNMP_ReadCheckBoxClick(TEditor_Grid& g, int col) {
  // SNMP_R_Enable is column 1, which is also Enable in the write grid, so this serves both grids.
  if (col == SNMP_R_Enable) Index_Row_Build(g);
}

void TFSNMP_Trap_Access::Cell_Changed(TEditor_Grid& g, int col, int row) {
  (void)row;
  // The row plays no part. Only check box columns lead on to the renumbering.
  if (g.grid.Column(col).kind == TColumn_Kind::Check_Box) ACG_SNMP_ReadCheckBoxClick(g, col);
}

TTable_Error TFSNMP_Trap_Access::Check_Tables() {
  return Check_SNMP_Tables(ACG_SNMP_Read->grid, ACG_SNMP_Write->grid);
}

} // namespace zentar
