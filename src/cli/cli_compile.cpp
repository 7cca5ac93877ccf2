/*
 * Reads the compile command's single folder argument and passes it to Compile_Project. That call
 * returns false with a reason on a refusal, and the reason goes to standard error after
 * "zentar-cli: ". The command prints nothing on success.
 */
#include "cli/cli_compile.h"

#include "image/image_compiler.h"

#include <string>

namespace zentar {

void Print_Compile_Help(std::FILE* out) {
  std::fputs("  zentar-cli compile PROJECT_FOLDER\n"
             "      compiles the project's ParGen.xml, EtherCAT_Slave.xml,\n"
             "      EtherCAT_Slave_Group.xml, J1939_Rec_Frames.xml and J1939_Send_Frames.xml\n"
             "      into the device images PROJECT_FOLDER/bin/bank1.bin and bank2.bin\n"
             "      (bin is created when missing). Prints nothing and exits 0 on success;\n"
             "      on a refusal (unreadable or malformed file, more than the device holds)\n"
             "      prints the reason to standard error, writes nothing and exits 1.\n"
             "      Commands writing into one folder at the same time run one after the\n"
             "      other; none fails because another one runs.\n",
             out);
}

int Cli_Compile(int argc, char** argv) {
  // Only one non-empty folder argument is accepted; extra arguments or an empty one exit 2 before
  // anything is read.
  if (argc != 3 || argv[2][0] == '\0') {
    std::fputs("usage: zentar-cli compile PROJECT_FOLDER\n", stderr);
    return 2;
  }
  std::string error;
  if (!Compile_Project(argv[2], error)) {
    std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

} // namespace zentar
