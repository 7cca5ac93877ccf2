#pragma once
// Set Modbus Access (serial master) and Set Modbus TCP Master Access: the read
// and write rules of a Modbus master, one page each, saved to
// ModbusM_SetAccess.xml and ModbusTCPM_SetAccess.xml.
#include "common/ui/table_editor.h"
#include "other_models/modbus_access.h"

#include <QStringList>

namespace zentar {

// What both Modbus master windows share: the two pages and grids, the
// Position lists refilled at every showing, the validation.
class TModbus_Access_Window : public TTable_Editor {
  Q_OBJECT
public:
  bool Controllo_dati() { return Controllo_Dati(); }
  void FormShow() override;

  TEditor_Grid* ACG_Modbus_Read = nullptr;
  TEditor_Grid* ACG_Modbus_Write = nullptr;
  QWidget* TS_Modbus_Read = nullptr;
  QWidget* TS_Modbus_Write = nullptr;
  QStringList List_Publish_Topic; // topics of the rules; never filled in these windows
  int NByte_IN = Modbus_NByte_IN;
  int NByte_OUT = Modbus_NByte_OUT;

protected:
  TModbus_Access_Window(TModbus_Master master, const TEditor_Texts& texts, int client_width,
                        int page_read_text, int page_write_text, TDialog_Service& dialogs,
                        QWidget* parent);
  TTable_Error Check_Tables() override;

private:
  TModbus_Master master_;
};

class TFSetAccess : public TModbus_Access_Window {
  Q_OBJECT
public:
  TFSetAccess(TDialog_Service& dialogs, QWidget* parent = nullptr);
};

class TFModbus_TCP_Master_Set_Access : public TModbus_Access_Window {
  Q_OBJECT
public:
  TFModbus_TCP_Master_Set_Access(TDialog_Service& dialogs, QWidget* parent = nullptr);
};

} // namespace zentar
