#pragma once
// zentar-cli compile PROJECT_FOLDER: the two device images of a project.
#include <cstdio>

namespace zentar {

// Runs the command on `argc`/`argv` as main received them (argv[1] is
// "compile"); returns the exit code: 0 written, 1 refused (the reason on
// standard error, nothing written), 2 wrong usage.
int Cli_Compile(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Compile_Help(std::FILE* out);

} // namespace zentar
