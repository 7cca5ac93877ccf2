#pragma once
// The headless check of a project's tables (zentar-cli check): every table
// file present in a project folder is loaded as its window loads it and
// validated by its window's own routine, so the command reports exactly what
// the window's error box would show.
//
// Each kind of table file registers once, in the list of Table_Checks() in
// project_check.cpp: its file name and one routine that loads it and runs
// its window's validation. A new editor adds one entry there.
#include <functional>
#include <string>
#include <vector>

namespace zentar {

struct TTable_Error;
struct TTable_Load_Result;

// Text number to text (the English defaults for the command).
using TText_Of = std::function<std::string(int)>;

// What one table file gave: nothing, or the one message its window shows
// (or why the file could not be loaded).
struct TCheck_Result {
  bool failed = false;
  std::string message;
};

struct TTable_Check {
  const char* file_name;
  // Loads `folder`/`file_name` (present) as its window does and validates it.
  std::function<TCheck_Result(const std::string& folder, const std::string& path,
                              const TText_Of& text)>
      run;
};

// Every table file the command checks, in the order it checks them.
const std::vector<TTable_Check>& Table_Checks();

// One line "FILE_NAME: MESSAGE" per file present in `folder` that fails, in
// the order of Table_Checks(); none when every present file passes.
std::vector<std::string> Check_Project(const std::string& folder, const TText_Of& text);

// The English default of a text.
std::string English_Text(int index);

// Helpers for the entries: a load problem as a result (the file's path left
// out of the reason, the line names the file), or a validation's first error.
TCheck_Result Load_Problem(const TTable_Load_Result& r, const std::string& path);
TCheck_Result Check_Outcome(const TTable_Error& e, const TText_Of& text);

} // namespace zentar
