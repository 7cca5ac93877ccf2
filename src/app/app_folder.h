#pragma once
// Where the program keeps its application folder (MASTER, PROJECTS, LANGUAGE
// and Zentar.xml) and where it finds the language files shipped with it.
#include "app/app_state.h"

#include <functional>
#include <string>
#include <vector>

namespace zentar {

// The program's name in the installed tree: bin/zentar, share/zentar,
// share/applications/zentar.desktop, and the user's data folder.
inline constexpr const char* Install_Name = "zentar";

struct TApp_Folder_Inputs {
  std::string exe_dir;       // folder of the executable
  std::string xdg_data_home; // $XDG_DATA_HOME; empty when unset
  std::string home;          // the user's home folder
  // Whether the user may create files in a folder.
  std::function<bool(const std::string&)> writable;
};

// The inputs of the running program for the executable folder `exe_dir`:
// $XDG_DATA_HOME, $HOME (else the user's entry of the password database), and
// access(W_OK) as the writable check.
TApp_Folder_Inputs App_Folder_Inputs(const std::string& exe_dir);

// The user's own application folder: $XDG_DATA_HOME/zentar, or
// ~/.local/share/zentar when XDG_DATA_HOME is unset, empty or not an absolute
// path (the desktop's convention ignores a relative one). Empty without a home.
std::string User_App_Dir(const std::string& xdg_data_home, const std::string& home);

// Whether `exe_dir` is the bin folder of an installed tree: beside it lies
// share/applications/zentar.desktop, which only the install puts there.
bool Installed_Bin_Dir(const std::string& exe_dir);

// The application folder:
// 1. the executable's folder when it holds a Zentar.xml (a copy that has been
//    run there before keeps its folder);
// 2. else the user's folder when the executable is installed (root may write
//    to /usr/bin, yet projects do not belong there);
// 3. else the executable's folder when the user may write to it (a copy in a
//    folder of its own, a build folder, a USB stick);
// 4. else the user's folder. Without a home folder the executable's folder
//    stays the answer.
std::string Choose_App_Dir(const TApp_Folder_Inputs& in);

// The language files shipped with an installed program: share/zentar/LANGUAGE
// beside the bin folder `exe_dir`; empty when `exe_dir` is not named bin.
std::string Shipped_Language_Dir(const std::string& exe_dir);

// The folders searched for language files and flag pictures, in order: the
// user's LANGUAGE (Language_Dir), then the shipped one when there is one.
std::vector<std::string> Language_Dirs(const TApp_State& state);

} // namespace zentar
