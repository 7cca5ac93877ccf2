// zentar-cli mib: the MIB module of a project's SNMP trap table.
#include "cli/cli_mib.h"

#include "app/workspace.h"
#include "check/project_check.h"
#include "common/safe_file.h"
#include "other_models/mib_file.h"
#include "other_models/snmp_trap.h"

#include <cstdio>
#include <string>

namespace zentar {

int Cli_Mib(const char* project_folder, const char* output_file) {
  const std::string folder(project_folder);
  std::string error;
  if (!Folder_Exists(folder)) {
    error = folder + ": not a project folder";
  } else if (!Check_Output_Path(output_file, folder, Settings_Files_Near(folder), error)) {
    // The module would replace one of the files it is made from.
  } else if (Build_MIB_File(folder + "/" + SNMP_Trap_File_Name, output_file, error, English_Text)) {
    return 0;
  }
  std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
  return 1;
}

} // namespace zentar
