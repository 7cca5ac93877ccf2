#pragma once
// The MIB module of an SNMP converter, built from its SNMP_Trap.xml: fixed
// header and data nodes, one object per enabled read and write entry (named
// after its description) and one notification per enabled read entry.
#include "common/grid.h"

#include <functional>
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

// Text number to text, for the messages of the table's check.
using TMIB_Text_Of = std::function<std::string(int)>;

// The entries of the two grids as the window holds them: rows from 1 up to
// the first row whose Community Name, trimmed, is empty; enabled rows only.
TMIB_Data MIB_Entries(const TGrid& read, const TGrid& write);

// Reads SNMP_Trap.xml as its window does (its 256 rows a section, the table
// ending at the first row without a Community Name) and checks it with the
// window's check, then takes the enabled rows. A missing file gives no
// entries. A file that cannot be read, is not well-formed, does not begin
// with its root element or holds more rows than the window shows, and a
// table the check refuses, are refused with "<path>: <reason>" in `error`
// (the reason of the check being its message, with the row).
bool Read_MIB_Data(const std::string& snmp_trap_path, TMIB_Data& data, std::string& error,
                   const TMIB_Text_Of& text);

// The module text, lines ended by CR LF.
std::string MIB_Text(const TMIB_Data& data);

// Writes the module to `mib_path` through a temporary file and a rename.
bool Write_MIB_Text(const TMIB_Data& data, const std::string& mib_path, std::string& error);

// Read_MIB_Data, then Write_MIB_Text; on a refusal nothing is written.
bool Build_MIB_File(const std::string& snmp_trap_path, const std::string& mib_path,
                    std::string& error, const TMIB_Text_Of& text);

} // namespace zentar
