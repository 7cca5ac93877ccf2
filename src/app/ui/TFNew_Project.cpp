/*
 * Asks for a new project name and creates the project's folder. The constructor calls
 * Make_Title_Panel and Make_Button_Panel before anything else, since the buttons are placed on
 * P_Button and Set_Lang writes to L_SW_Desc. OK, or Return/Enter in the name field, runs
 * Btn_OKClick, where Create_Project_Folder decides the result. A failure shows its message and
 * leaves the dialog open, while success makes the new project the current one in App_State and
 * then accepts.
 */
#include "app/ui/TFNew_Project.h"

#include "app/app_state.h"
#include "app/workspace.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace zentar {

TFNew_Project::TFNew_Project(TDialog_Service& dialogs, QWidget* parent)
    : TZentar_Dialog(dialogs, parent) {
  setObjectName(QStringLiteral("FNew_Project"));
  Make_Title_Panel();
  Make_Button_Panel();
  Label1 = new QLabel(this);
  Label1->move(16, 70);
  E_New_Proj = new QLineEdit(this);
  E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
  E_New_Proj->setGeometry(16, 94, 297, 21);
  // Lets eventFilter turn Return and Enter in this field into OK.
  E_New_Proj->installEventFilter(this);
  Btn_OK = new TLb_Button(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setGeometry(85, 6, 110, 28);
  Btn_OK->Set_Glyph(QStyle::SP_DialogOkButton);
  Btn_Cancel = new TLb_Button(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->setGeometry(203, 6, 110, 28);
  Btn_Cancel->Set_Glyph(QStyle::SP_DialogCancelButton);
  // Neither button is default, so Enter pressed elsewhere presses neither OK nor Cancel.
  for (TLb_Button* b : {Btn_OK, Btn_Cancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  Set_Client_Size(331, 162, true);
  Set_Lang();
}

void TFNew_Project::Set_Lang() {
  setWindowTitle(QTxt(100));
  L_SW_Desc->setText(QTxt(101));
  Fit_To_Text(L_SW_Desc);
  Label1->setText(QTxt(102));
  Fit_To_Text(Label1);
  Btn_OK->setText(QTxt(103));
  Btn_Cancel->setText(QTxt(104));
  E_New_Proj->setToolTip(QTxt(108));
  Btn_OK->setToolTip(QTxt(109));
  Btn_Cancel->setToolTip(QTxt(110));
}

void TFNew_Project::FormShow() {
  // Each showing starts from an empty name.
  E_New_Proj->clear();
  E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
  const std::string name = S(E_New_Proj->text());
  // Each failure shows its message and returns with the dialog still open and the typed name kept.
  switch (Create_Project_Folder(App_State.Projects_Dir, name)) {
  case TNew_Project_Result::Empty_Name:
    dialogs_.error(this, QTxt(107));
    return;
  case TNew_Project_Result::Exists:
    dialogs_.error(this, QTxt(106));
    return;
  case TNew_Project_Result::Not_Creatable:
    dialogs_.error(this, QTxt(105));
    return;
  case TNew_Project_Result::Ok:
    break;
  }
  App_State.Conf_Name = name;
  // E.g. Projects_Dir "/p" and the name "x" give "/p/x", the folder just created.
  App_State.Conf_Path = App_State.Projects_Dir + "/" + name;
  Set_Files(App_State);
  accept();
}

void TFNew_Project::E_New_ProjKeyPress(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Btn_OKClick();
}

bool TFNew_Project::eventFilter(QObject* watched, QEvent* event) {
  if (watched == E_New_Proj && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      E_New_ProjKeyPress(key);
      // Returning true keeps the key from reaching the line edit and the dialog.
      return true;
    }
  }
  return TZentar_Dialog::eventFilter(watched, event);
}

} // namespace zentar
