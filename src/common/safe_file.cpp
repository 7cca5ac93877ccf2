#include "common/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// A temporary file is named after its target: "<name>.tmp-" and six characters.
constexpr const char* Temp_Suffix = ".tmp-";

} // namespace

// Writes data to a new temporary file beside `path`, flushed to disk before it
// is renamed, so that after a crash the name holds either the old or the new
// content, never a torn file; returns its name.
bool Write_Temp_File(const std::string& path, std::string_view data, std::string& temp,
                     std::string& error) {
  std::string pattern = path + Temp_Suffix + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) {
    error = path + ": " + Reason(errno);
    return false;
  }
  temp = buf.data();
  // Keep the permissions a plain new file would get (mkstemp makes it 0600).
  const mode_t mask = umask(0);
  umask(mask);
  struct stat old {};
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  fchmod(fd, mode);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      close(fd);
      unlink(temp.c_str());
      error = path + ": " + Reason(err);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (fdatasync(fd) != 0) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    error = path + ": " + Reason(err);
    return false;
  }
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    error = path + ": " + Reason(err);
    return false;
  }
  return true;
}

bool Can_Replace_File(const std::string& path, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = path + ": " + Reason(errno);
    return false;
  }
  // A folder in place of the file would be replaced by rename only if empty;
  // refuse it plainly instead.
  if (S_ISDIR(st.st_mode)) {
    error = path + ": " + Reason(EISDIR);
    return false;
  }
  // The rename would replace a write-protected file as long as its folder is
  // writable; the protection counts for the engineer's own files too, so the
  // write bit of the class the user falls in decides, then the system's own
  // test (read-only file system, immutable file, access lists).
  mode_t write_bit = S_IWOTH;
  if (geteuid() == st.st_uid) {
    write_bit = S_IWUSR;
  } else if (getegid() == st.st_gid) {
    write_bit = S_IWGRP;
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    const int n = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n; ++i)
      if (groups[static_cast<size_t>(i)] == st.st_gid) write_bit = S_IWGRP;
  }
  if ((st.st_mode & write_bit) == 0) {
    error = path + ": " + Reason(EACCES);
    return false;
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    error = path + ": " + Reason(errno);
    return false;
  }
  return true;
}

void Remove_Stale_Temps(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + Temp_Suffix;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      stale.emplace_back(name);
  }
  closedir(dir);
  for (const std::string& name : stale)
    unlink((folder + "/" + name).c_str());
}

bool Write_Files_Safe(const std::vector<TFile_Write>& files, std::string& error) {
  // Every target is checked before anything is written, so that a refusal of
  // the second file leaves the first one untouched too.
  for (const TFile_Write& f : files)
    if (!Can_Replace_File(f.path, error)) return false;
  std::vector<std::string> temps;
  for (const TFile_Write& f : files) {
    Remove_Stale_Temps(f.path);
    std::string temp;
    if (!Write_Temp_File(f.path, f.data, temp, error)) {
      for (const auto& t : temps)
        unlink(t.c_str());
      return false;
    }
    temps.push_back(temp);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
      error = files[i].path + ": " + Reason(errno);
      for (size_t j = i; j < temps.size(); ++j)
        unlink(temps[j].c_str());
      return false;
    }
  }
  return true;
}

bool Write_File_Safe(const std::string& path, std::string_view data, std::string& error) {
  return Write_Files_Safe({TFile_Write{path, std::string(data)}}, error);
}

bool Read_File(const std::string& path, std::string& data, std::string& error, size_t max_bytes) {
  data.clear();
  // Non-blocking open: a FIFO without a writer would otherwise wait forever
  // in open() itself.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = path + ": " + Reason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    error = path + ": " + Reason(err);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    error =
        path + ": " + (S_ISDIR(st.st_mode) ? Reason(EISDIR) : std::string("not a regular file"));
    return false;
  }
  const auto Too_Large = [&] {
    close(fd);
    error = path + ": the file is larger than " + std::to_string(max_bytes >> 20) +
            " MiB and is not read";
    return false;
  };
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return Too_Large();
  try {
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        close(fd);
        error = path + ": " + Reason(err);
        data.clear();
        return false;
      }
      if (n == 0) break;
      // The file may grow while it is read.
      if (data.size() + static_cast<size_t>(n) > max_bytes) {
        data.clear();
        return Too_Large();
      }
      data.append(buf, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    close(fd);
    data.clear();
    error = path + ": not enough memory to read the file";
    return false;
  }
  close(fd);
  return true;
}

void Sync_Folder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool File_Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool Folder_Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace zentar
