#pragma once
// The parameter file of the external updater, Ethernet_Update.xml: the device
// address, its ports and the operations (firmware, bank 1, bank 2) to run.
#include <string>

namespace zentar {

// Update options of the update dialog, by item index.
inline constexpr int Update_Firmware_And_Configuration = 0;
inline constexpr int Update_Firmware = 1;
inline constexpr int Update_Configuration = 2;

struct TUpdate_Request {
  std::string ip_address; // the dotted address text as typed
  int update_option = Update_Firmware_And_Configuration;
  bool read_back = true;
  std::string master_dir; // holds the firmware file Sim44K10.sim
  std::string conf_path;  // the project folder, whose bin folder holds the images
};

// The document: no declaration, no comment, no attribute, every value as
// element text.
std::string Update_Parameter_Text(const TUpdate_Request& request);

// Writes the document to `path` through a temporary file and a rename; false
// with `error` (path and reason) when it cannot be written, or when the
// address or a path holds what an XML file cannot (Xml_Can_Hold).
bool Compile_XML_Parameter_New_Boot(const TUpdate_Request& request, const std::string& path,
                                    std::string& error);

} // namespace zentar
