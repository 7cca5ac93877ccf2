#pragma once
// Whole-file writes that never destroy the previous file: the data goes to a
// temporary file in the same folder, is flushed to disk, and only then renamed
// over the old file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentar {

// Writes `data` to `path`. On failure returns false, leaves any previous file
// untouched and sets `error` to "<path>: <reason>". A file the user may not
// write (see Can_Replace_File) is refused, not replaced. Temporary files that
// a killed earlier write left beside `path` are removed.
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

// Whether `path` may be replaced: true when it does not exist or is a file the
// user may write. A folder, or a file without write permission for the user
// (mode, read-only file system, immutable file), gives false with `error`
// ("<path>: <reason>"). Every writer checks this before it renames anything.
bool Can_Replace_File(const std::string& path, std::string& error);

// Removes the temporary files ("<name>.tmp-XXXXXX") that writes of `path`
// killed before their rename left beside it.
void Remove_Stale_Temps(const std::string& path);

// Writes `data` to a new temporary file "<path>.tmp-XXXXXX" beside `path`,
// flushed to disk, with the permissions of the file it will replace (or of a
// plain new file); sets `temp` to its name. The caller renames or removes it.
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
