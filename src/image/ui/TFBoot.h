#pragma once
// The update dialog: asks for the device's address and what to update, checks
// that the device answers, writes the updater's parameter file and runs the
// updater.
#include "common/ui/zentar_dialog.h"
#include "image/icmp_echo.h"
#include "image/presence_check.h"

#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace zentar {

// The dialog's own messages, beside the texts 1202 to 1237.
inline constexpr int Txt_Echo_Not_Allowed = 5210;           // no ICMP socket on this system
inline constexpr int Txt_Parameter_File_Not_Written = 5211; // Ethernet_Update.xml
inline constexpr int Txt_Updater_Not_Found = 5212;          // Ethernet_Update.exe missing
inline constexpr int Txt_Updater_Running = 5213;            // the update button while it runs

class TFBoot : public TZentar_Dialog {
  Q_OBJECT
public:
  // `echo` and `clock` serve the presence check.
  TFBoot(TDialog_Service& dialogs, TIcmp_Echo& echo, TCheck_Clock& clock,
         QWidget* parent = nullptr);

  // The variant set by the caller: 1, the update over the network.
  int Form_Type = 1;
  // The presence check's state; `Ping_State.ping_res` is the latest attempt's status.
  TPresence_Check Ping_State;

  void Set_Lang() override;
  void FormShow() override;
  void Btn_UpdateClick();
  // True when the device answered the last attempt of the check.
  bool Send_Ping();
  // The point key of the four address edits; true when the key was taken.
  bool KeyPress(QLineEdit* sender, const QString& key);
  // Writes Ethernet_Update.xml into the application folder; false after
  // reporting a failed write.
  bool Compile_XML_Parameter_New_Boot();
  // The four address edits joined with points, as they stand.
  std::string IP_Text() const;
  // True while a presence check or the updater runs.
  bool Busy() const { return busy_; }

  QFrame* P_IP_Address;
  QLabel* L_IP_Address;
  QLineEdit* E_IP1;
  QLineEdit* E_IP2;
  QLineEdit* E_IP3;
  QLineEdit* E_IP4;
  QLabel* L_Point[3];
  QFrame* P_Options;
  QLabel* L_Update_Option;
  QComboBox* CB_Update_Options;
  QCheckBox* CB_Update_Option_Read_Back;
  TLb_Button* Btn_Cancel;
  TLb_Button* Btn_Update;

public slots:
  void reject() override;

protected:
  void Layout_Client(const QRect& area) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Client size 449 x 230: title, address, options, buttons from the top.
  void Stack_Panels();
  void Run_Updater();
  TIcmp_Echo& echo_;
  TCheck_Clock& clock_;
  bool busy_ = false;
  bool cancelled_ = false; // the dialog was closed while a check ran
};

} // namespace zentar
