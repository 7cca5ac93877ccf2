// The update dialog offscreen, with a scripted echo on a clock of its own and a
// small script standing in for the updater.
#include "app/app_state.h"
#include "common/safe_file.h"
#include "image/ui/TFBoot.h"
#include "image/update_parameters.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_echo.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zentar {
namespace {

using test::Read_Text;
using test::TFake_Clock;
using test::TScripted_Dialogs;
using test::TScripted_Echo;
using test::TTemp_Dir;
using test::Write_Text;
using St = TEcho_Status;

// Sets the shared App_State before the dialog is built: TFBoot_Test lists this as a base, and
// bases are constructed before members such as w.
struct TState_Setup {
  TState_Setup() {
    // Each test starts from a default-constructed App_State, so nothing an earlier test stored
    // carries over.
    App_State = TApp_State{};
    Set_Default_Texts(App_State.Texts, App_State.Text_Count);
    App_State.SW_Code = "CF44K10";
    // All folders lie inside a fresh temporary directory.
    App_State.App_Dir = app.Path();
    App_State.Master_Dir = app / "MASTER";
    App_State.Conf_Path = app / "PROJECTS/Line 7";
  }
  // Members are initialized before the constructor body runs, so app already exists when the paths
  // above are taken from it.
  TTemp_Dir app;
};

class TFBoot_Test : public ::testing::Test, public TState_Setup {
protected:
  // The updater stand-in: records that it ran, with how many parameters, and
  // the parameter file it found.
  void Place_Updater(const char* extra = "") {
    // The script moves to its own folder, appends "ran" and its argument count to updater_ran, and
    // copies the parameter file. The copy proves the file was in place when the script ran; extra
    // is appended as further commands.
    Write_Text(updater, std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\"\necho \"ran $#\" >> "
                                    "updater_ran\ncp Ethernet_Update.xml updater_saw.xml\n") +
                            extra);
    // Mode 0755 lets the script be executed.
    chmod(updater.c_str(), 0755);
  }
  // Fills the four edits directly, without key events.
  void Set_Address(const char* a, const char* b, const char* c, const char* d) {
    w.E_IP1->setText(a);
    w.E_IP2->setText(b);
    w.E_IP3->setText(c);
    w.E_IP4->setText(d);
  }

  const std::string updater = app / "Ethernet_Update.exe";
  const std::string parameters = app / "Ethernet_Update.xml";
  const std::string ran = app / "updater_ran";
  TScripted_Dialogs dialogs;
  TFake_Clock clock;
  TScripted_Echo echo{clock};
  // Declared last, because members are initialized in declaration order: the dialogs, clock and
  // echo handed to the dialog are already constructed.
  TFBoot w{dialogs, echo, clock};
};

TEST_F(TFBoot_Test, NetworkFormLayoutAndTexts) {
  w.FormShow();
  EXPECT_EQ(w.objectName().toStdString(), "FBoot");
  EXPECT_EQ(w.size(), QSize(449, 230));
  EXPECT_EQ(w.P_Title->geometry(), QRect(0, 0, 449, 69));
  EXPECT_EQ(w.P_IP_Address->geometry(), QRect(0, 69, 449, 49));
  EXPECT_EQ(w.P_Options->geometry(), QRect(0, 118, 449, 72));
  EXPECT_EQ(w.P_Button->geometry(), QRect(0, 190, 449, 40));
  EXPECT_EQ(w.E_IP1->geometry().topLeft(), QPoint(35, 23));
  EXPECT_EQ(w.E_IP4->geometry().topLeft(), QPoint(203, 23));
  EXPECT_EQ(w.E_IP2->width(), 41);
  EXPECT_EQ(w.CB_Update_Options->geometry().topLeft(), QPoint(35, 23));
  EXPECT_EQ(w.CB_Update_Options->width(), 382);
  EXPECT_EQ(w.CB_Update_Option_Read_Back->pos(), QPoint(16, 50));
  EXPECT_EQ(w.Btn_Cancel->geometry(), QRect(16, 6, 110, 28));
  EXPECT_EQ(w.Btn_Update->geometry(), QRect(132, 6, 228, 28));
  EXPECT_EQ(w.windowTitle().toStdString(), "Update Device by Ethernet (UDP)");
  EXPECT_EQ(w.L_SW_Code->text().toStdString(), "CF44K10");
  EXPECT_EQ(w.L_SW_Desc->text().toStdString(), "Update Device Using the Ethernet Port");
  EXPECT_EQ(w.L_IP_Address->text().toStdString(), "Insert the IP Address of Device");
  ASSERT_EQ(w.CB_Update_Options->count(), 3);
  EXPECT_EQ(w.CB_Update_Options->itemText(0).toStdString(), "Firmware + Configuration");
  EXPECT_EQ(w.CB_Update_Options->itemText(2).toStdString(), "Configuration");
  EXPECT_EQ(w.Btn_Update->text().toStdString(), "Execute Update Firmware");
  EXPECT_EQ(w.E_IP4->toolTip().toStdString(), "Insert fourth byte of IP Address");
  EXPECT_EQ(w.Btn_Cancel->toolTip().toStdString(), "Exit without to do the Update");
  // Tab order: the four edits, the options, the buttons.
  std::vector<QWidget*> chain;
  QWidget* at = w.E_IP1;
  // Steps along the focus chain, skipping widgets without tab focus, until eight stops are
  // collected.
  for (int n = 0; n < 8; ++n) {
    chain.push_back(at);
    do
      at = at->nextInFocusChain();
    while (!(at->focusPolicy() & Qt::TabFocus));
  }
  EXPECT_EQ(chain,
            (std::vector<QWidget*>{w.E_IP1, w.E_IP2, w.E_IP3, w.E_IP4, w.CB_Update_Options,
                                   w.CB_Update_Option_Read_Back, w.Btn_Cancel, w.Btn_Update}));
}

TEST_F(TFBoot_Test, ShowingRestoresAddressOptionAndReadBack) {
  // First showing with the default address.
  w.FormShow();
  EXPECT_EQ(w.IP_Text(), "192.168.2.205");
  EXPECT_EQ(w.CB_Update_Options->currentIndex(), 0);
  EXPECT_TRUE(w.CB_Update_Option_Read_Back->isChecked());
  // Parts are trimmed by the splitter.
  App_State.Device_IP = " 10 . 0.0. 7";
  App_State.Update_Option = 2;
  App_State.Read_Back = false;
  w.FormShow();
  EXPECT_EQ(w.IP_Text(), "10.0.0.7");
  EXPECT_EQ(w.CB_Update_Options->currentIndex(), 2);
  EXPECT_FALSE(w.CB_Update_Option_Read_Back->isChecked());
  // Stored addresses the splitter refuses leave the edits as they were.
  for (const char* bad : {"192.168.2", "1.2.3.256", "a.b.c.d", ""}) {
    App_State.Device_IP = bad;
    w.FormShow();
    EXPECT_EQ(w.IP_Text(), "10.0.0.7") << bad;
  }
}

TEST_F(TFBoot_Test, ShownModallyWithTheFocusOnTheFirstEdit) {
  QWidget* focus = nullptr;
  // Show_Modal runs its own event loop. The timer fires inside it after 100 ms, records the focus
  // and clicks Cancel, which ends the loop with Rejected.
  QTimer::singleShot(100, &w, [&] {
    focus = QApplication::focusWidget();
    w.Btn_Cancel->click();
  });
  EXPECT_EQ(w.Show_Modal(), QDialog::Rejected);
  EXPECT_EQ(focus, w.E_IP1);
}

TEST_F(TFBoot_Test, PointKeyMovesToTheNextEdit) {
  w.FormShow();
  w.show();
  // Key clicks move the focus only in an active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Set_Address("192", "168", "2", "2");
  w.E_IP3->setFocus();
  QTest::keyClick(w.E_IP3, '.');
  EXPECT_EQ(QApplication::focusWidget(), w.E_IP4);
  QTest::keyClick(w.E_IP4, '.'); // the last edit: nothing else happens
  EXPECT_EQ(QApplication::focusWidget(), w.E_IP4);
  // Typing "205" replaces the selected "2", which the IP_Text check below confirms as
  // 192.168.2.205.
  QTest::keyClicks(w.E_IP4, "205"); // the edit reached by the key had its text selected
  // A disabled next edit cannot take the focus.
  w.E_IP2->setEnabled(false);
  w.E_IP1->setFocus();
  QTest::keyClick(w.E_IP1, '.');
  // With E_IP2 disabled, the point key in E_IP1 leaves the focus where it is.
  EXPECT_EQ(QApplication::focusWidget(), w.E_IP1);
  EXPECT_EQ(w.IP_Text(), "192.168.2.205"); // no point entered, other keys pass
  w.hide();
}

// One click with replies runs two requests and stores the address, option and read-back in
// App_State. It then writes the parameter file and launches the updater once, with no arguments.
TEST_F(TFBoot_Test, AnsweringDeviceStoresWritesAndLaunches) {
  Place_Updater();
  w.FormShow();
  Set_Address("127", "0", "0", "1");
  w.CB_Update_Options->setCurrentIndex(2);
  w.CB_Update_Option_Read_Back->setChecked(false);
  echo.then = St::Reply;
  w.Btn_Update->click();
  EXPECT_TRUE(dialogs.shown.empty());
  // Two replies end the check, as in the presence check's answering case.
  EXPECT_EQ(echo.requests.size(), 2u);
  EXPECT_EQ(w.Ping_State.ping_res, 1);
  EXPECT_EQ(App_State.Device_IP, "127.0.0.1");
  EXPECT_EQ(App_State.Update_Option, 2);
  EXPECT_FALSE(App_State.Read_Back);
  TUpdate_Request expected;
  expected.ip_address = "127.0.0.1";
  expected.update_option = 2;
  expected.read_back = false;
  expected.master_dir = app / "MASTER";
  expected.conf_path = app / "PROJECTS/Line 7";
  EXPECT_EQ(Read_Text(parameters), Update_Parameter_Text(expected));
  // The updater ran once, without parameters, after the file was written.
  EXPECT_EQ(Read_Text(ran), "ran 0\n");
  // The updater's copy matches the written file, so the file was complete before the launch.
  EXPECT_EQ(Read_Text(app / "updater_saw.xml"), Read_Text(parameters));
  EXPECT_FALSE(w.Busy());
  // The next showing offers what was used.
  App_State.Device_IP = "127.0.0.1";
  // Scrambling the edits and the option means the next showing must restore them from App_State.
  Set_Address("0", "0", "0", "0");
  w.CB_Update_Options->setCurrentIndex(0);
  w.FormShow();
  EXPECT_EQ(w.IP_Text(), "127.0.0.1");
  EXPECT_EQ(w.CB_Update_Options->currentIndex(), 2);
  EXPECT_FALSE(w.CB_Update_Option_Read_Back->isChecked());
}

TEST_F(TFBoot_Test, FailedChecksStoreAndWriteNothing) {
  // The 13 and 14 requests follow the presence check's timing of 410 ms per lost attempt against
  // five seconds.
  const struct {
    const char* name;
    const char* ip4;
    std::deque<St> script;
    St then;
    size_t requests;
    const char* kind;
    std::string message;
  } cases[] = {
      {"silent device", "9", {}, St::Timed_Out, 13, "warning", "Device Not Found!"},
      {"answers once then stops",
       "9",
       {St::Reply},
       St::Timed_Out,
       14,
       "warning",
       "Device Not Found!"},
      {"empty part", "", {}, St::Reply, 1, "error", "Error!!! Check the Ip Address"},
      {"part out of range", "256", {}, St::Reply, 1, "error", "Error!!! Check the Ip Address"},
      {"send fails at once",
       "9",
       {St::Failed},
       St::Reply,
       1,
       "error",
       "Error!!! Check the Ip Address"},
      {"no ICMP socket",
       "9",
       {St::No_Socket},
       St::Reply,
       1,
       "error",
       "The device cannot be checked: this system does not allow the program to send ICMP echo "
       "requests.\nraw ICMP socket: Operation not permitted"},
  };
  // With the updater in place, its absence cannot explain a launch that did not happen.
  Place_Updater();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored values differ from what the edits and option index 1 select, so any store would
    // show.
    App_State.Device_IP = "10.1.1.1";
    App_State.Update_Option = 0;
    App_State.Read_Back = true;
    w.FormShow();
    Set_Address("10", "1", "1", c.ip4);
    w.CB_Update_Options->setCurrentIndex(1);
    // The echo and the dialogs persist across cases, so their records are cleared each time.
    echo.requests.clear();
    echo.script = c.script;
    echo.then = c.then;
    dialogs.Clear();
    w.Btn_Update->click();
    // Even the invalid addresses reach the echo once, and they end in the same error dialog as a
    // failed send.
    EXPECT_EQ(echo.requests.size(), c.requests);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, c.kind);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(App_State.Device_IP, "10.1.1.1");
    EXPECT_EQ(App_State.Update_Option, 0);
    EXPECT_FALSE(File_Exists(parameters));
    EXPECT_FALSE(File_Exists(ran));
  }
}

TEST_F(TFBoot_Test, ClicksDuringACheck) {
  Place_Updater();
  w.FormShow();
  echo.then = St::Reply;
  // A second click while the check runs is ignored: one check, one launch.
  echo.during_request = [&] { w.Btn_Update->click(); };
  w.Btn_Update->click();
  // The nested click returns without a second check, so only the two requests of one check are
  // seen.
  EXPECT_EQ(echo.requests.size(), 2u);
  EXPECT_EQ(Read_Text(ran), "ran 0\n");
  // Cancel while the check runs: the dialog closes and the update is given up.
  std::remove(ran.c_str());
  std::remove(parameters.c_str());
  // A stored address that differs from the edits shows whether Cancel let anything be stored.
  App_State.Device_IP = "10.1.1.1";
  echo.requests.clear();
  echo.during_request = [&] { w.Btn_Cancel->click(); };
  w.Btn_Update->click();
  // Cancel during the check rejects the dialog, and no message dialog follows.
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(App_State.Device_IP, "10.1.1.1");
  EXPECT_FALSE(File_Exists(parameters));
  EXPECT_FALSE(File_Exists(ran));
}

TEST_F(TFBoot_Test, UpdaterMissingOrParameterFileUnwritable) {
  w.FormShow();
  echo.then = St::Reply;
  // No updater in the application folder: said so, with the path.
  w.Btn_Update->click();
  // The message names the full path where the updater was looked for.
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{"The updater program was not found:\n" + updater});
  // The parameter file is written before the updater is looked for, so it exists even though
  // nothing ran.
  EXPECT_TRUE(File_Exists(parameters));
  // A parameter file that cannot be written: reported, nothing launched.
  Place_Updater();
  std::remove(parameters.c_str());
  // A folder at the file's path makes the write fail.
  mkdir(parameters.c_str(), 0755);
  dialogs.Clear();
  w.Btn_Update->click();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  // Only the start is compared, since the system's error text follows the path.
  EXPECT_EQ(dialogs.Errors()[0].rfind(
                "The updater parameter file could not be written.\n" + parameters + ": ", 0),
            0u)
      << dialogs.Errors()[0];
  EXPECT_FALSE(File_Exists(ran));
}

TEST_F(TFBoot_Test, WindowsPaintButTakeNoInputWhileTheUpdaterRuns) {
  // The half-second sleep keeps the updater running while the timer fires at 150 ms.
  Place_Updater("sleep 0.5\n");
  w.FormShow();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  echo.then = St::Reply;
  bool timer_ran = false, still_open = false;
  QString caption;
  // The timer can fire only if events are processed while the updater runs. It records the
  // caption, then tries to close the dialog and to click Cancel.
  QTimer::singleShot(150, &w, [&] {
    timer_ran = true;
    caption = w.Btn_Update->text();
    w.close();                                       // refused while the updater runs
    QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton); // no input taken
    still_open = w.isVisible();
  });
  w.Btn_Update->click();
  EXPECT_TRUE(timer_ran);
  EXPECT_EQ(caption.toStdString(), "Updater running, please wait...");
  EXPECT_TRUE(still_open);
  // Once the updater ends, the caption returns to its usual text and the dialog stays open.
  EXPECT_EQ(w.Btn_Update->text().toStdString(), "Execute Update Firmware");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Read_Text(ran), "ran 0\n");
  w.hide();
}

} // namespace
} // namespace zentar
