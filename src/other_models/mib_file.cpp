/*
 * Builds an SNMP MIB module from the SNMP trap table. Read_MIB_Data loads the file's two sections
 * into fresh read and write grids and refuses a failed load, surplus rows or a failed table check.
 * MIB_Entries then keeps the enabled rows as entries. MIB_Text writes fixed header and node lines,
 * eight data-block objects per direction, one object per entry and one notification per read
 * entry, each line ended by CR LF. Build_MIB_File writes only after a successful read.
 */
#include "other_models/mib_file.h"
#include "common/path_text.h"

#include "common/safe_file.h"
#include "common/table_file.h"
#include "common/text_rules.h"
#include "other_models/snmp_trap.h"

namespace zentar {

namespace {

// Scans rows from 1 up to the table's end and keeps those whose column 1 is "Y" in any case; a
// type of "INT" in any case marks an integer, and anything else a string.
void Take_Entries(const TGrid& g, const TTable_Section& section, int c_type, int c_description,
                  std::vector<TMIB_Entry>& entries) {
  const int end = Table_End(g, section);
  for (int row = 1; row < end; ++row) {
    if (Upper_Case(g.Text(1, row)) != "Y") continue;
    entries.push_back({g.Text(c_description, row), Upper_Case(g.Text(c_type, row)) == "INT"});
  }
}

// Object lines of one section: the description names the object, or the
// section's value node and the entry's number when it is empty.
void Object_Lines(std::vector<std::string>& lines, const std::vector<TMIB_Entry>& entries,
                  const char* value_node, const char* access) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // Numbering starts at 1: the third entry with an empty description becomes "bufferinval3" at {
    // bufferinval 3 }, with an empty DESCRIPTION.
    const std::string k = std::to_string(i + 1);
    const TMIB_Entry& e = entries[i];
    lines.push_back((e.description.empty() ? value_node + k : e.description) +
                    " OBJECT-TYPE SYNTAX " + (e.is_int ? "INTEGER" : "OCTET STRING") +
                    " MAX-ACCESS " + access + " STATUS current DESCRIPTION \"" + e.description +
                    "\" ::= { " + value_node + " " + k + " }");
  }
}

void Block_Lines(std::vector<std::string>& lines, const char* node, const char* access) {
  // Eight fixed blocks per node: "bufferin" gives bufferinblk1 at { bufferin 1 } through
  // bufferinblk8 at { bufferin 8 }.
  for (int n = 1; n <= 8; ++n) {
    const std::string s = std::to_string(n);
    lines.push_back(std::string(node) + "blk" + s + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " +
                    access + " STATUS current DESCRIPTION \"data block n." + s + "\" ::= { " +
                    node + " " + s + " }");
  }
}

} // namespace

TMIB_Data MIB_Entries(const TGrid& read, const TGrid& write) {
  TMIB_Data data;
  const TTable_File& file = SNMP_Trap_File();
  // Section 0 of the table file is the read section and section 1 the write section, and each has
  // its own type and description columns.
  Take_Entries(read, file.sections[0], SNMP_R_Type, SNMP_R_Description, data.read);
  Take_Entries(write, file.sections[1], SNMP_W_Type, SNMP_W_Description, data.write);
  return data;
}

bool Read_MIB_Data(const std::string& snmp_trap_path, TMIB_Data& data, std::string& error,
                   const TMIB_Text_Of& text) {
  // Cleared first so that a refusal leaves `data` empty instead of holding an earlier result.
  data.read.clear();
  data.write.clear();
  TGrid read = Make_SNMP_Read_Grid();
  TGrid write = Make_SNMP_Write_Grid();
  // One file fills both grids, in the order of its sections.
  const TTable_Load_Result r = Load_Table(snmp_trap_path, SNMP_Trap_File(), {&read, &write});
  if (!r.ok) {
    error = r.error;
    return false;
  }
  // Rows beyond what the grids hold count as a refusal, with the surplus text as the error.
  if (!r.surplus.empty()) {
    error = r.surplus;
    return false;
  }
  // The check's message is built through `text`, which maps text numbers to language text, and is
  // prefixed with the path.
  if (const TTable_Error e = Check_SNMP_Tables(read, write); e.Failed()) {
    error = Path_Text(snmp_trap_path) + ": " + Table_Error_Message(e, text);
    return false;
  }
  data = MIB_Entries(read, write);
  return true;
}

std::string MIB_Text(const TMIB_Data& data) {
  std::vector<std::string> lines = {
      "GATEWAY DEFINITIONS ::= BEGIN",
      "IMPORTS",
      "       MODULE-IDENTITY,OBJECT-TYPE",
      "         FROM SNMPv2-SMI",
      "         DisplayString, TimeStamp",
      "         FROM SNMPv2-TC",
      "         enterprises",
      "         FROM RFC1155-SMI;",
      "",
      "identity MODULE-IDENTITY",
      "    LAST-UPDATED \"201701310000Z\"",
      std::string("    ORGANIZATION \"") + MIB_Organization + "\"",
      "    CONTACT-INFO",
  };
  // The contact lines form one quoted string: the first line opens the quote and the last closes
  // it, so with three lines the quote opens on line one and closes on line three.
  const size_t contact_lines = std::size(MIB_Contact_Info);
  for (size_t i = 0; i < contact_lines; ++i)
    lines.push_back(std::string(i == 0 ? "\t \"" : "\t  ") + MIB_Contact_Info[i] +
                    (i + 1 == contact_lines ? "\"" : ""));
  for (const char* line : {"    DESCRIPTION", "\t\"MIB objects for agent module \"",
                           "    REVISION     \"201701310000Z\"", "    DESCRIPTION",
                           "\t\"Corrected notification \"", "    REVISION     \"200202060000Z\"",
                           "    DESCRIPTION", "\t\"First draft\"", "    ::= { tavrel 2 }"})
    lines.emplace_back(line);
  lines.push_back("tavrel          OBJECT IDENTIFIER ::= { enterprises " +
                  std::to_string(MIB_Enterprise_Number) + " }");
  for (const char* line :
       {"gateway OBJECT IDENTIFIER::= { tavrel 1 }",
        "application OBJECT IDENTIFIER::= { gateway 1 }",
        "data OBJECT IDENTIFIER::= { application 1 }",
        "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
        "DESCRIPTION \"\" ::= { data 1}",
        "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  "
        "DESCRIPTION \"\" ::= { data 2}",
        "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  "
        "DESCRIPTION \"\" ::= { data 3}",
        "bufferin OBJECT IDENTIFIER::= { data 4 }"})
    lines.emplace_back(line);
  // Each buffer's value node sits at index 9, after its blocks 1 to 8.
  Block_Lines(lines, "bufferin", "read-only");
  lines.emplace_back(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
  Object_Lines(lines, data.read, "bufferinval", "read-only");
  lines.emplace_back("bufferout OBJECT IDENTIFIER::= { data 5 }");
  Block_Lines(lines, "bufferout", "read-write");
  lines.emplace_back(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
  Object_Lines(lines, data.write, "bufferoutval", "read-write");
  lines.emplace_back("traps OBJECT IDENTIFIER::= { application 2 }");
  lines.emplace_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
  // Notifications follow only the read entries, numbered from 1 under trapsval, and use the
  // description even when it is empty.
  for (size_t i = 0; i < data.read.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    const TMIB_Entry& e = data.read[i];
    lines.push_back("trapval" + k + " NOTIFICATION-TYPE SYNTAX " +
                    (e.is_int ? "INTEGER" : "OCTET STRING") +
                    " MAX-ACCESS read-only STATUS current DESCRIPTION \"" + e.description +
                    "\" ::= { trapsval " + k + " }");
  }
  lines.emplace_back("END");
  std::string text;
  // Each line, the last included, ends with CR LF.
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

bool Write_MIB_Text(const TMIB_Data& data, const std::string& mib_path, std::string& error) {
  return Write_File_Safe(mib_path, MIB_Text(data), error);
}

bool Build_MIB_File(const std::string& snmp_trap_path, const std::string& mib_path,
                    std::string& error, const TMIB_Text_Of& text) {
  TMIB_Data data;
  // The && skips the write when the read fails, so `error` then holds the read's reason and no
  // file is written.
  return Read_MIB_Data(snmp_trap_path, data, error, text) && Write_MIB_Text(data, mib_path, error);
}

} // namespace zentar
