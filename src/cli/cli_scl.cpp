#include "cli/cli_scl.h"

#include "common/path_text.h"
#include "other_models/scl_device.h"
#include "other_models/scl_json.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zentar {

void Print_Scl_Help(std::FILE* out) {
  std::fputs("  zentar-cli scl FILE [--ied NAME]\n"
             "      prints the IEC 61850 device model of an SCL file as JSON: of its first\n"
             "      IED, or of the IED named NAME. Exits 0 when decoded (an empty device\n"
             "      included); 1 with the reason on standard error for a file that cannot\n"
             "      be read, is not a valid SCL file, would take more memory than 8 times\n"
             "      its size and 32 MiB, or holds no IED named NAME (the message names\n"
             "      those it holds).\n",
             out);
}

int Cli_Scl(int argc, char** argv) {
  const bool with_ied = argc == 5 && std::strcmp(argv[3], "--ied") == 0 && argv[4][0] != '\0';
  if ((argc != 3 && !with_ied) || argv[2][0] == '\0') {
    std::fputs("usage: zentar-cli scl FILE [--ied NAME]\n", stderr);
    return 2;
  }
  // The decoder reads a missing file as an empty device; from the command
  // line that is a mistyped name, not an empty model.
  struct stat st;
  if (stat(argv[2], &st) != 0 && errno == ENOENT) {
    std::fprintf(stderr, "zentar-cli: %s: cannot be read: %s\n", Path_Text(argv[2]).c_str(),
                 std::strerror(ENOENT));
    return 1;
  }
  std::string error;
  const std::unique_ptr<TIEC_Device> device =
      Load_IEC_Device(argv[2], error, with_ied ? std::string_view(argv[4]) : std::string_view());
  if (!device) {
    std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
    return 1;
  }
  // The text goes out as it is produced; a failed write is reported by the
  // command's common ending.
  Write_IEC_Device_Json(*device, stdout);
  std::fputc('\n', stdout);
  return 0;
}

} // namespace zentar
