// Any bytes as the settings file Zentar.xml: the values read are written back
// as well-formed XML, and reading that again gives the same values.
#include "app/settings.h"
#include "fuzz_util.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zentar::fuzz::Input_File(data, size);
  // Load_Settings sets every value it reads, so the states can be kept
  // between runs (a fresh one costs more than the run itself).
  static zentar::TApp_State state, reread;
  zentar::Load_Settings(path, state);
  const std::string text = zentar::Settings_Text(state);
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) std::abort();
  const std::string again =
      zentar::fuzz::Input_File(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  zentar::Load_Settings(again, reread);
  if (zentar::Settings_Text(reread) != text) std::abort();
  return 0;
}
