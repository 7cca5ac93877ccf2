#include "cli/cli_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zentar {

namespace {

// Flushes `stream`; 0 when everything written to it so far arrived, else the
// system's error number (EIO when the failure happened in an earlier write
// whose number is gone).
int Flush_Error(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) return errno != 0 ? errno : EIO;
  return std::ferror(stream) ? EIO : 0;
}

} // namespace

int Finish_Output(int code) {
  const int out_error = Flush_Error(stdout);
  if (out_error != 0) {
    std::fprintf(stderr, "zentar-cli: standard output: %s\n", std::strerror(out_error));
    if (code == 0) code = 1;
  }
  if (Flush_Error(stderr) != 0 && code == 0) code = 1;
  return code;
}

} // namespace zentar
