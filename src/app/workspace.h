#pragma once
// The project workspace: the PROJECTS folder, one folder per configuration,
// and the paths of the table files of the active configuration.
#include "app/app_state.h"

#include <string>
#include <vector>

namespace zentar {

// App_Dir and its three folders MASTER, PROJECTS and LANGUAGE, created when
// missing, App_Dir itself included (a folder that cannot be created is not
// reported).
void Set_App_Folders(TApp_State& state, const std::string& app_dir);

// Every table file path := Conf_Path + "/" + its file name.
void Set_Files(TApp_State& state);

enum class TNew_Project_Result {
  Ok,
  Empty_Name,   // text 107
  Exists,       // text 106
  Not_Creatable // text 105
};

// Creates the folder of a new configuration and its empty bin folder. A name
// that would leave PROJECTS (a path separator) or be hidden (a leading dot) is not
// creatable, nor one that is not valid UTF-8 or holds a control character
// (the settings file and the updater's parameter file, both XML, must be able
// to hold it); a name that differs from an existing folder only by letter case
// counts as existing, so that the project stays distinct on any file system.
TNew_Project_Result Create_Project_Folder(const std::string& projects_dir, const std::string& name);

// Names of the configuration folders in PROJECTS (hidden ones, whose name
// starts with a dot, left out), sorted without regard to case.
std::vector<std::string> Load_Existing_Configuration(const std::string& projects_dir);

// Position of `name` in `list`: the entry equal to it, else the first one equal
// with ASCII letters compared without regard to case; -1 if absent.
int Search_Open_Conf(const std::vector<std::string>& list, const std::string& name);

// The name of the active configuration as found in Conf_Path (empty when none).
std::string Active_Conf_Name(const TApp_State& state);

// The file names of a project folder's table files, in the order of Set_Files.
const std::vector<std::string>& Project_File_Names();

// Whether `a` and `b` name the same file: the same file when both exist
// (whatever the spelling, through links too), else the same name in the same
// folder.
bool Same_File(const std::string& a, const std::string& b);

// An output (a description file, a MIB module) never replaces an input: false,
// with `error` naming both, when `output` is one of the table files of
// `project_dir`, one of its images, or one of the `settings_files`.
bool Check_Output_Path(const std::string& output, const std::string& project_dir,
                       const std::vector<std::string>& settings_files, std::string& error);

// The settings files a command on `project_dir` must not replace: Zentar.xml
// of the application folder that holds the project (the folder above its
// PROJECTS folder) and of the folder of the running program.
std::vector<std::string> Settings_Files_Near(const std::string& project_dir);

} // namespace zentar
