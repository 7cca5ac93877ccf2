#pragma once
// Whole-file writes that never destroy the previous file: the data goes to a
// temporary file in the same folder, is flushed to disk, and only then renamed
// over the old file. Writers of one folder hold it in turn.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentar {

// The files this program makes beside the ones it writes (temporary files,
// copies kept during a write, markers) are named ".zentar-" + a kind + "-" +
// six random letters or digits: hidden, and a name no user gives a file, so
// that a clean-up never takes a file it did not make.
inline constexpr const char* Own_File_Prefix = ".zentar-";

// Whether `name` (a name in a folder, no path) is "<Own_File_Prefix><kind>-"
// followed by six letters or digits.
bool Is_Own_File_Name(std::string_view name, std::string_view kind);

// Exclusive hold of a folder for one writer: every write into a folder takes
// it, so that writers of one folder (zentar-cli commands, the windows' saves,
// the update step) queue instead of meeting, and a clean-up of leftovers only
// runs while no other writer can be in the middle of its write. The lock is
// the system's lock on the folder itself (no file is made for it); the system
// releases it when the holder ends or is killed. Waits while another process
// or thread holds the folder; a thread that holds it already may take it again
// (counted). A folder that cannot be opened or locked (not readable, a file
// system without locks) is not held, and a clean-up then leaves everything.
class TFolder_Lock {
public:
  explicit TFolder_Lock(const std::string& folder);
  ~TFolder_Lock();
  TFolder_Lock(const TFolder_Lock&) = delete;
  TFolder_Lock& operator=(const TFolder_Lock&) = delete;
  bool Held() const { return held_; }
  const std::string& Folder() const { return folder_; }

private:
  std::string folder_;
  bool held_ = false;
  unsigned long long dev_ = 0, ino_ = 0;
};

// The folder part of a file path ("." for a bare name).
std::string Folder_Of(const std::string& path);

// Writes `data` to `path`. On failure returns false, leaves any previous file
// untouched and sets `error` to "<path>: <reason>". A file the user may not
// write (see Can_Replace_File) is refused, not replaced. Holds the folder
// (TFolder_Lock) during the write and removes the temporary files that killed
// earlier writes left in it.
bool Write_File_Safe(const std::string& path, std::string_view data, std::string& error);

struct TFile_Write {
  std::string path;
  std::string data;
};

// Writes several files as one: every file is first written to its temporary
// file; only when all of them are on disk are they renamed into place. A
// failure before the renames leaves every previous file untouched; every
// target is checked with Can_Replace_File before anything is written.
bool Write_Files_Safe(const std::vector<TFile_Write>& files, std::string& error);

// Whether `path` may be replaced: true when it does not exist or is a regular
// file the user may write. A folder, a device, a FIFO or a socket (a link to
// one too), or a file without write permission for the user
// (mode, read-only file system, immutable file), gives false with `error`
// ("<path>: <reason>"). Every writer checks this before it renames anything.
bool Can_Replace_File(const std::string& path, std::string& error);

// Removes the files of `kind` (see Is_Own_File_Name) from the held folder:
// what writes killed before their end left there. Does nothing when the lock
// is not held.
void Remove_Own_Files(const TFolder_Lock& lock, std::string_view kind);

// Temporary files: kind "tmp".
inline constexpr const char* Temp_Kind = "tmp";

// Writes `data` to a new file "<folder>/.zentar-<kind>-XXXXXX", flushed to
// disk, with the permissions of the file `mode_of` (or of a plain new file
// when it does not exist); sets `name` to its path. On failure nothing is
// left and `error` is "<report_as>: <reason>".
bool Write_Own_File(const std::string& folder, std::string_view kind, std::string_view data,
                    const std::string& mode_of, const std::string& report_as, std::string& name,
                    std::string& error);

// Write_Own_File of a temporary file beside `path`, for `path`; the caller
// renames or removes it.
bool Write_Temp_File(const std::string& path, std::string_view data, std::string& temp,
                     std::string& error);

// Flushes a folder's entries (names created, renamed or removed) to disk.
void Sync_Folder(const std::string& path);

// Largest file read when the caller names no limit.
inline constexpr size_t Read_File_Limit = size_t{16} << 20;

// Reads a whole regular file of at most `max_bytes`. False (with `error`,
// "<path>: <reason>") when it cannot be read, is too large, or is not a
// regular file: a folder, a FIFO, a socket or a device is never opened for
// a blocking read, so nothing can hang on it.
bool Read_File(const std::string& path, std::string& data, std::string& error,
               size_t max_bytes = Read_File_Limit);

bool File_Exists(const std::string& path);
bool Folder_Exists(const std::string& path);

} // namespace zentar
