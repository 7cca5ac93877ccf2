#pragma once
// The EtherCAT slave description (ESI) file for the EtherCAT master: the
// device's identity from ParGen.xml and one PDO entry per enabled variable of
// EtherCAT_Slave.xml, in the order and with the bit lengths of the device
// image (both are built from Read_Enabled_Variables).
#include <cstdint>
#include <string>
#include <vector>

namespace zentar {

// The maker's EtherCAT vendor identifier.
inline constexpr uint32_t ESI_Vendor_Id = 0x00000B64;
// The product code of the converter.
inline constexpr const char* ESI_Product_Code = "00000A3C";
// The device icon: a Windows bitmap of 16 x 14 pixels in hexadecimal.
extern const char* const ESI_Icon;

// One PDO entry.
struct TEtherCAT_Rule {
  std::string DataType; // ESI data type name
  uint32_t Length = 0;  // bits
  std::string Name;
};

struct TESI_Data {
  std::string device_name = "EtherCAT Slave";
  uint32_t revision = 0;
  uint16_t node_address = 1;
  std::vector<TEtherCAT_Rule> slave_to_master;
  std::vector<TEtherCAT_Rule> master_to_slave;
  uint32_t input_bytes = 0; // bytes of the Slave to Master image
};

// Reads the description data from the parameter file and the variables file
// (a missing file gives the defaults). False with the reader's message for a
// file that cannot be read, is malformed or does not begin with its root
// element, and with the refusal of Read_Enabled_Variables.
bool Read_ESI_Data(const std::string& par_gen_path, const std::string& vars_path, TESI_Data& data,
                   std::string& error);

// The text of the description file: lines ended by CR LF, UTF-8.
std::string ESI_Text(const TESI_Data& data);

// Writes ESI_Text to `path` through a temporary file; false with "<path>:
// <reason>".
bool Write_ESI_Text(const std::string& path, const TESI_Data& data, std::string& error);

// The PDO number with at least three digits: 7 gives "007", 42 "042".
std::string Pdo_Number_Text(int n);

// Reads ParGen.xml and EtherCAT_Slave.xml of `project_dir` and writes the
// description file to `output`; nothing is written on a refusal.
bool Write_ESI_File(const std::string& project_dir, const std::string& output, std::string& error);

} // namespace zentar
