// The description file for the EtherCAT master: its PDO entries, sync
// managers and identity from small projects, one whole file against a file
// written by hand, refusals, and validation by the EtherCAT schema.
#include "ethercat/esi_writer.h"

#include "common/safe_file.h"
#include "common/xml_reader.h"
#include "support/esi_schema.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zentar::test {
namespace {

// Builds a variables file with both sections in the order the reader expects. The arguments are
// row markup pasted in unescaped, and the trailing version comment matches what the variable
// window appends when it saves.
std::string Vars_Xml(const std::string& slave_to_master, const std::string& master_to_slave) {
  return "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>" + slave_to_master +
         "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>" + master_to_slave +
         "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables></EtherCAT_Slave>"
         "<!--SW_VERSION = 1.001-->";
}

// Length is left out when empty, so fixed types carry no Length attribute unless a case asks for
// one; Enable defaults to "Y". Type and name are pasted unescaped, so callers pass entity-encoded
// text.
std::string Row(const std::string& type, const std::string& name = "v",
                const std::string& length = "", const std::string& enable = "Y") {
  std::string row = "<row Enable=\"" + enable + "\" Type=\"" + type + "\"";
  if (!length.empty()) row += " Length=\"" + length + "\"";
  return row + " Name=\"" + name + "\"/>";
}

// Names the rows v0, v1, ... so that each is distinct; for example Rows("Bool", 3) gives v0, v1
// and v2.
std::string Rows(const std::string& type, int n) {
  std::string rows;
  for (int i = 0; i < n; ++i)
    rows += Row(type, std::string("v").append(std::to_string(i)));
  return rows;
}

// Wraps the given key elements in a parameter file root with the same version comment.
std::string Par_Gen_Xml(const std::string& keys) {
  return "<Par_Gen>" + keys + "</Par_Gen><!--SW_VERSION = 1.001-->";
}

// The PDOs of a description file, one line each: element, Sm, index, name,
// then the entries as index:bits:type (padding entries as pad:bits).
std::string Pdo_Summary(const std::string& esi) {
  TXml_Document doc;
  std::string reason;
  // The writer's output starts with a declaration line ended by CRLF. Only what follows is parsed,
  // because this reader refuses text that does not begin with its root element, as the refusal
  // cases show.
  const size_t body = esi.find("\r\n") + 2; // the declaration line is not the root
  if (!doc.Parse(esi.substr(body), reason)) return "not XML: " + reason;
  // Only the first Device is read. Its RxPdo and TxPdo children are summarised in document order,
  // and its other children, such as Type and Sm, are skipped below.
  const TXml_Node device =
      doc.Root().Child_Element("Descriptions").Child_Element("Devices").Child_Element("Device");
  std::string summary;
  for (TXml_Node pdo = device.First_Element(); pdo; pdo = pdo.Next_Element()) {
    if (pdo.Name() != "RxPdo" && pdo.Name() != "TxPdo") continue;
    summary += std::string(pdo.Name()) + " Sm=" + std::string(pdo.Attribute("Sm")) + " " +
               pdo.Child_Element("Index").Text() + " " + pdo.Child_Element("Name").Text() + ":";
    // Every sibling after the first Entry is read as an entry.
    for (TXml_Node e = pdo.Child_Element("Entry"); e; e = e.Next_Element()) {
      const std::string index = e.Child_Element("Index").Text();
      // Indices are written as "#x" hex, so substr(2) drops the prefix. "#x0" marks a padding
      // entry; for example, the five bits after three Bools print as "pad:5".
      summary.append(" ").append(index == "#x0" ? std::string("pad") : index.substr(2));
      summary.append(":").append(e.Child_Element("BitLen").Text());
      // Padding entries have no DataType, so only their bit length is added.
      if (const TXml_Node type = e.Child_Element("DataType"))
        summary.append(":").append(type.Text());
    }
    summary += "\n";
  }
  return summary;
}

// Builds the Outputs sync manager element with its surrounding CRLF and indentation, to be
// searched for as a part; only its start address differs between cases.
std::string Output_Sm(const std::string& start) {
  return "\r\n        <Sm StartAddress=\"#x" + start +
         "\" ControlByte=\"#x64\" DefaultSize=\"1\" Enable=\"1\">Outputs</Sm>\r\n";
}

// One writer case. Both variable strings hold row markup, and when both are empty no variables
// file is written at all.
struct TESI_Case {
  const char* name;
  std::string par_gen; // empty: no ParGen.xml
  std::string slave_to_master, master_to_slave;
  std::string pdos;               // Pdo_Summary
  std::vector<std::string> parts; // texts the file holds
};

std::vector<TESI_Case> Cases() {
  // Builds the expected first output PDO for 17 UInt8 rows going Master to Slave: 16 byte entries
  // from 7000 to 700F. The 17th spills into #x1601 as 7010, the same split after 16 entries that
  // seventeen Bools show on the inputs.
  std::string sixteen = "RxPdo Sm=2 #x1600 Outputs_000:";
  for (const char digit : std::string("0123456789ABCDEF"))
    sixteen += std::string(" 700") + digit + ":8:USINT";
  sixteen += "\n";
  // Inputs take indices from #x6000 in TxPdos on Sm 3, and outputs take them from #x7000 in RxPdos
  // on Sm 2. Bools pack one bit each, and padding fills the byte before a wider type or the PDO's
  // end: 3 bits + pad:5, or 9 bits + pad:7 = 16. A String of Length 10 is 88 bits (11 bytes), and
  // an Array of Length "$FF" is 255 bytes or 2040 bits. A node address or revision that cannot be
  // read falls back to the values of the "no parameter file" case.
  return {
      {"three Bools and a UInt16",
       "",
       Rows("Bool", 3) + Row("UInt16"),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:1:BIT 6001:1:BIT 6002:1:BIT pad:5 6003:16:UINT\n",
       {Output_Sm("100C")}},
      {"one Bool",
       "",
       Row("Bool"),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:1:BIT pad:7\n",
       {Output_Sm("1004")}},
      {"eight Bools fill their byte",
       "",
       Rows("Bool", 8),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:1:BIT 6001:1:BIT 6002:1:BIT 6003:1:BIT 6004:1:BIT "
       "6005:1:BIT 6006:1:BIT 6007:1:BIT\n",
       {Output_Sm("1004")}},
      {"nine Bools",
       "",
       Rows("Bool", 9),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:1:BIT 6001:1:BIT 6002:1:BIT 6003:1:BIT 6004:1:BIT "
       "6005:1:BIT 6006:1:BIT 6007:1:BIT 6008:1:BIT pad:7\n",
       {Output_Sm("1008")}},
      {"seventeen Bools over two PDOs",
       "",
       Rows("Bool", 17),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:1:BIT 6001:1:BIT 6002:1:BIT 6003:1:BIT 6004:1:BIT "
       "6005:1:BIT 6006:1:BIT 6007:1:BIT 6008:1:BIT 6009:1:BIT 600A:1:BIT 600B:1:BIT 600C:1:BIT "
       "600D:1:BIT 600E:1:BIT 600F:1:BIT\n"
       "TxPdo Sm=3 #x1A01 Inputs_001: 6010:1:BIT pad:7\n",
       {Output_Sm("100C")}},
      {"seventeen Master to Slave entries",
       "",
       "",
       Rows("UInt8", 17),
       sixteen + "RxPdo Sm=2 #x1601 Outputs_001: 7010:8:USINT\n",
       {Output_Sm("1000")}},
      {"a String and an Array of Length 10",
       "",
       Row("String", "s", "10") + Row("Array", "a", "10"),
       Row("Array", "b", "$FF"),
       "RxPdo Sm=2 #x1600 Outputs_000: 7000:2040:ARRAY [0..254] OF BYTE\n"
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:88:STRING(10) 6001:80:ARRAY [0..9] OF BYTE\n",
       {Output_Sm("1040")}},
      {"five input bytes, a hand-edited Length of a fixed type not counted",
       "",
       Row("Int8", "i", "7") + Row("Int32", "d", "4"),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:8:SINT 6001:32:DINT\n",
       {Output_Sm("1010")}},
      {"every fixed type",
       "",
       Row("Int16") + Row("UInt32") + Row("Float32") + Row("UInt16"),
       Row("Int32") + Row("UInt8") + Row("Bool"),
       "RxPdo Sm=2 #x1600 Outputs_000: 7000:32:DINT 7001:8:USINT 7002:1:BIT pad:7\n"
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:16:INT 6001:32:UDINT 6002:32:REAL 6003:16:UINT\n",
       {Output_Sm("1024")}},
      {"no parameter file",
       "",
       "",
       "",
       "",
       {"\r\n        <Type ProductCode=\"#x00000A3C\" RevisionNo=\"#x00\">EtherCAT "
        "Slave</Type>\r\n",
        "<ConfigData>800F00CC8813ff00010000800000</ConfigData>", Output_Sm("1000")}},
      {"node address 1 and revision 1",
       Par_Gen_Xml("<EtherCAT_Slave_Revision_Number>1</EtherCAT_Slave_Revision_Number>"
                   "<EtherCAT_Slave_Node_Address>1</EtherCAT_Slave_Node_Address>"),
       "",
       "",
       "",
       {"\r\n        <Type ProductCode=\"#x00000A3C\" RevisionNo=\"#x01\">EtherCAT "
        "Slave</Type>\r\n",
        "<ConfigData>800F00CC8813ff00010000800000</ConfigData>"}},
      {"node address 258 and revision 0x1234",
       Par_Gen_Xml("<EtherCAT_Slave_Name>Gw</EtherCAT_Slave_Name>"
                   "<EtherCAT_Slave_Node_Address>258</EtherCAT_Slave_Node_Address>"
                   "<EtherCAT_Slave_Revision_Number>0x1234</EtherCAT_Slave_Revision_Number>"),
       "",
       "",
       "",
       {"\r\n        <Type ProductCode=\"#x00000A3C\" RevisionNo=\"#x1234\">Gw</Type>\r\n",
        "<ConfigData>800F00CC8813ff00020100800000</ConfigData>"}},
      {"node address not a number, revision too large",
       Par_Gen_Xml("<EtherCAT_Slave_Node_Address>5 </EtherCAT_Slave_Node_Address>"
                   "<EtherCAT_Slave_Revision_Number>$123456789</EtherCAT_Slave_Revision_Number>"),
       "",
       "",
       "",
       {"RevisionNo=\"#x00\"", "<ConfigData>800F00CC8813ff00010000800000</ConfigData>"}},
      {"a disabled row takes no index",
       "",
       Row("UInt8", "a") + Row("UInt8", "off", "", "N") + Row("UInt8", "c"),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:8:USINT 6001:8:USINT\n",
       {"<Name>a</Name>", "<Name>c</Name>", Output_Sm("1008")}},
      {"markup characters in names",
       Par_Gen_Xml("<EtherCAT_Slave_Name><![CDATA[S\xC3\xBC"
                   "d<1>&2]]></EtherCAT_Slave_Name>"),
       Row("UInt8", "A&amp;B &lt;&gt; &quot;q&quot;"),
       "",
       "TxPdo Sm=3 #x1A00 Inputs_000: 6000:8:USINT\n",
       {"            <Name>A&amp;B &lt;&gt; \"q\"</Name>\r\n",
        "        <Name LcId=\"1033\">S\xC3\xBC"
        "d&lt;1&gt;&amp;2</Name>\r\n"}},
  };
}

// For each case a fresh folder holds only the files the case gives. With neither file the writer
// still succeeds, writing no PDOs and the default identity. Every output, the minimal ones too,
// must also pass the schema.
TEST(ESI, Entries_Sync_Managers_And_Identity_Of_Small_Projects) {
  for (const TESI_Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TTemp_Dir dir;
    // An empty par_gen means the project has no ParGen.xml at all, not an empty one.
    if (!c.par_gen.empty()) Write_Text(dir / "ParGen.xml", c.par_gen);
    if (!c.slave_to_master.empty() || !c.master_to_slave.empty())
      Write_Text(dir / "EtherCAT_Slave.xml", Vars_Xml(c.slave_to_master, c.master_to_slave));
    std::string error;
    // An ASSERT failure here ends the whole test, so the cases after a failing one go unchecked
    // until it writes again.
    ASSERT_TRUE(Write_ESI_File(dir.Path(), dir / "out.xml", error)) << error;
    const std::string esi = Read_Text(dir / "out.xml");
    EXPECT_EQ(Pdo_Summary(esi), c.pdos);
    // Parts are searched as plain substrings, so each one carries its exact CRLF and indentation.
    for (const std::string& part : c.parts)
      EXPECT_NE(esi.find(part), std::string::npos) << "missing: " << part;
    EXPECT_TRUE(Valid_By_EtherCAT_Schema(dir / "out.xml"));
  }
}

// Numbers are zero-padded to three digits, and wider ones are kept whole rather than cut, as
// Inputs_015 and 1234 show.
TEST(ESI, Pdo_Number_Text) {
  const std::pair<int, const char*> cases[] = {{0, "000"},  {9, "009"},   {10, "010"},
                                               {99, "099"}, {100, "100"}, {1234, "1234"}};
  for (const auto& [n, text] : cases)
    EXPECT_EQ(Pdo_Number_Text(n), text) << n;
}

// A project of every feature, written out by hand line by line.
TEST(ESI, Whole_File_As_Written_By_Hand) {
  const std::string project = std::string(ZENTAR_TEST_DATA) + "/esi/small";
  TTemp_Dir dir;
  std::string error;
  ASSERT_TRUE(Write_ESI_File(project, dir / "out.xml", error)) << error;
  const std::string esi = Read_Text(dir / "out.xml");
  const std::string expected = Read_Text(project + "/expected.xml");
  // The loop stops `at` the first differing byte, or at the shorter length when one file is a
  // prefix of the other. The size check catches that prefix case, and the second check reports
  // where the files part.
  size_t at = 0;
  while (at < esi.size() && at < expected.size() && esi[at] == expected[at])
    ++at;
  EXPECT_EQ(esi.size(), expected.size());
  EXPECT_EQ(at, expected.size()) << "first difference at byte " << at << ", line "
                                 << 1 + std::count(expected.begin(), expected.begin() + at, '\n')
                                 << ": written \"" << esi.substr(at, 40) << "\", expected \""
                                 << expected.substr(at, 40) << "\"";
  EXPECT_TRUE(Valid_By_EtherCAT_Schema(dir / "out.xml"));
}

TEST(ESI, Icon_Is_A_16_By_14_Bitmap) {
  // ESI_Icon holds the icon as hex text, two characters per byte, so its length must be even.
  const std::string hex = ESI_Icon;
  ASSERT_EQ(hex.size() % 2, 0u);
  std::vector<uint8_t> bmp;
  for (size_t i = 0; i < hex.size(); i += 2)
    bmp.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  // Reads the BMP header fields little-endian, as the format stores them. bmp.at throws on a short
  // file instead of reading past its end.
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bmp.at(at) | bmp.at(at + 1) << 8 | bmp.at(at + 2) << 16 |
                                 bmp.at(at + 3) << 24);
  };
  const auto u16 = [&](size_t at) { return bmp.at(at) | bmp.at(at + 1) << 8; };
  // These are the two signature bytes of a BMP file.
  EXPECT_EQ(hex.substr(0, 4), "424d");
  EXPECT_EQ(u32(2), bmp.size()); // file size
  EXPECT_EQ(u32(14), 40u);       // information header
  EXPECT_EQ(u32(18), 16u);       // width
  EXPECT_EQ(u32(22), 14u);       // height
  EXPECT_EQ(u16(26), 1);         // planes
  const int bits = u16(28);
  // Each pixel row is padded to a multiple of 4 bytes. At 4 bits per pixel this gives (64 + 31) /
  // 32 * 4 = 8 bytes; at 24 bits it gives (384 + 31) / 32 * 4 = 48.
  const uint32_t row = (16 * bits + 31) / 32 * 4;
  EXPECT_EQ(u32(30), 0u);                    // no compression
  // The pixel data offset plus 14 padded rows must equal the file size, so nothing may follow the
  // pixels.
  EXPECT_EQ(u32(10) + 14 * row, bmp.size()); // pixels end the file
  // The pixels start after the 14-byte file header, the 40-byte information header and a palette
  // of 4 bytes per colour. A colour count of 0 at offset 46 means 2^bits colours, for example 16
  // at 4 bits.
  EXPECT_GE(u32(10), 54 + 4 * (u32(46) != 0 ? u32(46) : (1u << bits)));
}

TEST(ESI, Refusals_Write_Nothing) {
  // A valid variables file, so that the comment put before it is the only thing the reader can
  // refuse.
  const std::string vars_ok = Vars_Xml(Row("UInt8"), "");
  struct TCase {
    const char* name;
    const char* file;
    std::string content;
    std::string message_part;
  };
  // Each case writes one bad file. The error must name that file's full path and contain the given
  // part, which carries the direction, the 1-based row and the offending value.
  const TCase cases[] = {
      {"parameter file starting with a declaration", "ParGen.xml",
       "<?xml version=\"1.0\"?>" + Par_Gen_Xml(""), "does not begin with its root element"},
      {"malformed parameter file", "ParGen.xml", "<Par_Gen><EtherCAT_Slave_Name>x</Par_Gen>",
       "ParGen.xml"},
      {"variables file starting with a comment", "EtherCAT_Slave.xml", "<!--c-->" + vars_ok,
       "does not begin with its root element"},
      {"variables file without its sections", "EtherCAT_Slave.xml",
       "<EtherCAT_Slave><EtherCAT_Slave_Variables/></EtherCAT_Slave>",
       "section EtherCAT_Slave_To_Master is missing"},
      {"Enable in lower case", "EtherCAT_Slave.xml", Vars_Xml(Row("UInt8", "v", "", "y"), ""),
       "Slave to Master (EtherCAT_Slave_To_Master), row 1: Enable \"y\""},
      {"unknown type", "EtherCAT_Slave.xml", Vars_Xml("", Row("UInt8") + Row("Word")),
       "Master to Slave (EtherCAT_Master_To_Slave), row 2: Type \"Word\""},
      {"String of Length 0", "EtherCAT_Slave.xml", Vars_Xml(Row("String", "s", "0"), ""),
       "row 1: Length \"0\""},
      {"257 enabled variables", "EtherCAT_Slave.xml", Vars_Xml(Rows("UInt8", 257), ""),
       "257 enabled variables"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTemp_Dir dir;
    Write_Text(dir / c.file, c.content);
    // The output is filled beforehand, so a refusal is seen to leave the previous output untouched
    // rather than emptying or removing it.
    Write_Text(dir / "out.xml", "previous");
    std::string error;
    EXPECT_FALSE(Write_ESI_File(dir.Path(), dir / "out.xml", error));
    EXPECT_NE(error.find(dir / c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    EXPECT_EQ(Read_Text(dir / "out.xml"), "previous");
  }
  // A project file that is a folder is not taken for a missing one.
  TTemp_Dir dir;
  // mkdir returns 0 on success; the folder stands at the path the variables file is read from.
  ASSERT_EQ(mkdir((dir / "EtherCAT_Slave.xml").c_str(), 0777), 0);
  std::string error;
  EXPECT_FALSE(Write_ESI_File(dir.Path(), dir / "out.xml", error));
  // With no previous output here, out.xml must not exist at all after the refusal.
  EXPECT_FALSE(File_Exists(dir / "out.xml"));
}

TEST(ESI, Failed_Write_Names_The_Path_And_Keeps_The_Old_File) {
  TTemp_Dir dir;
  std::string error;
  // A target inside folders that do not exist makes the final write fail after the project has
  // been read.
  const std::string missing = dir / "no/such/folder/out.xml";
  EXPECT_FALSE(Write_ESI_File(dir.Path(), missing, error));
  // rfind from position 0 matches only at the start, so the message must begin with the target
  // path followed by ": ".
  EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
  // A project folder that does not exist is refused, unlike an existing folder with no project
  // files, which the "no parameter file" case accepts.
  EXPECT_FALSE(Write_ESI_File(dir / "none", dir / "out.xml", error));
  EXPECT_FALSE(File_Exists(dir / "out.xml"));
}

TEST(ESI, Full_Project_Of_Every_Type_Is_Valid) {
  // 256 + 256 variables cycling through the ten types.
  const char* const types[] = {"Bool",   "Int8",   "Int16",   "Int32", "UInt8",
                               "UInt16", "UInt32", "Float32", "Array", "String"};
  std::string in, out;
  // Each direction gets exactly 256 rows, the most the reader accepts.
  for (int i = 0; i < 256; ++i) {
    const std::string type = types[i % 10];
    // Input Lengths for Array and String run from 1 to 255 as i grows; fixed types get no Length.
    const std::string length =
        type == "Array" || type == "String" ? std::to_string(1 + i % 255) : "";
    in += Row(type, "in &lt;" + std::to_string(i) + "&gt;", length);
    // Outputs start three types later in the cycle. Every output row, fixed types included,
    // carries a Length from 255 down to 1: i = 0 and i = 255 give 255, i = 254 gives 1. Fixed
    // types ignore that Length. Names carry entity-encoded markup.
    out += Row(types[(i + 3) % 10], "out&amp;" + std::to_string(i), std::to_string(255 - i % 255));
  }
  TTemp_Dir dir;
  Write_Text(dir / "EtherCAT_Slave.xml", Vars_Xml(in, out));
  std::string error;
  ASSERT_TRUE(Write_ESI_File(dir.Path(), dir / "out.xml", error)) << error;
  EXPECT_TRUE(Valid_By_EtherCAT_Schema(dir / "out.xml"));
  const std::string summary = Pdo_Summary(Read_Text(dir / "out.xml"));
  // The 16th TxPdo and the last index, 0xFF, in each range show that all 256 variables of both
  // directions got entries.
  EXPECT_NE(summary.find("TxPdo Sm=3 #x1A0F Inputs_015:"), std::string::npos);
  EXPECT_NE(summary.find(" 60FF:"), std::string::npos);
  EXPECT_NE(summary.find(" 70FF:"), std::string::npos);
}

} // namespace
} // namespace zentar::test
