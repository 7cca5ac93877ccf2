// The parameter values: validation order and messages, load defaults and
// rules, the saved file and its round trip.
#include "par_gen_print.h"
#include "params/par_gen.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace zentar {
namespace {

using test::Read_Text;
using test::TTemp_Dir;
using test::Write_Text;

// ---------------------------------------------------------------- validation

using P = TPar_Gen;
using TField = std::string TPar_Gen::*;

// Field texts to set and boxes to check, and the expected message.
struct TCheck_Case {
  // Printed after any failed expectation, so the case that failed can be found in the output;
  // names need not be unique.
  const char* name;
  // Pairs of a member pointer and the text to store through it, applied in order onto a fresh
  // default record; an empty list leaves the defaults untouched.
  std::vector<std::pair<TField, const char*>> texts = {};
  // Copied onto the three enable flags after the texts are set; all start off, so DNS and gateway
  // parts are skipped unless a case turns them on, while IP and mask parts are checked whatever
  // these hold.
  bool dns = false, gateway = false, dhcp = false;
  // The value Controllo_Dati must return: nullopt when the record passes, otherwise the text
  // number of the first check that fails.
  std::optional<int> message = std::nullopt;
};

// Hand-written cases come first, then one generated case per DNS and per Ethernet address part,
// each putting 256 into a single part.
std::vector<TCheck_Case> Check_Cases() {
  std::vector<TCheck_Case> c = {
      {.name = "defaults pass"},
      // DNS parts only count when DNS is enabled.
      {.name = "dns off 300 passes", .texts = {{&P::Eth_Conn_Primary_DNS1, "300"}}},
      {.name = "dns off empty passes", .texts = {{&P::Eth_Conn_Secondary_DNS4, ""}}},
      {.name = "dns on minus one",
       .texts = {{&P::Eth_Conn_Primary_DNS1, "-1"}},
       .dns = true,
       .message = 1563},
      {.name = "dns on hex ff passes", .texts = {{&P::Eth_Conn_Primary_DNS2, "$FF"}}, .dns = true},
      // Revision number: 64-bit parse, 0 to 4294967295.
      {.name = "revision max", .texts = {{&P::EtherCAT_Slave_Revision_Number, "4294967295"}}},
      {.name = "revision hex max", .texts = {{&P::EtherCAT_Slave_Revision_Number, "0xFFFFFFFF"}}},
      {.name = "revision over",
       .texts = {{&P::EtherCAT_Slave_Revision_Number, "4294967296"}},
       .message = 412},
      {.name = "revision empty",
       .texts = {{&P::EtherCAT_Slave_Revision_Number, ""}},
       .message = 412},
      {.name = "revision negative",
       .texts = {{&P::EtherCAT_Slave_Revision_Number, "-1"}},
       .message = 412},
      // Slave name: not empty after trimming; blanks around a letter are fine.
      {.name = "name blanks", .texts = {{&P::EtherCAT_Slave_Name, "   "}}, .message = 411},
      {.name = "name empty", .texts = {{&P::EtherCAT_Slave_Name, ""}}, .message = 411},
      {.name = "name padded letter", .texts = {{&P::EtherCAT_Slave_Name, " a "}}},
      // Node address 1 to 192.
      {.name = "node 0", .texts = {{&P::EtherCAT_Slave_Node_Address, "0"}}, .message = 989},
      {.name = "node 193", .texts = {{&P::EtherCAT_Slave_Node_Address, "193"}}, .message = 989},
      {.name = "node 192", .texts = {{&P::EtherCAT_Slave_Node_Address, "192"}}},
      // IP parts are checked with DHCP on as well; trailing blanks refused.
      {.name = "ip 256 with dhcp",
       .texts = {{&P::Ethernet_IP1, "256"}},
       .dhcp = true,
       .message = 720},
      {.name = "ip trailing blank", .texts = {{&P::Ethernet_IP2, "168 "}}, .message = 721},
      {.name = "ip leading blank", .texts = {{&P::Ethernet_IP2, " 168"}}},
      {.name = "ip fraction", .texts = {{&P::Ethernet_IP3, "1.5"}}, .message = 722},
      // Gateway parts only when the gateway is enabled.
      {.name = "gateway off 999 passes", .texts = {{&P::Ethernet_GAT1, "999"}}},
      {.name = "timeout 100000", .texts = {{&P::J1939_TIMEOUT, "100000"}}},
      {.name = "timeout 100001", .texts = {{&P::J1939_TIMEOUT, "100001"}}, .message = 856},
      {.name = "timeout letters", .texts = {{&P::J1939_TIMEOUT, "ten"}}, .message = 856},
      {.name = "id 255", .texts = {{&P::J1939_Device_ID, "255"}}},
      {.name = "id 256", .texts = {{&P::J1939_Device_ID, "256"}}, .message = 857},
      {.name = "id hex 0x10", .texts = {{&P::J1939_Device_ID, "0x10"}}},
      {.name = "id hex 0x100", .texts = {{&P::J1939_Device_ID, "0x100"}}, .message = 857},
      // Several faults: the first check in the order wins.
      {.name = "dns before revision",
       .texts = {{&P::Eth_Conn_Secondary_DNS3, "x"},
                 {&P::EtherCAT_Slave_Revision_Number, ""},
                 {&P::J1939_Device_ID, "999"}},
       .dns = true,
       .message = 1569},
      {.name = "revision before name",
       .texts = {{&P::EtherCAT_Slave_Revision_Number, "x"}, {&P::EtherCAT_Slave_Name, ""}},
       .message = 412},
      {.name = "name before node",
       .texts = {{&P::EtherCAT_Slave_Name, " "}, {&P::EtherCAT_Slave_Node_Address, "0"}},
       .message = 411},
      {.name = "node before ip",
       .texts = {{&P::EtherCAT_Slave_Node_Address, "0"}, {&P::Ethernet_IP1, "300"}},
       .message = 989},
      {.name = "ip before mask",
       .texts = {{&P::Ethernet_IP4, "300"}, {&P::Ethernet_SM1, "300"}},
       .message = 723},
      {.name = "mask before gateway",
       .texts = {{&P::Ethernet_SM4, "300"}, {&P::Ethernet_GAT1, "300"}},
       .gateway = true,
       .message = 727},
      {.name = "gateway before timeout",
       .texts = {{&P::Ethernet_GAT4, "300"}, {&P::J1939_TIMEOUT, "-5"}},
       .gateway = true,
       .message = 731},
      {.name = "timeout before id",
       .texts = {{&P::J1939_TIMEOUT, ""}, {&P::J1939_Device_ID, ""}},
       .message = 856},
  };
  // Each address part with DNS or gateway enabled has its own message.
  const TField dns[] = {&P::Eth_Conn_Primary_DNS1,   &P::Eth_Conn_Primary_DNS2,
                        &P::Eth_Conn_Primary_DNS3,   &P::Eth_Conn_Primary_DNS4,
                        &P::Eth_Conn_Secondary_DNS1, &P::Eth_Conn_Secondary_DNS2,
                        &P::Eth_Conn_Secondary_DNS3, &P::Eth_Conn_Secondary_DNS4};
  // Message numbers follow the array order, 1563 + i: Primary_DNS1 gives 1563 and Secondary_DNS4
  // gives 1570. For example, Secondary_DNS3 sits at i = 6, giving 1569, which matches the "dns
  // before revision" case above.
  for (int i = 0; i < 8; ++i)
    c.push_back(
        {.name = "dns part 256", .texts = {{dns[i], "256"}}, .dns = true, .message = 1563 + i});
  // The order IP, mask, gateway makes the index the offset from 720: IP1 gives 720, SM1 gives 724
  // and GAT4 gives 731, as the "ip before mask", "mask before gateway" and "gateway before
  // timeout" cases expect.
  const TField ip[] = {&P::Ethernet_IP1,  &P::Ethernet_IP2,  &P::Ethernet_IP3,  &P::Ethernet_IP4,
                       &P::Ethernet_SM1,  &P::Ethernet_SM2,  &P::Ethernet_SM3,  &P::Ethernet_SM4,
                       &P::Ethernet_GAT1, &P::Ethernet_GAT2, &P::Ethernet_GAT3, &P::Ethernet_GAT4};
  // The gateway is enabled so that the last four parts are checked too; with it off, GAT1 to GAT4
  // would pass and expect nullopt instead.
  for (int i = 0; i < 12; ++i)
    c.push_back({.name = "ethernet part 256",
                 .texts = {{ip[i], "256"}},
                 .gateway = true,
                 .message = 720 + i});
  // Each call builds a new vector, so the table is rebuilt for every run of the test.
  return c;
}

// Uses one loop rather than a parameterised test, with EXPECT rather than ASSERT, so every case
// runs even after one fails.
TEST(Par_Gen_Check, First_Failing_Check_Gives_Its_Message) {
  for (const TCheck_Case& c : Check_Cases()) {
    TPar_Gen v;
    // Stores through the member pointer; if the same field appeared twice in a case, the later
    // text would win.
    for (const auto& [field, text] : c.texts)
      v.*field = text;
    // The flags are set after the texts and on a record made new for each case, so no case sees
    // another's values.
    v.Eth_Conn_Enable_DNS = c.dns;
    v.Ethernet_EN_GAT = c.gateway;
    v.Eth_Conn_DHCP_Cable = c.dhcp;
    // Compares the optional result with the optional message; a case that passes must get nullopt,
    // not some number.
    EXPECT_EQ(Controllo_Dati(v), c.message) << c.name;
  }
}

// ---------------------------------------------------------------- file

// The file written for the defaults, byte for byte.
const char* const Default_File =
    "<Par_Gen><Eth_Conn_Device_Name></Eth_Conn_Device_Name>"
    "<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"
    "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
    "<Eth_Conn_Primary_DNS1>8</Eth_Conn_Primary_DNS1><Eth_Conn_Primary_DNS2>8</"
    "Eth_Conn_Primary_DNS2>"
    "<Eth_Conn_Primary_DNS3>8</Eth_Conn_Primary_DNS3><Eth_Conn_Primary_DNS4>8</"
    "Eth_Conn_Primary_DNS4>"
    "<Eth_Conn_Secondary_DNS1>8</Eth_Conn_Secondary_DNS1>"
    "<Eth_Conn_Secondary_DNS2>8</Eth_Conn_Secondary_DNS2>"
    "<Eth_Conn_Secondary_DNS3>4</Eth_Conn_Secondary_DNS3>"
    "<Eth_Conn_Secondary_DNS4>4</Eth_Conn_Secondary_DNS4>"
    "<EtherCAT_Slave_Revision_Number>0</EtherCAT_Slave_Revision_Number>"
    "<EtherCAT_Slave_Name>devicename1</EtherCAT_Slave_Name>"
    "<EtherCAT_Slave_Node_Address>1</EtherCAT_Slave_Node_Address>"
    "<EtherCAT_Slave_Clear_Data>0</EtherCAT_Slave_Clear_Data>"
    "<Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2>"
    "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>5</Ethernet_IP4>"
    "<Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2>"
    "<Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>"
    "<Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</Ethernet_GAT2>"
    "<Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>"
    "<Ethernet_EN_GAT>0</Ethernet_EN_GAT><J1939_BAUDRATE>6</J1939_BAUDRATE>"
    "<J1939_TIMEOUT>0</J1939_TIMEOUT><J1939_PEER_TO_PEER>0</J1939_PEER_TO_PEER>"
    "<J1939_Device_ID>0</J1939_Device_ID></Par_Gen><!--SW_VERSION = 1.001-->";

// Every key away from its default, with texts that test the encoding.
TPar_Gen Changed_Values() {
  // Every field is moved off its default except Eth_Conn_DHCP_WiFi, which the save always writes
  // as 0 and the load never reads, so setting it would break the round trip. A field that is
  // dropped on save or load therefore shows up as a mismatch.
  TPar_Gen v;
  // Contains <, >, &, both quote characters and a blank, so the save must escape them and the load
  // must restore them exactly.
  v.Eth_Conn_Device_Name = "a<b>&\"c' d";
  v.Eth_Conn_DHCP_Cable = true;
  v.Eth_Conn_Enable_DNS = true;
  v.Eth_Conn_Primary_DNS1 = "1";
  // Leading and trailing blanks in the DNS texts must come back as stored; the load does not trim
  // values.
  v.Eth_Conn_Primary_DNS2 = " 2";
  v.Eth_Conn_Primary_DNS3 = "$3";
  v.Eth_Conn_Primary_DNS4 = "0x4";
  v.Eth_Conn_Secondary_DNS1 = "5";
  v.Eth_Conn_Secondary_DNS2 = "6 ";
  // An empty text and a text of blanks only must round trip as themselves, not fall back to the
  // default 8 or 4.
  v.Eth_Conn_Secondary_DNS3 = "";
  v.Eth_Conn_Secondary_DNS4 = "   ";
  // The hex form of the largest revision number is kept as text, not converted to a number.
  v.EtherCAT_Slave_Revision_Number = "0xFFFFFFFF";
  v.EtherCAT_Slave_Name = " slave ";
  v.EtherCAT_Slave_Node_Address = "192";
  v.EtherCAT_Slave_Clear_Data = true;
  v.Ethernet_IP1 = "10";
  v.Ethernet_IP2 = "11";
  v.Ethernet_IP3 = "12";
  v.Ethernet_IP4 = "13";
  v.Ethernet_SM1 = "254";
  v.Ethernet_SM2 = "253";
  v.Ethernet_SM3 = "252";
  v.Ethernet_SM4 = "251";
  v.Ethernet_GAT1 = "20";
  v.Ethernet_GAT2 = "21";
  v.Ethernet_GAT3 = "22";
  v.Ethernet_GAT4 = "23";
  v.Ethernet_EN_GAT = true;
  // 9 is the top of the 0 to 9 range the load accepts for the baud rate.
  v.J1939_BAUDRATE = 9;
  v.J1939_TIMEOUT = "100000";
  v.J1939_PEER_TO_PEER = true;
  v.J1939_Device_ID = "0x10";
  return v;
}

// Starting from changed values shows that a missing file resets every field to its default, rather
// than leaving the record as passed in.
TEST(Par_Gen_File, No_File_Gives_Defaults_And_They_Save_Byte_For_Byte) {
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
  // The same document object is reused for each save within a test.
  pugi::xml_document doc;
  TPar_Gen v = Changed_Values();
  std::string error;
  // A missing file is reported as No_File, not as Failed, and leaves no error text to check.
  EXPECT_EQ(Load_Par_Gen(path, v, error), TPar_Load::No_File);
  EXPECT_EQ(v, TPar_Gen{});
  // ASSERT stops the test before the file comparison, which would be meaningless if nothing was
  // written; the error text explains why.
  ASSERT_TRUE(Save_Par_Gen(path, doc, v, error)) << error;
  // The comparison is byte for byte, so any change in key order, tag spelling, value format or the
  // trailing version comment fails it.
  EXPECT_EQ(Read_Text(path), Default_File);
}

TEST(Par_Gen_File, Round_Trip_Of_Every_Key) {
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
  pugi::xml_document doc;
  std::string error;
  const TPar_Gen written = Changed_Values();
  ASSERT_TRUE(Save_Par_Gen(path, doc, written, error)) << error;
  // Kept so that the second save can be checked against the first one's exact bytes.
  const std::string first = Read_Text(path);
  TPar_Gen read;
  ASSERT_EQ(Load_Par_Gen(path, read, error), TPar_Load::Loaded) << error;
  EXPECT_EQ(read, written);
  // Saving the loaded record must give identical bytes; this holds only if the load loses nothing
  // and the save is deterministic.
  ASSERT_TRUE(Save_Par_Gen(path, doc, read, error)) << error;
  EXPECT_EQ(Read_Text(path), first);
  // The Wi-Fi DHCP flag is stored cleared whatever the record holds.
  TPar_Gen wifi;
  // Only the Wi-Fi flag differs from the defaults, so the saved file matching Default_File shows
  // the flag is written as 0.
  wifi.Eth_Conn_DHCP_WiFi = true;
  ASSERT_TRUE(Save_Par_Gen(path, doc, wifi, error)) << error;
  EXPECT_EQ(Read_Text(path), Default_File);
}

TEST(Par_Gen_File, Keys_In_Another_Order_Load_The_Same_Values) {
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
  pugi::xml_document doc;
  std::string error;
  const TPar_Gen written = Changed_Values();
  // Builds the same element tree the save writes, without touching the disk, so that its children
  // can be reordered.
  Build_Par_Gen_Document(doc, written);
  // Reverse the children and indent the file: order and layout do not count.
  pugi::xml_node root = doc.first_child();
  pugi::xml_document reversed;
  pugi::xml_node r = reversed.append_child("Par_Gen");
  // Walking backwards from the last child and appending copies puts the keys in reverse order
  // under a new root.
  for (pugi::xml_node n = root.last_child(); n; n = n.previous_sibling())
    r.append_copy(n);
  std::ostringstream out;
  // format_indent adds whitespace text between the keys. format_no_declaration matters because a
  // declaration before the root makes the load fail, as Load_Rules shows.
  reversed.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  Write_Text(path, out.str());
  TPar_Gen read;
  ASSERT_EQ(Load_Par_Gen(path, read, error), TPar_Load::Loaded) << error;
  EXPECT_EQ(read, written);
}

// expected edits a default record into the one the load should give, so each case lists only its
// differences; result defaults to Loaded because most cases are valid files.
struct TLoad_Case {
  const char* file;
  std::function<void(TPar_Gen&)> expected; // changes from the defaults
  TPar_Load result = TPar_Load::Loaded;
};

// Each case writes a small file and loads it into changed values. A field the file does not name
// must come out at its default, and a failed load must leave the record entirely at its defaults.
TEST(Par_Gen_File, Load_Rules) {
  const TLoad_Case cases[] = {
      {"<Par_Gen/>", [](TPar_Gen&) {}},
      {"<Par_Gen></Par_Gen><!--SW_VERSION = 1.001-->", [](TPar_Gen&) {}},
      // Only an exact "1" sets a flag.
      {"<Par_Gen><Eth_Conn_DHCP_Cable>Y</Eth_Conn_DHCP_Cable><Ethernet_EN_GAT> 1</Ethernet_EN_GAT>"
       "<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER></Par_Gen>",
       [](TPar_Gen& v) { v.J1939_PEER_TO_PEER = true; }},
      // The Wi-Fi flag is never taken from the file.
      {"<Par_Gen><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi></Par_Gen>", [](TPar_Gen&) {}},
      // Baud rate: integer text 0 to 9, otherwise 250K.
      {"<Par_Gen><J1939_BAUDRATE>x</J1939_BAUDRATE></Par_Gen>", [](TPar_Gen&) {}},
      {"<Par_Gen><J1939_BAUDRATE>12</J1939_BAUDRATE></Par_Gen>", [](TPar_Gen&) {}},
      {"<Par_Gen><J1939_BAUDRATE>-1</J1939_BAUDRATE></Par_Gen>", [](TPar_Gen&) {}},
      {"<Par_Gen><J1939_BAUDRATE>$7</J1939_BAUDRATE></Par_Gen>",
       [](TPar_Gen& v) { v.J1939_BAUDRATE = 7; }},
      {"<Par_Gen><J1939_BAUDRATE>0</J1939_BAUDRATE></Par_Gen>",
       [](TPar_Gen& v) { v.J1939_BAUDRATE = 0; }},
      // A present but empty key is an empty field, not the default; absent
      // keys keep their defaults.
      {"<Par_Gen><Ethernet_IP1/><EtherCAT_Slave_Name></EtherCAT_Slave_Name>"
       "<Ethernet_IP4>77</Ethernet_IP4></Par_Gen>",
       [](TPar_Gen& v) {
         // <Ethernet_IP1/> reads as an empty text, not the default 192; the key is present, so its
         // empty content is taken as the value.
         v.Ethernet_IP1 = "";
         v.EtherCAT_Slave_Name = "";
         v.Ethernet_IP4 = "77";
       }},
      // A value of blanks only is a value.
      {"<Par_Gen><EtherCAT_Slave_Name>  </EtherCAT_Slave_Name></Par_Gen>",
       [](TPar_Gen& v) { v.EtherCAT_Slave_Name = "  "; }},
      // A comment or a declaration before the root is the first node: no
      // keys, and the load says why.
      {"<!--x--><Par_Gen><Ethernet_IP4>77</Ethernet_IP4></Par_Gen>", [](TPar_Gen&) {},
       TPar_Load::Failed},
      {"<?xml version=\"1.0\"?><Par_Gen><Ethernet_IP4>77</Ethernet_IP4></Par_Gen>",
       [](TPar_Gen&) {}, TPar_Load::Failed},
  };
  // One directory and path for all cases; each case overwrites the file before loading.
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
  for (const TLoad_Case& c : cases) {
    Write_Text(path, c.file);
    std::string error;
    // Starts away from the defaults, so that fields missing from the file are seen to be reset and
    // not just left as they were.
    TPar_Gen read = Changed_Values();
    EXPECT_EQ(Load_Par_Gen(path, read, error), c.result) << c.file;
    // A default record passed through the case's edit gives the expected result; for the two
    // Failed cases that edit does nothing, so defaults are expected.
    TPar_Gen expected;
    c.expected(expected);
    EXPECT_EQ(read, expected) << c.file;
  }
}

TEST(Par_Gen_File, Unparsable_File_Reports_And_Gives_Defaults) {
  TTemp_Dir dir;
  const std::string path = dir / "ParGen.xml";
  // The end tag for Ethernet_IP4 is missing, so the text is not well-formed XML and cannot be
  // parsed.
  Write_Text(path, "<Par_Gen><Ethernet_IP4>77</Par_Gen>");
  std::string error;
  TPar_Gen read = Changed_Values();
  EXPECT_EQ(Load_Par_Gen(path, read, error), TPar_Load::Failed);
  // The error message must name the file path, so the user can tell which file could not be read.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // The IP4 value 77 is not taken even though it appears before the parse error; the whole record
  // falls back to its defaults.
  EXPECT_EQ(read, TPar_Gen{});
}

TEST(Par_Gen_File, Failed_Write_Reports_The_Path) {
  TTemp_Dir dir;
  // The subdirectory does not exist, so the file cannot be opened for writing.
  const std::string path = dir / "missing/ParGen.xml";
  pugi::xml_document doc;
  std::string error;
  // The save reports failure by returning false and explains why through the error string.
  EXPECT_FALSE(Save_Par_Gen(path, doc, TPar_Gen{}, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

} // namespace
} // namespace zentar
