#pragma once
// Set SNMP Trap Access: the read and write entries of an SNMP agent, one page
// each, saved to SNMP_Trap.xml. Column 0 numbers the enabled rows: the number
// each entry gets in the MIB file.
#include "common/ui/table_editor.h"
#include "other_models/snmp_trap.h"

namespace zentar {

class TFSNMP_Trap_Access : public TTable_Editor {
  Q_OBJECT
public:
  TFSNMP_Trap_Access(TDialog_Service& dialogs, QWidget* parent = nullptr);

  bool Controllo_dati() { return Controllo_Dati(); }
  void FormShow() override;
  // Rewrites column 0 of the grid with the enabled-row index.
  void Index_Row_Build(TEditor_Grid& g);
  // A click on a check box of the grid: one in column 1 renumbers the enabled rows.
  void ACG_SNMP_ReadCheckBoxClick(TEditor_Grid& g, int col);

  TEditor_Grid* ACG_SNMP_Read = nullptr;
  TEditor_Grid* ACG_SNMP_Write = nullptr;
  QWidget* TS_SNMP_Read = nullptr;
  QWidget* TS_SNMP_Write = nullptr;
  int NByte_IN = SNMP_NByte_IN;
  int NByte_OUT = SNMP_NByte_OUT;

protected:
  TTable_Error Check_Tables() override;
  void Cell_Changed(TEditor_Grid& g, int col, int row) override;
};

} // namespace zentar
