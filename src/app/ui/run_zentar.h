#pragma once

#include <string>

namespace zentar {

class TApp_Folder_Lock;
class TDialog_Service;

// Takes the application folder for this run. When another configurator holds
// it, says so (error box and standard error, with the folder's path) and
// returns false: the program then ends without writing anything.
bool Take_App_Folder(TApp_Folder_Lock& lock, const std::string& app_dir, TDialog_Service& dialogs);

// Creates the windows once, main window first, and runs the message loop
// until the main window closes. With `exit_when_shown` the program ends as
// soon as the main window is on screen (start-up measurement).
int Run_Zentar(int argc, char** argv, bool exit_when_shown);

} // namespace zentar
