/*
 * Builds the main window and sets up the program's state. FormCreate fills App_State in a fixed
 * order: folders, settings, product texts, interface texts, then the remembered configuration, all
 * before any labelling. An unreadable settings file is reported only after the texts exist. Every
 * button press reaches Btn_Click, which opens the matching dialog from Windows, refuses the table
 * steps while no configuration is open, or builds the ESI file or the device images. A timer
 * checks for a newer version one minute after it starts and every two hours after that, while both
 * flags allow it. Settings are saved when the options dialog is accepted and when the window
 * closes.
 */
#include "app/ui/TFZentaroFirmWare.h"

#include "app/app_folder.h"
#include "app/app_state.h"
#include "app/settings.h"
#include "app/workspace.h"
#include "common/path_text.h"
#include "common/safe_file.h"
#include "ethercat/esi_writer.h"
#include "image/image_compiler.h"
#include "image/image_files.h"
#include "lang/language.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace zentar {

namespace {
constexpr int Client_Width = 694;
// Delay before the first version check: 60000 ms, one minute after the timer starts.
constexpr int First_Check_Ms = 60000;
// Delay between later checks: 7200000 ms, two hours.
constexpr int Periodic_Check_Ms = 7200000;
} // namespace

// clicked is emitted on the press itself, after QLabel's own handling, not on release.
void TClick_Label::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  emit clicked();
}

TFZentaroFirmWare::TFZentaroFirmWare(TDialog_Service& dialogs, const std::string& app_dir)
    : QWidget(nullptr), dialogs_(dialogs) {
  open_url = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
  FormCreate(app_dir);
}

// Step buttons are 170x36 with 24 px icons. Each one reports to Btn_Click, which tells the buttons
// apart by their pointers.
TLb_Button* TFZentaroFirmWare::Step_Button(int left, int top, int glyph, const char* name) {
  auto* b = new TLb_Button(this);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, top, 170, 36);
  b->Set_Glyph(glyph);
  b->setIconSize(QSize(24, 24));
  connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
  return b;
}

void TFZentaroFirmWare::FormCreate(const std::string& app_dir) {
  // 1. The text table starts empty.
  App_State.Texts.clear();
  // The text table is emptied here and filled only at step 8, so the labelling at steps 10 to 12
  // runs after the texts exist.
  App_State.Text_Count = 0;

  // 2. Layout.
  setObjectName(QStringLiteral("FZentaroFirmWare"));
  Apply_Window_Look(this, Qt::Window);
  L_SW_Code = new QLabel(this);
  L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
  L_SW_Code->setFont(Verdana_Pixel_Font(32));
  Set_Text_Colour(L_SW_Code, Grey_Text);
  L_SW_Code->move(16, 8);
  L_SW_Desc = new QLabel(this);
  L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
  L_SW_Desc->setFont(Verdana_Font(8, true));
  Set_Text_Colour(L_SW_Desc, Grey_Text);
  L_SW_Desc->move(16, 42);
  LL_Update = new QLabel(this);
  LL_Update->setObjectName(QStringLiteral("LL_Update"));
  LL_Update->setGeometry(208, 19, 294, 17);
  LL_Update->setTextFormat(Qt::RichText);
  LL_Update->setOpenExternalLinks(false);
  LL_Update->hide();
  connect(LL_Update, &QLabel::linkActivated, this,
          [this](const QString& l) { LL_UpdateLinkClick(l); });

  // Top-row buttons are 50x50 at y 8, placed 58 px apart (516, 574, 632), which leaves an 8 px gap
  // between them.
  auto icon_button = [this](int left, int glyph, const char* name) {
    auto* b = new TLb_Button(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 8, 50, 50);
    b->Set_Glyph(glyph);
    b->setIconSize(QSize(32, 32));
    b->Set_Padding(0);
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
  };
  Btn_Info = icon_button(516, QStyle::SP_MessageBoxInformation, "Btn_Info");
  Btn_Opz = icon_button(574, QStyle::SP_FileDialogDetailedView, "Btn_Opz");
  Btn_Close = icon_button(632, QStyle::SP_DialogCloseButton, "Btn_Close");

  L_Begin = new QLabel(this);
  L_Begin->setObjectName(QStringLiteral("L_Begin"));
  L_Begin->setFont(Verdana_Font(8, true));
  Set_Text_Colour(L_Begin, Grey_Text);
  L_Begin->move(16, 84);
  Shape2 = new QFrame(this);
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->setGeometry(80, 70, 348, 36);
  Shape2->setFrameStyle(QFrame::Box | QFrame::Plain);
  Shape2->setLineWidth(1);
  Set_Text_Colour(Shape2, Silver);
  L_Name_Conf = new QLabel(this);
  L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
  Set_Text_Colour(L_Name_Conf, Grey_Text);
  L_Name_Conf->move(87, 75);
  L_Name_Conf_L2 = new QLabel(this);
  L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
  Set_Text_Colour(L_Name_Conf_L2, Grey_Text);
  L_Name_Conf_L2->move(87, 88);
  // Step labels sit at y = 128 + 44n (128 up to 392), each 16 px below the top of its row's step
  // button (112 up to 376).
  for (int n = 0; n < 7; ++n) {
    L_Step[n] = new QLabel(this);
    L_Step[n]->setObjectName(QStringLiteral("L_Step_%1").arg(n + 1));
    L_Step[n]->setFont(Verdana_Font(8, true));
    Set_Text_Colour(L_Step[n], Grey_Text);
    L_Step[n]->move(16, 128 + 44 * n);
  }
  Btn_New = Step_Button(80, 112, QStyle::SP_FileIcon, "Btn_New");
  Btn_Open = Step_Button(258, 112, QStyle::SP_DialogOpenButton, "Btn_Open");
  Btn_Prm_Gen = Step_Button(80, 156, QStyle::SP_ComputerIcon, "Btn_Prm_Gen");
  Btn_EtherCAT_Set_Group = Step_Button(80, 200, QStyle::SP_DirIcon, "Btn_EtherCAT_Set_Group");
  Btn_EtherCAT_Set_Access =
      Step_Button(258, 200, QStyle::SP_FileDialogListView, "Btn_EtherCAT_Set_Access");
  Btn_CAN_Rec_Frame = Step_Button(80, 244, QStyle::SP_ArrowDown, "Btn_CAN_Rec_Frame");
  Btn_CAN_Send_Frame = Step_Button(80, 288, QStyle::SP_ArrowUp, "Btn_CAN_Send_Frame");
  Btn_EtherCAT_ESI_File =
      Step_Button(80, 332, QStyle::SP_DialogSaveButton, "Btn_EtherCAT_ESI_File");
  Btn_EtherCAT_ESI_File->setText(QStringLiteral("EtherCAT ESI File"));
  Btn_CreateBin = Step_Button(80, 376, QStyle::SP_DriveNetIcon, "Btn_CreateBin");
  L_Tavrel = new TClick_Label(this);
  L_Tavrel->setObjectName(QStringLiteral("L_Tavrel"));
  L_Tavrel->setFont(Verdana_Font(8, true));
  Set_Text_Colour(L_Tavrel, Grey_Text);
  L_Tavrel->setCursor(Qt::PointingHandCursor);
  L_Tavrel->setText(QString::fromLatin1(Maker_Web_Host));
  L_Tavrel->adjustSize();
  // Placed on the row of the seventh step label, the one for the image button.
  L_Tavrel->move(565, L_Step[6]->y());
  connect(L_Tavrel, &TClick_Label::clicked, this, [this] { L_TavrelClick(); });
  // The separator and the window height follow the last step button: a top of 376 puts the line at
  // 427 and makes the window 528 px high.
  const int create_bin_top = Btn_CreateBin->y();
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setGeometry(10, create_bin_top + 51, 674, 1);
  // A 1 px high frame filled with its Window palette colour serves as a horizontal rule.
  Shape1->setAutoFillBackground(true);
  QPalette line = Shape1->palette();
  line.setColor(QPalette::Window, QColor(Silver));
  Shape1->setPalette(line);
  setFixedSize(Client_Width, create_bin_top + 152);
  for (TLb_Button* b : {Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen,
                        Btn_EtherCAT_Set_Group, Btn_EtherCAT_Set_Access, Btn_CAN_Rec_Frame,
                        Btn_CAN_Send_Frame, Btn_EtherCAT_ESI_File, Btn_CreateBin})
    b->setAutoDefault(false);

  Timer_Update = new QTimer(this);
  Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
  Timer_Update->setInterval(First_Check_Ms);
  // The timer is created stopped; Update_Timer_State at step 6 starts it only when the loaded
  // flags allow it.
  Timer_Update->stop();
  connect(Timer_Update, &QTimer::timeout, this, [this] { Timer_UpdateTimer(); });

  // 3. The application folder and its folders. When no language folder holds
  // English.lng, it is written into LANGUAGE from the built-in texts, so that
  // English can always be chosen again (not reported when it cannot be
  // written, as a folder that cannot be made is not).
  Set_App_Folders(App_State, app_dir);
  // The English file is written only when no language folder holds one; an existing file is left
  // as it is.
  if (Find_Language_File(Language_Dirs(App_State), "English.lng").empty()) {
    std::string english_error;
    Write_English_If_Missing(App_State.Language_Dir, english_error);
  }
  // 4.
  App_State.Conf_Name.clear();
  // Conf_Name is cleared here, so at step 9 only a name read from the settings file can name the
  // remembered configuration.
  App_State.Read_Back = true;
  // 5. Settings. A file that is there but cannot be read is reported once the
  // texts are loaded, and kept before a new one is written.
  std::string settings_error;
  settings_damaged_ = !Load_Settings(App_State.App_Dir + "/Zentar.xml", App_State, settings_error);
  // 6.
  Update_Timer_State();
  // 7. Product texts.
  App_State.Title = "Tavrel - Configurator CF44K10 - EtherCAT Slave / J1939 ";
  // Product texts are fixed in code, after the settings are loaded.
  App_State.SW_Code = "CF44K10";
  App_State.SW_Desc = "EtherCAT Slave / J1939 - Converter";
  setWindowTitle(Q(App_State.Title));
  L_SW_Code->setText(Q(App_State.SW_Code));
  L_SW_Code->adjustSize();
  L_SW_Desc->setText(Q(App_State.SW_Desc));
  L_SW_Desc->adjustSize();
  // 8. Interface texts.
  Load_Language(Language_Dirs(App_State), App_State.Language, App_State.Texts,
                App_State.Text_Count);
  // 9. The remembered configuration, when its folder is still there.
  const std::string remembered = App_State.Projects_Dir + "/" + App_State.Conf_Name;
  // Conf_Path stays empty when no name was stored or its folder has gone, and the labels then show
  // that no configuration is open.
  App_State.Conf_Path =
      !App_State.Conf_Name.empty() && Folder_Exists(remembered) ? remembered : std::string();
  // 10 to 12.
  Set_Lang();
  // Called once Conf_Path is settled, as Open_Project also does after changing it.
  Set_Files(App_State);
  App_State.Copied_Row.clear();
  App_State.Copied_Check_Flags.clear();
  App_State.MIB_Objects.clear();
  App_State.MIB_Traps.clear();
  // The error is shown last because its text comes from the table loaded at step 8.
  if (settings_damaged_)
    dialogs_.error(this, QTxt(Txt_Settings_Unreadable) + QLatin1Char('\n') + Q(settings_error));
}

void TFZentaroFirmWare::Set_Conf_Labels() {
  if (!App_State.Conf_Path.empty()) {
    L_Name_Conf->setText(QTxt(11));
    L_Name_Conf_L2->setText(Q(App_State.Conf_Name));
  } else {
    L_Name_Conf->setText(QTxt(9));
    L_Name_Conf_L2->setText(QTxt(10));
  }
  // Both lines stay inside their frame; a longer name is cut short there and
  // shown whole in the hint.
  const int frame_right = Shape2->geometry().right() - 4;
  for (QLabel* l : {L_Name_Conf, L_Name_Conf_L2}) {
    l->setToolTip(QString());
    l->adjustSize();
    // A label running past the limit is cut to end at it, e.g. x 87 gives a width of 423 - 87 + 1
    // = 337.
    if (l->geometry().right() > frame_right) l->resize(frame_right - l->x() + 1, l->height());
  }
  Fit_Texts(this);
}

void TFZentaroFirmWare::Set_Lang() {
  L_Begin->setText(QTxt(0));
  L_Begin->adjustSize();
  for (int n = 0; n < 7; ++n) {
    L_Step[n]->setText(QTxt(1 + n));
    L_Step[n]->adjustSize();
  }
  Set_Conf_Labels();
  Btn_Info->setToolTip(QTxt(12));
  Btn_Opz->setToolTip(QTxt(13));
  Btn_Close->setToolTip(QTxt(14));
  Btn_New->setText(QTxt(15));
  Btn_Open->setText(QTxt(16));
  Btn_CreateBin->setText(QTxt(17));
  Btn_Prm_Gen->setText(QTxt(20));
  Btn_EtherCAT_Set_Access->setText(QTxt(21));
  Btn_New->setToolTip(QTxt(22));
  Btn_Open->setToolTip(QTxt(23));
  Btn_Prm_Gen->setToolTip(QTxt(24));
  Btn_EtherCAT_Set_Access->setToolTip(QTxt(25));
  Btn_CreateBin->setToolTip(QTxt(26));
  Btn_CAN_Rec_Frame->setText(QTxt(33));
  Btn_CAN_Send_Frame->setText(QTxt(35));
  Btn_CAN_Rec_Frame->setToolTip(QTxt(37));
  Btn_CAN_Send_Frame->setToolTip(QTxt(38));
  Btn_EtherCAT_Set_Group->setText(QTxt(79));
  Btn_EtherCAT_Set_Group->setToolTip(QTxt(80));
  // The link is set up when it is shown (a rich text costs a text document).
  if (LL_Update->isVisibleTo(this)) Set_Update_Link();
}

void TFZentaroFirmWare::Set_Update_Link() {
  LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                         .arg(Q(Download_Page_Url()), QTxt(19).toHtmlEscaped()));
}

// Every existing window is relabelled first; null entries in Windows, windows not yet made, are
// skipped.
void TFZentaroFirmWare::Change_Language() {
  Set_Lang();
  TZentar_Dialog* const order[] = {Windows.FNew_Project,      Windows.FOpenConf,
                                   Windows.FSoftOptions,      Windows.FBoot,
                                   Windows.FParGen,           Windows.FEtherCATSlave,
                                   Windows.FSetAccess,        Windows.FModbus_TCP_Master_Set_Access,
                                   Windows.FReceiveJ1939,     Windows.FTransmitJ1939,
                                   Windows.FReceiveNMEA,      Windows.FTransmitNMEA,
                                   Windows.FSNMP_Trap_Access, Windows.FEtherCATSlave_Group};
  for (TZentar_Dialog* w : order)
    if (w) w->Set_Lang();
  // A window on screen fits its new texts now, the others when next shown.
  for (TZentar_Dialog* w : order)
    if (w && w->isVisible()) Fit_Texts(w);
}

void TFZentaroFirmWare::Show_Window(TZentar_Dialog* window) {
  if (window) window->Show_Modal();
}

// Order matters: New, Open, Close, Info and Options work without a configuration. Any other button
// with an empty Conf_Path shows error text 18 and nothing else.
void TFZentaroFirmWare::Btn_Click(QObject* sender) {
  if (sender == Btn_New) {
    Create_New_Project();
  } else if (sender == Btn_Open) {
    Open_Project();
  } else if (sender == Btn_Close) {
    close();
  } else if (sender == Btn_Info) {
    Show_Window(Windows.FAbout);
  } else if (sender == Btn_Opz) {
    // Settings are saved and the timer rechecked only when the options dialog returns Accepted;
    // Cancel writes nothing.
    if (Windows.FSoftOptions && Windows.FSoftOptions->Show_Modal() == QDialog::Accepted) {
      Save_Setting();
      Update_Timer_State();
    }
  } else if (App_State.Conf_Path.empty()) {
    dialogs_.error(this, QTxt(18));
  } else if (sender == Btn_Prm_Gen) {
    Show_Window(Windows.FParGen);
  } else if (sender == Btn_EtherCAT_Set_Access) {
    Show_Window(Windows.FEtherCATSlave);
  } else if (sender == Btn_EtherCAT_Set_Group) {
    Show_Window(Windows.FEtherCATSlave_Group);
  } else if (sender == Btn_CAN_Rec_Frame) {
    Show_Window(Windows.FReceiveJ1939);
  } else if (sender == Btn_CAN_Send_Frame) {
    Show_Window(Windows.FTransmitJ1939);
  } else if (sender == Btn_EtherCAT_ESI_File) {
    Build_ESI_File();
  } else if (sender == Btn_CreateBin) {
    Update_Device();
  }
}

void TFZentaroFirmWare::Create_New_Project() {
  if (Windows.FNew_Project && Windows.FNew_Project->Show_Modal() == QDialog::Accepted)
    Set_Conf_Labels();
}

void TFZentaroFirmWare::Open_Project() {
  // A dialog that is missing or cancelled leaves the open configuration as it was.
  if (!Windows.FOpenConf || Windows.FOpenConf->Show_Modal() != QDialog::Accepted) return;
  App_State.Conf_Name = Windows.FOpenConf->Name_Conf;
  // An empty returned name clears Conf_Path, so the labels and the step buttons act as if no
  // configuration is open.
  App_State.Conf_Path = App_State.Conf_Name.empty()
                            ? std::string()
                            : App_State.Projects_Dir + "/" + App_State.Conf_Name;
  Set_Conf_Labels();
  Set_Files(App_State);
}

// Returns true only when the file was written. If the damaged file cannot be kept,
// settings_damaged_ stays set, nothing is written, and every later save reports the failure again.
bool TFZentaroFirmWare::Save_Setting() {
  const std::string path = App_State.App_Dir + "/Zentar.xml";
  std::string error;
  // The file found damaged at start-up is kept, not replaced.
  if (settings_damaged_ && Keep_Damaged_Settings(path, error)) settings_damaged_ = false;
  if (!settings_damaged_ && Save_Settings(path, App_State, error)) return true;
  dialogs_.error(this, QTxt(Txt_Settings_Not_Saved) + QLatin1Char('\n') + Q(error));
  return false;
}

void TFZentaroFirmWare::Update_Device() {
  // 1 and 2: compile the images from the project's table files and write them
  // into its bin folder. A refusal or a failed write is shown and ends the
  // step: loading images that are not the user's configuration, or stale ones,
  // must never follow.
  const TProject_Files files{App_State.File_ParGen, App_State.File_EtherCAT_Slave,
                             App_State.File_EtherCAT_Slave_Group, App_State.File_J1939_Rec_Frames,
                             App_State.File_J1939_Send_Frames};
  {
    // One writer of the project at a time: a zentar-cli command on it waits.
    const TFolder_Lock lock(App_State.Conf_Path);
    // A pair left torn by a killed earlier write is put back first, also when
    // this compilation is then refused.
    Repair_Image_Files(App_State.Conf_Path);
    // The lock lives only inside these braces, so it is released before the update dialog opens.
    TImages images;
    std::string error;
    if (!Compile_Images(files, images, error) ||
        !Write_Image_Files(App_State.Conf_Path, images, error)) {
      dialogs_.error(this, QTxt(Txt_Images_Not_Made) + QLatin1Char('\n') + Q(error));
      return;
    }
  }
  // 3: the update dialog over the network.
  if (Windows.FBoot) {
    // The dialog opens only after the images were compiled and written; a failure has already
    // returned above.
    Windows.FBoot->Form_Type = 1;
    Windows.FBoot->Show_Modal();
  }
}

// Uses SW_Code, or the fixed code when SW_Code is empty, e.g. code "AB" and configuration "Line1"
// give "AB_Line1_ESI.xml".
std::string ESI_File_Name(const std::string& conf_name) {
  return std::string(App_State.SW_Code.empty() ? "CF44K10" : App_State.SW_Code) + "_" + conf_name +
         "_ESI.xml";
}

void TFZentaroFirmWare::Build_ESI_File() {
  // SaveESI: starts in the project folder with a name of its own, which no
  // table file has; a name without an extension gets the default extension
  // xml.
  QString name =
      dialogs_.save_file_name(this, QString(), QStringLiteral("EtherCAT ESI File (*.xml)"),
                              Q(App_State.Conf_Path + "/" + ESI_File_Name(App_State.Conf_Name)));
  // An empty name means the save dialog was cancelled.
  if (name.isEmpty()) return;
  // Only a name with no suffix at all gets ".xml"; "out.v2" has the suffix "v2" and is kept as it
  // is.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xml");
  const std::string path = name.toStdString();
  std::string error;
  // The description never replaces a file it is made from, nor the settings.
  if (!Check_Output_Path(path, App_State.Conf_Path, {App_State.App_Dir + "/Zentar.xml"}, error)) {
    // A refused path ends the step before any file is read or written.
    dialogs_.error(this, QTxt(Txt_Output_Refused) + QLatin1Char('\n') + Q(error));
    return;
  }
  if (File_Exists(path) && !dialogs_.confirm(this, QTxt(1105))) return;
  TESI_Data data;
  // The data comes from the two table files; a read or write failure shows the error text alone.
  if (!Read_ESI_Data(App_State.File_ParGen, App_State.File_EtherCAT_Slave, data, error) ||
      !Write_ESI_Text(path, data, error)) {
    dialogs_.error(this, Q(error));
    return;
  }
  dialogs_.information(this, QTxt(Txt_ESI_Written) + QLatin1Char('\n') + Q(Path_Text(path)));
}

// A running timer is not restarted, so changing the options does not push back a check that is
// already counting down.
void TFZentaroFirmWare::Update_Timer_State() {
  if (App_State.Enable_Internet && App_State.Enable_Update) {
    if (!Timer_Update->isActive()) Timer_Update->start();
  } else {
    Timer_Update->stop();
  }
}

// Stopping first keeps a slow check from overlapping a new timeout. After each check the interval
// becomes two hours, so only the first check comes after one minute.
void TFZentaroFirmWare::Timer_UpdateTimer() {
  Timer_Update->stop();
  const bool newer = check_version && check_version();
  if (newer) Set_Update_Link();
  // The link is hidden again when a later check finds nothing newer or no check_version is set.
  LL_Update->setVisible(newer);
  Timer_Update->setInterval(Periodic_Check_Ms);
  Timer_Update->start();
}

void TFZentaroFirmWare::LL_UpdateLinkClick(const QString& link) { open_url(link); }

void TFZentaroFirmWare::L_TavrelClick() { open_url(Q(Home_Page_Url())); }

void TFZentaroFirmWare::FormClose() { Save_Setting(); }

// Texts are fitted after the base handling, once the window is shown.
void TFZentaroFirmWare::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Fit_Texts(this);
}

// Settings are saved before closing. The close is accepted even when saving fails, since
// Save_Setting has already shown that error.
void TFZentaroFirmWare::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept(); // the last window closes and the program ends
}

} // namespace zentar
