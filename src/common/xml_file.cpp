#include "common/xml_file.h"

#include "common/safe_file.h"

#include <sstream>

namespace zentar {

pugi::xml_node Begin_Project_Document(pugi::xml_document& doc, const char* root_name,
                                      const char* comment) {
  doc.reset();
  pugi::xml_node root = doc.append_child(root_name);
  doc.append_child(pugi::node_comment).set_value(comment);
  return root;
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
