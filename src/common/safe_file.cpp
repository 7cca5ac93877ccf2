#include "common/safe_file.h"
#include "common/path_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

namespace {

std::string Reason(int err) { return std::strerror(err); }

// The folders this thread holds, with the descriptor that carries the lock and
// how often the thread took it.
struct THeld_Folder {
  unsigned long long dev, ino;
  int fd;
  int depth;
};
thread_local std::vector<THeld_Folder> Held_Folders;

} // namespace

bool Is_Own_File_Name(std::string_view name, std::string_view kind) {
  const std::string_view prefix = Own_File_Prefix;
  if (name.size() != prefix.size() + kind.size() + 1 + 6 ||
      name.substr(0, prefix.size()) != prefix || name.substr(prefix.size(), kind.size()) != kind ||
      name[prefix.size() + kind.size()] != '-')
    return false;
  for (const char c : name.substr(name.size() - 6))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::string Folder_Of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

TFolder_Lock::TFolder_Lock(const std::string& folder) : folder_(folder) {
  // A few rounds at most: each one ends held unless the folder was replaced
  // under its name while this waited.
  for (int round = 0; round < 16; ++round) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      close(fd);
      return;
    }
    for (THeld_Folder& h : Held_Folders)
      if (h.dev == st.st_dev && h.ino == st.st_ino) {
        ++h.depth;
        close(fd);
        dev_ = h.dev;
        ino_ = h.ino;
        held_ = true;
        return;
      }
    int rc;
    while ((rc = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
      close(fd);
      return;
    }
    // The image folder is exchanged whole by its writer: the folder that now
    // has the name is the one to hold.
    struct stat now {};
    if (stat(folder.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
      Held_Folders.push_back({dev_, ino_, fd, 1});
      held_ = true;
      return;
    }
    close(fd);
  }
}

TFolder_Lock::~TFolder_Lock() {
  if (!held_) return;
  for (size_t i = 0; i < Held_Folders.size(); ++i) {
    THeld_Folder& h = Held_Folders[i];
    if (h.dev != dev_ || h.ino != ino_) continue;
    if (--h.depth == 0) {
      close(h.fd); // releases the lock
      Held_Folders.erase(Held_Folders.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

void Remove_Own_Files(const TFolder_Lock& lock, std::string_view kind) {
  if (!lock.Held()) return;
  DIR* dir = opendir(lock.Folder().c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir))
    if (Is_Own_File_Name(entry->d_name, kind)) stale.emplace_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : stale)
    unlink((lock.Folder() + "/" + name).c_str());
}

// Writes data to a new file beside the target, flushed to disk before the
// caller renames it, so that after a crash the name holds either the old or
// the new content, never a torn file.
bool Write_Own_File(const std::string& folder, std::string_view kind, std::string_view data,
                    const std::string& mode_of, const std::string& report_as, std::string& name,
                    std::string& error) {
  std::string pattern = folder + "/" + Own_File_Prefix + std::string(kind) + "-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Path_Text(report_as) + ": " + Reason(errno);
    return false;
  }
  const std::string made = pattern;
  // Keep the permissions a plain new file would get (mkstemp makes it 0600).
  const mode_t mask = umask(0);
  umask(mask);
  struct stat old {};
  const mode_t mode = stat(mode_of.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  fchmod(fd, mode);
  const auto Fail = [&](int err) {
    close(fd);
    unlink(made.c_str());
    error = Path_Text(report_as) + ": " + Reason(err);
    return false;
  };
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  if (fdatasync(fd) != 0) return Fail(errno);
  if (close(fd) != 0) {
    const int err = errno;
    unlink(made.c_str());
    error = Path_Text(report_as) + ": " + Reason(err);
    return false;
  }
  name = made;
  return true;
}

bool Write_Temp_File(const std::string& path, std::string_view data, std::string& temp,
                     std::string& error) {
  return Write_Own_File(Folder_Of(path), Temp_Kind, data, path, path, temp, error);
}

bool Can_Replace_File(const std::string& path, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = Path_Text(path) + ": " + Reason(errno);
    return false;
  }
  // A folder in place of the file would be replaced by rename only if empty;
  // refuse it plainly instead.
  if (S_ISDIR(st.st_mode)) {
    error = Path_Text(path) + ": " + Reason(EISDIR);
    return false;
  }
  // A device, a FIFO or a socket (say /dev/null, or a link to it, given as an
  // output) would be replaced by a regular file: refused, left as it is.
  if (!S_ISREG(st.st_mode)) {
    error = Path_Text(path) +
            ": not a regular file (a device, a FIFO or a socket); a file is written only in "
            "place of a regular file";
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
    error = Path_Text(path) + ": " + Reason(EACCES);
    return false;
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    error = Path_Text(path) + ": " + Reason(errno);
    return false;
  }
  return true;
}

bool Write_Files_Safe(const std::vector<TFile_Write>& files, std::string& error) {
  // The folders of the targets are held for the whole write, always taken in
  // the same order; what killed writes left in them goes first.
  std::vector<std::string> folders;
  for (const TFile_Write& f : files)
    folders.push_back(Folder_Of(f.path));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<std::unique_ptr<TFolder_Lock>> locks;
  for (const std::string& folder : folders) {
    locks.push_back(std::make_unique<TFolder_Lock>(folder));
    Remove_Own_Files(*locks.back(), Temp_Kind);
  }
  // Every target is checked before anything is written, so that a refusal of
  // the second file leaves the first one untouched too.
  for (const TFile_Write& f : files)
    if (!Can_Replace_File(f.path, error)) return false;
  std::vector<std::string> temps;
  for (const TFile_Write& f : files) {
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
      error = Path_Text(files[i].path) + ": " + Reason(errno);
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
    error = Path_Text(path) + ": " + Reason(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    error = Path_Text(path) + ": " + Reason(err);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    error = Path_Text(path) + ": " +
            (S_ISDIR(st.st_mode) ? Reason(EISDIR) : std::string("not a regular file"));
    return false;
  }
  const auto Too_Large = [&] {
    close(fd);
    error = Path_Text(path) + ": the file is larger than " + std::to_string(max_bytes >> 20) +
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
        error = Path_Text(path) + ": " + Reason(err);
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
    error = Path_Text(path) + ": not enough memory to read the file";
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
