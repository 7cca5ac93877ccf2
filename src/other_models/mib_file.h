#pragma once
// The MIB module of an SNMP converter, built from its SNMP_Trap.xml: fixed
// header and data nodes, one object per enabled read and write entry (named
// after its description) and one notification per enabled read entry.
#include <string>
#include <vector>

namespace zentar {

// The maker's identifiers in the module header.
inline constexpr const char* MIB_Organization = "Tavrel";
inline constexpr const char* MIB_Contact_Info[] = {"Tavrel", "Technical Support",
                                                   "E-mail: support@tavrel.com"};
inline constexpr int MIB_Enterprise_Number = 51234;

// An enabled entry of the table: its description (empty when absent) and
// whether its type is Int (else String).
struct TMIB_Entry {
  std::string description;
  bool is_int = false;
};

struct TMIB_Data {
  std::vector<TMIB_Entry> read;  // SNMP_Trap_Read, enabled rows in order
  std::vector<TMIB_Entry> write; // SNMP_Trap_Write, enabled rows in order
};

// Reads the enabled rows of both sections. A missing file gives no entries;
// a file that cannot be read, is not well-formed or does not begin with its
// root element is refused with the reason in `error`.
bool Read_MIB_Data(const std::string& snmp_trap_path, TMIB_Data& data, std::string& error);

// The module text, lines ended by CR LF.
std::string MIB_Text(const TMIB_Data& data);

// Writes the module to `mib_path` through a temporary file and a rename.
bool Write_MIB_Text(const TMIB_Data& data, const std::string& mib_path, std::string& error);

// Read_MIB_Data, then Write_MIB_Text; on a refusal nothing is written.
bool Build_MIB_File(const std::string& snmp_trap_path, const std::string& mib_path,
                    std::string& error);

} // namespace zentar
