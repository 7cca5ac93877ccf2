#pragma once
// Receive J1939 Frames: the frames the converter takes from its J1939 side,
// saved to J1939_Rec_Frames.xml.
#include "j1939/ui/j1939_editor.h"

namespace zentar {

class TFReceiveJ1939 : public TJ1939_Editor {
  Q_OBJECT
public:
  TFReceiveJ1939(TDialog_Service& dialogs, QWidget* parent = nullptr);

  void FormShow() override;

  TEditor_Grid* sga = nullptr;
  int NUM_BYTE_IN = 0;

protected:
  void Load_Tables(std::vector<std::string>& errors) override;
  TTable_Error Check_Tables() override;
};

} // namespace zentar
