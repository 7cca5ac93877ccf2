// Any bytes as the ten table files of a project (parts split at "\n====\n",
// in the order zentar-cli check takes them; a missing or empty part is a
// missing file): the check gives one message per refused file, never a crash.
#include "check/project_check.h"
#include "fuzz_util.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string dir = zentar::fuzz::Input_Folder();
  for (const zentar::TTable_Check& check : zentar::Table_Checks()) {
    const size_t cut = input.find("\n====\n");
    zentar::fuzz::Write_Or_Remove(dir + "/" + check.file_name, input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 6);
  }
  for (const std::string& line : zentar::Check_Project(dir, zentar::English_Text))
    if (line.find(": ") == std::string::npos) std::abort();
  return 0;
}
