#include "image/ui/TFBoot.h"

#include "app/app_state.h"
#include "app/start_program.h"
#include "common/path_text.h"
#include "common/safe_file.h"
#include "common/text_rules.h"
#include "image/update_parameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QInputEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace zentar {

namespace {

constexpr int Client_Width = 449;
constexpr int Address_Height = 49;
constexpr int Options_Height = 72;

// While the updater runs the windows repaint but take no input: every input
// event (keys, mouse, wheel, touch, tablet, shortcuts, drops) and every close
// request is dropped as it arrives, so nothing acts on it later either.
class TInput_Blocker : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
    case QEvent::Close:
      event->ignore(); // refused, not merely unseen: the window stays
      return true;
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      if (dynamic_cast<QInputEvent*>(event)) return true;
      return QObject::eventFilter(watched, event);
    }
  }
};

} // namespace

TFBoot::TFBoot(TDialog_Service& dialogs, TIcmp_Echo& echo, TCheck_Clock& clock, QWidget* parent)
    : TZentar_Dialog(dialogs, parent), echo_(echo), clock_(clock) {
  setObjectName(QStringLiteral("FBoot"));
  setFont(Verdana_Pixel_Font(11));
  Make_Title_Panel();

  P_IP_Address = new QFrame(this);
  P_IP_Address->setObjectName(QStringLiteral("P_IP_Address"));
  L_IP_Address = new QLabel(P_IP_Address);
  L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
  L_IP_Address->move(16, 4);
  QLineEdit** edits[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
  const int edit_left[] = {35, 91, 147, 203};
  for (int n = 0; n < 4; ++n) {
    auto* e = new QLineEdit(P_IP_Address);
    e->setObjectName(QStringLiteral("E_IP%1").arg(n + 1));
    e->setGeometry(edit_left[n], 23, 41, 21);
    e->setText(QStringLiteral("0"));
    e->installEventFilter(this);
    *edits[n] = e;
  }
  const int point_left[] = {83, 139, 193};
  for (int n = 0; n < 3; ++n) {
    L_Point[n] = new QLabel(QStringLiteral("."), P_IP_Address);
    L_Point[n]->setObjectName(QStringLiteral("L_Point%1").arg(n + 1));
    L_Point[n]->setFont(Verdana_Pixel_Font(11, true));
    L_Point[n]->setGeometry(point_left[n], 27, 6, 16);
  }

  P_Options = new QFrame(this);
  P_Options->setObjectName(QStringLiteral("P_Options"));
  L_Update_Option = new QLabel(P_Options);
  L_Update_Option->setObjectName(QStringLiteral("L_Update_Option"));
  L_Update_Option->move(16, 4);
  CB_Update_Options = new QComboBox(P_Options);
  CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
  CB_Update_Options->setEditable(false);
  CB_Update_Options->setGeometry(35, 23, 382, 21);
  CB_Update_Option_Read_Back = new QCheckBox(P_Options);
  CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
  CB_Update_Option_Read_Back->move(16, 50);

  Make_Button_Panel();
  Btn_Cancel = new TLb_Button(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->Set_Glyph(QStyle::SP_DialogCancelButton);
  Btn_Cancel->setGeometry(16, 6, 110, 28);
  Btn_Update = new TLb_Button(P_Button);
  Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
  Btn_Update->Set_Glyph(QStyle::SP_BrowserReload);
  Btn_Update->setGeometry(132, 6, 228, 28);
  for (TLb_Button* b : {Btn_Cancel, Btn_Update})
    b->setAutoDefault(false);
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(Btn_Update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });

  // Title, address panel (its edits in order), options panel, buttons.
  QWidget::setTabOrder(E_IP1, E_IP2);
  QWidget::setTabOrder(E_IP2, E_IP3);
  QWidget::setTabOrder(E_IP3, E_IP4);
  QWidget::setTabOrder(E_IP4, CB_Update_Options);
  QWidget::setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
  QWidget::setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
  QWidget::setTabOrder(Btn_Cancel, Btn_Update);

  Stack_Panels();
  Set_Lang();
}

void TFBoot::Layout_Client(const QRect& area) {
  // The shown panels stacked from the top under the title.
  P_IP_Address->setGeometry(0, area.top(), area.width(), Address_Height);
  P_Options->setGeometry(0, area.top() + Address_Height, area.width(), Options_Height);
}

void TFBoot::Stack_Panels() {
  Set_Client_Size(Client_Width,
                  Title_Panel_Height + Address_Height + Options_Height + Button_Panel_Height, true);
  // Placed at once, not only when the window is first resized on screen.
  Place_Panels();
}

void TFBoot::Set_Lang() {
  setWindowTitle(QTxt(1202));
  L_SW_Desc->setText(QTxt(1203));
  Fit_To_Text(L_SW_Desc);
  L_IP_Address->setText(QTxt(1206));
  Fit_To_Text(L_IP_Address);
  L_Update_Option->setText(QTxt(1214));
  Fit_To_Text(L_Update_Option);
  CB_Update_Options->clear();
  CB_Update_Options->addItems({QTxt(1215), QTxt(1216), QTxt(1217)});
  CB_Update_Options->setCurrentIndex(0);
  CB_Update_Option_Read_Back->setText(QTxt(1218));
  Fit_To_Text(CB_Update_Option_Read_Back);
  Btn_Cancel->setText(QTxt(1219));
  Btn_Update->setText(QTxt(1220));
  E_IP1->setToolTip(QTxt(1221));
  E_IP2->setToolTip(QTxt(1222));
  E_IP3->setToolTip(QTxt(1223));
  E_IP4->setToolTip(QTxt(1224));
  CB_Update_Options->setToolTip(QTxt(1232));
  CB_Update_Option_Read_Back->setToolTip(QTxt(1233));
  Btn_Cancel->setToolTip(QTxt(1234));
  Btn_Update->setToolTip(QTxt(1235));
}

void TFBoot::FormShow() {
  // 1 and 2.
  Set_Lang();
  L_SW_Code->setText(Q(App_State.SW_Code));
  Fit_To_Text(L_SW_Code);
  // 3: the network form; the panels are stacked by Layout_Client.
  P_IP_Address->show();
  P_Options->show();
  Stack_Panels();
  // 4: an address the splitter refuses leaves the edits as they are.
  std::string ip[4];
  if (!App_State.Device_IP.empty() && Split_IP(App_State.Device_IP, ip[0], ip[1], ip[2], ip[3])) {
    QLineEdit* edits[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int n = 0; n < 4; ++n)
      edits[n]->setText(Q(ip[n]));
  }
  // 5.
  const int option = App_State.Update_Option;
  CB_Update_Options->setCurrentIndex(option >= 0 && option < CB_Update_Options->count() ? option
                                                                                        : 0);
  CB_Update_Option_Read_Back->setChecked(App_State.Read_Back);
  // 6.
  cancelled_ = false;
  E_IP1->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (QLineEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4})
      if (watched == e && KeyPress(e, static_cast<QKeyEvent*>(event)->text())) return true;
  }
  return TZentar_Dialog::eventFilter(watched, event);
}

bool TFBoot::KeyPress(QLineEdit* sender, const QString& key) {
  if (key != QStringLiteral(".")) return false;
  QLineEdit* next = sender == E_IP1   ? E_IP2
                    : sender == E_IP2 ? E_IP3
                    : sender == E_IP3 ? E_IP4
                                      : nullptr;
  if (next && next->isEnabled() && next->isVisibleTo(this) && next->focusPolicy() != Qt::NoFocus)
    next->setFocus(Qt::TabFocusReason);
  return true; // the point never enters the text
}

std::string TFBoot::IP_Text() const {
  return S(E_IP1->text()) + "." + S(E_IP2->text()) + "." + S(E_IP3->text()) + "." +
         S(E_IP4->text());
}

bool TFBoot::Send_Ping() {
  return zentar::Send_Ping(echo_, clock_, IP_Text(), Ping_State,
                           [] { QCoreApplication::processEvents(); });
}

void TFBoot::reject() {
  if (busy_) cancelled_ = true;
  TZentar_Dialog::reject();
}

void TFBoot::Btn_UpdateClick() {
  // The check processes window messages; a second click meanwhile is ignored.
  if (busy_) return;
  busy_ = true;
  cancelled_ = false;
  struct TDone {
    bool& busy;
    ~TDone() { busy = false; }
  } done{busy_};

  QApplication::setOverrideCursor(Qt::BusyCursor);
  const bool answered = Send_Ping();
  QApplication::restoreOverrideCursor();
  if (cancelled_) return; // closed during the check: the user gave up the update
  if (answered) {
    App_State.Device_IP = IP_Text();
    App_State.Update_Option = CB_Update_Options->currentIndex();
    App_State.Read_Back = CB_Update_Option_Read_Back->isChecked();
    // The updater reads the two images: no other writer of the project (a
    // zentar-cli compile) replaces them while it runs; such a writer waits.
    const TFolder_Lock project_lock(App_State.Conf_Path);
    if (Compile_XML_Parameter_New_Boot()) Run_Updater();
    return; // the dialog stays open
  }
  if (Ping_State.stop.status == TEcho_Status::No_Socket) {
    // The device was never asked: say why rather than report it missing.
    dialogs_.error(this, QTxt(Txt_Echo_Not_Allowed) + QLatin1Char('\n') + Q(Ping_State.stop.error));
  } else if (Ping_State.ping_res == 2) {
    dialogs_.warning(this, QTxt(1236));
  } else {
    dialogs_.error(this, QTxt(1237));
  }
}

bool TFBoot::Compile_XML_Parameter_New_Boot() {
  TUpdate_Request r;
  r.ip_address = IP_Text();
  r.update_option = CB_Update_Options->currentIndex();
  r.read_back = CB_Update_Option_Read_Back->isChecked();
  r.master_dir = App_State.Master_Dir;
  r.conf_path = App_State.Conf_Path;
  std::string error;
  if (zentar::Compile_XML_Parameter_New_Boot(r, App_State.App_Dir + "/Ethernet_Update.xml", error))
    return true;
  dialogs_.error(this, QTxt(Txt_Parameter_File_Not_Written) + QLatin1Char('\n') + Q(error));
  return false;
}

void TFBoot::Run_Updater() {
  const std::string updater = App_State.App_Dir + "/Ethernet_Update.exe";
  if (!File_Exists(updater)) {
    dialogs_.error(this, QTxt(Txt_Updater_Not_Found) + QLatin1Char('\n') + Q(Path_Text(updater)));
    return;
  }
  // While the updater runs the windows keep painting and show that it runs,
  // but take no input: what the user does meanwhile is dropped, not acted on
  // once the updater has ended.
  const QString caption = Btn_Update->text();
  Btn_Update->setText(QTxt(Txt_Updater_Running));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TInput_Blocker blocker;
  qApp->installEventFilter(&blocker);
  Start_Program(updater, "", false, Start_Program_Timeout_Ms,
                [] { QCoreApplication::processEvents(); });
  qApp->removeEventFilter(&blocker);
  QApplication::restoreOverrideCursor();
  Btn_Update->setText(caption);
}

} // namespace zentar
