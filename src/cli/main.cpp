// zentar-cli: the configurator's headless commands.
#include "cli/cli_check.h"
#include "cli/cli_compile.h"
#include "cli/cli_dbc.h"
#include "cli/cli_esi.h"
#include "cli/cli_mib.h"
#include "cli/cli_output.h"
#include "cli/cli_scl.h"
#include "common/path_text.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// One entry per command: its usage lines, its help and the routine that runs
// it with main's arguments (argv[1] is the command's name). A new command adds
// its entry here; `zentar-cli --help`, `zentar-cli help NAME` and
// `zentar-cli NAME --help` follow.
struct TCli_Command {
  const char* name;
  const char* usage; // one line per form, without "usage: "
  const char* summary;
  void (*print_help)(std::FILE* out);
  int (*run)(int argc, char** argv);
};

const TCli_Command Commands[] = {
    {"compile", "zentar-cli compile PROJECT_FOLDER\n",
     "the device images PROJECT_FOLDER/bin/bank1.bin and bank2.bin", zentar::Print_Compile_Help,
     zentar::Cli_Compile},
    {"check", "zentar-cli check PROJECT_FOLDER\n",
     "every table file of the project checked as its window checks it", zentar::Print_Check_Help,
     zentar::Cli_Check},
    {"esi", "zentar-cli esi PROJECT_FOLDER OUTPUT_FILE\n",
     "the EtherCAT slave description (ESI) of the project", zentar::Print_Esi_Help,
     zentar::Cli_Esi},
    {"mib", "zentar-cli mib PROJECT_FOLDER OUTPUT_FILE\n",
     "the MIB module of the project's SNMP trap table", zentar::Print_Mib_Help, zentar::Cli_Mib},
    {"scl", "zentar-cli scl FILE [--ied NAME]\n",
     "the IEC 61850 device model of an SCL file as JSON", zentar::Print_Scl_Help, zentar::Cli_Scl},
    {"dbc",
     "zentar-cli dbc export PROJECT_FOLDER OUT.dbc\n"
     "zentar-cli dbc import PROJECT_FOLDER IN.dbc --receive|--send [--message NAME]...\n",
     "the project's J1939 tables to and from DBC files", zentar::Print_Dbc_Help, zentar::Cli_Dbc},
};

const TCli_Command* Find_Command(const char* name) {
  for (const TCli_Command& c : Commands)
    if (std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

bool Is_Help_Option(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// Lines of `text` each after `first` (the first line) or `others`.
void Print_Lines(std::FILE* out, const char* text, const char* first, const char* others) {
  const char* prefix = first;
  while (*text != '\0') {
    const char* end = std::strchr(text, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - text) : std::strlen(text);
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(length), text);
    prefix = others;
    text += length + (end != nullptr ? 1 : 0);
  }
}

// Wrong usage of the program as a whole: every form, on standard error,
// after the word that names no command when there is one (an option is left
// to the usage lines).
int Usage_Error(const char* unknown = nullptr) {
  if (unknown != nullptr && unknown[0] != '\0' && unknown[0] != '-')
    std::fprintf(stderr, "zentar-cli: no command \"%s\"\n", zentar::Path_Text(unknown).c_str());
  const char* prefix = "usage: ";
  for (const TCli_Command& c : Commands) {
    Print_Lines(stderr, c.usage, prefix, "       ");
    prefix = "       ";
  }
  std::fputs("       zentar-cli help [COMMAND] | --help | --version\n", stderr);
  return 2;
}

void Print_Help() {
  std::puts("zentar-cli " ZENTAR_VERSION " - headless commands of the CF44K10 configurator\n"
            "\n"
            "Commands:");
  for (const TCli_Command& c : Commands) {
    Print_Lines(stdout, c.usage, "  ", "  ");
    std::printf("      %s\n", c.summary);
  }
  std::puts("  zentar-cli help COMMAND    the command's help (also: zentar-cli COMMAND --help)\n"
            "  zentar-cli --help          this text\n"
            "  zentar-cli --version       the version of the configurator\n"
            "\n"
            "Exit codes: 0 done (check: every file passes), 1 refused or failed (the reason\n"
            "on standard error; check: a file fails, one line each on standard output),\n"
            "2 wrong usage (the usage lines on standard error). Output that cannot be\n"
            "written is a failure too.");
}

void Print_Command_Help(const TCli_Command& c) {
  c.print_help(stdout);
  std::puts("      Wrong usage exits 2 and prints the usage lines to standard error.");
}

int Run_Command(int argc, char** argv) {
  if (argc == 2 && Is_Help_Option(argv[1])) {
    Print_Help();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("zentar-cli " ZENTAR_VERSION);
    return 0;
  }
  if (argc >= 2 && std::strcmp(argv[1], "help") == 0) {
    if (argc == 2) {
      Print_Help();
      return 0;
    }
    const TCli_Command* c = argc == 3 ? Find_Command(argv[2]) : nullptr;
    if (c == nullptr) return Usage_Error(argc == 3 ? argv[2] : nullptr);
    Print_Command_Help(*c);
    return 0;
  }
  const TCli_Command* c = argc >= 2 ? Find_Command(argv[1]) : nullptr;
  if (c == nullptr) return Usage_Error(argc >= 2 ? argv[1] : nullptr);
  if (argc == 3 && Is_Help_Option(argv[2])) {
    Print_Command_Help(*c);
    return 0;
  }
  return c->run(argc, argv);
}

} // namespace

// Every command returns its exit code to here; output that could not be
// written turns a success into a failure. Running out of memory anywhere
// ends the command with exit 1, never an abort.
int main(int argc, char** argv) {
  int code = 1;
  try {
    code = Run_Command(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "zentar-cli %s: out of memory\n", argc >= 2 ? argv[1] : "");
  }
  return zentar::Finish_Output(code);
}
