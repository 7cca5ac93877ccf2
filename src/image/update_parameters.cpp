/*
 * Builds the external updater's parameter document from a TUpdate_Request with pugixml, and either
 * returns it as text or saves it to a file. Build_Document writes the fixed header elements, then
 * Add_Operation appends one Operation element for each image that the chosen option selects, and
 * Add_Text fills every element. Compile_XML_Parameter_New_Boot checks the address and both paths
 * with Xml_Can_Hold first, so Save_Xml_File is called only when all three texts can be stored.
 */
#include "image/update_parameters.h"

#include "common/path_text.h"
#include "common/xml_file.h"

#include <pugixml.hpp>
#include <utility>

namespace zentar {

namespace {

void Add_Text(pugi::xml_node parent, const char* name, const std::string& text) {
  // Text set even when empty, so that every element is written with a start
  // and an end tag.
  parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// One image to write: its file, its start address, and the bank, Write_CSS and go-to-app values
// that differ between the firmware and the banks. Every other element of an Operation is the same
// for all of them.
struct TOperation {
  std::string file_name;
  const char* start_address;
  const char* bank_type;
  const char* write_css;
  bool go_to_app_after;
};

// read_back comes from the request and is written as "1" or "0" in every operation alike.
void Add_Operation(pugi::xml_node operations, const TOperation& op, bool read_back) {
  pugi::xml_node o = operations.append_child("Operation");
  Add_Text(o, "Ope_Protection_Enabled", "");
  Add_Text(o, "Ope_GoToBoot_Before", "0");
  Add_Text(o, "Ope_GoToApp_Before", "0");
  Add_Text(o, "Ope_IP_Address", "");
  Add_Text(o, "Ope_Port", "2008");
  Add_Text(o, "Ope_Port_Sec", "2007");
  Add_Text(o, "Ope_Erase_Memory", "0");
  Add_Text(o, "Ope_FileName", op.file_name);
  Add_Text(o, "Ope_Start_Address", op.start_address);
  Add_Text(o, "Ope_Memory_Type", "0");
  Add_Text(o, "Ope_Bank_Type", op.bank_type);
  Add_Text(o, "Ope_Read_Back", read_back ? "1" : "0");
  Add_Text(o, "Ope_Write_CSS", op.write_css);
  Add_Text(o, "Ope_Address_CSS", "0x07A00");
  Add_Text(o, "Ope_Command_CSS", "0x02");
  Add_Text(o, "Ope_Write_Internal_Data", "0");
  Add_Text(o, "Ope_WID_Address", "0x07810");
  Add_Text(o, "Ope_WID_Command", "0x02");
  Add_Text(o, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
  Add_Text(o, "Ope_GoToApp_After", op.go_to_app_after ? "1" : "0");
}

void Build_Document(const TUpdate_Request& r, pugi::xml_document& doc) {
  // The document is cleared first, so a document passed in with earlier content is rebuilt from
  // nothing.
  doc.reset();
  pugi::xml_node root = doc.append_child("Ethernet_Update");
  Add_Text(root, "Version", "1000");
  Add_Text(root, "Title", "Tavrel - CF44K10 Ethernet Update");
  Add_Text(root, "IP_Address_Dev", r.ip_address);
  Add_Text(root, "Application_Port", "10000");
  Add_Text(root, "Boot_Port", "2008");
  Add_Text(root, "Boot_Port_Sec", "2007");
  Add_Text(root, "Address_Protection", "0x07800");
  Add_Text(root.append_child("Protections"), "Protection", "0x2F5");
  pugi::xml_node operations = root.append_child("Operations");
  // The firmware unless only the configuration is chosen, the two banks
  // unless only the firmware is.
  if (r.update_option != Update_Configuration)
    Add_Operation(
        operations,
        {r.master_dir + "/Sim44K10.sim", "0x8000", "1", "1", r.update_option == Update_Firmware},
        r.read_back);
  // Traced case by case, only the last operation written has Ope_GoToApp_After set to 1. Option 1
  // gives the firmware alone with 1. Option 2 gives bank 1 with 0 and bank 2 with 1. Option 0,
  // like any value other than 1 or 2, gives the firmware with 0, then bank 1 with 0 and bank 2
  // with 1.
  if (r.update_option != Update_Firmware) {
    Add_Operation(operations, {r.conf_path + "/bin/bank1.bin", "0x07000", "2", "0", false},
                  r.read_back);
    Add_Operation(operations, {r.conf_path + "/bin/bank2.bin", "0x80000", "2", "0", true},
                  r.read_back);
  }
}

} // namespace

// No Xml_Can_Hold check is made here, unlike in the file writer below.
std::string Update_Parameter_Text(const TUpdate_Request& request) {
  pugi::xml_document doc;
  Build_Document(request, doc);
  return Xml_To_Text(doc);
}

bool Compile_XML_Parameter_New_Boot(const TUpdate_Request& request, const std::string& path,
                                    std::string& error) {
  // A text the file cannot hold would make it unreadable for the updater.
  const std::pair<const std::string*, const char*> texts[] = {
      {&request.ip_address, "the device address"},
      {&request.master_dir, "the path of the MASTER folder"},
      {&request.conf_path, "the path of the project folder"}};
  // The texts are checked in order (address, MASTER folder, project folder), and only the first
  // one that fails is reported.
  for (const auto& [text, what] : texts)
    if (!Xml_Can_Hold(*text)) {
      error = Path_Text(path) + ": " + what +
              " holds a control character or bytes that are not UTF-8, which the file "
              "cannot hold; nothing was written";
      // This returns before Save_Xml_File is called, so the file at `path` is not touched by this
      // call.
      return false;
    }
  pugi::xml_document doc;
  Build_Document(request, doc);
  return Save_Xml_File(doc, path, error);
}

} // namespace zentar
