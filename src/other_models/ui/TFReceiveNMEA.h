#pragma once
// Receive NMEA 2000 Frames and Transmit NMEA 2000 Frames: the frame tables of
// the converters with an NMEA 2000 side, saved to NMEA_Rec_Frames.xml and
// NMEA_Send_Frames.xml.
#include "common/ui/table_editor.h"

namespace zentar {

class TFReceiveNMEA : public TTable_Editor {
  Q_OBJECT
public:
  TFReceiveNMEA(TDialog_Service& dialogs, QWidget* parent = nullptr);
  void FormShow() override;

  TEditor_Grid* sga = nullptr;
  int NUM_BYTE_IN = 0;

protected:
  TTable_Error Check_Tables() override;
};

class TFTransmitNMEA : public TTable_Editor {
  Q_OBJECT
public:
  TFTransmitNMEA(TDialog_Service& dialogs, QWidget* parent = nullptr);
  void FormShow() override;

  TEditor_Grid* sga = nullptr;
  int NUM_BYTE_OUT = 0;

protected:
  TTable_Error Check_Tables() override;
};

} // namespace zentar
