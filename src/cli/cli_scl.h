#pragma once
// zentar-cli scl FILE [--ied NAME]: the IEC 61850 device of an SCL file as
// JSON, of its first IED or of the IED of that name.

#include <cstdio>

namespace zentar {

// Runs "zentar-cli scl" with the program's arguments (argv[1] is "scl").
// Returns the exit code: 0 decoded (an empty device included), 1 the file
// cannot be read, is not well-formed, is not a valid SCL file or holds no IED
// of that name, 2 wrong usage.
int Cli_Scl(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Scl_Help(std::FILE* out);

} // namespace zentar
