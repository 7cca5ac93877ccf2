/*
 * Reads a path once to record whether something is there, whether it is a regular file whose bytes
 * were all read, their count and their FNV-1a hash. File_Changed_Since takes a fresh stamp and
 * compares all four fields through the defaulted equality.
 */
#include "common/file_stamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

TFile_Stamp File_Stamp(const std::string& path) {
  TFile_Stamp stamp;
  // Non-blocking: a FIFO put in the file's place must not stop the window.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    struct stat st {};
    // ENOENT means nothing is there; any other failure, such as a denied open, still counts as
    // present when lstat finds the name.
    stamp.exists = errno != ENOENT && lstat(path.c_str(), &st) == 0;
    return stamp;
  }
  stamp.exists = true;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return stamp;
  }
  uint64_t hash = 1469598103934665603ull;
  uint64_t size = 0;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      stamp.size = size;
      return stamp; // not readable: no content to compare
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(buf[i]);
      hash *= 1099511628211ull;
    }
    size += static_cast<uint64_t>(n);
  }
  close(fd);
  stamp.readable = true;
  stamp.size = size;
  stamp.hash = hash;
  return stamp;
}

bool File_Changed_Since(const std::string& path, const TFile_Stamp& before) {
  return !(File_Stamp(path) == before);
}

} // namespace zentar
