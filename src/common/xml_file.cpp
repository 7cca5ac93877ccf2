/*
 * Writes project XML: Begin_Project_Document resets a pugixml document to a root plus trailing
 * comment, Xml_Can_Hold vets text before it goes in, and Save_Xml_File passes Xml_To_Text's raw
 * UTF-8 to Write_File_Safe.
 */
#include "common/xml_file.h"

#include "common/safe_file.h"
#include "common/text_encoding.h"

#include <sstream>

namespace zentar {

pugi::xml_node Begin_Project_Document(pugi::xml_document& doc, const char* root_name,
                                      const char* comment) {
  doc.reset();
  pugi::xml_node root = doc.append_child(root_name);
  // Appended to the document, not the root, so the comment becomes the root's next sibling.
  doc.append_child(pugi::node_comment).set_value(comment);
  return root;
}

bool Xml_Can_Hold(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8_Sequence_Length(text.substr(i));
    if (n == 0) return false;
    const auto b0 = static_cast<unsigned char>(text[i]);
    // A single byte below 0x20 other than tab, line feed or carriage return is refused.
    if (n == 1 && b0 < 0x20 && b0 != '\t' && b0 != '\n' && b0 != '\r') return false;
    // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
    if (n == 3 && b0 == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        static_cast<unsigned char>(text[i + 2]) >= 0xBE)
      return false;
    i += n;
  }
  return true;
}

std::string Xml_To_Text(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

bool Save_Xml_File(const pugi::xml_document& doc, const std::string& path, std::string& error) {
  return Write_File_Safe(path, Xml_To_Text(doc), error);
}

} // namespace zentar
