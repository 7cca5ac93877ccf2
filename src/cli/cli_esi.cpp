/*
 * Checks the two arguments of the esi command, then refuses an output path that would replace one
 * of the project's files or the settings files near the folder. Write_ESI_File then writes the
 * description. Either failure prints its reason on standard error and exits 1.
 */
#include "cli/cli_esi.h"

#include "app/workspace.h"
#include "ethercat/esi_writer.h"

#include <cstdio>
#include <string>

namespace zentar {

void Print_Esi_Help(std::FILE* out) {
  std::fputs("  zentar-cli esi PROJECT_FOLDER OUTPUT_FILE\n"
             "      writes the EtherCAT slave description (ESI) of the project's ParGen.xml\n"
             "      and EtherCAT_Slave.xml to OUTPUT_FILE, replacing it. Exits 0 when written;\n"
             "      on a refusal prints the reason to standard error, writes nothing, exits 1.\n"
             "      OUTPUT_FILE may not be one of the project's table files or images, nor\n"
             "      the configurator's Zentar.xml (under any spelling or link).\n",
             out);
}

int Cli_Esi(int argc, char** argv) {
  // Exactly two non-empty arguments; anything else exits 2 before any path is examined.
  if (argc != 4 || argv[2][0] == '\0' || argv[3][0] == '\0') {
    std::fputs("usage: zentar-cli esi PROJECT_FOLDER OUTPUT_FILE\n", stderr);
    return 2;
  }
  std::string error;
  // The short-circuit keeps Write_ESI_File from running when the output path is refused, so
  // nothing is written in that case.
  if (!Check_Output_Path(argv[3], argv[2], Settings_Files_Near(argv[2]), error) ||
      !Write_ESI_File(argv[2], argv[3], error)) {
    std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

} // namespace zentar
