// One configurator per application folder: a second start, here in a process
// of its own, finds the folder held, says so with its path and writes nothing;
// the system releases the folder when the holder dies.
#include "app/app_folder_lock.h"
#include "app/ui/run_zentar.h"
#include "lang/language.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zentar;
using zentar::test::TScripted_Dialogs;
using zentar::test::TTemp_Dir;

namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A first configurator: a process that takes the folder and waits to be killed.
pid_t Start_Holder(const std::string& app_dir) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    TApp_Folder_Lock lock;
    std::string error;
    const char c = lock.Take(app_dir, error) && lock.Held() ? '1' : '0';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    for (;;)
      pause();
  }
  close(ready[1]);
  char c = 0;
  const bool ok = read(ready[0], &c, 1) == 1 && c == '1';
  close(ready[0]);
  return ok ? pid : -1;
}

// Whether a new process can take the folder (exit 0) or finds it held (3).
int Try_In_Child(const std::string& app_dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    TApp_Folder_Lock lock;
    std::string error;
    _exit(lock.Take(app_dir, error) ? 0 : 3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(App_Folder_Lock, SecondStartEndsWithoutWritingAndAKilledHolderReleases) {
  TTemp_Dir top;
  // A folder name with a line break: the message shows it escaped, on one line.
  struct {
    std::string dir;
    const std::string& Path() const { return dir; }
    std::string operator/(const std::string& n) const { return dir + "/" + n; }
  } app{top / "in\nuse"};
  const pid_t first = Start_Holder(app.Path());
  ASSERT_GT(first, 0);
  const std::vector<std::string> before = Entries(app.Path());
  EXPECT_EQ(before, std::vector<std::string>{App_Lock_File_Name});

  TScripted_Dialogs dialogs;
  TApp_Folder_Lock second;
  EXPECT_FALSE(Take_App_Folder(second, app.Path(), dialogs));
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(dialogs.Errors(),
            std::vector<std::string>{Default_Texts()[Txt_App_Folder_In_Use] + "\n" + top.Path() +
                                     "/in\\nuse: this folder is in use by another configurator"});
  EXPECT_EQ(Entries(app.Path()), before);
  // Another spelling of the folder is the same folder.
  EXPECT_EQ(Try_In_Child(app.Path() + "/./"), 3);

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  dialogs.Clear();
  EXPECT_TRUE(Take_App_Folder(second, app.Path(), dialogs));
  EXPECT_TRUE(second.Held());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Try_In_Child(app.Path()), 3);
}

// The user's data folder does not exist at the first start: it is made and held.
TEST(App_Folder_Lock, MissingFolderIsMadeAndHeld) {
  TTemp_Dir home;
  const std::string app_dir = home / "share/zentar";
  TApp_Folder_Lock lock;
  std::string error;
  ASSERT_TRUE(lock.Take(app_dir, error)) << error;
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(Try_In_Child(app_dir), 3);
}
