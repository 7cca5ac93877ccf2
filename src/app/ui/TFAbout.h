#pragma once
// The About box: software, code, version and document code, and the maker's
// web address. Its texts are the same in every language.
#include "app/ui/TFZentaroFirmWare.h"
#include "common/ui/zentar_dialog.h"

#include <functional>

class QLabel;

namespace zentar {

class TFAbout : public TZentar_Dialog {
  Q_OBJECT
public:
  explicit TFAbout(TDialog_Service& dialogs, QWidget* parent = nullptr);

  void FormShow() override;
  void Label4Click();

  // Opens a web page; the desktop's browser unless replaced (tests).
  std::function<void(const QString&)> open_url;

  TClick_Label* Image2;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label6;
  QLabel* Label9;
  QLabel* Label3;
  QLabel* Label10;
  QLabel* Label8;
  QLabel* Label12;
  TClick_Label* Label4;
  TLb_Button* LbButton1;
};

} // namespace zentar
