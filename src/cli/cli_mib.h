#pragma once
// zentar-cli mib PROJECT_FOLDER OUTPUT_FILE: writes the MIB module of the
// folder's SNMP_Trap.xml (a module without entries when the file is missing).
// Exit code 0; 1 with the reason on standard error and nothing written.

#include <cstdio>

namespace zentar {

// Runs the command on `argc`/`argv` as main received them (argv[1] is "mib");
// 2 for wrong usage.
int Cli_Mib(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Mib_Help(std::FILE* out);

} // namespace zentar
