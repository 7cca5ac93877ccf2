#pragma once
// zentar-cli mib PROJECT_FOLDER OUTPUT_FILE: writes the MIB module of the
// folder's SNMP_Trap.xml (a module without entries when the file is missing).
// Exit code 0; 1 with the reason on standard error and nothing written.

namespace zentar {

int Cli_Mib(const char* project_folder, const char* output_file);

} // namespace zentar
