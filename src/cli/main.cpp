// zentar-cli: the configurator's headless commands.
#include "cli/cli_check.h"
#include "cli/cli_dbc.h"
#include "cli/cli_esi.h"
#include "cli/cli_mib.h"
#include "cli/cli_output.h"
#include "cli/cli_scl.h"
#include "image/image_compiler.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Print_Usage(std::FILE* out) {
  std::fputs("usage: zentar-cli compile PROJECT_FOLDER | mib PROJECT_FOLDER OUTPUT_FILE | --help | "
             "--version\n",
             out);
}

void Print_Help() {
  std::puts("zentar-cli " ZENTAR_VERSION " - headless commands of the CF44K10 configurator\n"
            "\n"
            "  zentar-cli compile PROJECT_FOLDER\n"
            "      compiles the project's ParGen.xml, EtherCAT_Slave.xml,\n"
            "      EtherCAT_Slave_Group.xml, J1939_Rec_Frames.xml and J1939_Send_Frames.xml\n"
            "      into the device images PROJECT_FOLDER/bin/bank1.bin and bank2.bin\n"
            "      (bin is created when missing). Prints nothing and exits 0 on success;\n"
            "      on a refusal (unreadable or malformed file, more than the device holds)\n"
            "      prints the reason to standard error, writes nothing and exits 1.\n"
            "      Commands writing into one folder at the same time run one after the\n"
            "      other; none fails because another one runs.\n"
            "  zentar-cli esi PROJECT_FOLDER OUTPUT_FILE\n"
            "      writes the EtherCAT slave description (ESI) of the project's ParGen.xml\n"
            "      and EtherCAT_Slave.xml to OUTPUT_FILE, replacing it. Exits 0 when written;\n"
            "      on a refusal prints the reason to standard error, writes nothing, exits 1.\n"
            "      OUTPUT_FILE may not be one of the project's table files or images, nor\n"
            "      the configurator's Zentar.xml (under any spelling or link).\n"
            "  zentar-cli mib PROJECT_FOLDER OUTPUT_FILE\n"
            "      writes the MIB module of the project's SNMP_Trap.xml (its enabled read\n"
            "      and write entries) to OUTPUT_FILE, lines ended by CR LF; without\n"
            "      SNMP_Trap.xml the module lists no entries. The table is read as its\n"
            "      window reads it (256 rows a section, each section ending at its first\n"
            "      row without a Community Name) and checked as check checks it. Exits 0;\n"
            "      on a refusal (unreadable or malformed table, more rows than the window\n"
            "      holds, a row the check refuses, output not writable, output that is a\n"
            "      file of the project or Zentar.xml, as for esi) prints the reason,\n"
            "      naming the file and the row, to standard error, writes nothing and\n"
            "      exits 1.\n"
            "  zentar-cli scl FILE\n"
            "      prints the IEC 61850 device model of an SCL file as JSON. Exits 0 when\n"
            "      decoded (an empty device included); 1 with the reason on standard error\n"
            "      for a file that cannot be read or is not a valid SCL file.");
  zentar::Print_Check_Help(stdout);
  zentar::Print_Dbc_Help(stdout);
  std::puts("  zentar-cli --help       this text\n"
            "  zentar-cli --version    the version of the configurator\n"
            "\n"
            "Wrong usage exits 2.");
}

} // namespace

namespace {

int Run_Command(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Print_Help();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("zentar-cli " ZENTAR_VERSION);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "esi") == 0) return zentar::Cli_Esi(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "scl") == 0) return zentar::Cli_Scl(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "check") == 0) return zentar::Cli_Check(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "dbc") == 0) return zentar::Cli_Dbc(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "compile") == 0 && argv[2][0] != '\0') {
    std::string error;
    if (!zentar::Compile_Project(argv[2], error)) {
      std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "mib") == 0 && argv[2][0] != '\0' && argv[3][0] != '\0')
    return zentar::Cli_Mib(argv[2], argv[3]);
  Print_Usage(stderr);
  return 2;
}

} // namespace

// Every command returns its exit code to here; output that could not be
// written turns a success into a failure.
int main(int argc, char** argv) { return zentar::Finish_Output(Run_Command(argc, argv)); }
