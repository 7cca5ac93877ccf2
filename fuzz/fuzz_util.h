#pragma once
// Writes the fuzz input to a file, for the readers that take a path.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar::fuzz {

// Memory-backed /dev/shm where there is one: the inputs are written for every
// run, and a disk would make the writing the slowest part of a run.
inline const char* Scratch_Folder() {
  static const char* const folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return folder;
}

inline std::string Input_File(const uint8_t* data, size_t size) {
  static const std::string path =
      std::string(Scratch_Folder()) + "/zentar-fuzz-" + std::to_string(getpid()) + ".xml";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// A folder of this process for inputs that are several files.
inline std::string Input_Folder() {
  const std::string dir =
      std::string(Scratch_Folder()) + "/zentar-fuzz-" + std::to_string(getpid()) + ".d";
  mkdir(dir.c_str(), 0700);
  return dir;
}

inline void Write_Or_Remove(const std::string& path, std::string_view data) {
  if (data.empty()) {
    unlink(path.c_str());
    return;
  }
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
}

} // namespace zentar::fuzz
