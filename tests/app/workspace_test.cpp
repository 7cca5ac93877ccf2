/*
 * Tests the workspace helpers and the program starter: creating the app folders and deriving each
 * table file's path from the project folder, the ordered checks that decide whether a new project
 * folder may be made, the case-insensitive project listing and search, and a program start that
 * waits either for the child to end or for a timeout. Each test works in its own temporary folder
 * and sets up files, folders and links with plain POSIX calls before calling the code under test.
 */
#include "app/start_program.h"
#include "app/workspace.h"
#include "common/safe_file.h"
#include "support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

TEST(Workspace, AppFoldersAndTableFilePaths) {
  TTemp_Dir dir;
  TApp_State s;
  // The path is handed in with a trailing slash, and App_Dir is still expected without it.
  Set_App_Folders(s, dir.Path() + "/");
  EXPECT_EQ(s.App_Dir, dir.Path());
  EXPECT_TRUE(Folder_Exists(dir / "MASTER") && Folder_Exists(dir / "PROJECTS") &&
              Folder_Exists(dir / "LANGUAGE"));
  // P1 is never created; the table paths are expected all the same.
  s.Conf_Path = s.Projects_Dir + "/P1";
  Set_Files(s);
  EXPECT_EQ(s.File_ParGen, s.Conf_Path + "/ParGen.xml");
  EXPECT_EQ(s.File_J1939_Rec_Frames, s.Conf_Path + "/J1939_Rec_Frames.xml");
  EXPECT_EQ(s.File_EtherCAT_Slave_Group, s.Conf_Path + "/EtherCAT_Slave_Group.xml");
  EXPECT_EQ(s.File_S7_Protocol, s.Conf_Path + "/S7_Protocol.xml");
  // With an empty project path the file name is still joined on, giving "/EtherCAT_Slave.xml".
  s.Conf_Path.clear();
  Set_Files(s);
  EXPECT_EQ(s.File_EtherCAT_Slave, "/EtherCAT_Slave.xml");
}

TEST(Workspace, CreateProjectFolderChecksInOrder) {
  TTemp_Dir dir;
  const std::string p = dir.Path();
  // A folder, a plain file and a link to nothing, so "Existing", "plain" and "dangling" each meet
  // a different kind of existing entry.
  ASSERT_EQ(mkdir((dir / "Existing").c_str(), 0755), 0);
  Write_Text(dir / "plain", "a file, not a folder");
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  struct Case {
    std::string name;
    TNew_Project_Result result;
  };
  // Only the empty name gives Empty_Name; "." and ".." and an existing name in any letter case
  // give Exists; slashes, hidden names, names taken by a file or a link, 300 characters, control
  // characters and bytes that are not UTF-8 give Not_Creatable, while blanks at either end and
  // valid UTF-8 are accepted.
  const Case cases[] = {
      {"", TNew_Project_Result::Empty_Name},
      {".", TNew_Project_Result::Exists},
      {"..", TNew_Project_Result::Exists},
      {"Existing", TNew_Project_Result::Exists},
      {"EXISTING", TNew_Project_Result::Exists},
      {"nofolder/sub", TNew_Project_Result::Not_Creatable},
      {"../outside", TNew_Project_Result::Not_Creatable},
      {"Existing/inner", TNew_Project_Result::Not_Creatable},
      {".hidden", TNew_Project_Result::Not_Creatable},
      {"plain", TNew_Project_Result::Not_Creatable},
      {"dangling", TNew_Project_Result::Not_Creatable},
      {std::string(300, 'x'), TNew_Project_Result::Not_Creatable},
      {" Line 1 ", TNew_Project_Result::Ok},
      // Names the settings file could not hold: control characters, bytes
      // that are not UTF-8.
      {"a\x01"
       "b",
       TNew_Project_Result::Not_Creatable},
      {"tab\there", TNew_Project_Result::Not_Creatable},
      {"line\nbreak", TNew_Project_Result::Not_Creatable},
      {"del\x7f", TNew_Project_Result::Not_Creatable},
      {"c1\xc2\x85", TNew_Project_Result::Not_Creatable},
      {"latin1 \xe9", TNew_Project_Result::Not_Creatable},
      {std::string("nul\0x", 5), TNew_Project_Result::Not_Creatable},
      {"Pr\xc3\xbc"
       "fstand \xe2\x82\xac",
       TNew_Project_Result::Ok},
  };
  // All cases share one folder, so only the two Ok names add folders to the listing checked below.
  for (const Case& c : cases)
    EXPECT_EQ(Create_Project_Folder(p, c.name), c.result) << c.name;
  // Refused names must leave nothing behind; "nul" checks the name was not cut at its zero byte.
  EXPECT_FALSE(Folder_Exists(dir / "Existing/inner"));
  EXPECT_FALSE(Folder_Exists(dir / "../outside"));
  EXPECT_EQ(Read_Text(dir / "plain"), "a file, not a folder");
  EXPECT_FALSE(Folder_Exists(dir / "nul"));
  EXPECT_EQ(Load_Existing_Configuration(p), (std::vector<std::string>{" Line 1 ", "Existing",
                                                                      "Pr\xc3\xbc"
                                                                      "fstand \xe2\x82\xac"}));
  // The name is taken as typed; the new folder holds only an empty bin folder.
  EXPECT_TRUE(Folder_Exists(dir / " Line 1 /bin"));
  // The new project folder lists just its bin folder.
  EXPECT_EQ(Load_Existing_Configuration(dir / " Line 1 "), std::vector<std::string>{"bin"});
}

TEST(Workspace, ListingSkipsFilesAndHiddenFoldersAndSortsWithoutCase) {
  TTemp_Dir dir;
  // ".git" is made to show that hidden folders are left out.
  for (const char* name : {"beta", "Alpha", "gamma", ".git"})
    mkdir((dir / name).c_str(), 0755);
  Write_Text(dir / "notes.txt", "x");
  const std::vector<std::string> list = Load_Existing_Configuration(dir.Path());
  EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // "BETA" finds "beta" at index 1 of the sorted list despite the case.
  EXPECT_EQ(Search_Open_Conf(list, "BETA"), 1);
  EXPECT_EQ(Search_Open_Conf(list, "delta"), -1);
  // An exact match wins over an earlier one that differs only in case.
  EXPECT_EQ(Search_Open_Conf({"BETA1", "beta1", "Beta1"}, "beta1"), 1);
  // With no exact match, the first entry equal apart from case, index 0, is returned.
  EXPECT_EQ(Search_Open_Conf({"BETA1", "beta1", "Beta1"}, "bEta1"), 0);
  // A missing folder gives an empty list rather than a failure.
  EXPECT_TRUE(Load_Existing_Configuration(dir / "missing").empty());
}

TEST(Start_Program, WaitsForTheProgramOrTheTimeout) {
  TTemp_Dir dir;
  const std::string script = dir / "run.sh";
  // The script writes its first two arguments joined by "|" and then sleeps for the third, in
  // seconds.
  Write_Text(script, "#!/bin/sh\necho \"$1|$2\" > \"$(dirname \"$0\")/out\"\nsleep \"$3\"\n");
  chmod(script.c_str(), 0755);
  using clock = std::chrono::steady_clock;
  auto t0 = clock::now();
  // "a b" must arrive as one argument; a 0.2 s sleep under a 5000 ms limit means the call waits
  // about 200 ms.
  Start_Program(script, "\"a b\" c 0.2", false, 5000);
  const auto ended = clock::now() - t0;
  EXPECT_GE(ended, std::chrono::milliseconds(200));
  EXPECT_LT(ended, std::chrono::milliseconds(4000));
  EXPECT_EQ(zentar::test::Read_Text(dir / "out"), "a b|c\n");
  t0 = clock::now();
  // A 3 s sleep against a 300 ms limit: the call must return after the limit, well before the
  // script ends.
  Start_Program(script, "x y 3", false, 300);
  const auto timed_out = clock::now() - t0;
  EXPECT_GE(timed_out, std::chrono::milliseconds(300));
  EXPECT_LT(timed_out, std::chrono::milliseconds(2500));
  // A file that does not exist returns at once.
  t0 = clock::now();
  Start_Program(dir / "missing.exe", "", false, 5000);
  EXPECT_LT(clock::now() - t0, std::chrono::milliseconds(100));
}
