// The JSON form of a decoded device.
#include "other_models/scl_json.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace zentar::test {
namespace {

TEST(Scl_Json, Strings_Are_Escaped_And_Kept_Valid_UTF8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"LLN0", "\"LLN0\""},
      {"", "\"\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {std::string("\n\r\t\x01\x1f\x7f", 6), "\"\\n\\r\\t\\u0001\\u001f\x7f\""},
      {std::string("x\0y", 3), "\"x\\u0000y\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, an overlong
      // form, a surrogate, a code point above U+10FFFF.
      {"a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  // The explicit lengths in the cases keep the embedded NUL. Each byte of an ill-formed sequence
  // becomes its own U+FFFD (EF BF BD), so the cut E2 82 gives two, the surrogate ED A0 80 three
  // and F4 90 80 80 four, while well-formed 2-, 3- and 4-byte sequences are copied as they are.
  for (const auto& c : cases) {
    std::string out;
    Append_Json_String(out, c.in);
    // Streaming the input names the failing case in the test output.
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(Scl_Json, Device_Shape_Keys_In_Order_And_Members_By_Reference) {
  TTemp_Dir dir;
  // The IED name decodes to IED"1. The first FCDA resolves because DOType P has DA Oper with fc
  // CO. The second fails because Pos has no ST attribute, and the third names LD9, which no
  // LDevice has. DataSet E is empty, and only DS is named by the GSEControl.
  Write_Text(dir / "a.cid", R"(<SCL><IED name="IED&quot;1"><AccessPoint><Server>
<LDevice inst="LD0"><LN0 lnClass="LLN0" inst="" lnType="N"><DataSet name="DS">
  <FCDA ldInst="LD0" prefix="Q0" lnClass="XCBR" lnInst="1" doName="Pos" daName="Oper" fc="CO"/>
  <FCDA ldInst="LD0" prefix="Q0" lnClass="XCBR" lnInst="1" doName="Pos" fc="ST"/>
  <FCDA ldInst="LD9" lnClass="XCBR" doName="Pos" fc="ST"/></DataSet>
  <DataSet name="E"/><GSEControl name="gcb" datSet="DS"/></LN0>
<LN prefix="Q0" lnClass="XCBR" inst="1" lnType="T"/></LDevice></Server></AccessPoint></IED>
<IED name="Other"/><DataTypeTemplates><LNodeType id="N" lnClass="LLN0"/>
<LNodeType id="T" lnClass="XCBR"><DO name="Pos" type="P"/></LNodeType>
<DOType id="P"><SDO name="sub" type="S"/><DA name="Oper" bType="Struct" type="O" fc="CO"/></DOType>
<DOType id="S"/><DAType id="O"><BDA name="ctlVal" bType="BOOLEAN"/></DAType></DataTypeTemplates></SCL>)");
  std::string error;
  const auto device = Load_IEC_Device(dir / "a.cid", error);
  // Load_IEC_Device returns a value testable for truth and fills error when it fails.
  ASSERT_TRUE(device) << error;
  // Each reference joins IED name, ldInst, "/", prefix, lnClass, inst and the dotted DO/DA path,
  // so IED"1 + LD0 + / + Q0XCBR1 + .Pos.Oper. The quote is escaped wherever the name appears. The
  // SDO sub, whose DOType S is empty, still shows with empty lists, and "file" holds only the file
  // name.
  const std::string expected =
      R"({"name":"IED\"1","file":"a.cid","ieds":["IED\"1","Other"],"ldevices":[{"name":"LD0",)"
      R"("lns":[{"lnClass":"LLN0","lnType":"N","prefix":"","inst":"","dos":[],"datasets":[)"
      R"({"name":"DS","reference":"IED\"1LD0/LLN0.DS","goose":"gcb","members":[)"
      R"({"reference":"IED\"1LD0/Q0XCBR1.Pos.Oper","fc":"CO",)"
      R"("attributes":["IED\"1LD0/Q0XCBR1.Pos.Oper.ctlVal"]}],"unresolved":[)"
      R"({"member":"LD0/Q0XCBR1.Pos","fc":"ST",)"
      R"("reason":"the data object has no attribute of that functional constraint"},)"
      R"({"member":"LD9/XCBR.Pos","fc":"ST","reason":"no logical device of that ldInst"}]},)"
      R"({"name":"E","reference":"IED\"1LD0/LLN0.E","goose":"","members":[],"unresolved":[]}]},)"
      R"({"lnClass":"XCBR","lnType":"T","prefix":"Q0","inst":"1","dos":[{"name":"Pos","dos":[)"
      R"({"name":"sub","dos":[],"das":[]}],"das":[{"name":"Oper",)"
      R"("reference":"IED\"1LD0/Q0XCBR1.Pos.Oper","fc":"CO","bType":"Struct","das":[)"
      R"({"name":"ctlVal","reference":"IED\"1LD0/Q0XCBR1.Pos.Oper.ctlVal","fc":"CO",)"
      R"("bType":"BOOLEAN","das":[]}]}]}],"datasets":[]}]}]})";
  EXPECT_EQ(IEC_Device_Json(*device), expected);
  // Written to a file in pieces, the same text.
  std::FILE* out = std::fopen((dir / "out.json").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // The "wb" mode avoids newline translation, so the streamed output must equal the string from
  // IEC_Device_Json byte for byte.
  EXPECT_TRUE(Write_IEC_Device_Json(*device, out));
  std::fclose(out);
  EXPECT_EQ(Read_Text(dir / "out.json"), expected);

  TIEC_Device empty;
  // A default-constructed device still yields all four keys, each with an empty value.
  EXPECT_EQ(IEC_Device_Json(empty), R"({"name":"","file":"","ieds":[],"ldevices":[]})");
}

} // namespace
} // namespace zentar::test
