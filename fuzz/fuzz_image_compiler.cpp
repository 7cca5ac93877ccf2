// Any bytes as the five project files at once (split at "|||"), so that
// combinations across files are reached: the compiler gives images or a
// refusal with a reason.
#include "fuzz_util.h"
#include "image/image_compiler.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = zentar::fuzz::Input_Folder();
  const zentar::TProject_Files files = zentar::Project_Files(dir);
  const std::string* const slots[] = {&files.par_gen, &files.ethercat_slave,
                                      &files.ethercat_slave_group, &files.j1939_rec_frames,
                                      &files.j1939_send_frames};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const std::string* s : slots) {
    const size_t cut = rest.find("|||");
    const std::string_view part = rest.substr(0, cut);
    // An empty part stands for a missing file.
    zentar::fuzz::Write_Or_Remove(*s, part);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 3);
  }
  zentar::TImages images;
  std::string error;
  const bool ok = zentar::Compile_Images(files, images, error);
  if (ok && (images.bank1.size() != 2048 || images.bank2.size() > zentar::Bank2_Max_Size))
    std::abort();
  if (!ok && error.empty()) std::abort();
  return 0;
}
