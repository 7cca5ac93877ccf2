#pragma once
// zentar-cli dbc export PROJECT_FOLDER OUT.dbc
// zentar-cli dbc import PROJECT_FOLDER IN.dbc --receive|--send [--message NAME]...
// The project's J1939 tables written as a DBC file, and messages of a DBC file
// appended to one of them.
#include <cstdio>

namespace zentar {

// Runs the command on `argc`/`argv` as main received them (argv[1] is "dbc");
// returns the exit code: 0 done, 1 refused (the reason on standard error,
// nothing written), 2 wrong usage.
int Cli_Dbc(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Dbc_Help(std::FILE* out);

} // namespace zentar
