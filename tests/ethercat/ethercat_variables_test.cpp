// The one list of enabled variables that the device image and the
// description file are built from, and the rows it refuses.
#include "ethercat/ethercat_variables.h"

#include <gtest/gtest.h>

namespace zentar::test {
namespace {

// Same layout as the writer test's builder but without the version comment; the reader accepts
// files without it.
std::string Vars_Xml(const std::string& slave_to_master, const std::string& master_to_slave) {
  return "<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master>" + slave_to_master +
         "</EtherCAT_Slave_To_Master><EtherCAT_Master_To_Slave>" + master_to_slave +
         "</EtherCAT_Master_To_Slave></EtherCAT_Slave_Variables></EtherCAT_Slave>";
}

// Copies one row n times. The rows need no distinct names, since rows without a Name are accepted.
std::string Repeat(const std::string& row, int n) {
  std::string rows;
  for (int i = 0; i < n; ++i)
    rows += row;
  return rows;
}

// The variables point into `doc`.
bool Read(TXml_Document& doc, const std::string& xml, TEnabled_Variables& vars,
          std::string& error) {
  std::string reason;
  EXPECT_TRUE(doc.Parse(xml, reason)) << reason;
  // The path only appears in the messages; the reader works on the document already parsed.
  return Read_Enabled_Variables(doc, "/p/EtherCAT_Slave.xml", vars, error);
}

TEST(Enabled_Variables, Types_Sizes_And_Order_Of_The_Enabled_Rows) {
  const std::string xml =
      Vars_Xml("<row Enable=\"Y\" Type=\"Bool\" Name=\"a\"/>"
               "<row Enable=\"N\" Type=\"Int32\" Name=\"off\"/>"
               "<row Enable=\"N\" Type=\"whatever\" Length=\"0\"/>" // disabled: never looked at
               "<row Enable=\"Y\" Type=\"Int16\" Length=\"9\" Name=\"b\"/>" // own size, not Length
               "<row Enable=\"Y\" Type=\"String\" Length=\"$0A\" Name=\"c\"/>"
               "<row Enable=\"Y\" Type=\"Array\" Length=\" 255\" Name=\"d\"/>"
               "<row Enable=\"Y\" Type=\"Float32\" Name=\"e\"/>",
               "<row Enable=\"Y\" Type=\"UInt8\"/><row Enable=\"Y\" Type=\"UInt32\"/>"
               "<row Enable=\"N\" Type=\"Array\" Length=\"0\"/>");
  // doc is declared in the same scope as vars, so the rows vars refers to outlive every check
  // below.
  TXml_Document doc;
  TEnabled_Variables vars;
  std::string error;
  ASSERT_TRUE(Read(doc, xml, vars, error)) << error;
  // length is the declared size or the type's own size, bytes is what the value occupies, and bits
  // is the PDO entry width.
  struct TExpected {
    TVar_Type type;
    uint8_t length;
    uint32_t bytes, bits;
    int row;
    const char* name;
  };
  // row counts every row of the section, disabled ones included, so "b" is row 4 after two
  // disabled rows. A String takes one byte more than its Length (10 gives 11 bytes, 88 bits).
  // Length is read from "$0A" as hex and from " 255" despite the leading space, while a fixed type
  // keeps its own size (Int16 with Length 9 gives 2). A Bool is 1 bit but counts as a whole byte.
  const TExpected in[] = {{TVar_Type::Bool, 1, 1, 1, 1, "a"},
                          {TVar_Type::Int16, 2, 2, 16, 4, "b"},
                          {TVar_Type::String, 10, 11, 88, 5, "c"},
                          {TVar_Type::Array, 255, 255, 2040, 6, "d"},
                          {TVar_Type::Float32, 4, 4, 32, 7, "e"}};
  ASSERT_EQ(vars.slave_to_master.size(), std::size(in));
  for (size_t k = 0; k < std::size(in); ++k) {
    const TEnabled_Variable& v = vars.slave_to_master[k];
    SCOPED_TRACE(in[k].name);
    EXPECT_EQ(v.type, in[k].type);
    EXPECT_EQ(v.length, in[k].length);
    EXPECT_EQ(v.Bytes(), in[k].bytes);
    EXPECT_EQ(v.Bits(), in[k].bits);
    EXPECT_EQ(v.row, in[k].row);
    EXPECT_EQ(v.Attribute("Name"), in[k].name);
  }
  // The disabled Array with Length 0 after the two enabled rows is skipped without a check.
  ASSERT_EQ(vars.master_to_slave.size(), 2u);
  EXPECT_EQ(vars.master_to_slave[1].type, TVar_Type::UInt32);
  EXPECT_EQ(vars.master_to_slave[1].row, 2);
}

TEST(Enabled_Variables, Refused_Rows_Name_File_Direction_Row_And_Value) {
  const std::string ok = "<row Enable=\"Y\" Type=\"UInt8\"/>";
  // Every message begins with the file path, then the direction and its section name.
  const std::string where_in = "/p/EtherCAT_Slave.xml: Slave to Master (EtherCAT_Slave_To_Master)";
  const std::string where_out = "/p/EtherCAT_Slave.xml: Master to Slave (EtherCAT_Master_To_Slave)";
  struct TCase {
    std::string xml;
    std::string message;
  };
  // Enable must be exactly "Y" or "N", so case and spaces matter, and a missing Enable gets its
  // own message. Type is matched exactly too, and a missing Type is quoted as "". An Array or
  // String Length must be 1 to 255 with no trailing space. A quoted value longer than 40
  // characters is cut to 40 followed by "...". The count check reports the full number of enabled
  // rows, 300 rather than 257, and passes over the disabled row without a Type.
  const TCase cases[] = {
      {Vars_Xml(ok + "<row Enable=\"y\" Type=\"UInt8\"/>", ""),
       where_in + ", row 2: Enable \"y\" is neither \"Y\" nor \"N\""},
      {Vars_Xml("<row Enable=\" Y\" Type=\"UInt8\"/>", ""),
       where_in + ", row 1: Enable \" Y\" is neither \"Y\" nor \"N\""},
      {Vars_Xml("", "<row Enable=\"\" Type=\"UInt8\"/>"),
       where_out + ", row 1: Enable \"\" is neither \"Y\" nor \"N\""},
      {Vars_Xml("", ok + ok + "<row Type=\"UInt8\"/>"),
       where_out + ", row 3: the row has no Enable attribute (\"Y\" or \"N\")"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"int8\"/>", ""),
       where_in + ", row 1: Type \"int8\" is not one of Bool, Int8, Int16, Int32, UInt8, UInt16, "
                  "UInt32, Float32, Array, String"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"Bool \"/>", ""),
       where_in + ", row 1: Type \"Bool \" is not one of Bool, Int8, Int16, Int32, UInt8, UInt16, "
                  "UInt32, Float32, Array, String"},
      {Vars_Xml("", "<row Enable=\"Y\"/>"),
       where_out + ", row 1: Type \"\" is not one of Bool, Int8, Int16, Int32, UInt8, UInt16, "
                   "UInt32, Float32, Array, String"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"Array\" Length=\"0\"/>", ""),
       where_in + ", row 1: Length \"0\" of the Array is not a number from 1 to 255"},
      {Vars_Xml("", "<row Enable=\"Y\" Type=\"String\" Length=\"256\"/>"),
       where_out + ", row 1: Length \"256\" of the String is not a number from 1 to 255"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"String\"/>", ""),
       where_in + ", row 1: Length \"\" of the String is not a number from 1 to 255"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"Array\" Length=\"10 \"/>", ""),
       where_in + ", row 1: Length \"10 \" of the Array is not a number from 1 to 255"},
      {Vars_Xml("<row Enable=\"Y\" Type=\"" + std::string(50, 'x') + "\u00e9\"/>", ""),
       where_in + ", row 1: Type \"" + std::string(40, 'x') +
           "...\" is not one of Bool, Int8, Int16, Int32, UInt8, UInt16, UInt32, Float32, "
           "Array, String"},
      {Vars_Xml(Repeat(ok, 257), ""),
       "/p/EtherCAT_Slave.xml: 257 enabled variables in section EtherCAT_Slave_To_Master, the "
       "device holds at most 256"},
      {Vars_Xml("", Repeat(ok, 300) + "<row Enable=\"N\"/>"),
       "/p/EtherCAT_Slave.xml: 300 enabled variables in section EtherCAT_Master_To_Slave, the "
       "device holds at most 256"},
      {"<EtherCAT_Slave><EtherCAT_Slave_To_Master/></EtherCAT_Slave>",
       "/p/EtherCAT_Slave.xml: the element EtherCAT_Slave_Variables is missing"},
      {"<EtherCAT_Slave><EtherCAT_Slave_Variables><EtherCAT_Slave_To_Master/>"
       "</EtherCAT_Slave_Variables></EtherCAT_Slave>",
       "/p/EtherCAT_Slave.xml: the section EtherCAT_Master_To_Slave is missing from "
       "EtherCAT_Slave_Variables"},
      {"<!--x-->" + Vars_Xml(ok, ok), Not_Root_First_Error("/p/EtherCAT_Slave.xml")},
  };
  // Each case gets its own document and result, and the error must equal the message exactly, not
  // just contain it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 200));
    TXml_Document doc;
    TEnabled_Variables vars;
    std::string error;
    EXPECT_FALSE(Read(doc, c.xml, vars, error));
    EXPECT_EQ(error, c.message);
  }
  // The limit itself is accepted.
  TXml_Document doc;
  TEnabled_Variables vars;
  std::string error;
  // 256 rows in each direction, the maximum, are accepted.
  EXPECT_TRUE(Read(doc, Vars_Xml(Repeat(ok, 256), Repeat(ok, 256)), vars, error)) << error;
}

TEST(Enabled_Variables, Revision_Number_Text) {
  // Decimal, "0x" hex and "$" hex are read up to 32 bits. Anything else reads as 0, so 0 is both a
  // valid revision and the result of a failure. That covers overflow past 0xFFFFFFFF, more than
  // eight hex digits even with leading zeros, a sign, a trailing space and empty text.
  const std::pair<const char*, uint32_t> cases[] = {{"0", 0},
                                                    {"4660", 4660},
                                                    {"0x1234", 0x1234},
                                                    {"$FFFFFFFF", 0xFFFFFFFF},
                                                    {"4294967295", 0xFFFFFFFF},
                                                    {"4294967296", 0},
                                                    {"0x000000001", 0},
                                                    {"-1", 0},
                                                    {"1 ", 0},
                                                    {"", 0}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(Revision_Number(text), value) << text;
}

} // namespace
} // namespace zentar::test
