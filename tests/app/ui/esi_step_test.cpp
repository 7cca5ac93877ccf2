// Step 6 of the main window: the description file through the save dialog.
#include "app/app_state.h"
#include "app/ui/TFZentaroFirmWare.h"
#include "app/workspace.h"
#include "common/safe_file.h"
#include "ethercat/esi_writer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Each test gets a reset global App_State, a new main window on a temporary application folder,
// and a project P holding ParGen.xml and an EtherCAT_Slave.xml with one enabled Bool variable from
// slave to master.
struct ESI_Step_Test : ::testing::Test {
  void SetUp() override {
    App_State = TApp_State{};
    window = std::make_unique<TFZentaroFirmWare>(dialogs, app.Path());
    project = app / "PROJECTS/P";
    ASSERT_EQ(mkdir(project.c_str(), 0755), 0);
    // The configuration name matches the project folder, and Set_Files is called only after the
    // path is set.
    App_State.Conf_Name = std::string(1, 'P');
    App_State.Conf_Path = project;
    Set_Files(App_State);
    Write_Text(project + "/ParGen.xml",
               "<Par_Gen><EtherCAT_Slave_Name>gw</EtherCAT_Slave_Name></Par_Gen>");
    Write_Text(project + "/EtherCAT_Slave.xml",
               "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
               "<row Enable=\"Y\" Type=\"Bool\" Name=\"On\"/></EtherCAT_Slave_To_Master>"
               "<EtherCAT_Master_To_Slave/></EtherCAT_Slave_Variables></EtherCAT_Slave>");
  }
  // The window is closed before the temporary folder and the scripted dialogs go away.
  void TearDown() override { window->close(); }
  // The bytes zentar-cli esi writes for the project.
  std::string Cli_Bytes() {
    std::string error;
    EXPECT_TRUE(Write_ESI_File(project, app / "cli.xml", error)) << error;
    return Read_Text(app / "cli.xml");
  }
  TTemp_Dir app;
  TScripted_Dialogs dialogs;
  std::unique_ptr<TFZentaroFirmWare> window;
  std::string project;
};

// The dialog opens in the project folder with a name of its own, which no
// file of the project has; when done, the window says where the file is.
TEST_F(ESI_Step_Test, Writes_The_Chosen_File_From_The_Project_Folder) {
  // The scripted save dialog returns this queued name.
  dialogs.file_names.push_back(QString::fromStdString(project + "/Gateway"));
  window->Btn_EtherCAT_ESI_File->click();
  // The save dialog, then the information box; no error or overwrite question comes between them.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, "save");
  // The proposed file name is built from the configuration name P.
  EXPECT_EQ(dialogs.last_folder.toStdString(), project + "/CF44K10_P_ESI.xml");
  EXPECT_EQ(dialogs.last_filter.toStdString(), "EtherCAT ESI File (*.xml)");
  // The default extension is added to a name without one.
  EXPECT_EQ(Read_Text(project + "/Gateway.xml"), Cli_Bytes());
  EXPECT_EQ(dialogs.shown[1].kind, "information");
  EXPECT_EQ(dialogs.shown[1].text,
            "The EtherCAT ESI file was written:\n" + project + "/Gateway.xml");
}

// The description never replaces a file it is made from or the settings,
// whatever the path chosen looks like: the refusal names the file, no
// overwrite question follows, nothing changes.
TEST_F(ESI_Step_Test, Output_That_Is_An_Input_Is_Refused) {
  Write_Text(app / "Zentar.xml", "<Conf_Settings/>");
  ASSERT_EQ(symlink((project + "/EtherCAT_Slave.xml").c_str(), (app / "link.xml").c_str()), 0);
  struct TCase {
    std::string chosen, input;
  };
  const TCase cases[] = {
      {project + "/ParGen.xml", project + "/ParGen.xml"},
      {project + "/ParGen", project + "/ParGen.xml"}, // the extension is added
      {app / "link.xml", project + "/EtherCAT_Slave.xml"},
      {project + "/../P/J1939_Rec_Frames.xml", project + "/J1939_Rec_Frames.xml"},
      {app / "PROJECTS/../Zentar.xml", app / "Zentar.xml"},
  };
  for (const TCase& c : cases) {
    dialogs.Clear();
    // The expected output path gets .xml when the chosen name lacks it, just as the dialog's
    // default extension does.
    const std::string path = c.chosen.size() > 4 && c.chosen.substr(c.chosen.size() - 4) == ".xml"
                                 ? c.chosen
                                 : c.chosen + ".xml";
    const std::string before = File_Exists(path) ? Read_Text(path) : "(none)";
    dialogs.file_names.push_back(QString::fromStdString(c.chosen));
    // A Yes is queued, so the refusal cannot come from a No; a count of two shown dialogs proves
    // no overwrite question was asked.
    dialogs.answers.push_back(true);
    window->Btn_EtherCAT_ESI_File->click();
    ASSERT_EQ(dialogs.shown.size(), 2u) << c.chosen;
    EXPECT_EQ(dialogs.shown[1].kind, "error");
    // The error starts with a fixed sentence, the resolved output path and ": this is ", and names
    // the input file followed by ";".
    EXPECT_EQ(dialogs.shown[1].text.rfind("The file was not written.\n" + path + ": this is ", 0),
              0u)
        << dialogs.shown[1].text;
    EXPECT_NE(dialogs.shown[1].text.find(c.input + ";"), std::string::npos);
    // The chosen file is unchanged, or still absent when it did not exist before.
    EXPECT_EQ(File_Exists(path) ? Read_Text(path) : "(none)", before) << path;
  }
}

TEST_F(ESI_Step_Test, Cancel_And_Overwrite_Refused_Write_Nothing) {
  // No file name is queued, so the dialog is cancelled and nothing else is shown.
  window->Btn_EtherCAT_ESI_File->click(); // cancelled
  EXPECT_EQ(dialogs.shown.size(), 1u);
  Write_Text(project + "/esi.xml", "old");
  dialogs.file_names.push_back(QString::fromStdString(project + "/esi.xml"));
  // The overwrite question is answered No, so the old content must stay.
  dialogs.answers.push_back(false);
  window->Btn_EtherCAT_ESI_File->click();
  // Three dialogs so far: the cancelled save, the second save and the overwrite question.
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[2].kind, "confirm");
  EXPECT_EQ(dialogs.shown[2].text, "File already exists. Do you want to overwrite?");
  EXPECT_EQ(Read_Text(project + "/esi.xml"), "old");
  // Yes replaces it.
  dialogs.file_names.push_back(QString::fromStdString(project + "/esi.xml"));
  dialogs.answers.push_back(true);
  window->Btn_EtherCAT_ESI_File->click();
  // After Yes the file holds exactly the reference bytes.
  EXPECT_EQ(Read_Text(project + "/esi.xml"), Cli_Bytes());
  EXPECT_TRUE(dialogs.Errors().empty());
}

TEST_F(ESI_Step_Test, Refusal_And_Failed_Write_Are_Shown_In_An_Error_Box) {
  // The slave file now has a lowercase Enable value and a row without a Name, which the writer
  // refuses before any output is made.
  Write_Text(project + "/EtherCAT_Slave.xml",
             "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>"
             "<row Enable=\"y\" Type=\"Bool\"/></EtherCAT_Slave_To_Master>"
             "<EtherCAT_Master_To_Slave/></EtherCAT_Slave_Variables></EtherCAT_Slave>");
  dialogs.file_names.push_back(QString::fromStdString(project + "/esi.xml"));
  window->Btn_EtherCAT_ESI_File->click();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  // The error names the slave file and the direction of the rejected variables.
  EXPECT_NE(dialogs.Errors()[0].find("EtherCAT_Slave.xml: Slave to Master"), std::string::npos);
  EXPECT_FALSE(File_Exists(project + "/esi.xml"));
  dialogs.Clear();
  std::remove((project + "/EtherCAT_Slave.xml").c_str());
  // The slave file is removed and the target lies in a folder that does not exist; the single
  // error starts with the target path.
  dialogs.file_names.push_back(QString::fromStdString(project + "/missing/esi.xml"));
  window->Btn_EtherCAT_ESI_File->click();
  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_EQ(dialogs.Errors()[0].rfind(project + "/missing/esi.xml: ", 0), 0u)
      << dialogs.Errors()[0];
}

} // namespace
