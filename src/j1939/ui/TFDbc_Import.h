#pragma once
// Import from DBC: the J1939 messages of a DBC file (name, PGN, source
// address, length), each with a check box; All and None tick and untick the
// messages shown, the filter shows only those holding its text.
#include "common/ui/zentar_dialog.h"
#include "j1939/dbc_file.h"

#include <vector>

class QLineEdit;
class QTreeWidget;

namespace zentar {

class TFDbc_Import : public TZentar_Dialog {
  Q_OBJECT
public:
  TFDbc_Import(TDialog_Service& dialogs, QWidget* parent = nullptr);

  void Set_Lang() override;
  // Lists the messages, none ticked, the filter empty.
  void Set_Messages(const std::vector<const TDbc_Message*>& messages);
  // The ticked messages, in the file's order.
  std::vector<const TDbc_Message*> Chosen() const;

  void Btn_AllClick();
  void Btn_NoneClick();
  void E_FilterChange();

  QLabel* L_Filter = nullptr;
  QLineEdit* E_Filter = nullptr;
  QTreeWidget* LV_Messages = nullptr;
  TLb_Button* Btn_All = nullptr;
  TLb_Button* Btn_None = nullptr;
  TLb_Button* Btn_OK = nullptr;
  TLb_Button* Btn_Cancel = nullptr;

protected:
  void Layout_Client(const QRect& area) override;

private:
  void Tick_Shown(bool on);
  std::vector<const TDbc_Message*> messages_;
};

} // namespace zentar
