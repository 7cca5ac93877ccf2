#include "app/app_folder_lock.h"

#include "common/path_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentar {

TApp_Folder_Lock::~TApp_Folder_Lock() {
  if (fd_ >= 0) close(fd_);
}

bool TApp_Folder_Lock::Take(const std::string& app_dir, std::string& error) {
  if (fd_ >= 0) return true;
  // A folder that does not exist yet is held by nobody; it is made here, as
  // the start-up would make it, so that it can be held from the first moment.
  for (size_t slash = app_dir.find('/', 1);; slash = app_dir.find('/', slash + 1)) {
    mkdir(app_dir.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
  const std::string path = app_dir + "/" + App_Lock_File_Name;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    close(fd);
    if (err != EWOULDBLOCK) return true;
    error = Path_Text(app_dir) + ": this folder is in use by another configurator";
    return false;
  }
  fd_ = fd;
  return true;
}

} // namespace zentar
