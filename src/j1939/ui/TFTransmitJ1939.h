#pragma once
// Transmit J1939 Frames: the frames the converter sends on its J1939 side,
// saved to J1939_Send_Frames.xml.
#include "j1939/ui/j1939_editor.h"

namespace zentar {

class TFTransmitJ1939 : public TJ1939_Editor {
  Q_OBJECT
public:
  TFTransmitJ1939(TDialog_Service& dialogs, QWidget* parent = nullptr);

  void FormShow() override;

  TEditor_Grid* sga = nullptr;
  int NUM_BYTE_OUT = 0;

protected:
  void Load_Tables(std::vector<std::string>& errors) override;
  TTable_Error Check_Tables() override;
};

} // namespace zentar
