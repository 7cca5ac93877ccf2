/*
 * Decides the application folder and the language search folders from the executable's folder, the
 * environment and the password database. App_Folder_Inputs gathers those values once, with the
 * writable check kept as a std::function, so Choose_App_Dir works only on gathered inputs and can
 * be driven by other values. Parent_Dir, Base_Name and Join only work on text and touch no file
 * system.
 */
#include "app/app_folder.h"

#include "common/safe_file.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace zentar {

namespace {

// Trailing slashes are dropped first, so "/opt/zentar/bin/" gives "/opt/zentar"; "/bin" gives "/",
// and a name without a slash gives ".".
std::string Parent_Dir(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/')
    d.pop_back();
  const size_t slash = d.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : d.substr(0, slash);
}

// "/usr/bin/" gives "bin"; a lone "/" gives an empty name.
std::string Base_Name(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/')
    d.pop_back();
  const size_t slash = d.rfind('/');
  return slash == std::string::npos ? d : d.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

TApp_Folder_Inputs App_Folder_Inputs(const std::string& exe_dir) {
  TApp_Folder_Inputs in;
  in.exe_dir = exe_dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) in.xdg_data_home = xdg;
  if (const char* home = std::getenv("HOME")) in.home = home;
  // HOME falls back to the password entry only when it is unset or empty.
  if (in.home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
      in.home = pw->pw_dir;
  in.writable = [](const std::string& dir) { return access(dir.c_str(), W_OK) == 0; };
  return in;
}

std::string User_App_Dir(const std::string& xdg_data_home, const std::string& home) {
  if (!xdg_data_home.empty() && xdg_data_home[0] == '/') return Join(xdg_data_home, Install_Name);
  if (home.empty()) return {};
  return Join(Join(home, ".local/share"), Install_Name);
}

bool Installed_Bin_Dir(const std::string& exe_dir) {
  return File_Exists(Parent_Dir(exe_dir) + "/share/applications/" + Install_Name + ".desktop");
}

std::string Choose_App_Dir(const TApp_Folder_Inputs& in) {
  if (File_Exists(Join(in.exe_dir, "Zentar.xml"))) return in.exe_dir;
  const std::string user = User_App_Dir(in.xdg_data_home, in.home);
  if (user.empty()) return in.exe_dir;
  if (Installed_Bin_Dir(in.exe_dir)) return user;
  // Reached only for an uninstalled executable with a user folder; a writable check that is not
  // set counts as not writable.
  return in.writable && in.writable(in.exe_dir) ? in.exe_dir : user;
}

std::string Shipped_Language_Dir(const std::string& exe_dir) {
  // "/usr/bin" gives "/usr/share/zentar/LANGUAGE".
  if (Base_Name(exe_dir) != "bin") return {};
  return Parent_Dir(exe_dir) + "/share/" + Install_Name + "/LANGUAGE";
}

std::vector<std::string> Language_Dirs(const TApp_State& state) {
  // Language_Dir always comes first; the shipped folder is added only when set and different, so
  // no folder is searched twice.
  std::vector<std::string> dirs{state.Language_Dir};
  if (!state.Shipped_Language_Dir.empty() && state.Shipped_Language_Dir != state.Language_Dir)
    dirs.push_back(state.Shipped_Language_Dir);
  return dirs;
}

} // namespace zentar
