// Any bytes as SNMP_Trap.xml: the MIB writer either refuses the table with a
// reason or writes a module whose every line is printable ASCII, whose
// object lines hold balanced quotes (the contact text alone spans lines) and
// whose object names are all different.
#include "fuzz_util.h"
#include "lang/language.h"
#include "other_models/mib_file.h"

#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zentar::fuzz::Input_File(data, size);
  zentar::TMIB_Data mib;
  std::string error;
  const auto english = [](int n) { return zentar::Default_Texts()[static_cast<size_t>(n)]; };
  if (!zentar::Read_MIB_Data(path, mib, error, english)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string text = zentar::MIB_Text(mib);
  std::set<std::string> names;
  size_t total_quotes = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) std::abort(); // every line ends with CR LF
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    size_t quotes = 0;
    for (const char c : line) {
      const unsigned char u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\t') || u >= 0x7F) std::abort();
      quotes += c == '"';
    }
    if (quotes % 2 != 0 && line.find("::=") != std::string::npos) std::abort();
    total_quotes += quotes;
    if (line.find("OBJECT-TYPE") == std::string::npos &&
        line.find("NOTIFICATION-TYPE") == std::string::npos &&
        line.find("OBJECT IDENTIFIER") == std::string::npos)
      continue;
    const size_t first = line.find_first_not_of(' ');
    const std::string name = line.substr(first, line.find(' ', first) - first);
    if (!names.insert(name).second) std::abort(); // two objects of one name
  }
  if (total_quotes % 2 != 0) std::abort();
  return 0;
}
