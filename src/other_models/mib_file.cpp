#include "other_models/mib_file.h"

#include "common/safe_file.h"
#include "common/text_rules.h"
#include "common/xml_reader.h"

namespace zentar {

namespace {

void Read_Section(TXml_Node section, std::vector<TMIB_Entry>& entries) {
  for (TXml_Node row = section.First_Element(); row; row = row.Next_Element()) {
    if (Upper_Case(row.Attribute("Enable")) != "Y") continue;
    entries.push_back(
        {std::string(row.Attribute("Description")), Upper_Case(row.Attribute("Type")) == "INT"});
  }
}

// Object lines of one section: the description names the object, or the
// section's value node and the entry's number when it is empty.
void Object_Lines(std::vector<std::string>& lines, const std::vector<TMIB_Entry>& entries,
                  const char* value_node, const char* access) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    const TMIB_Entry& e = entries[i];
    lines.push_back((e.description.empty() ? value_node + k : e.description) +
                    " OBJECT-TYPE SYNTAX " + (e.is_int ? "INTEGER" : "OCTET STRING") +
                    " MAX-ACCESS " + access + " STATUS current DESCRIPTION \"" + e.description +
                    "\" ::= { " + value_node + " " + k + " }");
  }
}

void Block_Lines(std::vector<std::string>& lines, const char* node, const char* access) {
  for (int n = 1; n <= 8; ++n) {
    const std::string s = std::to_string(n);
    lines.push_back(std::string(node) + "blk" + s + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " +
                    access + " STATUS current DESCRIPTION \"data block n." + s + "\" ::= { " +
                    node + " " + s + " }");
  }
}

} // namespace

bool Read_MIB_Data(const std::string& snmp_trap_path, TMIB_Data& data, std::string& error) {
  data.read.clear();
  data.write.clear();
  TXml_Document doc;
  switch (Read_Project_File(snmp_trap_path, doc, error)) {
  case TFile_Read::Missing:
    return true; // no table: a module without entries
  case TFile_Read::Failed:
    return false;
  case TFile_Read::Loaded:
    break;
  }
  const TXml_Node root = doc.Root();
  Read_Section(root.Child_Element("SNMP_Trap_Read"), data.read);
  Read_Section(root.Child_Element("SNMP_Trap_Write"), data.write);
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
  Block_Lines(lines, "bufferin", "read-only");
  lines.emplace_back(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
  Object_Lines(lines, data.read, "bufferinval", "read-only");
  lines.emplace_back("bufferout OBJECT IDENTIFIER::= { data 5 }");
  Block_Lines(lines, "bufferout", "read-write");
  lines.emplace_back(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
  Object_Lines(lines, data.write, "bufferoutval", "read-write");
  lines.emplace_back("traps OBJECT IDENTIFIER::= { application 2 }");
  lines.emplace_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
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
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

bool Write_MIB_Text(const TMIB_Data& data, const std::string& mib_path, std::string& error) {
  return Write_File_Safe(mib_path, MIB_Text(data), error);
}

bool Build_MIB_File(const std::string& snmp_trap_path, const std::string& mib_path,
                    std::string& error) {
  TMIB_Data data;
  return Read_MIB_Data(snmp_trap_path, data, error) && Write_MIB_Text(data, mib_path, error);
}

} // namespace zentar
