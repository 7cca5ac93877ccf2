/*
 * Reads and writes the application settings as a small XML document: a Conf_Settings root holding
 * lastproj/projectname, lastipadd/ipaddress, lastlang/language and the four flags under
 * lastinternet. Load_Settings first resets every field to its default and then overwrites each
 * field whose element exists, so a missing file or element leaves its default in place.
 * Settings_Text builds the same element names that Load_Settings reads, and Save_Settings hands
 * that text to Write_File_Safe. Keep_Damaged_Settings stands apart and moves an unreadable file
 * aside before a new one is saved.
 */
#include "app/settings.h"

#include "common/path_text.h"
#include "common/safe_file.h"
#include "common/xml_file.h"
#include "common/xml_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace zentar {

namespace {

// Device address used when the file holds none, and written in place of one the XML cannot hold.
constexpr const char* Default_IP = "192.168.2.205";

// Text of root/group/key when that element exists; a value of blanks only is
// kept as it stands.
bool Read_Value(TXml_Node root, const char* group, const char* key, std::string& out) {
  const TXml_Node node = root.Child_Element(group).Child_Element(key);
  if (!node) return false;
  out = node.Text();
  return true;
}

// Only the exact text "1" is true; "0", "true", " 1" or a missing element all give false.
bool Read_Flag(TXml_Node root, const char* key) {
  std::string text;
  return Read_Value(root, "lastinternet", key, text) && text == "1";
}

} // namespace

// For callers that only want the values: the reader's message is dropped, and on failure the
// defaults stay.
void Load_Settings(const std::string& path, TApp_State& state) {
  std::string error;
  Load_Settings(path, state, error);
}

bool Keep_Damaged_Settings(const std::string& path, std::string& error) {
  struct stat st {};
  // lstat does not follow links, so a link, a folder or an absent path is left where it is and
  // counts as nothing to keep.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  const std::string kept = path + ".bad";
  if (std::rename(path.c_str(), kept.c_str()) != 0) {
    error = Path_Text(kept) + ": " + std::strerror(errno);
    return false;
  }
  // The rename has already replaced any earlier .bad file; Sync_Folder is then called on the
  // folder holding it.
  Sync_Folder(Folder_Of(path));
  return true;
}

bool Load_Settings(const std::string& path, TApp_State& state, std::string& error) {
  state.Conf_Name.clear();
  state.Conf_Path.clear();
  state.Device_IP = Default_IP;
  state.Language = "English";
  state.Enable_Internet = state.Enable_Update = false;
  state.Enable_Jump_Field_Tables = state.Double_Click_Auto_Size = false;
  // A missing, unreadable or malformed settings file gives the defaults.
  TXml_Document doc;
  const TFile_Read read = Read_Project_File(path, doc, error);
  if (read == TFile_Read::Missing) return true;
  // Failed still leaves the defaults set above in state.
  if (read == TFile_Read::Failed) return false;
  const TXml_Node root = doc.Root();
  // Read_Value writes only when the element exists, so each of these fallbacks just restates the
  // default set above.
  if (!Read_Value(root, "lastproj", "projectname", state.Conf_Name)) state.Conf_Name.clear();
  if (!Read_Value(root, "lastipadd", "ipaddress", state.Device_IP)) state.Device_IP = Default_IP;
  if (!Read_Value(root, "lastlang", "language", state.Language)) state.Language = "English";
  state.Enable_Internet = Read_Flag(root, "enable_internet");
  state.Enable_Update = Read_Flag(root, "enable_update");
  state.Enable_Jump_Field_Tables = Read_Flag(root, "enable_jump_field_tables");
  // The element name keeps its capitals and must match exactly the one Settings_Text writes.
  state.Double_Click_Auto_Size = Read_Flag(root, "Double_Click_Auto_Size");
  return true;
}

std::string Settings_Text(const TApp_State& state) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Conf_Settings");
  auto add = [](pugi::xml_node parent, const char* name, const std::string& value,
                const char* fallback = "") {
    // For example, a project name the file could not hold is written empty, since its fallback is
    // "".
    parent.append_child(name).text().set(Xml_Can_Hold(value) ? value.c_str() : fallback);
  };
  add(root.append_child("lastproj"), "projectname", state.Conf_Name);
  add(root.append_child("lastipadd"), "ipaddress", state.Device_IP, Default_IP);
  add(root.append_child("lastlang"), "language", state.Language, "English");
  pugi::xml_node flags = root.append_child("lastinternet");
  add(flags, "enable_internet", state.Enable_Internet ? "1" : "0");
  add(flags, "enable_update", state.Enable_Update ? "1" : "0");
  add(flags, "enable_jump_field_tables", state.Enable_Jump_Field_Tables ? "1" : "0");
  add(flags, "Double_Click_Auto_Size", state.Double_Click_Auto_Size ? "1" : "0");
  return Xml_To_Text(doc);
}

bool Save_Settings(const std::string& path, const TApp_State& state, std::string& error) {
  return Write_File_Safe(path, Settings_Text(state), error);
}

} // namespace zentar
