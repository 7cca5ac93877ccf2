/*
 * Runs the check command: after reading its one folder argument it hands the folder to
 * Check_Project with the English texts, prints each returned line on standard output, and derives
 * the exit code from whether any line came back. Help and wrong usage are answered before any file
 * is touched. A missing folder is refused on standard error with exit 1, so it is never reported
 * as a project whose files all pass.
 */
#include "cli/cli_check.h"

#include "check/project_check.h"
#include "common/path_text.h"
#include "common/safe_file.h"

#include <cstring>
#include <string>

namespace zentar {

void Print_Check_Help(std::FILE* out) {
  std::fputs("  zentar-cli check PROJECT_FOLDER\n"
             "      checks every table file present in the project folder, in this order:\n"
             "      ParGen.xml, EtherCAT_Slave_Group.xml, EtherCAT_Slave.xml,\n"
             "      J1939_Rec_Frames.xml, J1939_Send_Frames.xml, ModbusM_SetAccess.xml,\n"
             "      ModbusTCPM_SetAccess.xml, NMEA_Rec_Frames.xml, NMEA_Send_Frames.xml,\n"
             "      SNMP_Trap.xml. Each is loaded as its window\n"
             "      loads it and validated by its window's own checks; for a file that fails,\n"
             "      one line FILE_NAME: MESSAGE goes to standard output, MESSAGE being the\n"
             "      window's error box text in English, or why the file could not be loaded\n"
             "      (cannot be read, not well-formed, not beginning with its root element,\n"
             "      more rows than the window holds). EtherCAT_Slave.xml, once its window's\n"
             "      checks pass, is also refused for a row that the device image and the\n"
             "      ESI file would read differently (Enable not Y or N, an enabled row's Type\n"
             "      not one of the ten types, an enabled Array or String Length not 1 to 255)\n"
             "      or more than 256 enabled variables in a direction.\n"
             "      Files that pass print nothing.\n"
             "      Exits 0 when every present file passes, 1 otherwise.\n",
             out);
}

int Cli_Check(int argc, char** argv) {
  // Help is recognised only as the single argument after check. It is tested before the usage rule
  // so that `check --help` exits 0 rather than 2.
  if (argc == 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
    Print_Check_Help(stdout);
    return 0;
  }
  // An empty folder argument is wrong usage (exit 2), not a missing folder (exit 1).
  if (argc != 3 || argv[2][0] == '\0') {
    std::fputs("usage: zentar-cli check PROJECT_FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = argv[2];
  if (!Folder_Exists(folder)) {
    std::fprintf(stderr, "zentar-cli: %s: %s\n", Path_Text(folder).c_str(),
                 "no such project folder");
    return 1;
  }
  // English_Text is passed as the TText_Of, so every message comes out in the English defaults.
  const std::vector<std::string> lines = Check_Project(folder, English_Text);
  // Each line is copied so its line breaks can be replaced without touching `lines`. For example,
  // "X.xml: bad\nrow" prints as "X.xml: bad row".
  for (std::string line : lines) {
    // One line per file, whatever a reason holds.
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    std::puts(line.c_str());
  }
  // Any printed line means a file failed, so the result is exit 1. No lines gives exit 0.
  return lines.empty() ? 0 : 1;
}

} // namespace zentar
