// Step 7 of the main window through to the update dialog: compile, write the
// images, open the dialog, update, and the address kept in the settings.
#include "app/app_state.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "app/workspace.h"
#include "common/safe_file.h"
#include "image/ui/TFBoot.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_echo.h"
#include "support/temp_dir.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TFake_Clock;
using zentar::test::TScripted_Dialogs;
using zentar::test::TScripted_Echo;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

TEST(Update_Device, OpensTheUpdateDialogAfterACompileAndKeepsTheAddress) {
  App_State = TApp_State{};
  TTemp_Dir app;
  TScripted_Dialogs dialogs;
  TFake_Clock clock;
  TScripted_Echo echo(clock);
  echo.then = TEcho_Status::Reply;
  TFZentaroFirmWare w(dialogs, app.Path());
  TFBoot boot(dialogs, echo, clock, &w);
  w.Windows.FBoot = &boot;
  const std::string project = app / "PROJECTS/P";
  ASSERT_EQ(mkdir(project.c_str(), 0755), 0);
  App_State.Conf_Name = "P";
  App_State.Conf_Path = project;
  Set_Files(App_State);
  Write_Text(project + "/ParGen.xml",
             "<Par_Gen><EtherCAT_Slave_Name>gw</EtherCAT_Slave_Name></Par_Gen>");
  const std::string updater = app / "Ethernet_Update.exe";
  // The updater also notes whether the project folder is held by the update
  // while it runs (another writer, zentar-cli compile say, would wait).
  Write_Text(updater, "#!/bin/sh\necho ran >> \"$(dirname \"$0\")/updater_ran\"\n"
                      "flock -n -E 7 " +
                          zentar::test::Shell_Quote(project) +
                          " true; echo $? > \"$(dirname \"$0\")/project_held\"\n");
  chmod(updater.c_str(), 0755);

  bool shown = false;
  std::string offered;
  QTimer::singleShot(50, &boot, [&] {
    shown = boot.isVisible();
    offered = boot.IP_Text();
    boot.E_IP4->setText("1");
    boot.Btn_Update->click();
    boot.Btn_Cancel->click();
  });
  boot.Form_Type = 0;
  w.Btn_CreateBin->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(boot.Form_Type, 1);
  EXPECT_EQ(offered, "192.168.2.205");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(File_Exists(project + "/bin/bank1.bin") && File_Exists(project + "/bin/bank2.bin"));
  EXPECT_EQ(Read_Text(app / "updater_ran"), "ran\n");
  EXPECT_EQ(Read_Text(app / "project_held"), "7\n");
  EXPECT_NE(Read_Text(app / "Ethernet_Update.xml").find("<IP_Address_Dev>192.168.2.1<"),
            std::string::npos);
  // The address is remembered in the settings file at close.
  w.close();
  EXPECT_NE(Read_Text(app / "Zentar.xml").find("<ipaddress>192.168.2.1</ipaddress>"),
            std::string::npos);
}
