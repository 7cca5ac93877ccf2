/*
 * Builds and runs the software-options dialog, a three-tab window. The language tab pages through
 * the language files six slots at a time. The connection tab holds the internet and update flags
 * and a manual version check, and the third tab holds two table-editing preferences. FormShow
 * copies App_State into the controls each time the dialog opens and Btn_OKClick copies them back,
 * so Cancel drops the edits. Picking a language loads its texts at once, but the language setting
 * changes only with OK. The owner sets four callbacks for work outside the dialog:
 * change_language, update_timer, check_version and open_url.
 */
#include "app/ui/TFSoftOptions.h"

#include "app/app_folder.h"
#include "app/app_state.h"
#include "app/soft_options.h"
#include "app/version_check.h"
#include "common/safe_file.h"
#include "lang/language.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>

namespace zentar {

namespace {
// Client area in pixels, passed to Set_Client_Size; the tab widget fills whatever area
// Layout_Client is given.
constexpr int Client_Width = 509;
constexpr int Client_Height = 373;
// Image and label of the six language slots, left column first.
constexpr QPoint Slot_Image[6] = {{24, 40}, {26, 94}, {24, 148}, {254, 40}, {254, 94}, {254, 148}};
// Each label sits 56 px right of its image and 16 px below the image's top (e.g. image at 24,40
// and label at 80,56), so it lines up with the middle of the 48 px picture.
constexpr QPoint Slot_Label[6] = {{80, 56},  {80, 110},  {80, 164},
                                  {310, 56}, {310, 110}, {310, 164}};

// The flag picture of a language: its own, else the default one, each from
// the first language folder that holds it; null when neither exists or can be read.
QPixmap Flag_Picture(const std::vector<std::string>& language_dirs, const std::string& name) {
  // The language's own picture is tried first; the default picture is tried only when that one is
  // missing or fails to load.
  for (const std::string& file : {name + ".bmp", std::string("DefaultFlag.bmp")}) {
    const std::string path = Find_Language_File(language_dirs, file);
    QPixmap picture;
    // A file that is found but cannot be decoded does not end the search, so a damaged language
    // bitmap still falls back to the default picture.
    if (!path.empty() && picture.load(Q(path))) return picture;
  }
  return QPixmap();
}
} // namespace

TFSoftOptions::TFSoftOptions(TDialog_Service& dialogs, QWidget* parent)
    : TZentar_Dialog(dialogs, parent) {
  // The default opener is set before FormCreate, and a test can replace it afterwards without
  // opening a browser.
  open_url = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
  FormCreate();
}

void TFSoftOptions::FormCreate() {
  setObjectName(QStringLiteral("FSoftOptions"));
  Make_Title_Panel();
  Make_Button_Panel();

  PC_Options = new QTabWidget(this);
  PC_Options->setObjectName(QStringLiteral("PC_Options"));
  TS_Language = new QWidget;
  TS_Language->setObjectName(QStringLiteral("TS_Language"));
  TS_Con_Options = new QWidget;
  TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
  TS_Soft_Settings = new QWidget;
  TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
  PC_Options->addTab(TS_Language, QString());
  PC_Options->addTab(TS_Con_Options, QString());
  PC_Options->addTab(TS_Soft_Settings, QString());
  PC_Options->setTabVisible(1, true);

  // Language tab.
  L_Sel_Lang = new QLabel(TS_Language);
  L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
  L_Sel_Lang->move(12, 11);
  L_Sel_Lang->setTextFormat(Qt::PlainText);
  for (int n = 0; n < 6; ++n) {
    I_L[n] = new TClick_Label(TS_Language);
    I_L[n]->setObjectName(QStringLiteral("I_L%1").arg(n + 1));
    I_L[n]->setGeometry(QRect(Slot_Image[n], QSize(48, 48)));
    I_L[n]->setAlignment(Qt::AlignCenter);
    L_L[n] = new TClick_Label(TS_Language);
    L_L[n]->setObjectName(QStringLiteral("L_L%1").arg(n + 1));
    L_L[n]->move(Slot_Label[n]);
    L_L[n]->setTextFormat(Qt::PlainText); // file names are shown as they are
    for (TClick_Label* c : {I_L[n], L_L[n]}) {
      c->setCursor(Qt::PointingHandCursor);
      // n is captured by value, so both the picture and the label of a slot report the same
      // 1-based slot number, as LangClick expects.
      connect(c, &TClick_Label::clicked, this, [this, n] { LangClick(n + 1); });
    }
  }
  Btn_Prev = new TLb_Button(TS_Language);
  Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
  Btn_Prev->setGeometry(12, 204, 110, 28);
  Btn_Prev->Set_Glyph(QStyle::SP_ArrowLeft);
  Btn_Next = new TLb_Button(TS_Language);
  Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
  Btn_Next->setGeometry(379, 205, 110, 28);
  Btn_Next->Set_Glyph(QStyle::SP_ArrowRight);
  L_Page_Lang = new QLabel(TS_Language);
  L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
  L_Page_Lang->move(220, 212);
  // Both buttons share one handler, which tells the direction by comparing the sender with
  // Btn_Next.
  connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
  connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

  // Connection tab.
  CB_En_Con = new QCheckBox(TS_Con_Options);
  CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
  CB_En_Con->move(12, 16);
  CB_Update = new QCheckBox(TS_Con_Options);
  CB_Update->setObjectName(QStringLiteral("CB_Update"));
  CB_Update->move(36, 47);
  Btn_Check_Update = new TLb_Button(TS_Con_Options);
  Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
  Btn_Check_Update->setGeometry(36, 78, 204, 28);
  Btn_Check_Update->Set_Glyph(QStyle::SP_BrowserReload);
  // Greyed while it cannot be used, like the check box above it.
  Btn_Check_Update->Set_Grey_When_Disabled(true);
  LL_Check_Update = new QLabel(TS_Con_Options);
  LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
  LL_Check_Update->move(40, 120);
  // Links are not opened by the label itself; activation goes through linkActivated to open_url,
  // so the replaceable opener is always the one used.
  LL_Check_Update->setOpenExternalLinks(false);
  LL_Check_Update->hide();
  connect(Btn_Check_Update, &QPushButton::clicked, this, [this] { Btn_Check_UpdateClick(); });
  connect(LL_Check_Update, &QLabel::linkActivated, this,
          [this](const QString& link) { LL_Check_UpdateLinkClick(link); });

  // Software settings tab.
  CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
  CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
  CB_Soft_Set_Jump_Table->move(12, 16);
  CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
  CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
  CB_DoubleClick_Auto_Size->move(12, 39);
  // A toggle of any of the four boxes works out again which connection controls can be used.
  for (QCheckBox* b : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
    connect(b, &QCheckBox::toggled, this, [this] { CB_En_ConClick(); });

  Btn_OK = new TLb_Button(P_Button);
  Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
  Btn_OK->setGeometry(16, 6, 110, 28);
  Btn_OK->Set_Glyph(QStyle::SP_DialogOkButton);
  Btn_Cancel = new TLb_Button(P_Button);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  Btn_Cancel->setGeometry(134, 6, 110, 28);
  Btn_Cancel->Set_Glyph(QStyle::SP_DialogCancelButton);
  connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
  // With autoDefault off, none of these buttons becomes the dialog's default button when it takes
  // focus, so Enter does not press one of them by accident.
  for (TLb_Button* b : {Btn_Prev, Btn_Next, Btn_Check_Update, Btn_OK, Btn_Cancel})
    b->setAutoDefault(false);

  Set_Client_Size(Client_Width, Client_Height, true);
  // Set_Lang prints Language_In_Use in L_Sel_Lang, so it must hold the current language before the
  // first labelling.
  Language_In_Use = App_State.Language;
  Set_Lang();
}

void TFSoftOptions::Layout_Client(const QRect& area) { PC_Options->setGeometry(area); }

// Builds the counter from two translated pieces around the numbers, e.g. page 2 and a page count
// of 3 give text 305, "2", text 306, "3".
void TFSoftOptions::Set_Page_Label(int page) {
  L_Page_Lang->setText(QTxt(305) + QString::number(page) + QTxt(306) +
                       QString::number(Lang_Page_Count(static_cast<int>(SL_Languages.size()))));
  Fit_To_Text(L_Page_Lang);
}

void TFSoftOptions::Set_Lang() {
  setWindowTitle(QTxt(300));
  L_SW_Desc->setText(QTxt(301));
  Fit_To_Text(L_SW_Desc);
  PC_Options->setTabText(0, QTxt(302));
  PC_Options->setTabText(1, QTxt(303));
  PC_Options->setTabText(2, QTxt(319));
  L_Sel_Lang->setText(QTxt(304) + Q(Language_In_Use));
  Fit_To_Text(L_Sel_Lang);
  // The page counter keeps the page shown and the number of pages.
  Set_Page_Label(Show_Page);
  Btn_Prev->setText(QTxt(307));
  Btn_Next->setText(QTxt(308));
  CB_En_Con->setText(QTxt(309));
  CB_Update->setText(QTxt(310));
  Btn_Check_Update->setText(QTxt(311));
  Btn_OK->setText(QTxt(312));
  Btn_Cancel->setText(QTxt(313));
  CB_Soft_Set_Jump_Table->setText(QTxt(320));
  CB_DoubleClick_Auto_Size->setText(QTxt(321));
  for (QCheckBox* b : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
    Fit_To_Text(b);
}

// Every showing starts again from App_State, so changes left by an earlier Cancel never show up
// again.
void TFSoftOptions::FormShow() {
  Language_In_Use = App_State.Language;
  Create_Lang_List();
  Update_CheckBox();
  LL_Check_Update->hide();
  // The dialog always opens on the language tab.
  PC_Options->setCurrentWidget(TS_Language);
  CB_En_Con->setChecked(App_State.Enable_Internet);
  CB_Update->setChecked(App_State.Enable_Update);
  CB_Soft_Set_Jump_Table->setChecked(App_State.Enable_Jump_Field_Tables);
  CB_DoubleClick_Auto_Size->setChecked(App_State.Double_Click_Auto_Size);
  // setChecked emits toggled only when the state changes. This last call keeps the enabling right
  // when all four boxes already held their stored values.
  Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
  // The qualified name calls the namespace-level function; without it the call would resolve to
  // this member.
  SL_Languages = zentar::Create_Lang_List(Language_Dirs(App_State));
  // Alphabetical in the user's language ("Élvish" before "zulu"), the files'
  // own order between names the collation takes as equal.
  // Without a language of the user's own (the C locale) the English order.
  const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(SL_Languages.begin(), SL_Languages.end(),
                   [&collator](const std::string& a, const std::string& b) {
                     return collator.compare(Q(Language_Name(a)), Q(Language_Name(b))) < 0;
                   });
  // The rebuilt list may have a different length, so paging starts over at the first page.
  Show_Page = 1;
  Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
  const int count = static_cast<int>(SL_Languages.size());
  const TLang_Page page = Lang_Page(count, Num_Page);
  L_Sel_Lang->setText(QTxt(304) + Q(Language_In_Use));
  Fit_To_Text(L_Sel_Lang);
  Set_Page_Label(Num_Page);
  Btn_Prev->setVisible(page.prev_visible);
  Btn_Next->setVisible(page.next_visible);
  for (int n = 0; n < 6; ++n) {
    // Slots past the page's entries are hidden together with their pictures, e.g. a last page with
    // two entries leaves slots 3 to 6 empty.
    const bool shown = n < static_cast<int>(page.entries.size());
    L_L[n]->setVisible(shown);
    if (!shown) {
      I_L[n]->hide();
      continue;
    }
    // page.entries holds indexes into SL_Languages, so slot n shows whatever entry the paging
    // gives it.
    const std::string name = Language_Name(SL_Languages[static_cast<size_t>(page.entries[n])]);
    L_L[n]->setText(Q(name));
    Fit_To_Text(L_L[n]);
    const QPixmap flag = Flag_Picture(Language_Dirs(App_State), name);
    // The picture is scaled into 48x48 keeping its shape, e.g. a 64x32 bitmap becomes 48x24.
    // Without a picture the slot keeps its label and hides its image.
    I_L[n]->setPixmap(flag.isNull()
                          ? QPixmap()
                          : flag.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    I_L[n]->setVisible(!flag.isNull());
  }
}

void TFSoftOptions::Btn_NextClick(QObject* sender) {
  // The last argument is true only for Btn_Next, so it turns the page forward; Btn_Prev turns it
  // back.
  Show_Page = Turn_Lang_Page(static_cast<int>(SL_Languages.size()), Show_Page, sender == Btn_Next);
  Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
  const int entry = Lang_Entry(static_cast<int>(SL_Languages.size()), Show_Page, slot);
  // A slot with no entry on the shown page gives a negative index, and the click is ignored.
  if (entry < 0) return;
  const std::string name = Language_Name(SL_Languages[static_cast<size_t>(entry)]);
  if (!dialogs_.confirm(this, QTxt(316) + Q(Language_In_Use) + QTxt(317) + Q(name) + QTxt(318)))
    return;
  Language_In_Use = name;
  // The texts of the picked language; the setting itself changes only with OK.
  const std::string setting = App_State.Language;
  App_State.Language = name;
  Load_Language(Language_Dirs(App_State), App_State.Language, App_State.Texts,
                App_State.Text_Count);
  // The stored language is put back right after loading, so only Btn_OKClick, which copies
  // Language_In_Use, changes the setting.
  App_State.Language = setting;
  // change_language relabels every window, this one included; without it only this dialog gets the
  // new texts.
  if (change_language)
    change_language();
  else
    Set_Lang();
  L_Sel_Lang->setText(QTxt(304) + Q(Language_In_Use));
  Fit_To_Text(L_Sel_Lang);
}

// En_Con unticked disables CB_Update and so also the check button; the check button needs
// CB_Update both enabled and ticked.
void TFSoftOptions::Update_CheckBox() {
  CB_Update->setEnabled(CB_En_Con->isChecked());
  Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::CB_En_ConClick() { Update_CheckBox(); }

void TFSoftOptions::Btn_Check_UpdateClick() {
  // The request may take up to its time-out; the pointer says so meanwhile.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The check is a blocking call. Without a check_version callback the result is false and the "no
  // newer version" text is shown.
  const bool newer = check_version && check_version();
  QApplication::restoreOverrideCursor();
  if (newer) {
    // The format is switched on each check, so the plain message is never taken as markup and the
    // link text is escaped, e.g. a translated "&" stays a literal character.
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(Q(Download_Page_Url()), QTxt(314).toHtmlEscaped()));
  } else {
    LL_Check_Update->setTextFormat(Qt::PlainText);
    LL_Check_Update->setText(QTxt(315));
  }
  Fit_To_Text(LL_Check_Update);
  LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link) { open_url(link); }

// accept makes Show_Modal return Accepted, and the main window then saves the settings;
// update_timer lets the main window start or stop its check timer from the new flags first.
void TFSoftOptions::Btn_OKClick() {
  App_State.Language = Language_In_Use;
  // A disabled box still counts with its tick.
  App_State.Enable_Internet = CB_En_Con->isChecked();
  App_State.Enable_Update = CB_Update->isChecked();
  App_State.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
  App_State.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
  if (update_timer) update_timer();
  accept();
}

} // namespace zentar
