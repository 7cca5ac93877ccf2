/*
 * Builds the EtherCAT slave description XML for the master. Read_ESI_Data fills a TESI_Data with
 * the device identity from the parameter file and one rule per enabled variable from the variables
 * file, plus the byte count of the Slave to Master image. ESI_Text wraps that data in a mostly
 * fixed skeleton and writes the two PDO lists through Append_Pdos. Write_ESI_File checks the
 * project folder, then reads and writes in that order, so no output file is touched unless both
 * reads succeed.
 */
#include "ethercat/esi_writer.h"
#include "common/path_text.h"

#include "common/safe_file.h"
#include "common/text_rules.h"
#include "common/xml_reader.h"
#include "ethercat/ethercat_variables.h"

#include <cerrno>
#include <cstring>

namespace zentar {

// The same text is placed three times in the output: under the vendor, under the group and under
// the device.
const char* const ESI_Icon =
    "424d59010000000000007900000028000000100000000e0000000100080000000000e0000000130b0000130b00"
    "0010000000000000000000000000408000ffffff00c8c8c800aa5a000000a0ff00000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000404040404040404040404040404"
    "040404030303030303030303030303030304040302020202020202020202020203040403020505050505050505"
    "050502030404030205050505050505050505020304040302050505020202020202020203040403020202020505"
    "050202020202030404030202020202020205050502020304040302020202020202020205050203040403020505"
    "050505050505050502030404030205050505050505050505020304040302020202020202020202020203040403"
    "030303030303030303030303030404040404040404040404040404040404";

namespace {

// Array and String carry their Length: an Array of Length 4 gives "ARRAY [0..3] OF BYTE", and a
// String of Length 10 gives "STRING(10)". The return after the switch covers a type value outside
// the listed cases.
std::string Data_Type_Name(const TEnabled_Variable& v) {
  switch (v.type) {
  case TVar_Type::Bool:
    return "BIT";
  case TVar_Type::Int8:
    return "SINT";
  case TVar_Type::Int16:
    return "INT";
  case TVar_Type::Int32:
    return "DINT";
  case TVar_Type::UInt8:
    return "USINT";
  case TVar_Type::UInt16:
    return "UINT";
  case TVar_Type::UInt32:
    return "UDINT";
  case TVar_Type::Float32:
    return "REAL";
  case TVar_Type::Array:
    return "ARRAY [0.." + std::to_string(v.length - 1) + "] OF BYTE";
  case TVar_Type::String:
    return "STRING(" + std::to_string(v.length) + ")";
  }
  return "BIT";
}

// Makes one rule per variable, in the variables' order, which the PDO entries and their indices
// then follow. The bit length comes from Bits and the name from the variable's Name attribute.
std::vector<TEtherCAT_Rule> Rules(const std::vector<TEnabled_Variable>& vars) {
  std::vector<TEtherCAT_Rule> rules;
  rules.reserve(vars.size());
  for (const TEnabled_Variable& v : vars)
    rules.push_back({Data_Type_Name(v), v.Bits(), std::string(v.Attribute("Name"))});
  return rules;
}

// Bytes of the Slave to Master image: consecutive Bools share a byte, every
// other variable takes its own size.
uint32_t Input_Bytes(const std::vector<TEnabled_Variable>& vars) {
  // s counts bytes and c counts the Bools already in the current byte. For three Bools then an
  // Int16, the first Bool opens a byte (s=1, c=1) and the next two make c 2 and 3. The Int16 then
  // adds its 2 bytes, so s ends at 3. A ninth Bool in a run wraps c back to 1 and opens another
  // byte, so nine Bools take two bytes.
  uint32_t s = 0, c = 0;
  bool bit_run = false;
  for (const TEnabled_Variable& v : vars) {
    if (v.type == TVar_Type::Bool) {
      if (bit_run) {
        if (++c > 8) {
          c = 1;
          ++s;
        }
      } else {
        bit_run = true;
        c = 1;
        ++s;
      }
    } else {
      // Any other type ends the run, so a later Bool opens a fresh byte even when the last byte
      // was not full.
      bit_run = false;
      c = 0;
      s += v.Bytes();
    }
  }
  return s;
}

// Gives upper-case hex, zero-padded on the left to `digits`. A longer value is never cut, so
// Hex(0x1234, 2) gives "1234". The do-while always emits at least one digit, so Hex(0, 4) gives
// "0000".
std::string Hex(uint32_t value, int digits) {
  static const char xdigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), xdigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

// Only &, < and > are replaced, so the result only suits element text, which is where the callers
// put it (the Name and Type contents).
void Append_Escaped(std::string& out, const std::string& text) {
  for (const char ch : text) {
    switch (ch) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += ch;
    }
  }
}

// Describes one PDO direction: the element name, the Sm attribute value, the first PDO index, the
// first entry index and the prefix of the PDO names.
struct TPdo_Kind {
  const char* element; // RxPdo, TxPdo
  const char* sm;
  uint32_t pdo_index;
  uint32_t entry_index;
  const char* prefix;
};

// Writes the entries in PDOs of 16, so entry i goes into PDO number i / 16. That PDO's index is
// pdo_index plus the number, and its name is the prefix plus Pdo_Number_Text. For example, output
// entry 20 lands in the PDO indexed #x1601 and named "Outputs_001", with its own index #x7014. An
// empty list writes nothing.
void Append_Pdos(std::string& out, const std::vector<TEtherCAT_Rule>& entries, const TPdo_Kind& k) {
  const std::string close = std::string("        </") + k.element + ">\r\n";
  int p = 0;
  // n is the number of bits of the current byte still free while a run of BIT entries is written.
  int n = 8;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TEtherCAT_Rule& e = entries[i];
    if (i % 16 == 0) {
      out += "        <";
      out += k.element;
      out += " Mandatory=\"true\" Fixed=\"true\" Sm=\"";
      out += k.sm;
      out += "\">\r\n          <Index>#x";
      out += Hex(k.pdo_index + static_cast<uint32_t>(p), 4);
      out += "</Index>\r\n          <Name>";
      out += k.prefix;
      out += Pdo_Number_Text(p);
      out += "</Name>\r\n\r\n";
      ++p;
    }
    out += "          <Entry>\r\n            <Index>#x";
    out += Hex(k.entry_index + static_cast<uint32_t>(i), 4);
    out += "</Index>\r\n            <SubIndex>0</SubIndex>\r\n            <BitLen>";
    out += std::to_string(e.Length);
    out += "</BitLen>\r\n            <Name>";
    Append_Escaped(out, e.Name);
    out += "</Name>\r\n            <DataType>";
    out += e.DataType;
    out += "</DataType>\r\n          </Entry>\r\n\r\n";
    // Take three BIT entries followed by a DINT: n falls to 7, 6, then 5. After the third BIT the
    // next entry is not BIT, so a padding entry of 5 bits is written to fill the byte. Eight BITs
    // in a row fill the byte exactly, reset n and need no padding.
    if (e.DataType == "BIT") {
      if (--n == 0) {
        n = 8; // the byte is full
      } else if (i + 1 == entries.size() || entries[i + 1].DataType != "BIT") {
        // The padding entry is not counted in i, so it shifts neither the entry indices nor the
        // split into groups of 16.
        out += "\t\t\t\t\t<Entry>\r\n\t\t\t\t\t\t<Index>#x0</Index>\r\n\t\t\t\t\t\t<SubIndex>0</"
               "SubIndex>\r\n\t\t\t\t\t\t<BitLen>";
        out += std::to_string(n);
        out += "</BitLen>\r\n\t\t\t\t\t</Entry>\r\n\r\n";
        n = 8;
      }
    } else {
      n = 8;
    }
    // A PDO is closed after its sixteenth entry. A last PDO with fewer entries is closed after the
    // loop, and a count that is a multiple of 16 was already closed here.
    if (i % 16 == 15) out += close;
  }
  if (entries.size() % 16 != 0) out += close;
}

} // namespace

// Negative numbers come back unpadded: -5 gives "-5".
std::string Pdo_Number_Text(int n) {
  std::string text = std::to_string(n);
  if (n >= 0 && text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

bool Read_ESI_Data(const std::string& par_gen_path, const std::string& vars_path, TESI_Data& data,
                   std::string& error) {
  // Resetting first means a missing file, or a key absent from a present file, leaves the default
  // rather than whatever the caller passed in.
  data = TESI_Data{};
  TXml_Document doc;
  // Missing is not an error: the defaults stand. Failed returns at once with the reader's message,
  // and the variables file is then not read.
  switch (Read_Project_File(par_gen_path, doc, error)) {
  case TFile_Read::Failed:
    return false;
  case TFile_Read::Missing:
    break;
  case TFile_Read::Loaded: {
    const TXml_Node root = doc.Root();
    if (const TXml_Node key = root.Child_Element("EtherCAT_Slave_Revision_Number"))
      data.revision = Revision_Number(key.Text());
    if (const TXml_Node key = root.Child_Element("EtherCAT_Slave_Name"))
      data.device_name = key.Text();
    // The cast keeps the low 16 bits of the number. Text_To_Int gets 1 as its second argument, the
    // same as the default address.
    if (const TXml_Node key = root.Child_Element("EtherCAT_Slave_Node_Address"))
      data.node_address = static_cast<uint16_t>(Text_To_Int(key.Text(), 1));
    break;
  }
  }
  // The same document object is loaded again, this time from the variables file.
  switch (Read_Project_File(vars_path, doc, error)) {
  case TFile_Read::Failed:
    return false;
  case TFile_Read::Missing:
    break;
  case TFile_Read::Loaded: {
    TEnabled_Variables vars;
    // A refusal here keeps the identity already read but returns false. The input byte count comes
    // only from the Slave to Master variables, which become the TxPdo list.
    if (!Read_Enabled_Variables(doc, vars_path, vars, error)) return false;
    data.slave_to_master = Rules(vars.slave_to_master);
    data.master_to_slave = Rules(vars.master_to_slave);
    data.input_bytes = Input_Bytes(vars.slave_to_master);
    break;
  }
  }
  return true;
}

std::string ESI_Text(const TESI_Data& data) {
  std::string out;
  // The reservation is an estimate of a fixed part plus about 260 bytes per entry; the string
  // still grows past it if needed.
  out.reserve(8192 + 260 * (data.slave_to_master.size() + data.master_to_slave.size()));
  const std::string icon = ESI_Icon;
  std::string name;
  // The device name is escaped once and reused in the Type element and in both Name elements.
  Append_Escaped(name, data.device_name);
  // Rounds three times the input byte count up to a multiple of 4 and adds 0x1000. With 5 input
  // bytes, (15 + 3) / 4 * 4 = 16, so the Outputs Sm starts at #x1010.
  const uint32_t output_start = (3 * data.input_bytes + 3) / 4 * 4 + 0x1000;

  out += "<?xml version=\"1.0\"?>\r\n"
         "<EtherCATInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"EtherCATInfo.xsd\" Version=\"1.6\">\r\n"
         "  <Vendor>\r\n"
         "    <Id>#x";
  out += Hex(ESI_Vendor_Id, 8);
  out += "</Id>\r\n"
         "    <Name>Tavrel</Name>\r\n"
         "    <ImageData16x14>" +
         icon +
         "</ImageData16x14>\r\n"
         "  </Vendor>\r\n"
         "  <Descriptions>\r\n"
         "    <Groups>\r\n"
         "      <Group SortOrder=\"0\">\r\n"
         "        <Type>Tavrel Slaves</Type>\r\n"
         "        <Name LcId=\"1031\">Tavrel Slaves</Name>\r\n"
         "        <Name LcId=\"1033\">Tavrel Slaves</Name>\r\n"
         "        <ImageData16x14>" +
         icon +
         "</ImageData16x14>\r\n"
         "      </Group>\r\n"
         "    </Groups>\r\n"
         "    <Devices>\r\n"
         "      <Device Physics=\"YY\">\r\n"
         "        <Type ProductCode=\"#x";
  out += ESI_Product_Code;
  // The revision gets at least two hex digits: 3 gives "#x03".
  out += "\" RevisionNo=\"#x" + Hex(data.revision, 2) + "\">" + name + "</Type>\r\n";
  out += "        <Name LcId=\"1033\">" + name + "</Name>\r\n";
  out += "        <Name LcId=\"1031\">" + name + "</Name>\r\n";
  out += "        <Info>\r\n"
         "          <StateMachine>\r\n"
         "            <Timeout>\r\n"
         "              <PreopTimeout>2000</PreopTimeout>\r\n"
         "              <SafeopOpTimeout>9000</SafeopOpTimeout>\r\n"
         "              <BackToInitTimeout>5000</BackToInitTimeout>\r\n"
         "              <BackToSafeopTimeout>200</BackToSafeopTimeout>\r\n"
         "            </Timeout>\r\n"
         "          </StateMachine>\r\n"
         "          <Mailbox>\r\n"
         "            <Timeout>\r\n"
         "              <RequestTimeout>100</RequestTimeout>\r\n"
         "              <ResponseTimeout>2000</ResponseTimeout>\r\n"
         "            </Timeout>\r\n"
         "          </Mailbox>\r\n"
         "          <IdentificationReg134>true</IdentificationReg134>\r\n"
         "        </Info>\r\n"
         "        <GroupType>Tavrel Slaves</GroupType>\r\n"
         "        <Fmmu>Outputs</Fmmu>\r\n"
         "        <Fmmu>Inputs</Fmmu>\r\n"
         "        <Sm MinSize=\"0\" MaxSize=\"0\" DefaultSize=\"0\" StartAddress=\"#x1FFF\" "
         "ControlByte=\"#x26\" Enable=\"0\">MBoxOut</Sm>\r\n"
         "        <Sm MinSize=\"0\" MaxSize=\"0\" DefaultSize=\"0\" StartAddress=\"#x1FFF\" "
         "ControlByte=\"#x22\" Enable=\"0\">MBoxIn</Sm>\r\n"
         "        <Sm StartAddress=\"#x";
  out += Hex(output_start, 4);
  out += "\" ControlByte=\"#x64\" DefaultSize=\"1\" Enable=\"1\">Outputs</Sm>\r\n"
         "        <Sm StartAddress=\"#x1000\" ControlByte=\"#x20\" DefaultSize=\"1\" "
         "Enable=\"1\">Inputs</Sm>\r\n";
  // The RxPdo list, from the Master to Slave variables, is written before the TxPdo list from the
  // Slave to Master variables. Each list has its own Sm value and its own index bases.
  Append_Pdos(out, data.master_to_slave, {"RxPdo", "2", 0x1600, 0x7000, "Outputs_"});
  Append_Pdos(out, data.slave_to_master, {"TxPdo", "3", 0x1A00, 0x6000, "Inputs_"});
  out += "        <Mailbox DataLinkLayer=\"true\">\r\n"
         "          <EoE />\r\n"
         "          <CoE SdoInfo=\"true\" SegmentedSdo=\"true\" CompleteAccess=\"true\" />\r\n"
         "          <FoE />\r\n"
         "        </Mailbox>\r\n"
         "        <Dc>\r\n"
         "          <OpMode>\r\n"
         "            <Name>Synchron</Name>\r\n"
         "            <Desc>SM-Synchron</Desc>\r\n"
         "            <AssignActivate>#x0</AssignActivate>\r\n"
         "            <CycleTimeSync0 Factor=\"1\">0</CycleTimeSync0>\r\n"
         "            <ShiftTimeSync0>0</ShiftTimeSync0>\r\n"
         "            <CycleTimeSync1 Factor=\"1\">0</CycleTimeSync1>\r\n"
         "          </OpMode>\r\n"
         "          <OpMode>\r\n"
         "            <Name>DC</Name>\r\n"
         "            <Desc>DC-Synchron</Desc>\r\n"
         "            <AssignActivate>#x300</AssignActivate>\r\n"
         "            <CycleTimeSync0 Factor=\"1\">0</CycleTimeSync0>\r\n"
         "            <ShiftTimeSync0>0</ShiftTimeSync0>\r\n"
         "            <CycleTimeSync1 Factor=\"1\">0</CycleTimeSync1>\r\n"
         "          </OpMode>\r\n"
         "        </Dc>\r\n"
         "        <Eeprom>\r\n"
         "          <ByteSize>2048</ByteSize>\r\n"
         "          <ConfigData>800F00CC8813ff00";
  // The node address goes in low byte first: 0x0102 writes "0201", and the default 1 writes
  // "0100".
  out += Hex(data.node_address & 0xFFu, 2) + Hex(data.node_address >> 8, 2);
  out += "00800000</ConfigData>\r\n"
         "        </Eeprom>\r\n"
         "        <ImageData16x14>" +
         icon +
         "</ImageData16x14>\r\n"
         "      </Device>\r\n"
         "    </Devices>\r\n"
         "  </Descriptions>\r\n"
         "</EtherCATInfo>\r\n";
  return out;
}

// ESI_Text cannot fail, so a false result here comes only from Write_File_Safe, with its message
// in `error`.
bool Write_ESI_Text(const std::string& path, const TESI_Data& data, std::string& error) {
  return Write_File_Safe(path, ESI_Text(data), error);
}

bool Write_ESI_File(const std::string& project_dir, const std::string& output, std::string& error) {
  // A missing folder and a path that names something else get different messages: ENOTDIR's text
  // when something of that name exists, otherwise ENOENT's.
  if (!Folder_Exists(project_dir)) {
    error =
        Path_Text(project_dir) + ": " + std::strerror(File_Exists(project_dir) ? ENOTDIR : ENOENT);
    return false;
  }
  TESI_Data data;
  // The && makes writing depend on reading, so any refusal from Read_ESI_Data returns false before
  // the output path is touched.
  return Read_ESI_Data(project_dir + "/ParGen.xml", project_dir + "/EtherCAT_Slave.xml", data,
                       error) &&
         Write_ESI_Text(output, data, error);
}

} // namespace zentar
