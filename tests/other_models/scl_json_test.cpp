// The JSON form of a decoded device.
#include "other_models/scl_json.h"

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
  for (const auto& c : cases) {
    std::string out;
    Append_Json_String(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(Scl_Json, Device_Shape_Keys_In_Order_And_Members_By_Reference) {
  TIEC_Device device;
  EXPECT_EQ(IEC_Device_Json(device), "{\"name\":\"\",\"file\":\"\",\"ldevices\":[]}");

  device.fName = std::string("IED\"1");
  device.fFileName = std::string("a.cid");
  TIEC_LDevice& ld = device.List_LDevice.emplace_back();
  ld.fName = std::string("LD0");
  TIEC_LN& ln = ld.List_LN.emplace_back();
  ln.flnClass = std::string("XCBR");
  ln.flnType = std::string("T");
  ln.fPrefix = std::string("Q0");
  ln.fInst = std::string("1");
  TIEC_DO& pos = ln.List_DO.emplace_back();
  pos.fName = std::string("Pos");
  pos.List_DO.emplace_back().fName = std::string("sub");
  TIEC_DA& oper = pos.List_DA.emplace_back();
  oper.fName = std::string("Oper");
  oper.fReference = std::string("IED\"1LD0/Q0XCBR1.Pos.Oper");
  oper.fFC = std::string("CO");
  oper.fbType = std::string("Struct");
  TIEC_DA& ctl = oper.List_DA.emplace_back();
  ctl.fName = std::string("ctlVal");
  ctl.fReference = oper.fReference + ".ctlVal";
  ctl.fFC = std::string("CO");
  ctl.fbType = std::string("BOOLEAN");
  ln.List_DataSet.resize(2);
  TIEC_DataSet& ds = ln.List_DataSet[0];
  ds.fName = std::string("DS");
  ds.fReference = std::string("IED\"1LD0/Q0XCBR1.DS");
  ds.fGooseName = std::string("gcb");
  ds.List_DA = {&ctl, &oper};
  ln.List_DataSet[1].fName = std::string("E");
  EXPECT_EQ(
      IEC_Device_Json(device),
      R"({"name":"IED\"1","file":"a.cid","ldevices":[{"name":"LD0","lns":[{"lnClass":"XCBR",)"
      R"("lnType":"T","prefix":"Q0","inst":"1","dos":[{"name":"Pos","dos":[{"name":"sub","dos":[],)"
      R"("das":[]}],"das":[{"name":"Oper","reference":"IED\"1LD0/Q0XCBR1.Pos.Oper","fc":"CO",)"
      R"("bType":"Struct","das":[{"name":"ctlVal","reference":"IED\"1LD0/Q0XCBR1.Pos.Oper.ctlVal",)"
      R"("fc":"CO","bType":"BOOLEAN","das":[]}]}]}],"datasets":[{"name":"DS",)"
      R"("reference":"IED\"1LD0/Q0XCBR1.DS","goose":"gcb","members":[)"
      R"("IED\"1LD0/Q0XCBR1.Pos.Oper.ctlVal","IED\"1LD0/Q0XCBR1.Pos.Oper"]},)"
      R"({"name":"E","reference":"","goose":"","members":[]}]}]}]})");
}

} // namespace
} // namespace zentar::test
