#pragma once
// One configurator per application folder: the first one to start holds the
// folder until it ends; a second start finds it held and ends without writing
// anything there, so that two configurators never overwrite each other's
// settings or table files. The hold is the system's lock on a file of the
// folder, released by the system when the holder ends, however it ends.
#include <string>

namespace zentar {

// The lock file in the application folder; made at the first start and left
// there (removing it would let a third start lock a file of another name).
inline constexpr const char* App_Lock_File_Name = ".zentar-running";

class TApp_Folder_Lock {
public:
  TApp_Folder_Lock() = default;
  ~TApp_Folder_Lock();
  TApp_Folder_Lock(const TApp_Folder_Lock&) = delete;
  TApp_Folder_Lock& operator=(const TApp_Folder_Lock&) = delete;

  // Takes `app_dir` (created first when missing) for this run. False, with
  // `error` naming the folder, when another configurator holds it. A folder
  // where no lock file can be made or opened (read-only, no locks on its file
  // system) is taken without a hold: nothing can be written there either.
  bool Take(const std::string& app_dir, std::string& error);
  bool Held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

} // namespace zentar
