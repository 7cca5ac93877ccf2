/*
 * Tests the updater's parameter file: Update_Parameter_Text builds the Ethernet_Update XML from a
 * TUpdate_Request, and Compile_XML_Parameter_New_Boot writes that text to a path. Expected texts
 * are built from Head, one Operation string per step and Tail, so each option's output is compared
 * byte for byte and then parsed again with the program's own TXml_Document. The write tests check
 * that a refused or failed write leaves the earlier file in place and reports the path and a
 * reason.
 */
#include "common/xml_reader.h"
#include "image/update_parameters.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zentar;
using zentar::test::Read_Text;
using zentar::test::TTemp_Dir;
using zentar::test::Write_Text;

namespace {

// Baseline request shared by every test; the project path holds a space. Tests change only option
// and read_back, or one field through a member pointer.
TUpdate_Request Request(int option, bool read_back) {
  TUpdate_Request r;
  r.ip_address = "192.168.2.205";
  r.update_option = option;
  r.read_back = read_back;
  r.master_dir = "/opt/zentar/MASTER";
  r.conf_path = "/opt/zentar/PROJECTS/Line 7";
  return r;
}

// One operation as the updater reads it, written out by hand.
std::string Operation(const std::string& file, const std::string& start, const std::string& bank,
                      const std::string& read_back, const std::string& css,
                      const std::string& go_to_app) {
  // Every Operation holds exactly 20 child elements, the count checked after parsing. Only the
  // file name, start address, bank type, read back, CSS flag and go-to-app-after flag vary between
  // steps.
  return "<Operation><Ope_Protection_Enabled></Ope_Protection_Enabled><Ope_GoToBoot_Before>0"
         "</Ope_GoToBoot_Before><Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address>"
         "</Ope_IP_Address><Ope_Port>2008</Ope_Port><Ope_Port_Sec>2007</Ope_Port_Sec>"
         "<Ope_Erase_Memory>0</Ope_Erase_Memory><Ope_FileName>" +
         file + "</Ope_FileName><Ope_Start_Address>" + start +
         "</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>" + bank +
         "</Ope_Bank_Type><Ope_Read_Back>" + read_back + "</Ope_Read_Back><Ope_Write_CSS>" + css +
         "</Ope_Write_CSS><Ope_Address_CSS>0x07A00</Ope_Address_CSS><Ope_Command_CSS>0x02"
         "</Ope_Command_CSS><Ope_Write_Internal_Data>0</Ope_Write_Internal_Data><Ope_WID_Address>"
         "0x07810</Ope_WID_Address><Ope_WID_Command>0x02</Ope_WID_Command><Ope_WID_Data>0x00, "
         "0x00, 0x00, 0x01</Ope_WID_Data><Ope_GoToApp_After>" +
         go_to_app + "</Ope_GoToApp_After></Operation>";
}

// Head repeats the device address set by Request, so changing ip_address in a valid way changes
// the expected text.
const std::string Head =
    "<Ethernet_Update><Version>1000</Version><Title>Tavrel - CF44K10 Ethernet Update</Title>"
    "<IP_Address_Dev>192.168.2.205</IP_Address_Dev><Application_Port>10000</Application_Port>"
    "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec><Address_Protection>0x07800"
    "</Address_Protection><Protections><Protection>0x2F5</Protection></Protections><Operations>";
const std::string Tail = "</Operations></Ethernet_Update>";

// The firmware step takes its file from master_dir, uses bank type 1 and writes CSS; go decides
// whether the device jumps to the application afterwards.
std::string Firmware(const char* rb, const char* go) {
  return Operation("/opt/zentar/MASTER/Sim44K10.sim", "0x8000", "1", rb, "1", go);
}
// Bank 1 is read from conf_path/bin and never jumps to the application after writing.
std::string Bank1(const char* rb) {
  return Operation("/opt/zentar/PROJECTS/Line 7/bin/bank1.bin", "0x07000", "2", rb, "0", "0");
}
// Bank 2 is the last bank step, so it jumps to the application after writing.
std::string Bank2(const char* rb) {
  return Operation("/opt/zentar/PROJECTS/Line 7/bin/bank2.bin", "0x80000", "2", rb, "0", "1");
}

} // namespace

// Option 0 writes firmware and both banks, option 1 only firmware, option 2 only the banks;
// read_back sets Ope_Read_Back in each step. Only the last step of each option jumps to the
// application, so firmware gets "1" only when it stands alone.
TEST(Update_Parameters, OperationsOfEachOptionAndReadBack) {
  const struct {
    int option;
    bool read_back;
    std::string operations;
  } cases[] = {
      {0, true, Firmware("1", "0") + Bank1("1") + Bank2("1")},
      {1, true, Firmware("1", "1")},
      {2, true, Bank1("1") + Bank2("1")},
      {0, false, Firmware("0", "0") + Bank1("0") + Bank2("0")},
      {1, false, Firmware("0", "1")},
      {2, false, Bank1("0") + Bank2("0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " read back " << c.read_back);
    const std::string text = Update_Parameter_Text(Request(c.option, c.read_back));
    EXPECT_EQ(text, Head + c.operations + Tail);
    // The program's own reader sees the root first and one operation per step.
    TXml_Document doc;
    std::string reason;
    ASSERT_TRUE(doc.Parse(text, reason)) << reason;
    ASSERT_TRUE(doc.Begins_With_Root());
    // Example: option 2 gives Bank1 and Bank2, so 2 operations are expected.
    const size_t expected_ops = c.option == 0 ? 3 : c.option == 1 ? 1 : 2;
    const auto ops = doc.Root().Child_Element("Operations").Child_Elements();
    ASSERT_EQ(ops.size(), expected_ops);
    for (const TXml_Node& op : ops)
      EXPECT_EQ(op.Child_Elements().size(), 20u);
  }
}

TEST(Update_Parameters, WrittenWholeOrNotAtAll) {
  TTemp_Dir dir;
  const std::string path = dir / "Ethernet_Update.xml";
  Write_Text(path, "earlier");
  std::string error;
  // The call must replace the text "earlier" with the full file for option 1.
  ASSERT_TRUE(Compile_XML_Parameter_New_Boot(Request(1, true), path, error)) << error;
  EXPECT_EQ(Read_Text(path), Head + Firmware("1", "1") + Tail);
  // A folder that cannot be written: the earlier file stays, the path and the
  // reason are reported.
  const std::string locked = dir / "locked";
  mkdir(locked.c_str(), 0755);
  Write_Text(locked + "/Ethernet_Update.xml", "earlier");
  // Removing write permission from the folder makes a new file there impossible even though the
  // old file is still readable.
  chmod(locked.c_str(), 0555);
  const bool written =
      Compile_XML_Parameter_New_Boot(Request(0, true), locked + "/Ethernet_Update.xml", error);
  // Permissions are restored right after the call and before any check, so the temporary folder
  // can still be removed.
  chmod(locked.c_str(), 0755);
  if (geteuid() != 0) { // the superuser writes anyway
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(locked + "/Ethernet_Update.xml: "), std::string::npos) << error;
    EXPECT_EQ(Read_Text(locked + "/Ethernet_Update.xml"), "earlier");
  }
  // A folder in place of the file is refused.
  const std::string folder = dir / "Ethernet_Update_folder.xml";
  mkdir(folder.c_str(), 0755);
  // A directory already sitting at the target path must make the write fail, and the error must
  // name that path.
  EXPECT_FALSE(Compile_XML_Parameter_New_Boot(Request(0, true), folder, error));
  EXPECT_NE(error.find(folder), std::string::npos) << error;
}

// The file is XML 1.0: a project path or an address holding what it cannot
// hold (a control character, bytes that are not UTF-8) refuses the write,
// naming the value; the earlier file stays. What it can hold is written.
TEST(Update_Parameters, TextsTheFileCannotHoldAreRefused) {
  TTemp_Dir dir;
  const std::string path = dir / "Ethernet_Update.xml";
  struct TCase {
    std::string TUpdate_Request::*field;
    std::string value;
    const char* named; // empty: written
  };
  // Control characters, bytes that are not valid UTF-8 and code points XML 1.0 excludes are all
  // refused. The last case, valid UTF-8 letters followed by a tab, must be written, because XML
  // 1.0 allows a tab.
  const TCase cases[] = {
      {&TUpdate_Request::conf_path, "/p/PROJECTS/A\x01", "the path of the project folder"},
      {&TUpdate_Request::conf_path, "/p/PROJECTS/\xff", "the path of the project folder"},
      {&TUpdate_Request::conf_path, "/p/PROJECTS/\xef\xbf\xbf", "the path of the project folder"},
      {&TUpdate_Request::master_dir, "/p\x1b/MASTER", "the path of the MASTER folder"},
      {&TUpdate_Request::ip_address, "1.2.3.4\x7f\x08", "the device address"},
      {&TUpdate_Request::conf_path,
       "/p/PROJECTS/Pr\xc3\xbc"
       "f \xe2\x82\xac\t",
       ""},
  };
  for (const TCase& c : cases) {
    Write_Text(path, "earlier");
    TUpdate_Request r = Request(0, true);
    // The member pointer replaces only the field under test; the rest of the request stays as
    // Request builds it.
    r.*c.field = c.value;
    std::string error;
    const bool written = Compile_XML_Parameter_New_Boot(r, path, error);
    // An empty named string marks a value that must be written, and the result must load again
    // through Read_Project_File.
    if (*c.named == '\0') {
      EXPECT_TRUE(written) << error;
      TXml_Document doc;
      EXPECT_EQ(Read_Project_File(path, doc, error), TFile_Read::Loaded) << error;
      continue;
    }
    EXPECT_FALSE(written);
    // rfind with position 0 checks that the error begins with the path, ": ", the field's
    // description and "holds".
    EXPECT_EQ(error.rfind(path + ": " + c.named + " holds", 0), 0u) << error;
    EXPECT_EQ(Read_Text(path), "earlier");
  }
}
