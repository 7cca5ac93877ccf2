/*
 * Lets the user pick an existing project. FormShow reloads the names under App_State.Projects_Dir
 * into SL, fills the list and selects the active project, or else the first one. Name_Conf holds
 * the chosen name and follows the list's current row through ListBox1Click; OK, a double click or
 * Return/Enter accept the dialog. The dialog can be resized and maximised, and Layout_Client
 * places the list and buttons for each client area.
 */
#include "app/ui/TFOpenConf.h"

#include "app/app_state.h"
#include "app/workspace.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

namespace zentar {

TFOpenConf::TFOpenConf(TDialog_Service& dialogs, QWidget* parent)
    : TZentar_Dialog(dialogs, parent) {
  setObjectName(QStringLiteral("FOpenConf"));
  setSizeGripEnabled(true);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  Make_Title_Panel();
  Make_Button_Panel();
  Label1 = new QLabel(this);
  Label1->move(16, 70);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  Btn_OK = new TLb_Button(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->Set_Glyph(QStyle::SP_DialogOkButton);
  Btn_Cancel = new TLb_Button(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->Set_Glyph(QStyle::SP_DialogCancelButton);
  for (TLb_Button* b : {Btn_OK, Btn_Cancel})
    b->setAutoDefault(false);
  connect(Btn_OK, &QPushButton::clicked, this, [this] { accept(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  // Needed besides itemClicked so that moving with the arrow keys also updates Name_Conf.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  ListBox1->installEventFilter(this);
  setMinimumSize(300, 250);
  Set_Client_Size(377, 351, false);
  Set_Lang();
}

void TFOpenConf::Layout_Client(const QRect& area) {
  // The list fills the space between its label and the button panel; the
  // buttons keep to the right edge.
  ListBox1->setGeometry(16, 94, std::max(20, area.width() - 32),
                        std::max(20, area.bottom() + 1 - 94 - 8));
  const int w = area.width();
  // At a width of 377, Cancel starts at 251 and OK at 133, 8 px to its left.
  Btn_Cancel->setGeometry(w - 16 - 110, 6, 110, 28);
  Btn_OK->setGeometry(w - 16 - 110 - 8 - 110, 6, 110, 28);
}

bool TFOpenConf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Takes the current row before accepting, in case it was never reported through a signal.
      ListBox1Click();
      accept();
      return true;
    }
  }
  return TZentar_Dialog::eventFilter(watched, event);
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(QTxt(200));
  L_SW_Desc->setText(QTxt(201));
  Fit_To_Text(L_SW_Desc);
  Label1->setText(QTxt(202));
  Fit_To_Text(Label1);
  Btn_OK->setText(QTxt(203));
  Btn_Cancel->setText(QTxt(204));
  ListBox1->setToolTip(QTxt(205));
  Btn_OK->setToolTip(QTxt(206));
  Btn_Cancel->setToolTip(QTxt(207));
}

void TFOpenConf::Load_Existing_Configuration() {
  SL = zentar::Load_Existing_Configuration(App_State.Projects_Dir);
}

int TFOpenConf::Search_Open_Conf(const std::string& name) const {
  return zentar::Search_Open_Conf(SL, name);
}

void TFOpenConf::FormShow() {
  Load_Existing_Configuration();
  // Blocks currentRowChanged while the list is rebuilt, so ListBox1Click cannot run against a
  // half-filled list; Name_Conf is therefore set by hand below.
  const QSignalBlocker block(ListBox1);
  ListBox1->clear();
  for (const std::string& name : SL)
    ListBox1->addItem(Q(name));
  const int pos = Search_Open_Conf(Active_Conf_Name(App_State));
  // A negative position means the active project is not in the list.
  if (pos >= 0) {
    ListBox1->setCurrentRow(pos);
    Name_Conf = SL[static_cast<size_t>(pos)];
  } else if (!SL.empty()) {
    ListBox1->setCurrentRow(0);
    Name_Conf = SL.front();
  } else {
    // With no projects, accepting yields an empty Name_Conf.
    Name_Conf.clear();
  }
}

void TFOpenConf::ListBox1Click() {
  const int row = ListBox1->currentRow();
  // Row -1, when there is no current item, leaves Name_Conf as it was.
  if (row >= 0 && row < static_cast<int>(SL.size())) Name_Conf = SL[static_cast<size_t>(row)];
}

} // namespace zentar
