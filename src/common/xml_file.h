#pragma once
// Writing the XML documents of a project: settings, parameter and table files
// share one envelope and one way of saving. Every file is read through
// common/xml_reader.h.
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zentar {

// The comment that follows the root element of every project file.
inline constexpr const char* SW_Version_Comment = "SW_VERSION = 1.001";

// Empties `doc`, adds the root element `root_name` and after it the comment
// (normally "SW_VERSION = 1.001"); returns the root.
pugi::xml_node Begin_Project_Document(pugi::xml_document& doc, const char* root_name,
                                      const char* comment = SW_Version_Comment);

// Whether an XML 1.0 document can hold `text` as element or attribute text:
// valid UTF-8 of characters XML 1.0 allows (no control character other than
// tab, line feed and carriage return; no U+FFFE or U+FFFF). A text that
// fails would make the file unreadable, even written as a character reference.
bool Xml_Can_Hold(std::string_view text);

// Serialises without declaration and without indentation, UTF-8.
std::string Xml_To_Text(const pugi::xml_document& doc);

// Saves through a temporary file and a rename; a failure keeps the old file
// and sets `error` to the path and the reason.
bool Save_Xml_File(const pugi::xml_document& doc, const std::string& path, std::string& error);

} // namespace zentar
