// zentar-cli mib: the MIB module of a project's SNMP trap table.
#include "cli/cli_mib.h"
#include "common/path_text.h"

#include "app/workspace.h"
#include "check/project_check.h"
#include "common/safe_file.h"
#include "other_models/mib_file.h"
#include "other_models/snmp_trap.h"

#include <cstdio>
#include <string>

namespace zentar {

void Print_Mib_Help(std::FILE* out) {
  std::fputs("  zentar-cli mib PROJECT_FOLDER OUTPUT_FILE\n"
             "      writes the MIB module of the project's SNMP_Trap.xml (its enabled read\n"
             "      and write entries) to OUTPUT_FILE, lines ended by CR LF; without\n"
             "      SNMP_Trap.xml the module lists no entries. The table is read as its\n"
             "      window reads it (256 rows a section, each section ending at its first\n"
             "      row without a Community Name) and checked as check checks it. Exits 0;\n"
             "      on a refusal (unreadable or malformed table, more rows than the window\n"
             "      holds, a row the check refuses, output not writable, output that is a\n"
             "      file of the project or Zentar.xml, as for esi) prints the reason,\n"
             "      naming the file and the row, to standard error, writes nothing and\n"
             "      exits 1.\n",
             out);
}

// Unlike esi, the folder's existence is checked here, so a missing folder is reported as "not a
// project folder".
int Cli_Mib(int argc, char** argv) {
  if (argc != 4 || argv[2][0] == '\0' || argv[3][0] == '\0') {
    std::fputs("usage: zentar-cli mib PROJECT_FOLDER OUTPUT_FILE\n", stderr);
    return 2;
  }
  const std::string folder(argv[2]);
  const char* const output_file = argv[3];
  std::string error;
  // Each failing branch leaves its reason in `error`, and only a successful build returns 0. All
  // three failures therefore share the one report below.
  if (!Folder_Exists(folder)) {
    error = Path_Text(folder) + ": not a project folder";
  } else if (!Check_Output_Path(output_file, folder, Settings_Files_Near(folder), error)) {
    // The module would replace one of the files it is made from.
  } else if (Build_MIB_File(folder + "/" + SNMP_Trap_File_Name, output_file, error, English_Text)) {
    return 0;
  }
  // Reached after any of the three failures, with `error` holding that step's reason.
  std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
  return 1;
}

} // namespace zentar
