#pragma once
// zentar-cli check PROJECT_FOLDER: the tables of a project validated as
// their windows validate them.
#include <cstdio>

namespace zentar {

// Runs the command on `argc`/`argv` as main received them (argv[1] is
// "check"); returns the exit code.
int Cli_Check(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Check_Help(std::FILE* out);

} // namespace zentar
