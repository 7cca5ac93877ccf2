#include "cli/cli_scl.h"

#include "other_models/scl_device.h"
#include "other_models/scl_json.h"

#include <cstdio>
#include <string>

namespace zentar {

void Print_Scl_Help(std::FILE* out) {
  std::fputs("  zentar-cli scl FILE\n"
             "      prints the IEC 61850 device model of an SCL file as JSON. Exits 0 when\n"
             "      decoded (an empty device included); 1 with the reason on standard error\n"
             "      for a file that cannot be read or is not a valid SCL file.\n",
             out);
}

int Cli_Scl(int argc, char** argv) {
  if (argc != 3 || argv[2][0] == '\0') {
    std::fputs("usage: zentar-cli scl FILE\n", stderr);
    return 2;
  }
  std::string error;
  const std::unique_ptr<TIEC_Device> device = Load_IEC_Device(argv[2], error);
  if (!device) {
    std::fprintf(stderr, "zentar-cli: %s\n", error.c_str());
    return 1;
  }
  // A failed write is reported by the command's common ending.
  std::string json = IEC_Device_Json(*device);
  json += '\n';
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

} // namespace zentar
