/*
 * A shared base for the serial and TCP Modbus master windows. It builds the read and write grids
 * for its master and sets their page, header and hint texts. It binds the Modbus file to the path
 * in App_State that matches the master. On each showing it refills both Position lists, whose
 * column is moved by Modbus_Shift for the master, selects the read page, then runs the base
 * showing. The table check passes the master, both grids and both byte counts to
 * Check_Modbus_Tables. Each subclass only supplies its text numbers and width and calls Set_Lang.
 */
#include "other_models/ui/TFSetAccess.h"

#include "app/app_state.h"

#include <QTabWidget>

namespace zentar {

TModbus_Access_Window::TModbus_Access_Window(TModbus_Master master, const TEditor_Texts& texts,
                                             int client_width, int page_read_text,
                                             int page_write_text, TDialog_Service& dialogs,
                                             QWidget* parent)
    : TTable_Editor(dialogs, parent), master_(master) {
  Declare_Editor(texts, client_width, 337);
  ACG_Modbus_Read = Add_Grid(Make_Modbus_Read_Grid(master), "ACG_Modbus_Read", "TS_Modbus_Read");
  ACG_Modbus_Write =
      Add_Grid(Make_Modbus_Write_Grid(master), "ACG_Modbus_Write", "TS_Modbus_Write");
  for (auto [g, write, page] : {std::tuple{ACG_Modbus_Read, false, page_read_text},
                                std::tuple{ACG_Modbus_Write, true, page_write_text}}) {
    g->page_text = page;
    g->header_texts = Modbus_Header_Texts(master, write);
    g->hint_texts = Modbus_Hint_Texts(master, write);
    g->first_column_flag = true; // a new rule starts enabled
  }
  TS_Modbus_Read = ACG_Modbus_Read->page;
  TS_Modbus_Write = ACG_Modbus_Write->page;
  // The master picks the path: TCP uses the TCP master file, and every other master uses the
  // serial one.
  Set_Table_File(Modbus_File(master), master == TModbus_Master::TCP
                                          ? App_State.File_ModbusTCPM_SetAccess
                                          : App_State.File_ModbusM_SetAccess);
}

void TModbus_Access_Window::FormShow() {
  NByte_IN = Modbus_NByte_IN;
  NByte_OUT = Modbus_NByte_OUT;
  // The Position column is the constant plus the master's shift, so the same constants serve both
  // layouts.
  const int shift = Modbus_Shift(master_);
  Fill_Modbus_Position_List(ACG_Modbus_Read->grid, Modbus_R_Position + shift, NByte_IN);
  Fill_Modbus_Position_List(ACG_Modbus_Write->grid, Modbus_W_Position + shift, NByte_OUT);
  // The read page is selected on every showing, unlike the SNMP window, which selects it once in
  // its constructor.
  PageControl1->setCurrentWidget(TS_Modbus_Read);
  TTable_Editor::FormShow();
}

TTable_Error TModbus_Access_Window::Check_Tables() {
  // Uses the byte counts FormShow set, so a check before any showing sees the initial values of
  // the fields.
  return Check_Modbus_Tables(master_, ACG_Modbus_Read->grid, ACG_Modbus_Write->grid, NByte_IN,
                             NByte_OUT);
}

TFSetAccess::TFSetAccess(TDialog_Service& dialogs, QWidget* parent)
    : TModbus_Access_Window(TModbus_Master::Serial,
                            {1700,
                             1701,
                             {1702, 1703, 1704, 1705, 1706, 1707},
                             {1708, 1709, 1710, 1711, 1712, 1713},
                             1788},
                            1040, 1714, 1715, dialogs, parent) {
  // The base constructor does not call Set_Lang, so each window does it once its grids exist.
  Set_Lang();
}

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(TDialog_Service& dialogs,
                                                               QWidget* parent)
    : TModbus_Access_Window(
          TModbus_Master::TCP,
          {1800, 1801, {1802, 1803, 1804, 1805, 0, 0}, {1863, 1864, 1865, 1866, 1867, 1868}, 1861},
          1150, 1806, 1807, dialogs, parent) {
  // These two captions are fixed, not interface texts.
  Btn_CopyRow->setText(QStringLiteral("Copy Row"));
  Btn_PasteRow->setText(QStringLiteral("Paste Row"));
  // Runs after the fixed captions are set.
  Set_Lang();
}

} // namespace zentar
