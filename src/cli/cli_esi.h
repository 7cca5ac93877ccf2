#pragma once
// zentar-cli esi PROJECT_FOLDER OUTPUT_FILE
#include <cstdio>

namespace zentar {

// Writes the EtherCAT description file of the project folder, the same bytes
// as step 6 of the main window. 0 when written; 1 with the reason on standard
// error (nothing written); 2 for wrong usage.
int Cli_Esi(int argc, char** argv);

// The command's part of zentar-cli --help.
void Print_Esi_Help(std::FILE* out);

} // namespace zentar
