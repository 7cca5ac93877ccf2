#pragma once
// SNMP trap table of the converters with an SNMP agent: the read section
// (values managers read, each also sent as a trap) and the write section
// (values managers write), kept in SNMP_Trap.xml.
#include "common/grid.h"
#include "common/table_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentar {

inline constexpr int SNMP_Rows = 256;       // entries per section
inline constexpr int SNMP_NByte_IN = 1440;  // internal input data, bytes
inline constexpr int SNMP_NByte_OUT = 1440; // internal output data, bytes
inline constexpr const char* SNMP_Trap_File_Name = "SNMP_Trap.xml";
inline constexpr const char* SNMP_Trap_Comment = "SW_VERSION = 1.000";

// Read grid columns.
inline constexpr int SNMP_R_Enable = 1, SNMP_R_Community = 2, SNMP_R_Type = 3, SNMP_R_On_Change = 4,
                     SNMP_R_On_Command = 5, SNMP_R_On_Timer = 6, SNMP_R_Time = 7,
                     SNMP_R_Position = 8, SNMP_R_Bit = 9, SNMP_R_NumBits = 10,
                     SNMP_R_Description = 11, SNMP_R_IP = 12, SNMP_R_Conversion = 13,
                     SNMP_R_Mnemonic = 14;
// Write grid columns.
inline constexpr int SNMP_W_Enable = 1, SNMP_W_Community = 2, SNMP_W_Type = 3, SNMP_W_Position = 4,
                     SNMP_W_Bit = 5, SNMP_W_NumBits = 6, SNMP_W_Description = 7,
                     SNMP_W_Conversion = 8, SNMP_W_Mnemonic = 9;

// The grids: header row and 256 data rows, Enable "Y" in a cleared row.
TGrid Make_SNMP_Read_Grid();
TGrid Make_SNMP_Write_Grid();
std::vector<int> SNMP_Header_Texts(bool write);
std::vector<int> SNMP_Hint_Texts(bool write);
// Refills the Position list with "0" to `nbyte` - 1.
void Fill_SNMP_Position_List(TGrid& grid, bool write, int nbyte);

// Root SNMP_Trap, its own comment "SW_VERSION = 1.000", sections
// SNMP_Trap_Read and SNMP_Trap_Write; key Community Name, trimmed.
const TTable_File& SNMP_Trap_File();

// Column 0 of every data row: the row's index among the enabled rows (Enable
// "Y" in any case), counted from 1; empty for a disabled row.
void Index_Row_Build(TGrid& grid);

// Naming rule of community names (type 0) and descriptions (type 1): letters
// A to Z, a to z and digits only; a description starts with a lower-case
// letter. True when the text breaks the rule; the empty text passes.
//
// The rule is also what keeps the MIB module valid. A description is written
// twice: as the object's name, where a module allows only ASCII letters and
// digits beginning with a lower-case letter (no hyphen, no underscore), and
// between the double quotes of DESCRIPTION, where a quote would end the
// string and a line break, a backslash or a control character is no
// printable text. The name's rule is the narrower one, so it covers both. A
// community name is not written into the module; it is a text of the SNMP
// agent and keeps to the same letters and digits, which every manager
// displays and no configuration file has to escape. Bytes beyond ASCII are
// refused one by one, so no UTF-8 sequence passes either.
bool Check_Error_CommName_Desc(std::string_view text, int check_type);

// A description names its object in the MIB module, so it follows the
// module's rules for object names beyond the naming rule: at most 64
// characters, and none of the names the module gives its own objects (the
// fixed nodes, and the numbered block, entry and notification names such as
// bufferinval2 or trapval7, whatever the number).
inline constexpr size_t SNMP_Description_Max = 64;
bool Is_MIB_Own_Name(std::string_view name);

// Both sections, read first, then the uniqueness of the descriptions of the
// enabled rows; a disabled row or an empty description takes no part in it.
// The one check of the table: the window's OK, zentar-cli check and the MIB
// writer all run it, so that every table that passes gives a valid module.
TTable_Error Check_SNMP_Tables(const TGrid& read, const TGrid& write);

} // namespace zentar
