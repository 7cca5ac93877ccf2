/*
 * Drives the configurator's main window and its new-configuration and open dialogs against a fresh
 * temporary application folder, then checks the widgets, the global App_State and the files
 * written. Each test builds a TFZentaroFirmWare on the fixture's folder and its scripted dialog
 * recorder, so message boxes are captured as strings instead of being shown. App_State is a
 * process-wide object that the window and dialogs read and write, so the fixture resets it before
 * every test. Network checks and browser calls are swapped for lambdas through check_version and
 * open_url. Closing the window writes Zentar.xml, so most tests end with close().
 */
#include "app/app_state.h"
#include "app/ui/TFNew_Project.h"
#include "app/ui/TFOpenConf.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "app/workspace.h"
#include "common/safe_file.h"
#include "image/image_compiler.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

struct Main_Window_Test : ::testing::Test {
  // App_State is global and outlives each test; without this reset, a configuration name or path
  // set by one test would leak into the next window's start-up.
  void SetUp() override { App_State = TApp_State{}; }
  // Fresh folder for each test, used as the application directory; the / operator builds
  // std::string paths below it.
  TTemp_Dir app;
  // Records the errors and questions the window would show; answers lists the replies given to
  // questions in order, and Clear empties the record between checks.
  TScripted_Dialogs dialogs;
};

// Converts a label's QString to std::string so EXPECT_EQ can compare it with string literals.
std::string Label(QLabel* l) { return l->text().toStdString(); }

} // namespace

TEST_F(Main_Window_Test, FirstStartInAnEmptyFolder) {
  // Construction alone creates the MASTER, PROJECTS and LANGUAGE folders when they are missing.
  TFZentaroFirmWare w(dialogs, app.Path());
  EXPECT_TRUE(Folder_Exists(app / "MASTER") && Folder_Exists(app / "PROJECTS") &&
              Folder_Exists(app / "LANGUAGE"));
  // English can always be chosen again: its file is written from the built-in texts.
  EXPECT_EQ(Read_Text(app / "LANGUAGE/English.lng"), English_Language_File());
  // Default main window size in pixels when no settings file exists.
  EXPECT_EQ(w.width(), 694);
  EXPECT_EQ(w.height(), 528);
  EXPECT_EQ(w.windowTitle().toStdString(),
            "Tavrel - Configurator CF44K10 - EtherCAT Slave / J1939 ");
  EXPECT_EQ(Label(w.L_Name_Conf), "None Configuration Opened ");
  EXPECT_EQ(Label(w.L_Name_Conf_L2), "Use Step1 to open or create new configuration");
  EXPECT_EQ(w.Btn_CreateBin->geometry(), QRect(80, 376, 170, 36));
  EXPECT_EQ(w.L_Tavrel->pos(), QPoint(565, 392));
  // Without a settings file both internet flags start off, so the periodic update check stays
  // stopped and its link label stays hidden.
  EXPECT_FALSE(w.Timer_Update->isActive());
  EXPECT_FALSE(w.LL_Update->isVisibleTo(&w));
  // Every step past the first reports that no configuration is active.
  for (TLb_Button* b :
       {w.Btn_Prm_Gen, w.Btn_EtherCAT_Set_Group, w.Btn_EtherCAT_Set_Access, w.Btn_CAN_Rec_Frame,
        w.Btn_CAN_Send_Frame, w.Btn_EtherCAT_ESI_File, w.Btn_CreateBin}) {
    // Cleared for each button, so every button is shown to add exactly one error on its own.
    dialogs.Clear();
    b->click();
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"Error! Project not Valid"})
        << b->objectName().toStdString();
  }
  // Closing triggers the settings save; the expected text holds the defaults for project, address,
  // language and the four flags, with an empty project name.
  w.close();
  EXPECT_EQ(Read_Text(app / "Zentar.xml"),
            "<Conf_Settings><lastproj><projectname></projectname></lastproj><lastipadd><ipaddress>"
            "192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language></lastlang>"
            "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
            "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0"
            "</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
}

TEST_F(Main_Window_Test, RememberedConfigurationOpensOnlyWhenItsFolderExists) {
  // Names a configuration whose folder does not exist yet and a language with no file in LANGUAGE;
  // the update flag is 0.
  const std::string settings =
      "<Conf_Settings><lastproj><projectname>Line7</projectname></lastproj><lastlang><language>"
      "Italiano</language></lastlang><lastinternet><enable_internet>1</enable_internet>"
      "<enable_update>0</enable_update></lastinternet></Conf_Settings>";
  Write_Text(app / "Zentar.xml", settings);
  {
    TFZentaroFirmWare w(dialogs, app.Path());
    // PROJECTS/Line7 is missing, so no path is set, yet the remembered name is kept.
    EXPECT_TRUE(App_State.Conf_Path.empty());
    EXPECT_EQ(App_State.Conf_Name, "Line7");
    EXPECT_EQ(Label(w.L_Name_Conf), "None Configuration Opened ");
    EXPECT_FALSE(w.Timer_Update->isActive()); // internet without update: no check
    w.close();
    // The name is kept for the next start; the missing language file became English.
    const std::string saved = Read_Text(app / "Zentar.xml");
    EXPECT_NE(saved.find("<projectname>Line7</projectname>"), std::string::npos);
    EXPECT_NE(saved.find("<language>English</language>"), std::string::npos);
    EXPECT_NE(saved.find("<enable_internet>1</enable_internet>"), std::string::npos);
  }
  // Second start: the folder now exists, so the remembered configuration is opened.
  ASSERT_EQ(mkdir((app / "PROJECTS/Line7").c_str(), 0755), 0);
  // Replaces the English texts read at start-up with two entries, STR11 and STR15, so the labels
  // below prove the file is read before the window labels itself.
  Write_Text(app / "LANGUAGE/English.lng", "STR11 = \xB6"
                                           "Aperta: \xB6\r\nSTR15 = Nuova\r\n");
  TFZentaroFirmWare w(dialogs, app.Path());
  // Opening a configuration also fills the per-file paths, such as File_ParGen, below its folder.
  EXPECT_EQ(App_State.Conf_Path, app / "PROJECTS/Line7");
  EXPECT_EQ(App_State.File_ParGen, app / "PROJECTS/Line7/ParGen.xml");
  EXPECT_EQ(Label(w.L_Name_Conf), "Aperta: ");
  EXPECT_EQ(Label(w.L_Name_Conf_L2), "Line7");
  EXPECT_EQ(w.Btn_New->text().toStdString(), "Nuova");
}

TEST_F(Main_Window_Test, BothInternetFlagsStartTheUpdateTimer) {
  // The root element name does not matter here; only the lastinternet block is read for the two
  // flags.
  Write_Text(app / "Zentar.xml", "<a><lastinternet><enable_internet>1</enable_internet>"
                                 "<enable_update>1</enable_update></lastinternet></a>");
  TFZentaroFirmWare w(dialogs, app.Path());
  EXPECT_TRUE(w.Timer_Update->isActive());
  // QTimer intervals are in milliseconds, so the first check comes after one minute.
  EXPECT_EQ(w.Timer_Update->interval(), 60000);
  // The stub replaces the network query, so the tick reports a newer version without a connection.
  w.check_version = [] { return true; };
  w.Timer_UpdateTimer();
  EXPECT_TRUE(w.LL_Update->isVisibleTo(&w));
  EXPECT_TRUE(w.LL_Update->text().contains(QStringLiteral("/Home/download/download.asp#GW44K10")));
  // After a check the timer moves to a two-hour interval (7200000 ms).
  EXPECT_EQ(w.Timer_Update->interval(), 7200000);
  std::vector<QString> opened;
  // Captures the URL instead of launching a browser.
  w.open_url = [&](const QString& url) { opened.push_back(url); };
  // Clicking L_Tavrel must open exactly one URL, the one checked below.
  w.L_TavrelClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toStdString(), "http://www.tavrel.com/HOME/default.asp?frompg=CF44K10");
  w.close();
}

TEST_F(Main_Window_Test, NewConfigurationErrorsAndSuccess) {
  TFZentaroFirmWare w(dialogs, app.Path());
  // The dialog is parented to the main window and reports through the same scripted dialogs.
  TFNew_Project dlg(dialogs, &w);
  EXPECT_EQ(dlg.size(), QSize(331, 162));
  // An existing folder makes the name Old collide with a configuration already on disk.
  ASSERT_EQ(mkdir((app / "PROJECTS/Old").c_str(), 0755), 0);
  struct Case {
    const char* name;
    const char* error;
  };
  // Each case is one refused name: empty, an existing folder, a path separator, a control byte and
  // a tab. The literal is split so that \x01 and the following B are not read as one hex escape.
  for (const Case c : {Case{"", "Error! Name Project is not valid"},
                       {"Old", "Error! Name project is not valid because directory already exists"},
                       {"no/such", "Error! Name project is not valid"},
                       {"A\x01"
                        "B",
                        "Error! Name project is not valid"},
                       {"Line\t7", "Error! Name project is not valid"}}) {
    // FormShow is called for each case to reset the dialog as if it were newly opened.
    dlg.FormShow();
    dialogs.Clear();
    dlg.E_New_Proj->setText(QString::fromUtf8(c.name));
    // Enter in the name field acts as OK.
    QTest::keyClick(dlg.E_New_Proj, Qt::Key_Return);
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{c.error}) << c.name;
    // A result of 0 equals QDialog::Rejected: a refused name neither accepts the dialog nor opens
    // a configuration.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(App_State.Conf_Path.empty());
  }
  dlg.FormShow();
  // FormShow clears the name typed in the previous case.
  EXPECT_TRUE(dlg.E_New_Proj->text().isEmpty());
  dlg.E_New_Proj->setText(QStringLiteral("Plant A"));
  dialogs.Clear();
  // Clicking OK directly takes the same path as Enter.
  dlg.Btn_OKClick();
  // A space inside the name is accepted, unlike the tab above.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(App_State.Conf_Name, "Plant A");
  EXPECT_EQ(App_State.Conf_Path, app / "PROJECTS/Plant A");
  EXPECT_EQ(App_State.File_J1939_Send_Frames, app / "PROJECTS/Plant A/J1939_Send_Frames.xml");
  // Creating the configuration also creates its bin subfolder for the device images.
  EXPECT_TRUE(Folder_Exists(app / "PROJECTS/Plant A/bin"));
  // The test refreshes the main window's labels itself before checking the new name.
  w.Set_Conf_Labels();
  EXPECT_EQ(Label(w.L_Name_Conf_L2), "Plant A");
  w.close();
}

TEST_F(Main_Window_Test, OpenPreselectsTheActiveConfiguration) {
  TFZentaroFirmWare w(dialogs, app.Path());
  TFOpenConf dlg(dialogs, &w);
  dlg.FormShow();
  // With an empty PROJECTS folder the list is empty and no name is chosen.
  EXPECT_EQ(dlg.ListBox1->count(), 0);
  EXPECT_EQ(dlg.Name_Conf, "");
  for (const char* n : {"zeta", "Beta", "alpha"})
    mkdir((app / "PROJECTS/" + n).c_str(), 0755);
  // A plain file in PROJECTS must not appear; only folders are listed, giving three entries.
  Write_Text(app / "PROJECTS/file.xml", "x");
  // This path differs from the Beta folder only in letter case and still selects it.
  App_State.Conf_Path = app / "PROJECTS/BETA";
  dlg.FormShow();
  ASSERT_EQ(dlg.ListBox1->count(), 3);
  // alpha comes first although B sorts before a in character codes, so the order ignores case.
  EXPECT_EQ(dlg.ListBox1->item(0)->text().toStdString(), "alpha");
  EXPECT_EQ(dlg.ListBox1->currentRow(), 1);
  EXPECT_EQ(dlg.Name_Conf, "Beta");
  // Changing the current row updates Name_Conf at once, without OK.
  dlg.ListBox1->setCurrentRow(2);
  EXPECT_EQ(dlg.Name_Conf, "zeta");
  // The active folder renamed meanwhile: the first entry.
  App_State.Conf_Path = app / "PROJECTS/gone";
  dlg.FormShow();
  EXPECT_EQ(dlg.Name_Conf, "alpha");
  w.close();
}

// The open dialog opens with the keyboard in its list: Enter opens the
// chosen configuration, Esc cancels.
TEST_F(Main_Window_Test, OpenDialogTakesEnterAndEsc) {
  TFZentaroFirmWare w(dialogs, app.Path());
  TFOpenConf dlg(dialogs, &w);
  // Registering the dialog lets the Open button show this instance.
  w.Windows.FOpenConf = &dlg;
  for (const char* n : {"alpha", "beta"})
    mkdir((app / "PROJECTS/" + n).c_str(), 0755);
  bool closed_by_key = false;
  // Schedules keys to be sent once the modal dialog's event loop runs. The zero-delay timer fires
  // inside that loop because showing the dialog blocks until it closes.
  const auto keys_in_list = [&](std::vector<Qt::Key> keys) {
    closed_by_key = false;
    QTimer::singleShot(0, &dlg, [&dlg, &closed_by_key, keys] {
      EXPECT_EQ(dlg.focusWidget(), dlg.ListBox1);
      for (const Qt::Key key : keys)
        QTest::keyClick(dlg.focusWidget(), key);
      // If the keys did not close the dialog, reject stops the modal call from waiting forever and
      // leaves closed_by_key false, so the check fails.
      closed_by_key = !dlg.isVisible();
      if (!closed_by_key) dlg.reject();
    });
  };
  keys_in_list({Qt::Key_Down, Qt::Key_Return});
  // Down moves from the starting row to row 1 and Return opens it, which the name check ties to
  // item(1).
  w.Btn_Click(w.Btn_Open);
  EXPECT_TRUE(closed_by_key);
  EXPECT_EQ(App_State.Conf_Name, dlg.ListBox1->item(1)->text().toStdString());
  EXPECT_EQ(App_State.Conf_Path, app / "PROJECTS/" + App_State.Conf_Name);
  const std::string opened = App_State.Conf_Name;
  // Esc after Up must leave the configuration opened above unchanged.
  keys_in_list({Qt::Key_Up, Qt::Key_Escape});
  EXPECT_EQ(dlg.Show_Modal(), QDialog::Rejected);
  EXPECT_TRUE(closed_by_key);
  EXPECT_EQ(App_State.Conf_Name, opened);
  w.close();
}

TEST_F(Main_Window_Test, UpdateDeviceWritesTheImagesOrShowsWhyNot) {
  TFZentaroFirmWare w(dialogs, app.Path());
  const std::string project = app / "PROJECTS/P";
  ASSERT_EQ(mkdir(project.c_str(), 0755), 0); // no bin folder: it is created
  App_State.Conf_Name = "P";
  App_State.Conf_Path = project;
  // Set_Files derives each table file path from Conf_Path, as opening a configuration would.
  Set_Files(App_State);
  // A minimal general-parameters file holding only the slave name; the other tables are absent.
  Write_Text(project + "/ParGen.xml",
             "<Par_Gen><EtherCAT_Slave_Name>gw</EtherCAT_Slave_Name></Par_Gen>");
  w.Btn_CreateBin->click();
  // Success shows no message at all.
  EXPECT_TRUE(dialogs.shown.empty());
  ASSERT_TRUE(File_Exists(project + "/bin/bank1.bin"));
  ASSERT_TRUE(File_Exists(project + "/bin/bank2.bin"));
  // The same bytes as the command-line compiler's core path.
  TImages images;
  std::string error;
  // Compiling the same project directly gives the reference images for a byte-for-byte comparison.
  ASSERT_TRUE(Compile_Images(Project_Files(project), images, error)) << error;
  const std::string bank1 = Read_Text(project + "/bin/bank1.bin");
  EXPECT_EQ(bank1, std::string(images.bank1.begin(), images.bank1.end()));
  // A malformed table file is refused, named in the box, and the old images stay.
  Write_Text(project + "/J1939_Rec_Frames.xml", "<Receive_J1939><row PGN=\"1\"></Receive_J1939>");
  w.Btn_CreateBin->click();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find("J1939_Rec_Frames.xml"), std::string::npos);
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // that sentence.
  EXPECT_EQ(dialogs.Errors()[0].rfind("The device images were not made.\n", 0), 0u)
      << dialogs.Errors()[0];
  EXPECT_EQ(Read_Text(project + "/bin/bank1.bin"), bank1);
  w.close();
}

// A settings file the engineer made read-only is kept; the message comes from
// the text table, so it follows the language.
TEST_F(Main_Window_Test, ReadOnlySettingsFileIsKeptWithAMessage) {
  Write_Text(app / "Zentar.xml", "<Conf_Settings/>");
  // Mode 0444 makes the write at close fail; the expected message ends with the system text
  // Permission denied.
  chmod((app / "Zentar.xml").c_str(), 0444);
  TFZentaroFirmWare w(dialogs, app.Path());
  // Set after construction so the message at close comes from this text rather than from the
  // loaded language.
  App_State.Texts[5200] = "Impostazioni non salvate.";
  w.close();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(dialogs.Errors()[0],
            "Impostazioni non salvate.\n" + (app / "Zentar.xml") + ": Permission denied");
  EXPECT_EQ(Read_Text(app / "Zentar.xml"), "<Conf_Settings/>");
}

// A Zentar.xml that cannot be read (here: a character XML 1.0 cannot hold, as
// an earlier version could write) is reported once at start-up, in the
// language's text; the close keeps it as Zentar.xml.bad and writes a new one,
// which the next start reads without a word.
TEST_F(Main_Window_Test, DamagedSettingsFileIsReportedOnceAndKept) {
  // &#1; refers to a character that XML 1.0 does not allow, so parsing fails.
  const std::string damaged = "<Conf_Settings><lastproj><projectname>A&#1;B</projectname>"
                              "</lastproj></Conf_Settings>";
  Write_Text(app / "Zentar.xml", damaged);
  {
    TFZentaroFirmWare w(dialogs, app.Path());
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_EQ(dialogs.Errors()[0].rfind("The settings could not be read and start from their "
                                        "defaults. The file is kept as Zentar.xml.bad.\n" +
                                            (app / "Zentar.xml") + ": ",
                                        0),
              0u)
        << dialogs.Errors()[0];
    // Start-up only reports the problem; the damaged file stays as it is until the close.
    EXPECT_EQ(Read_Text(app / "Zentar.xml"), damaged);
    w.close();
    w.close(); // a second save keeps the kept file too
  }
  // The two closes add no second message.
  EXPECT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(Read_Text(app / "Zentar.xml.bad"), damaged);
  dialogs.Clear();
  // Reset as for a fresh process before starting again.
  App_State = TApp_State{};
  TFZentaroFirmWare again(dialogs, app.Path());
  EXPECT_TRUE(dialogs.shown.empty());
  again.close();
  // The new file saved at this close does not overwrite the kept copy.
  EXPECT_EQ(Read_Text(app / "Zentar.xml.bad"), damaged);
}
