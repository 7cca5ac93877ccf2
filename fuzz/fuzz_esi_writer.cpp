// Any bytes as the two inputs of the ESI writer (ParGen.xml and
// EtherCAT_Slave.xml, split at the first "\n====\n"): it either refuses them
// with a reason or writes a description that is well-formed XML.
#include "ethercat/esi_writer.h"
#include "fuzz_util.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string dir = zentar::fuzz::Input_Folder();
  const size_t cut = input.find("\n====\n");
  const std::string_view par =
      cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
  const std::string_view vars = cut == std::string_view::npos ? input : input.substr(cut + 6);
  zentar::fuzz::Write_Or_Remove(dir + "/ParGen.xml", par);
  zentar::fuzz::Write_Or_Remove(dir + "/EtherCAT_Slave.xml", vars);
  zentar::TESI_Data esi;
  std::string error;
  if (!zentar::Read_ESI_Data(dir + "/ParGen.xml", dir + "/EtherCAT_Slave.xml", esi, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string text = zentar::ESI_Text(esi);
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) std::abort();
  return 0;
}
