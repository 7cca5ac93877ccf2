#pragma once
// The software options: the interface language, the internet connection and
// the version check, and two table-editing preferences.
#include "app/ui/TFZentaroFirmWare.h"
#include "common/ui/zentar_dialog.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace zentar {

class TFSoftOptions : public TZentar_Dialog {
  Q_OBJECT
public:
  explicit TFSoftOptions(TDialog_Service& dialogs, QWidget* parent = nullptr);

  void FormCreate();
  void FormShow() override;
  void Set_Lang() override;
  void Create_Lang_List();
  void Update_Lang_Page(int Num_Page);
  void Btn_NextClick(QObject* sender);
  // `slot` from 1 to 6.
  void LangClick(int slot);
  void Update_CheckBox();
  void CB_En_ConClick();
  void Btn_Check_UpdateClick();
  void LL_Check_UpdateLinkClick(const QString& link);
  void Btn_OKClick();

  // Re-labels every window after a language change (the main window's
  // Change_Language); only this window's Set_Lang when not given.
  std::function<void()> change_language;
  // Enables or disables the main window's update timer from the flags.
  std::function<void()> update_timer;
  // The version check; true when a newer version exists.
  std::function<bool()> check_version;
  // Opens a web page; the desktop's browser unless replaced (tests).
  std::function<void(const QString&)> open_url;

  int Show_Page = 1;
  std::vector<std::string> SL_Languages;
  std::string Language_In_Use;

  QTabWidget* PC_Options;
  QWidget* TS_Language;
  QWidget* TS_Con_Options;
  QWidget* TS_Soft_Settings;
  QLabel* L_Sel_Lang;
  TClick_Label* I_L[6];
  TClick_Label* L_L[6];
  TLb_Button* Btn_Prev;
  TLb_Button* Btn_Next;
  QLabel* L_Page_Lang;
  QCheckBox* CB_En_Con;
  QCheckBox* CB_Update;
  TLb_Button* Btn_Check_Update;
  QLabel* LL_Check_Update;
  QCheckBox* CB_Soft_Set_Jump_Table;
  QCheckBox* CB_DoubleClick_Auto_Size;
  TLb_Button* Btn_OK;
  TLb_Button* Btn_Cancel;

protected:
  void Layout_Client(const QRect& area) override;

private:
  void Set_Page_Label(int page);
};

} // namespace zentar
