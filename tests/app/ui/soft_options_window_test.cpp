// The software options dialog, the About box and the main window's buttons
// that open them.
#include "app/app_state.h"
#include "app/ui/TFAbout.h"
#include "app/ui/TFSoftOptions.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "common/safe_file.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Gives each test an empty LANGUAGE folder inside a temporary directory plus the built-in texts,
// without constructing the main window.
struct Soft_Options_Test : ::testing::Test {
  void SetUp() override {
    // App_State is global; resetting it and loading the default texts makes dialog labels start in
    // the built-in language whatever earlier tests did.
    App_State = TApp_State{};
    App_State.Language_Dir = app / "LANGUAGE";
    std::filesystem::create_directory(App_State.Language_Dir);
    Set_Default_Texts(App_State.Texts, App_State.Text_Count);
  }
  // Full path of a file in the language folder.
  std::string Lang(const std::string& name) const { return App_State.Language_Dir + "/" + name; }
  // Writes a one-colour 16 by 16 BMP, the picture the dialog reads as a language's flag. An ASSERT
  // inside a void helper ends only this helper, not the test.
  void Write_Flag(const std::string& name, QColor colour) const {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(Q(Lang(name)), "BMP"));
  }
  // Shown language names, slot 1 first.
  static std::vector<std::string> Slots(TFSoftOptions& w) {
    std::vector<std::string> names;
    for (QLabel* l : w.L_L)
      if (l->isVisibleTo(&w)) names.push_back(l->text().toStdString());
    return names;
  }
  // Runs `inside` once the next modal dialog runs, then `start`.
  static void While_Modal(const std::function<void()>& inside, const std::function<void()>& start) {
    // The zero-delay timer is queued first and fires in the event loop the modal dialog runs
    // inside start. So inside acts on the open dialog and must close it for start to return.
    QTimer::singleShot(0, inside);
    start();
  }

  TTemp_Dir app;
  TScripted_Dialogs dialogs;
};

std::string Text(QWidget* w) {
  // Labels give their text; any other widget is read as a button.
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  return qobject_cast<QAbstractButton*>(w)->text().toStdString();
}

} // namespace

TEST_F(Soft_Options_Test, LanguagePagesOfSix) {
  const struct {
    // files counts the languages written, and pages lists the names on each page in order. For
    // example, 7 files give six names on page 1 and g7 alone on page 2.
    int files;
    std::vector<std::vector<std::string>> pages; // names on each page
  } cases[] = {
      {0, {{}}},
      {6, {{"a1", "B2", "c3", "D4", "e5", "F6"}}},
      {7, {{"a1", "B2", "c3", "D4", "e5", "F6"}, {"g7"}}},
      {13,
       {{"a1", "B2", "c3", "D4", "e5", "F6"}, {"g7", "H8", "i9", "J10", "k11", "L12"}, {"m13"}}},
  };
  // Letter case alternates, so an order by character codes would differ from the expected one.
  const char* const names[] = {"a1", "B2", "c3",  "D4",  "e5",  "F6", "g7",
                               "H8", "i9", "J10", "k11", "L12", "m13"};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " language files");
    // The folder is recreated for each case so files from earlier cases do not count.
    std::filesystem::remove_all(App_State.Language_Dir);
    std::filesystem::create_directory(App_State.Language_Dir);
    // Written in reverse so that the list order is the dialog's own.
    for (int n = c.files - 1; n >= 0; --n)
      Write_Text(Lang(std::string(names[n]) + ".lng"), "STR0 = x\n");
    TFSoftOptions w(dialogs);
    w.FormShow();
    // Page total shown in the counter. With no files it is 0, although one empty page is still
    // checked, which gives Page 1 / 0 and a visible Next button.
    const int pages = static_cast<int>(c.files > 0 ? c.pages.size() : 0);
    for (int p = 1; p <= static_cast<int>(c.pages.size()); ++p) {
      SCOPED_TRACE(testing::Message() << "page " << p);
      EXPECT_EQ(w.Show_Page, p);
      EXPECT_EQ(Slots(w), c.pages[static_cast<size_t>(p - 1)]);
      EXPECT_EQ(Text(w.L_Page_Lang), "Page " + std::to_string(p) + " / " + std::to_string(pages));
      // Previous is hidden on the first page and Next on the last.
      EXPECT_EQ(w.Btn_Prev->isVisibleTo(&w), p != 1);
      EXPECT_EQ(w.Btn_Next->isVisibleTo(&w), p != pages);
      // Next is clicked on every page, including the last, to show that the extra click is
      // ignored.
      w.Btn_Next->click();
    }
    // Past the last page Next changes nothing; Previous goes back to page 1.
    EXPECT_EQ(w.Show_Page, std::max(pages, 1));
    // Three clicks are enough to reach page 1 from page 3, the highest page here; extra clicks on
    // page 1 stay there.
    for (int p = 1; p < 4; ++p)
      w.Btn_Prev->click();
    EXPECT_EQ(w.Show_Page, 1);
    EXPECT_EQ(Slots(w), c.pages[0]);
  }
}

// Alphabetical, accents and letter case as the user's language has them (in
// the C locale English), not in the order of the character codes.
TEST_F(Soft_Options_Test, LanguagesAreListedAlphabetically) {
  // The accented name must sort between Deutsch and English, not after zulu where its raw UTF-8
  // bytes would put it.
  for (const char* name : {"zulu", "\xC3\x89lvish", "Deutsch", "apple", "English"})
    Write_Text(Lang(std::string(name) + ".lng"), "STR0 = x\n");
  TFSoftOptions w(dialogs);
  w.FormShow();
  EXPECT_EQ(Slots(w),
            (std::vector<std::string>{"apple", "Deutsch", "\xC3\x89lvish", "English", "zulu"}));
}

TEST_F(Soft_Options_Test, FlagPicturesAndReadOnlyFiles) {
  // Locked.lng is made read-only and must not be listed, so only three slots fill.
  for (const char* name : {"Deutsch.lng", "Italiano.lng", "Norsk.lng", "Locked.lng"})
    Write_Text(Lang(name), "STR0 = x\n");
  ASSERT_EQ(chmod(Lang("Locked.lng").c_str(), 0444), 0);
  Write_Flag("Deutsch.bmp", Qt::red);
  // DefaultFlag.bmp is the picture used for languages without a flag of their own.
  Write_Flag("DefaultFlag.bmp", Qt::blue);
  Write_Text(Lang("Norsk.bmp"), "not a picture"); // unreadable: the default stands in
  TFSoftOptions w(dialogs);
  w.FormShow();
  ASSERT_EQ(Slots(w), (std::vector<std::string>{"Deutsch", "Italiano", "Norsk"}));
  // Samples the pixel at (24, 24), outside the 16 by 16 source, so the flag is shown enlarged; the
  // colour tells which picture was loaded.
  auto colour = [&](int slot) { return w.I_L[slot]->pixmap().toImage().pixelColor(24, 24); };
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_TRUE(w.I_L[slot]->isVisibleTo(&w)) << slot;
  EXPECT_EQ(colour(0), QColor(Qt::red));
  // Italiano has no picture and Norsk's cannot be decoded, so both show the blue default.
  EXPECT_EQ(colour(1), QColor(Qt::blue));
  EXPECT_EQ(colour(2), QColor(Qt::blue));
  // Only three languages exist, so the fourth slot's picture stays hidden.
  EXPECT_FALSE(w.I_L[3]->isVisibleTo(&w));

  // Without a default picture a language without its own shows its name alone.
  std::filesystem::remove(Lang("DefaultFlag.bmp"));
  w.FormShow();
  EXPECT_TRUE(w.I_L[0]->isVisibleTo(&w));
  // Italiano now has neither its own picture nor a default one.
  EXPECT_FALSE(w.I_L[1]->isVisibleTo(&w));
  EXPECT_TRUE(w.L_L[1]->isVisibleTo(&w));
  // A file name is shown as it is, never taken for markup.
  Write_Text(Lang("Zz<i>.lng"), "STR0 = x\n");
  w.FormShow();
  EXPECT_EQ(Text(w.L_L[3]), "Zz<i>");
  EXPECT_EQ(w.L_L[3]->textFormat(), Qt::PlainText);
  // The name alone can be picked.
  dialogs.answers = {false};
  w.L_L[1]->clicked();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The question names the language in use, which is still English here.
  EXPECT_EQ(dialogs.shown[0].text, "Do you want to change the Language from English to Italiano?");
}

TEST_F(Soft_Options_Test, PickingALanguageRelabelsEveryWindowAtOnceAndNoChangesNothing) {
  // Deutsch supplies three texts: the main window's new-configuration button, the options tab and
  // the selected-language label prefix.
  Write_Text(Lang("Deutsch.lng"), "STR15 = Neue Konfiguration\nSTR302 = Sprache\n"
                                  "STR304 = Sprache:\n");
  for (const char* other : {"A1", "A2", "A3", "A4", "A5", "A6"}) // Deutsch goes to page 2
    Write_Text(Lang(std::string(other) + ".lng"), "STR15 = " + std::string(other) + "\n");
  // The main window comes first, so the options dialog relabels a real window.
  TFZentaroFirmWare main_window(dialogs, app.Path());
  TFSoftOptions w(dialogs, &main_window);
  main_window.Windows.FSoftOptions = &w;
  // Hooks the dialog's language change to the main window's, which relabels every open window.
  w.change_language = [&] { main_window.Change_Language(); };
  w.FormShow();
  w.Btn_Next->click();
  // Snapshot used to show that a refused change keeps every text.
  const std::vector<std::string> texts = App_State.Texts;

  dialogs.answers = {false};
  w.I_L[0]->clicked();
  EXPECT_EQ(dialogs.shown.at(0).text,
            "Do you want to change the Language from English to Deutsch?");
  EXPECT_EQ(App_State.Texts, texts);
  EXPECT_EQ(w.Language_In_Use, "English");
  EXPECT_EQ(Text(main_window.Btn_New), "New Configuration");
  EXPECT_EQ(Text(w.L_Sel_Lang), "Selected Language : English");

  dialogs.answers = {true};
  // Clicking the name label acts like clicking the flag in slot 0.
  w.L_L[0]->clicked();
  EXPECT_EQ(w.Language_In_Use, "Deutsch");
  EXPECT_EQ(App_State.Language, "English"); // the setting waits for OK
  EXPECT_EQ(Text(main_window.Btn_New), "Neue Konfiguration");
  // Tab 0 takes STR302; the label joins STR304 and the language name with no space.
  EXPECT_EQ(w.PC_Options->tabText(0).toStdString(), "Sprache");
  EXPECT_EQ(Text(w.L_Sel_Lang), "Sprache:Deutsch");
  // The page counter keeps the page shown, as do the paging buttons.
  EXPECT_EQ(Text(w.L_Page_Lang), "Page 2 / 2");
  EXPECT_TRUE(w.Btn_Prev->isVisibleTo(&w));
  EXPECT_FALSE(w.Btn_Next->isVisibleTo(&w));
  // The next question names the language now in use.
  dialogs.Clear();
  w.L_L[0]->clicked();
  EXPECT_EQ(dialogs.shown.at(0).text,
            "Do you want to change the Language from Deutsch to Deutsch?");
  main_window.close();
}

TEST_F(Soft_Options_Test, CheckBoxRules) {
  // update_enabled and check_enabled are the expected states of CB_Update and the check button:
  // the box needs the connection, and the button needs both flags.
  const struct {
    bool internet, update;
    bool update_enabled, check_enabled;
  } cases[] = {
      {false, false, false, false},
      {false, true, false, false}, // ticked but disabled
      {true, false, true, false},
      {true, true, true, true},
  };
  // One dialog is reused, because FormShow reloads the boxes from App_State each time.
  TFSoftOptions w(dialogs);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.internet << c.update);
    App_State.Enable_Internet = c.internet;
    App_State.Enable_Update = c.update;
    w.FormShow();
    EXPECT_EQ(w.CB_Update->isEnabled(), c.update_enabled);
    EXPECT_EQ(w.Btn_Check_Update->isEnabled(), c.check_enabled);
    // The tick follows the setting even when the box is disabled.
    EXPECT_EQ(w.CB_Update->isChecked(), c.update);
  }
  // Unticking the connection leaves the update tick, which OK still stores.
  w.CB_En_Con->click();
  EXPECT_FALSE(w.CB_En_Con->isChecked());
  EXPECT_FALSE(w.CB_Update->isEnabled());
  EXPECT_FALSE(w.Btn_Check_Update->isEnabled());
  EXPECT_TRUE(w.CB_Update->isChecked());
  w.CB_En_Con->click();
  EXPECT_TRUE(w.Btn_Check_Update->isEnabled());
  // A third click unticks the connection again before OK.
  w.CB_En_Con->click();
  w.Btn_OKClick();
  EXPECT_FALSE(App_State.Enable_Internet);
  EXPECT_TRUE(App_State.Enable_Update);
}

TEST_F(Soft_Options_Test, CheckOnRequestShowsTheLinkOrNoUpdate) {
  TFSoftOptions w(dialogs);
  std::vector<QString> opened;
  // Records URLs instead of opening them.
  w.open_url = [&](const QString& url) { opened.push_back(url); };
  App_State.Enable_Internet = App_State.Enable_Update = true;
  w.FormShow();
  // The answer label stays hidden until a check is requested.
  EXPECT_TRUE(w.LL_Check_Update->isHidden());
  w.check_version = [] { return false; };
  // A stub answering false stands for no newer version.
  w.Btn_Check_Update->click();
  EXPECT_FALSE(w.LL_Check_Update->isHidden());
  EXPECT_EQ(Text(w.LL_Check_Update), "No Update Available");
  w.check_version = [] { return true; };
  w.Btn_Check_Update->click();
  EXPECT_EQ(Text(w.LL_Check_Update),
            "<a href=\"http://www.tavrel.com/Home/download/download.asp#GW44K10\">"
            "New Version Available. Click Here for more Details</a>");
  // Emitting the signal directly stands for clicking the link in the label.
  w.LL_Check_Update->linkActivated(
      QStringLiteral("http://www.tavrel.com/Home/download/download.asp#GW44K10"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toStdString(), "http://www.tavrel.com/Home/download/download.asp#GW44K10");
  // Shown again, the dialog hides the last answer.
  w.FormShow();
  EXPECT_TRUE(w.LL_Check_Update->isHidden());
}

TEST_F(Soft_Options_Test, OkWritesTheSettingsAndSetsTheTimerCancelChangesNothing) {
  // The main window's start also writes English.lng, so the list holds Deutsch in slot 0 and
  // English after it.
  Write_Text(app / "LANGUAGE/Deutsch.lng", "STR15 = Neue Konfiguration\n");
  TFZentaroFirmWare main_window(dialogs, app.Path());
  TFSoftOptions w(dialogs, &main_window);
  main_window.Windows.FSoftOptions = &w;
  w.change_language = [&] { main_window.Change_Language(); };
  // Lets OK start or stop the main window's update timer.
  w.update_timer = [&] { main_window.Update_Timer_State(); };
  // No settings file exists yet; only a save on OK should create it.
  const std::string settings = app / "Zentar.xml";

  // Cancel after picking a language and ticking every box.
  While_Modal(
      [&] {
        dialogs.answers = {true};
        // Answering yes applies Deutsch to the window texts at once.
        w.I_L[0]->clicked();
        for (QCheckBox* b :
             {w.CB_En_Con, w.CB_Update, w.CB_Soft_Set_Jump_Table, w.CB_DoubleClick_Auto_Size})
          b->click();
        w.Btn_Cancel->click();
      },
      [&] { main_window.Btn_Opz->click(); });
  // No file means Cancel did not save.
  EXPECT_FALSE(File_Exists(settings));
  EXPECT_EQ(App_State.Language, "English");
  EXPECT_FALSE(App_State.Enable_Internet || App_State.Enable_Update ||
               App_State.Enable_Jump_Field_Tables || App_State.Double_Click_Auto_Size);
  EXPECT_FALSE(main_window.Timer_Update->isActive());
  // The picked texts stay until the next change.
  EXPECT_EQ(Text(main_window.Btn_New), "Neue Konfiguration");

  // OK: shown again from the setting, so the language is picked anew.
  While_Modal(
      [&] {
        // FormShow reads the language and boxes back from App_State, undoing the cancelled
        // choices.
        EXPECT_EQ(w.Language_In_Use, "English");
        EXPECT_FALSE(w.CB_En_Con->isChecked());
        dialogs.answers = {true};
        w.L_L[0]->clicked();
        // The jump-table box stays unticked, matching the 0 in the saved file.
        for (QCheckBox* b : {w.CB_En_Con, w.CB_Update, w.CB_DoubleClick_Auto_Size})
          b->click();
        w.Btn_OK->click();
      },
      [&] { main_window.Btn_Opz->click(); });
  // OK saves at once, before the main window closes.
  EXPECT_EQ(Read_Text(settings),
            "<Conf_Settings><lastproj><projectname></projectname></lastproj><lastipadd><ipaddress>"
            "192.168.2.205</ipaddress></lastipadd><lastlang><language>Deutsch</language></lastlang>"
            "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
            "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>1"
            "</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
  EXPECT_TRUE(main_window.Timer_Update->isActive());
  // With both flags on, the timer runs at its one-minute first interval.
  EXPECT_EQ(main_window.Timer_Update->interval(), 60000);

  // Unticking the update turns the timer off again.
  While_Modal(
      [&] {
        // The connection stays ticked from the saved setting, so only the update box changes.
        w.CB_Update->click();
        w.Btn_OK->click();
      },
      [&] { main_window.Btn_Opz->click(); });
  EXPECT_FALSE(main_window.Timer_Update->isActive());
  EXPECT_NE(Read_Text(settings).find("<enable_update>0</enable_update>"), std::string::npos);
  main_window.close();
}

TEST_F(Soft_Options_Test, AboutBoxFromTheInformationButton) {
  // This file sets only STR0, so the About labels checked below are not among the texts it sets.
  Write_Text(app / "LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
  TFZentaroFirmWare main_window(dialogs, app.Path());
  TFAbout about(dialogs, &main_window);
  // Registered so the information button shows this About box.
  main_window.Windows.FAbout = &about;
  std::vector<QString> opened;
  about.open_url = [&](const QString& url) { opened.push_back(url); };
  App_State.Language = "Deutsch";
  // Loads the language as a start-up with Deutsch would.
  Load_Language(App_State.Language_Dir, App_State.Language, App_State.Texts, App_State.Text_Count);
  bool shown = false;
  While_Modal(
      [&] {
        // Recorded inside the modal loop, while the box is shown.
        shown = about.isVisible();
        // The picture and the web label each open the product page, which gives two recorded URLs;
        // LbButton1 then closes the box.
        about.Image2->clicked();
        about.Label4->clicked();
        about.LbButton1->click();
      },
      [&] { main_window.Btn_Info->click(); });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.size(), QSize(425, 148));
  EXPECT_EQ(about.Image2->pixmap().size(), QSize(81, 81));
  // The label is wider than the start of its address text, so the address is not cut off there.
  EXPECT_GT(about.Label4->width(), about.Label4->fontMetrics().horizontalAdvance("www.tavrel"));
  const std::pair<QLabel*, const char*> texts[] = {
      {about.Label1, "Software Zentar "}, {about.Label2, "EtherCAT Slave / J1939 - Converter"},
      {about.Label6, "Software Code : "}, {about.Label9, "CF44K10"},
      {about.Label3, "Version :"},        {about.Label10, "1.001"},
      {about.Label8, "Document Code :"},  {about.Label12, "DC44K10"},
      {about.Label4, "www.tavrel.com"}};
  for (const auto& [label, text] : texts)
    EXPECT_EQ(Text(label), text) << label->objectName().toStdString();
  EXPECT_EQ(opened,
            (std::vector<QString>(
                2, QStringLiteral("http://www.tavrel.com/HOME/default.asp?frompg=CF44K10"))));
  main_window.close();
}

TEST_F(Soft_Options_Test, UpdateTimerShowsTheLinkOnlyWhileANewerVersionExists) {
  // Both flags are on, so the window starts the timer at construction.
  Write_Text(app / "Zentar.xml", "<a><lastinternet><enable_internet>1</enable_internet>"
                                 "<enable_update>1</enable_update></lastinternet></a>");
  TFZentaroFirmWare w(dialogs, app.Path());
  EXPECT_TRUE(w.Timer_Update->isActive());
  EXPECT_EQ(w.Timer_Update->interval(), 60000);
  // Alternating answers show the link appearing, disappearing and appearing again.
  for (const bool newer : {true, false, true}) {
    int checks = 0;
    w.check_version = [&] {
      // The timer does not run while it checks.
      EXPECT_FALSE(w.Timer_Update->isActive());
      ++checks;
      return newer;
    };
    // Called directly instead of waiting for the timer to fire.
    w.Timer_UpdateTimer();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(w.LL_Update->isVisibleTo(&w), newer);
    // The timer restarts after every check whatever the answer, at the two-hour interval.
    EXPECT_TRUE(w.Timer_Update->isActive());
    EXPECT_EQ(w.Timer_Update->interval(), 7200000);
  }
  // The link text is the same each time it is shown.
  EXPECT_EQ(Text(w.LL_Update),
            "<a href=\"http://www.tavrel.com/Home/download/download.asp#GW44K10\">"
            "New Version Available. Click Here for more Details</a>");
  w.close();
}
