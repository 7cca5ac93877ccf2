#include "image/image_files.h"
#include "common/path_text.h"

#include "common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zentar {

namespace {

constexpr const char* Bank_Names[2] = {"bank1.bin", "bank2.bin"};
// Kinds of the program's own files (Is_Own_File_Name): copies of the old pair,
// the marker of a pair between its two renames, the new folder beside bin.
constexpr const char* Old_Kind = "old";
constexpr const char* Pending_Kind = "pending";
constexpr const char* New_Folder_Kind = "bin";

std::string Reason(int err) { return std::strerror(err); }

int Fault(const TPair_Write_Options& options, TPair_Step step) {
  return options.fault ? options.fault(step) : 0;
}

// Names of the entries of `folder` (without "." and "..").
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// The markers in bin (normally none, at most one).
std::vector<std::string> Pending_Markers(const std::string& bin) {
  std::vector<std::string> markers;
  for (const std::string& name : Entries(bin))
    if (Is_Own_File_Name(name, Pending_Kind)) markers.push_back(name);
  return markers;
}

// Removes a new folder that a killed write left beside bin: either one that
// was never exchanged or the old bin after the exchange. All it holds is
// images and links to files that bin holds as well.
void Remove_Folder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// What a marker says: which of the two files existed before the write, and
// the names (in bin) of the copies of those that did.
struct TPending {
  bool existed[2] = {false, false};
  std::string old[2];
};

std::string Marker_Text(const TPending& p) {
  std::string text;
  for (int i = 0; i < 2; ++i)
    text += std::string(p.existed[i] ? "1 " : "0 ") + p.old[i] + "\n";
  return text;
}

bool Parse_Marker(const std::string& text, TPending& p) {
  size_t at = 0;
  for (int i = 0; i < 2; ++i) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos || end - at < 2 || text[at + 1] != ' ') return false;
    const char flag = text[at];
    if (flag != '0' && flag != '1') return false;
    p.existed[i] = flag == '1';
    p.old[i] = text.substr(at + 2, end - at - 2);
    if (p.existed[i] != Is_Own_File_Name(p.old[i], Old_Kind) ||
        (!p.existed[i] && !p.old[i].empty()))
      return false;
    at = end + 1;
  }
  return at == text.size();
}

// The two renames inside bin, guarded by copies of the old pair and a marker.
bool Write_By_Renames(const std::string& bin, std::string_view bank1, std::string_view bank2,
                      std::string& error, const TPair_Write_Options& options) {
  const std::string_view data[2] = {bank1, bank2};
  std::string target[2], old[2], temp[2];
  TPending pending;
  const auto drop = [&](bool keep_old) {
    for (int i = 0; i < 2; ++i) {
      if (!temp[i].empty()) unlink(temp[i].c_str());
      if (!keep_old && !old[i].empty()) unlink(old[i].c_str());
    }
  };
  for (int i = 0; i < 2; ++i) {
    target[i] = bin + "/" + Bank_Names[i];
    pending.existed[i] = File_Exists(target[i]);
    if (!Write_Temp_File(target[i], data[i], temp[i], error)) {
      temp[i].clear();
      drop(false);
      return false;
    }
    if (pending.existed[i]) {
      // A copy of the old file, complete on disk before the marker names it.
      std::string old_data;
      if (!Read_File(target[i], old_data, error) ||
          !Write_Own_File(bin, Old_Kind, old_data, target[i], target[i], old[i], error)) {
        old[i].clear();
        drop(false);
        return false;
      }
      pending.old[i] = old[i].substr(bin.size() + 1);
    }
  }
  // The marker tells a later Repair_Image_Files which files existed before
  // and where their copies are; it appears whole or not at all.
  std::string marker_temp, marker;
  bool marked = Write_Own_File(bin, Temp_Kind, Marker_Text(pending), "", bin, marker_temp, error);
  if (marked) {
    marker = bin + "/" + Own_File_Prefix + Pending_Kind + "-" +
             marker_temp.substr(marker_temp.size() - 6);
    if (std::rename(marker_temp.c_str(), marker.c_str()) != 0) {
      error = Path_Text(bin) + ": " + Reason(errno);
      unlink(marker_temp.c_str());
      marked = false;
    }
  }
  if (!marked) {
    drop(false);
    return false;
  }
  Sync_Folder(bin);
  if (std::rename(temp[0].c_str(), target[0].c_str()) != 0) {
    error = Path_Text(target[0]) + ": " + Reason(errno);
    drop(false);
    unlink(marker.c_str());
    return false;
  }
  temp[0].clear();
  int err = Fault(options, TPair_Step::Between_Renames);
  if (err < 0) return false; // stopped on the spot, as by a kill
  if (err == 0 && std::rename(temp[1].c_str(), target[1].c_str()) != 0) err = errno;
  if (err != 0) {
    // Put the old first file back (or remove the new one if there was none).
    error = Path_Text(target[1]) + ": " + Reason(err);
    if (pending.existed[0] ? std::rename(old[0].c_str(), target[0].c_str()) != 0
                           : unlink(target[0].c_str()) != 0) {
      // The marker stays: the next write or compilation puts the pair back.
      unlink(temp[1].c_str());
      return false;
    }
    old[0].clear();
    drop(false);
    unlink(marker.c_str());
    Sync_Folder(bin);
    return false;
  }
  Sync_Folder(bin);
  unlink(marker.c_str()); // from here on the new pair is the valid one
  Sync_Folder(bin);
  for (int i = 0; i < 2; ++i)
    if (!old[i].empty()) unlink(old[i].c_str());
  return true;
}

// Builds the new folder beside bin and exchanges the two. False with
// `fallback` set when this way is not possible here and the renames must be
// used instead; false without it for a failure to report.
bool Write_By_Exchange(const std::string& project_dir, const std::string& bin,
                       std::string_view bank1, std::string_view bank2, std::string& error,
                       const TPair_Write_Options& options, bool& fallback) {
  fallback = true;
  struct stat bin_st {
  }, project_st{};
  if (lstat(bin.c_str(), &bin_st) != 0 || !S_ISDIR(bin_st.st_mode) ||
      stat(project_dir.c_str(), &project_st) != 0 || bin_st.st_dev != project_st.st_dev)
    return false;
  std::string pattern = project_dir + "/" + Own_File_Prefix + New_Folder_Kind + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  const std::string fresh = pattern;
  chmod(fresh.c_str(), bin_st.st_mode & 07777);
  // Everything else in bin comes along: files as further links to the same
  // data, symbolic links as copies; anything else cannot, so this way is left.
  for (const std::string& name : Entries(bin)) {
    if (name == Bank_Names[0] || name == Bank_Names[1]) continue;
    const std::string from = bin + "/" + name, to = fresh + "/" + name;
    struct stat st {};
    bool carried = false;
    if (lstat(from.c_str(), &st) == 0) {
      if (S_ISREG(st.st_mode)) {
        carried = link(from.c_str(), to.c_str()) == 0;
      } else if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(static_cast<size_t>(st.st_size) + 1);
        const ssize_t n = readlink(from.c_str(), target.data(), target.size());
        carried =
            n >= 0 && static_cast<size_t>(n) < target.size() &&
            symlink(std::string(target.data(), static_cast<size_t>(n)).c_str(), to.c_str()) == 0;
      }
    }
    if (!carried) {
      Remove_Folder(fresh);
      return false;
    }
  }
  const std::string_view data[2] = {bank1, bank2};
  for (int i = 0; i < 2; ++i) {
    const std::string target = fresh + "/" + Bank_Names[i];
    std::string temp;
    bool written = Write_Temp_File(target, data[i], temp, error);
    if (written && std::rename(temp.c_str(), target.c_str()) != 0) {
      error = Path_Text(target) + ": " + Reason(errno);
      unlink(temp.c_str());
      written = false;
    }
    if (!written) {
      // A failure to write here (disk full) is reported for the file in bin.
      const size_t colon = error.find(": ", target.size());
      error = Path_Text(bin + "/" + Bank_Names[i]) +
              (colon == std::string::npos ? "" : error.substr(colon));
      fallback = false;
      Remove_Folder(fresh);
      return false;
    }
    // The permissions of the file replaced, as a rename over it would keep.
    struct stat old {};
    if (stat((bin + "/" + Bank_Names[i]).c_str(), &old) == 0)
      chmod(target.c_str(), old.st_mode & 07777);
  }
  Sync_Folder(fresh);
  const int err = Fault(options, TPair_Step::Before_Exchange);
  if (err < 0) return fallback = false; // stopped on the spot, as by a kill
  if (err > 0) {
    error = Path_Text(bin) + ": " + Reason(err);
    fallback = false;
    Remove_Folder(fresh);
    return false;
  }
  // A file system that cannot exchange (or any other refusal of the exchange)
  // leaves bin as it was; the renames inside bin then do the work.
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, bin.c_str(), RENAME_EXCHANGE) != 0) {
    Remove_Folder(fresh);
    return false;
  }
  fallback = false;
  Sync_Folder(project_dir);
  Remove_Folder(fresh); // the old bin now
  return true;
}

} // namespace

void Repair_Image_Files(const std::string& project_dir) {
  // Only while no other writer of the project can be in the middle of its
  // write: the folders are held, else nothing is touched.
  const TFolder_Lock project_lock(project_dir);
  if (!project_lock.Held()) return;
  for (const std::string& name : Entries(project_dir))
    if (Is_Own_File_Name(name, New_Folder_Kind)) Remove_Folder(project_dir + "/" + name);
  const std::string bin = project_dir + "/bin";
  if (!Folder_Exists(bin)) return;
  const TFolder_Lock bin_lock(bin);
  if (!bin_lock.Held()) return;
  bool all_restored = true;
  for (const std::string& name : Pending_Markers(bin)) {
    // A write killed between its renames: the old pair comes back. A copy
    // already put back by an earlier, itself interrupted, repair is gone, and
    // its file is the old one already.
    const std::string marker = bin + "/" + name;
    std::string text, error;
    TPending pending;
    bool restored = Read_File(marker, text, error, 4096) && Parse_Marker(text, pending);
    for (int i = 0; restored && i < 2; ++i) {
      const std::string target = bin + "/" + Bank_Names[i];
      if (pending.existed[i]) {
        const std::string old = bin + "/" + pending.old[i];
        if (File_Exists(old) && std::rename(old.c_str(), target.c_str()) != 0) restored = false;
      } else if (unlink(target.c_str()) != 0 && errno != ENOENT) {
        restored = false;
      }
    }
    if (restored) {
      Sync_Folder(bin);
      unlink(marker.c_str());
      Sync_Folder(bin);
    } else {
      all_restored = false;
    }
  }
  // The copies stay as long as a marker that may name them does.
  if (all_restored) Remove_Own_Files(bin_lock, Old_Kind);
  Remove_Own_Files(bin_lock, Temp_Kind);
}

bool Write_Image_Pair(const std::string& project_dir, std::string_view bank1,
                      std::string_view bank2, std::string& error,
                      const TPair_Write_Options& options) {
  // One writer of the project at a time: the project folder, then bin.
  const TFolder_Lock project_lock(project_dir);
  const std::string bin = project_dir + "/bin";
  if (!Folder_Exists(bin)) {
    if (File_Exists(bin)) {
      error = Path_Text(bin) + ": " + Reason(ENOTDIR);
      return false;
    }
    if (mkdir(bin.c_str(), 0777) != 0 && errno != EEXIST) {
      error = Path_Text(bin) + ": " + Reason(errno);
      return false;
    }
  }
  Repair_Image_Files(project_dir);
  const TFolder_Lock bin_lock(bin);
  if (const auto markers = Pending_Markers(bin); !markers.empty()) {
    error = Path_Text(bin + "/" + markers.front()) + ": " + Reason(EBUSY);
    return false;
  }
  // Both files, and bin itself, are checked before anything is renamed.
  for (const char* name : Bank_Names)
    if (!Can_Replace_File(bin + "/" + name, error)) return false;
  if (faccessat(AT_FDCWD, bin.c_str(), W_OK, AT_EACCESS) != 0) {
    error = Path_Text(bin) + ": " + Reason(errno);
    return false;
  }
  if (options.exchange) {
    bool fallback = false;
    if (Write_By_Exchange(project_dir, bin, bank1, bank2, error, options, fallback)) return true;
    if (!fallback) return false;
  }
  return Write_By_Renames(bin, bank1, bank2, error, options);
}

} // namespace zentar
