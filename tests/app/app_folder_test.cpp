/*
 * Tests of choosing and preparing the application folder. Choose_App_Dir picks the executable's
 * folder, XDG_DATA_HOME/zentar or ~/.local/share/zentar from a TApp_Folder_Inputs whose writable
 * probe the tests replace with a lambda. App_Folder_Inputs fills those inputs from the real
 * environment. User_App_Dir and Set_App_Folders create the user folder and its subfolders.
 * Shipped_Language_Dir maps a bin folder to its shared language folder.
 */
#include "app/app_folder.h"
#include "app/workspace.h"
#include "common/safe_file.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentar;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Which of the three candidate folders a case expects; the table maps each one to its full path.
enum TAnswer { Exe_Dir, Xdg_Dir, Home_Dir };

} // namespace

// The executable lies in <temp>/bin; the case says what else lies there and
// what the environment holds.
TEST(App_Folder, ChoiceOfTheApplicationFolder) {
  // Each field sets up one input: writable answers the probe, settings puts Zentar.xml beside the
  // executable, installed adds share/applications/zentar.desktop one level up, and home sets the
  // home folder.
  const struct Case {
    const char* name;
    bool writable, settings, installed;
    const char* xdg; // nullptr: unset
    bool home;
    TAnswer expected;
  } cases[] = {
      {"writable folder", true, false, false, "/xdg", true, Exe_Dir},
      {"read-only folder, XDG_DATA_HOME set", false, false, false, "/xdg", true, Xdg_Dir},
      {"read-only folder, XDG_DATA_HOME unset", false, false, false, nullptr, true, Home_Dir},
      {"read-only folder, XDG_DATA_HOME empty", false, false, false, "", true, Home_Dir},
      {"read-only folder, XDG_DATA_HOME relative", false, false, false, "data", true, Home_Dir},
      {"read-only folder holding Zentar.xml", false, true, false, "/xdg", true, Exe_Dir},
      {"installed, writable (root)", true, false, true, nullptr, true, Home_Dir},
      {"installed, XDG_DATA_HOME set", false, false, true, "/xdg/", true, Xdg_Dir},
      {"installed, Zentar.xml beside it", true, true, true, nullptr, true, Exe_Dir},
      {"read-only folder, no home", false, false, false, nullptr, false, Exe_Dir},
  };
  // Traced rows: a relative or empty XDG_DATA_HOME is ignored and the home folder wins. An
  // installed program avoids its own folder even when it is writable, unless Zentar.xml lies
  // beside it. "/xdg/" still gives "/xdg/zentar" without a doubled slash. With no home and nothing
  // writable, the executable's folder is the fallback.
  for (const Case& c : cases) {
    TTemp_Dir dir;
    const std::string bin = dir / "bin";
    std::filesystem::create_directories(bin);
    if (c.settings) Write_Text(bin + "/Zentar.xml", "<Conf_Settings/>");
    if (c.installed) {
      std::filesystem::create_directories(dir / "share/applications");
      Write_Text(dir / "share/applications/zentar.desktop", "[Desktop Entry]\n");
    }
    TApp_Folder_Inputs in;
    in.exe_dir = bin;
    if (c.xdg != nullptr) in.xdg_data_home = c.xdg;
    if (c.home) in.home = "/home/user";
    std::string asked;
    // The lambda records the last folder probed, so the test can check which folder the decision
    // was based on.
    in.writable = [&](const std::string& folder) {
      asked = folder;
      return c.writable;
    };
    const std::string expected = c.expected == Exe_Dir ? bin
                                 : c.expected == Xdg_Dir
                                     ? std::string("/xdg/zentar")
                                     : std::string("/home/user/.local/share/zentar");
    EXPECT_EQ(Choose_App_Dir(in), expected) << c.name;
    // Without Zentar.xml, the desktop file or a missing home to decide the case, the answer rests
    // on the probe, so the probe must have been asked about the executable's folder itself.
    if (!c.settings && !c.installed && c.home) {
      EXPECT_EQ(asked, bin) << c.name;
    }
  }
}

// The running program's inputs: the environment and access() itself.
TEST(App_Folder, InputsFromTheEnvironment) {
  TTemp_Dir dir;
  // HOME and XDG_DATA_HOME are changed for the whole process, so both are saved here and restored
  // at the end; an unset XDG_DATA_HOME is unset again rather than set to empty.
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const std::string saved_xdg = old_xdg ? old_xdg : "";
  setenv("HOME", dir.Path().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  TApp_Folder_Inputs in = App_Folder_Inputs(dir / "bin");
  EXPECT_EQ(in.home, dir.Path());
  // An unset variable reaches the inputs as an empty string.
  EXPECT_EQ(in.xdg_data_home, "");
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  in = App_Folder_Inputs(dir / "bin");
  EXPECT_EQ(in.xdg_data_home, dir / "data");
  EXPECT_TRUE(in.writable(dir.Path()));
  // The real probe answers false for a folder that does not exist.
  EXPECT_FALSE(in.writable(dir / "missing"));
  std::filesystem::create_directory(dir / "locked");
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
  if (geteuid() != 0) { // the superuser may write anyway
    EXPECT_FALSE(in.writable(dir / "locked"));
    in.exe_dir = dir / "locked";
    // With the executable's folder unwritable and an absolute XDG_DATA_HOME set, the choice falls
    // to <XDG_DATA_HOME>/zentar.
    EXPECT_EQ(Choose_App_Dir(in), dir / "data/zentar");
  }
  // Gives the locked folder its usual mode back before the temporary folder goes away.
  chmod((dir / "locked").c_str(), 0755);
  setenv("HOME", old_home.c_str(), 1);
  if (old_xdg != nullptr)
    setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// The first start in the user's data folder creates it, and what is missing
// above it, private to the user.
TEST(App_Folder, FirstStartCreatesTheUserFolder) {
  TTemp_Dir dir;
  // An empty first argument stands for no XDG_DATA_HOME, so the path comes from the home folder.
  const std::string app_dir = User_App_Dir("", dir / "home");
  TApp_State s;
  Set_App_Folders(s, app_dir);
  EXPECT_EQ(s.App_Dir, dir / "home/.local/share/zentar");
  for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"})
    EXPECT_TRUE(Folder_Exists(app_dir + "/" + sub)) << sub;
  struct stat st {};
  ASSERT_EQ(stat((dir / "home/.local").c_str(), &st), 0);
  // Only the permission bits are compared: .local, which was missing above the folder, was made
  // private to the user.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(App_Folder, ShippedLanguageFolder) {
  // The share folder is the parent of a bin folder, and a trailing slash makes no difference; a
  // folder not named bin gives an empty path.
  EXPECT_EQ(Shipped_Language_Dir("/usr/bin"), "/usr/share/zentar/LANGUAGE");
  EXPECT_EQ(Shipped_Language_Dir("/opt/z/bin/"), "/opt/z/share/zentar/LANGUAGE");
  EXPECT_EQ(Shipped_Language_Dir("/media/stick/zentar"), "");
}
