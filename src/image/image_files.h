#pragma once
// Writing bank1.bin and bank2.bin into a project's bin folder as one pair: the
// device updater must never find a bank 1 beside a bank 2 of another
// compilation, neither after a failure nor after the program was killed or the
// power failed in the middle.
//
// The usual way: both files are written, with everything else that lies in
// bin, into a new folder ".zentar-bin-XXXXXX" beside bin, and the two folders
// are exchanged in one atomic step; the old folder is then removed. Where that
// exchange is not possible (bin holds a subfolder or a special file, bin is a
// symbolic link or a mount point, the file system cannot exchange), the two
// files are renamed one after the other inside bin, with copies of the old
// pair (".zentar-old-XXXXXX") and a marker naming them (".zentar-pending-
// XXXXXX") written first: a failure of the second rename puts the old first
// file back, and a marker found later (the write was killed between the
// renames) makes Repair_Image_Files put the old pair back before anything
// else is done. The images keep the names the updater is given; every other
// name the writer makes is one of the program's own (safe_file.h), so that a
// file of the engineer's in bin, "bank1.bin.old" say, is never taken for one.
//
// A writer holds the project folder and then bin (TFolder_Lock) for its
// whole work: two writers of one project queue, and the repair never removes
// what a running writer made.
#include <functional>
#include <string>
#include <string_view>

namespace zentar {

// The steps of a pair write at which a test can make it fail.
enum class TPair_Step {
  Before_Exchange, // the new folder is complete, the exchange comes next
  Between_Renames  // bank1.bin renamed into place, bank2.bin comes next
};

struct TPair_Write_Options {
  bool exchange = true; // false: the two renames inside bin only
  // Called at each step: 0 goes on; an error number fails the step as the
  // system would; -1 stops the write on the spot, as a kill would.
  std::function<int(TPair_Step)> fault;
};

// Puts back the old pair when an earlier write was killed between its two
// renames, and removes what killed writes left behind (the program's own
// temporary files, copies and folders; nothing else). Called before every
// write and every compilation; holds the project folder and bin meanwhile.
void Repair_Image_Files(const std::string& project_dir);

// Writes project_dir/bin/bank1.bin and bank2.bin, both or neither; creates bin
// when it is missing. Each of the two files is checked first (a folder in its
// place, or a write-protected file, refuses the write). False with `error`
// ("path: reason") when that fails; the previous pair then stays as it was.
bool Write_Image_Pair(const std::string& project_dir, std::string_view bank1,
                      std::string_view bank2, std::string& error,
                      const TPair_Write_Options& options = {});

} // namespace zentar
