#pragma once
// Helpers of the benchmark programs.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace zentar::bench {

// A fresh folder under `base` (/tmp unless given; /dev/shm keeps it in
// memory), removed at the end. Empty Path() when it could not be made.
class TBench_Dir {
public:
  explicit TBench_Dir(const std::string& base = "/tmp") {
    std::string pattern = base + "/zentar-bench-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr) path_ = buf.data();
  }
  ~TBench_Dir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TBench_Dir(const TBench_Dir&) = delete;
  TBench_Dir& operator=(const TBench_Dir&) = delete;
  bool Ok() const { return !path_.empty(); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// One run of a program to its end.
struct TProgram_Run {
  bool ok = false;       // started, and ended with exit status 0
  double wall_ms = 0;    // from the start to the end
  double cpu_ms = 0;     // its own processor time, user and system
  long peak_rss_kib = 0; // its largest resident size
};

// Runs `args` (the program's path first); with `quiet` its messages go to
// /dev/null, with `no_output` its standard output too.
inline TProgram_Run Run_Program(std::vector<std::string> args, bool quiet = false,
                                bool no_output = false) {
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (no_output) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  TProgram_Run r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return r;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.cpu_ms = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) /
             1e3;
  r.peak_rss_kib = usage.ru_maxrss;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

inline void Write(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// A row element with the attributes in order.
inline std::string Attrs(const std::vector<std::pair<std::string, std::string>>& a) {
  std::string s = "<row";
  for (const auto& [k, v] : a)
    s += " " + k + "=\"" + v + "\"";
  return s + "/>";
}

// The ten variable types, and an initial value of each.
inline const char* const Var_Types[] = {"Bool",   "Int8",   "Int16",   "Int32", "UInt8",
                                        "UInt16", "UInt32", "Float32", "Array", "String"};
inline const char* const Var_Inits[] = {"1",     "-5",    "1000", "-100000",  "200",
                                        "60000", "$FFFF", "1.25", "0A0B0C0D", "Hello"};

// A language file that sets every one of the 5400 slots.
inline std::string Full_Language_File() {
  std::string s = "\xEF\xBB\xBF";
  for (int i = 0; i < 5400; ++i)
    s += "STR" + std::to_string(i) + " = Testo numero " + std::to_string(i) +
         " \xC2\xB6 /#/ nota\r\n";
  return s;
}

} // namespace zentar::bench
